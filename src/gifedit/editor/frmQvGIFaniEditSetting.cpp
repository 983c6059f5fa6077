// The current-frame settings dialog of the GIF editor's series panel.
#include "gifedit/editor/frmQvGIFaniEditSetting.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "gif/basGIFaniMinimize.h"
#include "gifedit/editor/frmQvGIFani.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The numeric value of a list text (leading digits, 0 for none).
int16_t NumericValue(const QString &inText) {
    // Trims first, then measures how much of the text belongs to the number, so trailing words are
    // ignored: " 12 px" gives 12.
    const QString t = inText.trimmed();
    int end = 0;
    // A minus sign counts only as the first character, so "5-3" stops after the 5 and gives 5.
    while (end < t.size() && (t[end].isDigit() || (end == 0 && t[end] == QLatin1Char('-'))))
        ++end;
    // An empty text or a lone minus makes toInt return 0. The clamp keeps the cast within 16 bits:
    // "40000" gives 32767 and does not wrap to a negative number.
    return int16_t(std::clamp(t.left(end).toInt(), -32768, 32767));
}

} // namespace

// Builds the controls and connects their clicks but reads nothing of the animation. Form_Load
// finds out the frame and ShowFrameSettings puts its values into the controls created here.
frmQvGIFaniEditSetting::frmQvGIFaniEditSetting()
    : Form(QStringLiteral("frmQvGIFaniEditSetting")), lblFrameNo(*this, QStringLiteral("lblFrameNo")),
      cboDelay(*this, QStringLiteral("cboDelay"), 2), cboDisposal(*this, QStringLiteral("cboDisposal"), 2),
      cboPosLeft(*this, QStringLiteral("cboPosLeft"), 2), cboPosTop(*this, QStringLiteral("cboPosTop"), 2),
      cboPaletteScope(*this, QStringLiteral("cboPaletteScope"), 2),
      picFrameTransparentColor(*this, QStringLiteral("picFrameTransparentColor")) {
    setCaption(QStringLiteral("Edit settings of current frame"));
    setBorderStyle(ui::vbFixedDialog);
    setScaleMode(ui::vbPixels);
    // The form's own size is set in twips, so the pixel sizes are multiplied up. The controls
    // inside are placed in plain pixels because of the scale mode.
    setWidth(420 * ui::Screen::TwipsPerPixelX());
    setHeight(300 * ui::Screen::TwipsPerPixelY());
    lblFrameNo.Move(12, 8, 200, 18);
    // Captions and remarks, in labels 0..4 and 8..11; the three read-only states in 5..7.
    auto label = [&](int16_t i, const QString &text, int x, int y, int w) {
        ui::Label &l = lblSettings.Add(i, *this);
        l.Move(x, y, w, 18);
        l.setCaption(text);
    };
    label(0, QStringLiteral("Delay"), 12, 38, 100);
    label(1, QStringLiteral("Disposal"), 12, 66, 100);
    label(2, QStringLiteral("[Left, Top] "), 12, 94, 100);
    label(3, QStringLiteral("(Frame 1 always 0, 0)"), 250, 94, 150);
    label(4, QStringLiteral("Palette scope"), 12, 122, 100);
    // Labels 5, 6 and 7 start empty. ShowFrameSettings writes their whole caption, name and Y or N
    // together, so these indexes must stay as they are.
    label(5, QString(), 12, 152, 120);
    label(8, QStringLiteral("(Changeable at Edit Palette)"), 170, 152, 200);
    label(6, QString(), 12, 176, 120);
    label(9, QStringLiteral("(Changeable at Modify Settings)"), 170, 176, 200);
    label(7, QString(), 12, 200, 140);
    label(10, QStringLiteral("(Changeable at Modify Settings)"), 170, 200, 200);
    cboDelay.Move(116, 34, 80, 22);
    cboDisposal.Move(116, 62, 130, 22);
    cboPosLeft.Move(116, 90, 60, 22);
    cboPosTop.Move(182, 90, 60, 22);
    cboPaletteScope.Move(116, 118, 90, 22);
    picFrameTransparentColor.Move(134, 152, 24, 16);
    picFrameTransparentColor.setToolTipText(QStringLiteral("Transparent color"));
    const char *captions[3] = {"Proceed", "Original", "Abort"};
    for (int16_t i = 0; i < 3; ++i) {
        ui::CommandButton &b = cmdModifySettings.Add(i, *this);
        b.Move(12 + 100 * i, 234, 92, 26);
        b.setCaption(QString::fromLatin1(captions[i]));
    }
    cmdModifySettings(0).setToolTipText(QStringLiteral("Effect new setting"));
    cmdModifySettings(1).setToolTipText(QStringLiteral("Display original setting"));
    // Escape presses this button and so takes the Abort path.
    setCancelButton(&cmdModifySettings(2));
    cmdModifySettings.connect(&ui::Control::Click, [this](int16_t i) { cmdModifySettings_Click(i); });
    // The five lists share one handler. Selecting an entry from code raises Click as well, which
    // is why the filling code sets mBusy around its selections.
    for (ui::ComboBox *c : {&cboDelay, &cboDisposal, &cboPosLeft, &cboPosTop, &cboPaletteScope})
        c->Click.connect([this] { ListClick(); });
    picFrameTransparentColor.Click.connect([this] { picFrameTransparentColor_Click(); });
}

