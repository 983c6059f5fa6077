// The edge adjustment window: the sides, the amounts and the check of the size that results.
#include "dialogs/geometry/frmQvAdjustEdge.h"

#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "dialogs/geometry/DialogNumbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <array>

namespace {

// Lets the user choose sides and an amount, and closes with a result only when the new size is
// within the limits. Form_Load reads the mode from gDialogMode, fills both lists and restores the
// last choices from globals, which the two list handlers keep up to date. cmdOK_Click computes the
// size through ResultSize from gImageWidth and gImageHeight, which have to be set beforehand. A
// refusal shows a message and leaves the window open.
constexpr int64_t kMinSide = 8;
constexpr int64_t kMaxSide = 32760;
// The limit itself is allowed: 5000 x 5000 passes, 5001 x 5000 does not.
constexpr int64_t kMaxArea = 25000000;

// Multiples of the amount added to the width and the height, by side index.
constexpr std::array<std::pair<int8_t, int8_t>, 11> kGrowth = {{
    {1, 0}, // Left
    {1, 0}, // Right
    {0, 1}, // Top
    {0, 1}, // Bottom
    {1, 1}, // Top And Left
    {1, 1}, // Top And Right
    {1, 1}, // Bottom And Right
    {1, 1}, // Bottom And Left
    {0, 2}, // Top And Bottom
    {2, 0}, // Left And Right
    {2, 2}, // All Sides
}};

void Tell(const QString &inPrompt) {
    ui::MsgBox(inPrompt, ui::vbOKOnly, QStringLiteral("Quillora"));
}

} // namespace