// Looked up on each call and not kept, so callers test for nullptr each time. The pointer leads
// into the editor window, which owns the animation.
clsGIF *frmQvGIFaniEditSetting::Animation() {
    frmQvGIFani *e = frmQvGIFani::Loaded();
    return e ? &e->cGIF : nullptr;
}

// Prepares the lists under mBusy so that the default selections do not enable Proceed.
void frmQvGIFaniEditSetting::Form_Load() {
    mBusy = true;
    // The dialog starts as cancelled. Only Proceed sets the flag to 0, so closing the window in
    // another way counts as no change.
    gCancelFlag = 1;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    // Frame numbers start at 1. A text without a number gives 0, which ShowFrameSettings and
    // Proceed both turn away.
    mFrameNumber = NumericValue(gDialogString);
    lblFrameNo.setCaption(QStringLiteral("Frame  ") + QString::number(mFrameNumber));
    cmdModifySettings(0).setEnabled(false);
    FillSettingCombos();
    mBusy = false;
}

void frmQvGIFaniEditSetting::Form_Activate() {
    // Form_Load leaves only default selections; the frame's real values come in here.
    ShowFrameSettings();
}

// Fills the lists so that an entry's index is also its value, which ShowFrameSettings relies on
// when it selects and Proceed when it reads disposal and palette scope.
void frmQvGIFaniEditSetting::FillSettingCombos() {
    cboDelay.Clear();
    for (int i = 0; i <= 180; ++i)
        cboDelay.AddItem(QString::number(i));
    cboDelay.setListIndex(35);
    cboDisposal.Clear();
    // The order is that of the GIF disposal codes 0 to 3. Proceed stores the list index as the
    // code, so reordering the texts would change what is written.
    for (const char *d : {"Unspecified", "Don't dispose", "To background", "To previous"})
        cboDisposal.AddItem(QString::fromLatin1(d));
    cboDisposal.setListIndex(2);
    cboPaletteScope.Clear();
    cboPaletteScope.AddItem(QStringLiteral("Global"));
    cboPaletteScope.AddItem(QStringLiteral("Local"));
    cboPaletteScope.setListIndex(0);
    // One entry keeps the position lists selectable until FillPositionLists knows the size of the
    // animation.
    for (ui::ComboBox *c : {&cboPosLeft, &cboPosTop}) {
        c->Clear();
        c->AddItem(QStringLiteral("0"));
        c->setListIndex(0);
    }
    cboDelay.ZOrder(0);
}