frmQvAdjustEdge::frmQvAdjustEdge()
    : Form(QStringLiteral("frmQvAdjustEdge")), lblAt(*this, QStringLiteral("lblAt")),
      lblAdjustBy(*this, QStringLiteral("lblAdjustBy")),
      cboEdgeDirection(*this, QStringLiteral("cboEdgeDirection"), 2),
      cboEdgeAdjustment(*this, QStringLiteral("cboEdgeAdjustment"), 2),
      lblRemarks(*this, QStringLiteral("lblRemarks")), cmdOK(*this, QStringLiteral("cmdOK")),
      cmdCancel(*this, QStringLiteral("cmdCancel")) {
    setCaption(QStringLiteral("Adjust size from selected side(s)"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    // Pixel units are set before the controls are placed, because the Move calls below give
    // pixels. The form's own size is in twips and is converted from 360 x 176 pixels.
    setScaleMode(ui::vbPixels);
    setWidth(ui::Screen::TwipsPerPixelX() * 360);
    setHeight(ui::Screen::TwipsPerPixelY() * 176);
    lblAt.Move(14, 20, 30, 18);
    lblAt.setCaption(QStringLiteral("At:"));
    cboEdgeDirection.Move(46, 16, 150, 24);
    lblAdjustBy.Move(210, 20, 64, 18);
    lblAdjustBy.setCaption(QStringLiteral("Adjust by"));
    cboEdgeAdjustment.Move(276, 16, 70, 24);
    lblRemarks.Move(14, 54, 332, 66);
    lblRemarks.setWordWrap(true);
    lblRemarks.setCaption(
        QStringLiteral("Remarks:   Alternatively you may run \"Resize\" and choose to adjust "
                       "edges from dropdown options there, if you are to adjust for a great "
                       "number of pixels."));
    cmdOK.Move(158, 134, 90, 28);
    cmdOK.setCaption(QStringLiteral("OK"));
    cmdOK.setDefault(true);
    cmdCancel.Move(256, 134, 90, 28);
    cmdCancel.setCaption(QStringLiteral("Cancel"));
    setCancelButton(&cmdCancel);
    cboEdgeDirection.Click.connect([this] { cboEdgeDirection_Click(); });
    cboEdgeAdjustment.Click.connect([this] { cboEdgeAdjustment_Click(); });
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
}

void frmQvAdjustEdge::Form_Load() {
    gCancelFlag = 0;
    // The mode is copied, so a later change of the global cannot alter how this window's handlers
    // behave.
    mode_ = gDialogMode;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    if (mode_ == 1)
        setCaption(QStringLiteral("Adjust edge(s)"));
    else if (mode_ == 2)
        setCaption(QStringLiteral("Reduce background size"));
    lblRemarks.setVisible(mode_ == 1);
    cboEdgeDirection.Clear();
    // The order has to match kGrowth, since the list index selects the growth there and is also
    // the side number handed back.
    for (const char *side :
         {"Left", "Right", "Top", "Bottom", "Top And Left", "Top And Right", "Bottom And Right",
          "Bottom And Left", "Top And Bottom", "Left And Right", "All Sides"})
        cboEdgeDirection.AddItem(QString::fromLatin1(side));
    if (gAdjustEdgeLastSide < 0 || gAdjustEdgeLastSide >= cboEdgeDirection.ListCount())
        gAdjustEdgeLastSide = 0;
    cboEdgeDirection.setListIndex(gAdjustEdgeLastSide);
    cboEdgeAdjustment.Clear();
    if (mode_ == 1) {
        // A value v sits at index v + 100, so the fallback index 100 shows 0, which OK refuses
        // until an amount is chosen.
        for (int v = -100; v <= 100; ++v)
            cboEdgeAdjustment.AddItem(QString::number(v));
        if (gAdjustEdgeLastAmount < 0 || gAdjustEdgeLastAmount >= cboEdgeAdjustment.ListCount())
            gAdjustEdgeLastAmount = 100;
        cboEdgeAdjustment.setListIndex(gAdjustEdgeLastAmount);
    } else if (mode_ == 2) {
        for (int v = -1; v >= -20; --v)
            cboEdgeAdjustment.AddItem(QString::number(v));
        // Index 5 of the list from -1 down to -20 is -6.
        cboEdgeAdjustment.setListIndex(5);
    }
}

// Acts only on the close box. OK and Cancel have set their result before they unload, and clearing
// it here for each kind of unload would lose OK's choice.
void frmQvAdjustEdge::Form_QueryUnload(int16_t &, int16_t UnloadMode) {
    // The close box chooses nothing: it is Cancel.
    if (UnloadMode == ui::vbFormControlMenu) {
        gCancelFlag = -1;
        gDialogString.clear();
    }
}

void frmQvAdjustEdge::cboEdgeDirection_Click() {
    if (cboEdgeDirection.ListIndex() >= 0)
        gAdjustEdgeLastSide = int16_t(cboEdgeDirection.ListIndex());
}

void frmQvAdjustEdge::cboEdgeAdjustment_Click() {
    // Mode 2 is left out because its indices mean other amounts: index 5 is -6 there but -95 in
    // mode 1.
    if (mode_ == 1 && cboEdgeAdjustment.ListIndex() >= 0)
        gAdjustEdgeLastAmount = int16_t(cboEdgeAdjustment.ListIndex());
}

// Example: "Top And Bottom" with 10 turns 200 x 100 into 200 x 120. An index outside the table,
// such as -1 for no selection, returns the size unchanged.
std::pair<int64_t, int64_t> frmQvAdjustEdge::ResultSize(int32_t inSide, int64_t inAmount, int64_t inWidth,
                                                        int64_t inHeight) {
    if (inSide < 0 || inSide >= int32_t(kGrowth.size()))
        return {inWidth, inHeight};
    const auto [cw, ch] = kGrowth[size_t(inSide)];
    return {inWidth + cw * inAmount, inHeight + ch * inAmount};
}

void frmQvAdjustEdge::cmdOK_Click() {
    const QString amount = cboEdgeAdjustment.Text();
    const int64_t v = int64_t(dlgnum::TextValue(amount));
    if (v == 0) {
        Tell(QStringLiteral("No adjustment value selected yet"));
        return;
    }
    const int32_t side = cboEdgeDirection.ListIndex();
    const auto [w, h] = ResultSize(side, v, gImageWidth, gImageHeight);
    // This check has to come before the area check: 10 x 10 with -100 on all sides gives -190 x
    // -190, whose product of 36,100 would pass as an area.
    if (w < kMinSide || h < kMinSide) {
        Tell(QStringLiteral("Resulting width / height cannot be below 8 pixels."));
        return;
    }
    // No image of the program has a side over 32760 pixels: an edge added to one is refused here.
    if (w > kMaxSide || h > kMaxSide) {
        Tell(QStringLiteral("Resulting width / height cannot be over 32760 pixels."));
        return;
    }
    if (w * h > kMaxArea) {
        Tell(QStringLiteral("This will result width x height exceeding the threshhold set (") +
             dlgnum::Grouped(kMaxArea));
        return;
    }
    // The amount goes in as the list shows it, sign included: all sides by -5 gives "10/-5".
    gDialogString = QString::number(side) + QLatin1Char('/') + amount;
    gCancelFlag = 0;
    Unload();
}

// Sets the same result as the close box before unloading, so the opener need not tell the two
// apart.
void frmQvAdjustEdge::cmdCancel_Click() {
    gCancelFlag = -1;
    gDialogString.clear();
    Unload();
}