void frmQvGIFaniEditSetting::FillPositionLists() {
    const clsGIF *g = Animation();
    if (!g)
        return;
    // The earlier state is put back at the end, so a caller that is already busy stays busy.
    const bool was = mBusy;
    mBusy = true;
    auto fill = [](ui::ComboBox &c, int32_t size) {
        c.Clear();
        // Offsets end 20 pixels before the edge: a size of 100 offers 0 to 80. At 32 or less, only
        // 0 is offered and the list is disabled.
        if (size > 32) {
            for (int32_t i = 0; i <= size - 20; ++i)
                c.AddItem(QString::number(i));
            c.setEnabled(true);
        } else {
            c.AddItem(QStringLiteral("0"));
            c.setEnabled(false);
        }
        c.setListIndex(0);
    };
    fill(cboPosLeft, g->BgdWidth());
    fill(cboPosTop, g->BgdHeight());
    mBusy = was;
}

void frmQvGIFaniEditSetting::ShowFrameSettings() {
    clsGIF *g = Animation();
    const int16_t n = mFrameNumber;
    if (!g || n < 1 || n > g->FramesCount())
        return;
    // Once a fill has disabled either list, both are kept as they are on later calls. This dialog
    // never alters the size they depend on.
    if (cboPosLeft.Enabled() && cboPosTop.Enabled())
        FillPositionLists();
    mBusy = true;
    const int16_t delay = g->FrameDelay(n);
    // The index is the delay itself, held within the list: -5 selects 0 and 500 selects 180.
    // Proceed reads the list's text, so it then writes 180.
    cboDelay.setListIndex(delay < 0 ? 0 : std::min<int32_t>(delay, 180));
    const uint8_t disposal = g->FrameDisposalMethod(n);
    // Codes above 3 have no entry of their own and show as "To previous": 5 selects index 3.
    cboDisposal.setListIndex(disposal <= 2 ? disposal : 3);
    auto position = [](ui::ComboBox &c, int32_t v) {
        // Index 0 stays selected when the frame's offset is not in the list.
        c.setListIndex(0);
        for (int32_t i = 0; i < c.ListCount(); ++i)
            if (NumericValue(c.List(i)) == v) {
                c.setListIndex(i);
                break;
            }
    };
    position(cboPosLeft, g->FrameLeft(n));
    position(cboPosTop, g->FrameTop(n));
    cboPaletteScope.setListIndex(g->LocalPaletteUsed(n) ? 1 : 0);
    const bool transparent = g->FrameUseTransparentColor(n);
    auto yn = [](bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); };
    lblSettings(5).setCaption(QStringLiteral("Transparent:   ") + yn(transparent));
    picFrameTransparentColor.setVisible(transparent);
    if (transparent) {
        // Red is in the lowest byte, then green, then blue: 0x0080FF reads as RGB(255, 128, 0).
        const int32_t c = g->FrameTransparentColor(n);
        picFrameTransparentColor.setBackColor(c & 0xFFFFFF);
        picFrameTransparentColor.setToolTipText(QStringLiteral("RGB(") + QString::number(c & 0xFF) +
                                                QStringLiteral(", ") + QString::number((c >> 8) & 0xFF) +
                                                QStringLiteral(", ") + QString::number((c >> 16) & 0xFF) +
                                                QStringLiteral(")"));
    }
    lblSettings(6).setCaption(QStringLiteral("Interlaced:   ") + yn(g->FrameInterlaced(n)));
    lblSettings(7).setCaption(QStringLiteral("Palette sorted:   ") + yn(g->LocalPaletteSorted(n)));
    mBusy = false;
}

void frmQvGIFaniEditSetting::ListClick() {
    // Only a pick by the user counts as a change, not the selections made while the lists are
    // being filled.
    if (!mBusy)
        cmdModifySettings(0).setEnabled(true);
}

void frmQvGIFaniEditSetting::picFrameTransparentColor_Click() {
    ui::MsgBox(QStringLiteral("Transparency setting can be modified at Edit Palette screen."),
               ui::vbInformation, kTitle);
}

void frmQvGIFaniEditSetting::cmdModifySettings_Click(int16_t Index) {
    switch (Index) {
    case 0:
        Proceed();
        break;
    case 1:
        // Nothing has been written to the animation yet, so reading it again brings back the
        // original values. Proceed is disabled afterwards because no pick is pending.
        ShowFrameSettings();
        cmdModifySettings(0).setEnabled(false);
        break;
    case 2:
        gCancelFlag = 1;
        Unload();
        break;
    default:
        break;
    }
}

// Reads the picks, surveys the palettes of all frames, asks one question and only then writes to
// the animation.
void frmQvGIFaniEditSetting::Proceed() {
    clsGIF *g = Animation();
    const int16_t n = mFrameNumber;
    if (!g || n < 1 || n > g->FramesCount())
        return;
    const int16_t delay = NumericValue(cboDelay.Text());
    // A list without a selection has index -1, which the clamp turns into 0.
    const uint8_t disposal = uint8_t(std::clamp(cboDisposal.ListIndex(), 0, 3));
    const int16_t left = NumericValue(cboPosLeft.Text()), top = NumericValue(cboPosTop.Text());
    const bool localWanted = cboPaletteScope.ListIndex() == 1;
    bool anyGlobalFrame = false, localInUse = false;
    for (int16_t f = 1; f <= g->FramesCount(); ++f) {
        if (g->LocalPaletteUsed(f))
            localInUse = true;
        else
            anyGlobalFrame = true;
    }
    // A global palette that exists but serves no frame does not count as in use. With three
    // frames, all on local palettes, choosing Global leads to the "No global palette" question.
    const bool globalInUse = g->GlobalPaletteExists() && anyGlobalFrame;
    const QString proceed = QStringLiteral("Proceed to change setting of current frame?");
    const QString removeNote = QStringLiteral("(Processes will remove any unused/duplicate palette entries)");
    QString q;
    if (localWanted)
        q = globalInUse && !g->LocalPaletteUsed(n)
                ? QStringLiteral("Sure to change current frame to use local palette only?")
                : proceed;
    else if (globalInUse)
        q = g->LocalPaletteUsed(n)
                ? QStringLiteral("You have selected to change from local to global palette.  It will") +
                      kCrLf + QStringLiteral("be subject to the resultant color count not exceeding 256.") +
                      kCrLf + removeNote + kCrLf + kCrLf + proceed
                : proceed;
    else
        q = QStringLiteral("No global palette in existence currently; will create one.") + kCrLf + kCrLf +
            removeNote + kCrLf + kCrLf + proceed;
    // No leaves before the first write, with the dialog open and gCancelFlag still 1.
    if (ui::MsgBox(q, ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
        return;
    // These four are written before the palette work, so they stay written when the conversion to
    // the global palette fails.
    g->setFrameDelay(n, delay);
    g->setFrameDisposalMethod(n, disposal);
    g->setFrameLeft(n, left);
    g->setFrameTop(n, top);
    if (localWanted && !g->LocalPaletteUsed(n)) {
        // A frame that has no local entries yet takes over the global count.
        if (g->LocalPaletteEntries(n) < 1)
            g->setLocalPaletteEntries(n, g->GlobalPaletteEntries());
        g->setLocalPaletteUsed(n, true);
        bool any = false;
        // Counted again after the switch, because the current frame may have been the last one on
        // the global palette.
        for (int16_t f = 1; f <= g->FramesCount(); ++f)
            any = any || !g->LocalPaletteUsed(f);
        if (!any) {
            // With no frame left on it, the global palette is removed as a whole: its flag, count,
            // sorted mark and stored bytes.
            g->setGlobalPaletteExists(false);
            g->setGlobalPaletteEntries(0);
            g->setGlobalPaletteSorted(false);
            const std::array<uint8_t, 1024> zero{};
            g->CopyToGlobalPalette(zero.data(), 1024);
        }
    } else if (!localWanted && localInUse && g->LocalPaletteUsed(n)) {
        // Unused entries are removed from both palettes before the conversion, so that they do not
        // count towards the 256 colors the question speaks of.
        if (g->GlobalPaletteExists())
            RemoveUnusedGlobalPaletteEntries(*g);
        RemoveUnusedLocalPaletteEntries(*g, n);
        if (ConvertFrameToGlobalPalette(*g, n))
            g->FrameMask(n, g->FrameTransparentColorIndex(n));
        else
            ui::MsgBox(QStringLiteral("Failed to change current frame to global palette"), ui::vbOKOnly,
                       kTitle);
    }
    gCancelFlag = 0;
    Unload();
}
