// The region operation window: its set-up, the border and the shade of the floating region.
#include "dialogs/drawing/frmQvRegionOp.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "dialogs/IDialogImageHost.h"
#include "dialogs/SampleDialog.h"
#include "dialogs/drawing/SurfacePixels.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "viewport/ucViewport.h"

#include <QRect>

#include <algorithm>
#include <cmath>

namespace {

// In pixels; besides the size of the window, the places of the two buttons are reckoned from
// these.
constexpr int32_t kClientW = 600, kClientH = 392;
// The side of the square frame in which the sample is fitted; the size label is placed below it.
constexpr int32_t kSampleSide = 320;

// An entry of a border colour list. Colours have red in the lowest byte: 0x0000DD is a red,
// 0x800000 a dark blue.
struct NamedColor {
    const char *name;
    int32_t color;
};
// List positions index this table and kInner directly, and cboBorderColor_Click takes positions 0
// to 5 as table entries. Another entry needs that range changed too, or its position would open
// the colour dialog.
constexpr NamedColor kOuter[] = {{"Black", 0x000000}, {"Reddish", 0x0000DD}, {"Maroon", 0x000080},
                                 {"Olive", 0x008080}, {"Golden", 0x008FEE},  {"Navy", 0x800000}};
constexpr NamedColor kInner[] = {{"Pale Gray", 0xE0E0E0},  {"White", 0xFFFFFF},
                                 {"Pale Pink", 0xC0C0F0},  {"Pale Yellow", 0xDDFFFF},
                                 {"Pale Green", 0xC0FFC0}, {"Pale Cyan", 0xFFFFDD}};

// Gives a box the pixel scale and the lasting drawing surface that the previews rely on, and
// returns the same box so that calls can be chained.
ui::PictureBox &PixelBox(ui::PictureBox &b, int32_t back = 0xFFFFFF) {
    b.setBorderStyle(0);
    b.setScaleMode(ui::vbPixels);
    b.setAutoRedraw(true);
    b.setBackColor(back);
    return b;
}

// Text that is not a number gives 0, which DrawRegionShade turns away as a thickness below 1.
int32_t ListNumber(const ui::ComboBox &c) {
    return c.Text().trimmed().toInt();
}

// A remembered list position, or the default when none is kept or it lies outside the list.
int32_t Remembered(int32_t inKept, int32_t inCount, int32_t inDefault) {
    // With the eight thickness entries, a kept position of 2 stays, while -1 or 8 gives the
    // default.
    return inKept >= 0 && inKept < inCount ? inKept : inDefault;
}

// Fills the frame of thickness t less the frame of thickness k (k < t) of a w x h bitmap.
void FillRing(gdi::HDC dc, int32_t w, int32_t h, int32_t k, int32_t t, int32_t color) {
    // The right and bottom edges of a region are exclusive. For a 10 x 10 bitmap with k = 1 and t
    // = 2, outer covers pixels 1 to 8 and inner 2 to 7, which leaves a ring one pixel wide at 1
    // and 8.
    const gdi::HRGN outer = gdi::CreateRectRgn(k, k, w - k, h - k);
    const gdi::HRGN inner = gdi::CreateRectRgn(t, t, w - t, h - t);
    // CombineRgn needs an existing region to put its result in, so an empty one is made first.
    const gdi::HRGN ring = gdi::CreateRectRgn(0, 0, 0, 0);
    if (outer && inner && ring && gdi::CombineRgn(ring, outer, inner, gdi::RGN_DIFF) != 0) {
        const gdi::HBRUSH br = gdi::CreateSolidBrush(gdi::COLORREF(color));
        gdi::FillRgn(dc, ring, br);
        gdi::DeleteObject(br);
    }
    // The three regions are released whether or not the ring was filled; one that could not be
    // created is skipped.
    for (gdi::HRGN r : {outer, inner, ring})
        if (r)
            gdi::DeleteObject(r);
}

// A white w x h bitmap: the one held is filled again when it has that size already.
bool Blank(clsDIB &d, int32_t w, int32_t h) {
    // The shade preview asks for the same sizes again and again, so a new bitmap is made only when
    // the thickness, and with it the size, has changed.
    if (!d.DIBhDIB() || d.DIBWidth() != w || d.DIBHeight() != h)
        return d.CreateBlankDIB(w, h);
    const gdi::HBRUSH br = gdi::CreateSolidBrush(0xFFFFFF);
    gdi::RECT r{0, 0, w, h};
    gdi::FillRect(d.DIBhDC(), r, br);
    gdi::DeleteObject(br);
    return true;
}

} // namespace

frmQvRegionOp::frmQvRegionOp()
    : Form(QStringLiteral("frmQvRegionOp")), picSampleContainer(*this, QStringLiteral("picSampleContainer")),
      picSample(picSampleContainer, QStringLiteral("picSample")), picCopy(*this, QStringLiteral("picCopy")),
      picCopyMask(*this, QStringLiteral("picCopyMask")), picTemp(*this, QStringLiteral("picTemp")),
      lblRegionSize(*this, QStringLiteral("lblRegionSize")), cmdProceed(*this, QStringLiteral("cmdProceed")),
      cmdCancel(*this, QStringLiteral("cmdCancel")) {
    setCaption(QStringLiteral("Region operation"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    setWidth(ui::Screen::TwipsPerPixelX() * kClientW);
    setHeight(ui::Screen::TwipsPerPixelY() * kClientH);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // Takes pixels and converts them to twips, for controls that sit in a frame. Controls directly
    // on the window or in a box with the pixel scale are moved in pixels without it.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };

    // The border frame.
    ui::Frame &border = fraRegionOp.Add(0, *this);
    // Both frames have the same place and size; setUp shows the one that belongs to the mode.
    border.Move(8, 8, 250, 260);
    border.setCaption(QStringLiteral("Create border of region"));
    ui::Label &line = lblRegionOp.Add(0, border);
    place(line, 10, 26, 80, 18);
    line.setCaption(QStringLiteral("Border line"));
    cboBorderType = std::make_unique<ui::ComboBox>(border, QStringLiteral("cboBorderType"), 2);
    place(*cboBorderType, 96, 22, 140, 21);
    ui::Label &use = lblRegionOp.Add(1, border);
    place(use, 10, 64, 230, 18);
    use.setCaption(QStringLiteral("Color(s) to use for border:"));
    const char *which[] = {"Outer", "Inner"};
    for (int16_t k = 0; k < 2; ++k) {
        const int y = 92 + 36 * k;
        ui::Label &l = lblBorderColor.Add(k, border);
        place(l, 10, y + 3, 50, 18);
        l.setCaption(QString::fromLatin1(which[k]));
        place(cboBorderColor.Add(k, border, int16_t(2)), 64, y, 120, 21);
        // The starting colours are those of the first entries of kOuter and kInner. The BackColor
        // of these two boxes is where BuildRegionBorder reads the border colours.
        ui::PictureBox &sw = PixelBox(picBorderColor.Add(k, border), k == 0 ? 0x000000 : 0xE0E0E0);
        // Has to follow PixelBox, which takes the border off.
        sw.setBorderStyle(1);
        place(sw, 192, y, 36, 21);
    }

    // The shade frame.
    ui::Frame &shade = fraRegionOp.Add(1, *this);
    shade.Move(8, 8, 250, 260);
    shade.setCaption(QStringLiteral("Add shade"));
    struct Row {
        const char *label;
        std::unique_ptr<ui::ComboBox> *list;
        const char *name;
        int y;
    };
    // Each row holds the address of a list member, so that the loop below can create the list in
    // that member.
    const Row rows[] = {{"Shade location", &cboLocation, "cboLocation", 24},
                        {"Shade darkness", &cboWeight, "cboWeight", 56},
                        {"Horizontal side", &cboHSthiickness, "cboHSthiickness", 130},
                        {"Vertical side", &cboVSthiickness, "cboVSthiickness", 162}};
    // Label indexes 0 and 1 are used in the border frame. The four rows take 2 to 5 and the
    // thickness heading takes 6.
    int16_t li = 2;
    for (const Row &r : rows) {
        ui::Label &l = lblRegionOp.Add(li++, shade);
        place(l, 10, r.y + 3, 100, 18);
        l.setCaption(QString::fromLatin1(r.label));
        *r.list = std::make_unique<ui::ComboBox>(shade, QString::fromLatin1(r.name), 2);
        place(**r.list, 112, r.y, 110, 21);
    }
    ui::Label &thick = lblRegionOp.Add(li++, shade);
    place(thick, 10, 100, 200, 18);
    thick.setCaption(QStringLiteral("(Shade thickness)"));
    ui::PictureBox &steps = PixelBox(picContainer.Add(0, shade), 0xF0F0F0);
    place(steps, 112, 194, 52, 26);
    for (int16_t k = 0; k < 2; ++k) {
        ui::CommandButton &b = cmdIncDec.Add(k, steps);
        // In pixels, since the parent box has the pixel scale, unlike the frame around it.
        b.Move(2 + 25 * k, 2, 23, 22);
        b.setStyle(1);
        // Button 0 raises the thicknesses and button 1 lowers them, as cmdIncDec_Click reads the
        // index.
        b.setPicture(SampleDialog::StepPicture(k == 0));
        ui::Shape &s = shpShadeDepth.Add(k, shade);
        place(s, 180 + 20 * k, 196, 14, 22);
    }

    PixelBox(picSampleContainer, 0xC0C0C0).Move(270, 8, kSampleSide, kSampleSide);
    PixelBox(picSample);
    // Hidden boxes; the first two hold the region and its mask at full size, from which
    // PreviewBorder stretches the sample.
    for (ui::PictureBox *b : {&picCopy, &picCopyMask, &picTemp}) {
        PixelBox(*b);
        b->setVisible(false);
    }
    lblRegionSize.Move(8, kSampleSide + 20, 420, 18);
    cmdCancel.Move(kClientW - 204, kClientH - 40, 90, 28);
    cmdCancel.setCaption(QStringLiteral("Cancel"));
    setCancelButton(&cmdCancel);
    cmdProceed.Move(kClientW - 108, kClientH - 40, 90, 28);
    cmdProceed.setCaption(QStringLiteral("Proceed"));

    // The handlers are connected last, because the connections go through the list pointers filled
    // in above.
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
    cboLocation->Click.connect([this] { cboLocation_Click(); });
    cboWeight->Click.connect([this] { cboWeight_Click(); });
    cboHSthiickness->Click.connect([this] { cboHSthiickness_Click(); });
    cboVSthiickness->Click.connect([this] { cboVSthiickness_Click(); });
    cmdIncDec.connect(&ui::Control::Click, [this](int16_t i) { cmdIncDec_Click(i); });
    cboBorderType->Click.connect([this] { cboBorderType_Click(); });
    cboBorderColor.connect(&ui::Control::Click, [this](int16_t i) { cboBorderColor_Click(i); });
}

frmQvRegionOp::~frmQvRegionOp() = default;

// ---- set-up --------------------------------------------------------------------------------------------

void frmQvRegionOp::fail(const QString &inMessage) {
    // Every refusal in setUp ends here. The flag is set before the window unloads, and setUp then
    // returns false so that no sample is drawn in a closed window.
    ui::MsgBox(inMessage, ui::vbOKOnly, QStringLiteral("Quillora"));
    busy_ = false;
    gCancelFlag = -1;
    Unload();
}

void frmQvRegionOp::Form_Activate() {
    // Once: the window becomes active again after the colour dialog.
    if (activated_)
        return;
    activated_ = true;
    if (!setUp())
        return;
    // The lists are filled by now, so their handlers may act again. PreviewShade returns at once
    // while busy_ is set, so this must come before RefreshSample.
    busy_ = false;
    ui::DoEvents();
    RefreshSample();
}

// Checks the region and its mask against the document, takes private copies of them and fills the
// lists of the chosen mode. False means that fail has already closed the window.
bool frmQvRegionOp::setUp() {
    // Selecting entries below would otherwise make the handlers that test busy_ store positions
    // and draw samples from a half-filled window.
    busy_ = true;
    gCancelFlag = 0;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    // Mode 1 is the shade; every other value is taken as the border.
    mode_ = gDialogMode == 1 ? 1 : 0;
    fraRegionOp(0).setVisible(mode_ == 0);
    fraRegionOp(1).setVisible(mode_ == 1);
    picSampleContainer.Move(picSampleContainer.Left(), picSampleContainer.Top(), kSampleSide, kSampleSide);
    // Decides whether a mask is required below and whether one is used in the drawing and handed
    // back.
    transparent_ = gDialogString == QStringLiteral("1");
    IDialogImageHost *host = ActiveImageHost();
    if (!host) {
        fail(QStringLiteral("Width or height of region incompatible."));
        return false;
    }
    ucViewport &canvas = host->HostImage().Viewport;
    W_ = canvas.DIBregion.DIBWidth();
    H_ = canvas.DIBregion.DIBHeight();
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    canvas.GetDIBRegionData(x1, y1, x2, y2);
    // The corners are inclusive, so 10 to 19 is a width of 10. The bitmap has to match the
    // rectangle exactly, because W_ and H_ serve later for both the region's pixels and its place
    // in the image.
    if (!canvas.DIBregion.DIBhDIB() || W_ != x2 - x1 + 1 || H_ != y2 - y1 + 1) {
        fail(QStringLiteral("Width or height of region incompatible."));
        return false;
    }
    // A copy of its own, so that the previews never draw on the document's region and can start
    // from unchanged pixels.
    region_.CreateBlankDIB(W_, H_, 32, 0x000000);
    region_.PaintFromDIBtoDIB(canvas.DIBregion, region_);
    // Without transparency the mask stays empty; the drawing code tests for that besides
    // transparent_.
    mask_.ClearUp();
    if (transparent_) {
        if (!canvas.DIBmask.DIBhDIB()) {
            fail(QStringLiteral("Region mask not found"));
            return false;
        }
        // Mask and region are combined pixel for pixel, so their sides must be equal.
        if (canvas.DIBmask.DIBWidth() != W_ || canvas.DIBmask.DIBHeight() != H_) {
            fail(QStringLiteral("Width or height of region mask incompatible."));
            return false;
        }
        mask_.CreateBlankDIB(W_, H_);
        mask_.PaintFromDIBtoDIB(canvas.DIBmask, mask_);
    }
    int32_t vx = 0, vy = 0;
    canvas.GetVisibleStartInfo(vx, vy);
    // Adds the start of the visible part to the region's corner to get its place in the whole
    // image: a corner at 20 with the view starting at 300 gives 320.
    X0_ = x1 + vx;
    Y0_ = y1 + vy;
    imageW_ = canvas.DIB.DIBWidth();
    imageH_ = canvas.DIB.DIBHeight();
    lblRegionSize.setCaption(QStringLiteral("Region:  w=%1  h=%2      ( Whole  w=%3  h=%4 )")
                                 .arg(W_)
                                 .arg(H_)
                                 .arg(imageW_)
                                 .arg(imageH_));
    // For a shade result_ holds the whole image, as the shade falls outside the region; for a
    // border it holds the region alone.
    if (mode_ == 1) {
        result_.CreateBlankDIB(imageW_, imageH_);
        result_.PaintFromDIBtoDIB(canvas.DIB, result_);
        FitPictureInFrame(picSampleContainer, picSample, imageW_, imageH_, false);
        struct List {
            ui::ComboBox &box;
            std::vector<QString> items;
            int32_t def;
        };
        std::vector<QString> thick;
        // Eight entries, 3 to 10, so a list position is the thickness less 3 and the default
        // position 2 means 5 pixels.
        for (int t = 3; t <= 10; ++t)
            thick.push_back(QString::number(t));
        // DrawRegionShade works with these positions, not the texts: locations 0 and 1 are the
        // lower ones, 0 and 2 the right ones, and weights run from light to dark. The order must
        // not change without it.
        List lists[] = {{*cboLocation, {"Lower Right", "Lower Left", "Upper Right", "Upper Left"}, 0},
                        {*cboWeight, {"Lighter", "Medium", "Darker"}, 1},
                        {*cboHSthiickness, thick, 2},
                        {*cboVSthiickness, thick, 2}};
        // In the same order as lists above, since both are read with one index.
        const int32_t kept[] = {gRegionOpLastLocation, gRegionOpLastWeight, gRegionOpLastHThickness,
                                gRegionOpLastVThickness};
        for (int k = 0; k < 4; ++k) {
            List &l = lists[k];
            l.box.Clear();
            for (const QString &s : l.items)
                l.box.AddItem(s);
            l.box.setListIndex(Remembered(kept[k], l.box.ListCount(), l.def));
        }
        // Stores the positions really selected, so that a remembered one outside its list is
        // replaced by the default.
        gRegionOpLastLocation = int16_t(cboLocation->ListIndex());
        gRegionOpLastWeight = cboWeight->ListIndex();
        gRegionOpLastHThickness = cboHSthiickness->ListIndex();
        gRegionOpLastVThickness = cboVSthiickness->ListIndex();
    } else {
        result_.CreateBlankDIB(W_, H_);
        FitPictureInFrame(picSampleContainer, picSample, W_, H_, false);
        // Shows the plain region until the first preview replaces it.
        region_.StretchPaintFromDIBToPic(region_, &picSample);
        picSample.Refresh();
        SizePictureBoxClient(picCopy, W_, H_);
        if (transparent_)
            SizePictureBoxClient(picCopyMask, W_, H_);
        for (int16_t k = 0; k < 2; ++k) {
            ui::ComboBox &c = cboBorderColor(k);
            c.Clear();
            for (const NamedColor &n : k == 0 ? kOuter : kInner)
                c.AddItem(QString::fromLatin1(n.name));
            // Gets position 6, just after the six table colours, and so leads to the colour dialog
            // in cboBorderColor_Click.
            c.AddItem(QStringLiteral("Other ...."));
            c.setListIndex(0);
            // Set here directly because the colour handler does nothing while busy_ is set.
            picBorderColor(k).setBackColor(k == 0 ? kOuter[0].color : kInner[0].color);
        }
        cboBorderType->Clear();
        // BuildRegionBorder goes by these positions: 1 is the single line, 2 the double one, and
        // anything else the alternate one.
        for (const char *t : {"Alternate Brushes", "Single Brush", "Double Brush"})
            cboBorderType->AddItem(QString::fromLatin1(t));
        cboBorderType->setListIndex(0);
    }
    return true;
}

void frmQvRegionOp::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    // Only the close box sets the flag here. After Proceed or Cancel it already holds the right
    // value, and setting it for every unload would turn Proceed into Cancel.
    if (UnloadMode != ui::vbFormControlMenu)
        return;
    // The close box is Cancel, also while a sample is drawn.
    (void)Cancel;
    gCancelFlag = -1;
}

void frmQvRegionOp::Form_Unload(int16_t &) {
    for (clsDIB *d : {&result_, &region_, &mask_, &work_, &workMask_, &sampleBase_, &smoothFrom_, &smoothTo_})
        d->ClearUp();
    ui::DoEvents();
}

void frmQvRegionOp::cmdCancel_Click() {
    gCancelFlag = -1;
    Unload();
}

// The one way to a new sample for all the handlers; mode_ picks the preview. The count rises with
// each request, even when PreviewShade returns at once.
void frmQvRegionOp::RefreshSample() {
    ++redraws_;
    if (mode_ == 1)
        PreviewShade();
    else
        PreviewBorder();
}

// ---- the shade lists -----------------------------------------------------------------------------------

void frmQvRegionOp::cboLocation_Click() {
    // busy_ is also set while a shade is drawn, and DrawRegionShade handles pending events midway.
    // A choice arriving then is ignored, neither stored nor drawn.
    if (busy_)
        return;
    // The position is kept outside the window, and setUp selects it the next time.
    gRegionOpLastLocation = int16_t(cboLocation->ListIndex());
    RefreshSample();
}
void frmQvRegionOp::cboWeight_Click() {
    if (busy_)
        return;
    gRegionOpLastWeight = cboWeight->ListIndex();
    RefreshSample();
}
void frmQvRegionOp::cboHSthiickness_Click() {
    if (busy_)
        return;
    gRegionOpLastHThickness = cboHSthiickness->ListIndex();
    RefreshSample();
}
void frmQvRegionOp::cboVSthiickness_Click() {
    if (busy_)
        return;
    gRegionOpLastVThickness = cboVSthiickness->ListIndex();
    RefreshSample();
}

// Moves both thickness lists by one step, up for index 0 and down for index 1, and draws a single
// sample for the two.
void frmQvRegionOp::cmdIncDec_Click(int16_t Index) {
    if (busy_)
        return;
    // Keeps the handlers of the two lists from each drawing a sample while both are being moved.
    busy_ = true;
    ui::ComboBox &h = *cboHSthiickness, &v = *cboVSthiickness;
    bool moved = false;
    for (ui::ComboBox *c : {&h, &v}) {
        const int32_t i = c->ListIndex();
        const int32_t to = Index == 0 ? i + 1 : i - 1;
        // A list at its end stays while the other still moves: from 10 and 5, a step up gives 10
        // and 6.
        if (to < 0 || to >= c->ListCount())
            continue;
        c->setListIndex(to);
        moved = true;
    }
    // Stored here because the lists' own handlers were held off by busy_.
    gRegionOpLastHThickness = h.ListIndex();
    gRegionOpLastVThickness = v.ListIndex();
    busy_ = false;
    // Comes after busy_ is cleared, since PreviewShade would return otherwise. With both lists at
    // their ends nothing has changed and nothing is drawn.
    if (moved)
        RefreshSample();
}

// ---- border ----------------------------------------------------------------------------------------------

void frmQvRegionOp::cboBorderType_Click() {
    // The inner colour is drawn by the alternate type only, so its list and label are enabled just
    // for that type.
    const bool alternate = cboBorderType->ListIndex() == 0;
    cboBorderColor(1).setEnabled(alternate);
    lblBorderColor(1).setEnabled(alternate);
    RefreshSample();
}

void frmQvRegionOp::cboBorderColor_Click(int16_t Index) {
    if (busy_)
        return;
    const int32_t p = cboBorderColor(Index).ListIndex();
    // The six table positions set the swatch at once; the entry after them, or no selection, asks
    // for a colour.
    if (p >= 0 && p <= 5) {
        picBorderColor(Index).setBackColor(Index == 0 ? kOuter[p].color : kInner[p].color);
    } else {
        // Uses the shared dialog object if there is one, otherwise a local one that lives until
        // the end of this branch.
        clsQvDialog own;
        clsQvDialog &dlg = gDialog ? *gDialog : own;
        int32_t start = 0;
        // A negative result means that no colour was chosen; the swatch, and so the border, keeps
        // its earlier colour.
        const int32_t chosen = dlg.ShowColor(int32_t(hWnd()), start, true, 0);
        if (chosen < 0)
            return;
        picBorderColor(Index).setBackColor(chosen);
    }
    picBorderColor(Index).Cls();
    RefreshSample();
}

// Builds the bordered region in work_ and its mask in workMask_, puts them in the hidden boxes at
// full size and stretches them from there into the sample. The last work_ and workMask_ are also
// what Proceed hands over.
void frmQvRegionOp::PreviewBorder() {
    setMousePointer(ui::vbHourglass);
    // Starts again from the untouched region, so that a thin border chosen after a thick one
    // leaves none of the thick one behind.
    work_.CreateBlankDIB(W_, H_);
    work_.PaintFromDIBtoDIB(region_, work_);
    workMask_.CreateBlankDIB(W_, H_);
    if (transparent_ && mask_.DIBhDIB())
        workMask_.PaintFromDIBtoDIB(mask_, workMask_);
    BuildRegionBorder();
    picCopy.Cls();
    work_.PaintFromDIBToPic(work_, &picCopy, 0, 0);
    if (transparent_) {
        picCopyMask.Cls();
        workMask_.PaintFromDIBToPic(workMask_, &picCopyMask, 0, 0);
    }
    // Clears the earlier sample first; the AND below would otherwise combine the mask with old
    // pixels.
    picSample.setPicture(nullptr);
    FitPictureInFrame(picSampleContainer, picSample, W_, H_, false);
    const gdi::HDC s = picSample.hDC();
    const int sw = int(picSample.ScaleWidth()), sh = int(picSample.ScaleHeight());
    const int old = gdi::SetStretchBltMode(s, gdi::HALFTONE);
    if (transparent_) {
        // The AND keeps the backdrop where the mask is white and makes it black where the mask is
        // black; the OR then lays the region into the black part. On the white backdrop, region
        // pixels under a white mask cannot show, because white OR anything stays white.
        gdi::StretchBlt(s, 0, 0, sw, sh, picCopyMask.hDC(), 0, 0, W_, H_, gdi::SRCAND);
        gdi::StretchBlt(s, 0, 0, sw, sh, picCopy.hDC(), 0, 0, W_, H_, gdi::SRCPAINT);
    } else {
        gdi::StretchBlt(s, 0, 0, sw, sh, picCopy.hDC(), 0, 0, W_, H_, gdi::SRCCOPY);
    }
    gdi::SetStretchBltMode(s, old);
    picSample.Refresh();
    setMousePointer(ui::vbDefault);
}

// Draws the border inside the edges of work_, so the region keeps its size and loses its outermost
// one to three pixels to the lines.
void frmQvRegionOp::BuildRegionBorder() {
    const int32_t w = work_.DIBWidth(), h = work_.DIBHeight();
    // A region under 8 pixels either way gets no border, so the preview and Proceed pass it on as
    // it is.
    if (w < 8 || h < 8)
        return;
    const int32_t type = cboBorderType->ListIndex();
    const int32_t outer = picBorderColor(0).BackColor(), inner = picBorderColor(1).BackColor();
    const gdi::HDC dc = work_.DIBhDC();
    int32_t thickness = 1;
    if (type == 1) {
        FillRing(dc, w, h, 0, 1, outer);
    } else if (type == 2) {
        FillRing(dc, w, h, 0, 2, outer);
        thickness = 2;
    } else {
        // Three rings of one pixel each, outer, inner and outer colour; each starts where the last
        // one ends.
        FillRing(dc, w, h, 0, 1, outer);
        FillRing(dc, w, h, 1, 2, inner);
        FillRing(dc, w, h, 2, 3, outer);
        thickness = 3;
    }
    // Black in the mask marks pixels that belong to the region. The border follows the rectangle,
    // so its whole thickness is made opaque, or the lines would vanish wherever the region's edge
    // is transparent.
    if (transparent_ && workMask_.DIBhDIB())
        FillRing(workMask_.DIBhDC(), w, h, 0, thickness, 0x000000);
}

// ---- shade -----------------------------------------------------------------------------------------------

void frmQvRegionOp::PreviewShade() {
    if (busy_)
        return;
    // DrawRegionShade handles events midway; the flag stops a click handled there from starting a
    // second preview on the same bitmaps.
    busy_ = true;
    setMousePointer(ui::vbHourglass);
    IDialogImageHost *host = ActiveImageHost();
    const int32_t sw = int32_t(picSample.ScaleWidth()), sh = int32_t(picSample.ScaleHeight());
    // A sample without an area or a missing image skips the drawing, but the pointer and busy_ are
    // still reset below.
    if (host && result_.DIBhDIB() && sw > 0 && sh > 0) {
        clsDIB &canvas = host->HostImage().Viewport.DIB;
        // The image does not change while the window is open: each preview starts from a fresh copy
        // of it, which only needs the last shade's area put back, and the sample of the image
        // stretched once, of which only the pixels over the new shade are stretched again.
        if (lastShade_.isValid())
            gdi::BitBlt(result_.DIBhDC(), lastShade_.x(), lastShade_.y(), lastShade_.width(),
                        lastShade_.height(), canvas.DIBhDC(), lastShade_.x(), lastShade_.y(), gdi::SRCCOPY);
        else
            result_.PaintFromDIBtoDIB(canvas, result_);
        // Made at the first preview only, at the size of the sample.
        if (!sampleBase_.DIBhDIB() && sampleBase_.CreateBlankDIB(sw, sh)) {
            const int old = gdi::SetStretchBltMode(sampleBase_.DIBhDC(), gdi::HALFTONE);
            gdi::StretchBlt(sampleBase_.DIBhDC(), 0, 0, sw, sh, canvas.DIBhDC(), 0, 0, imageW_, imageH_,
                            gdi::SRCCOPY);
            gdi::SetStretchBltMode(sampleBase_.DIBhDC(), old);
        }
        // Must come before the sample is painted: it changes result_ and sets lastShade_, which
        // decides the pixels stretched again below. If it returns early, result_ is simply the
        // image without a shade.
        DrawRegionShade();
        picSample.setPicture(nullptr);
        picSample.Cls();
        gdi::BitBlt(picSample.hDC(), 0, 0, sw, sh, sampleBase_.DIBhDC(), 0, 0, gdi::SRCCOPY);
        if (lastShade_.isValid()) {
            // The sample pixels whose part of the image meets the shade's area, with a pixel to
            // spare, stretched from the whole image as one stretch would: the destination is
            // placed so that the part falls on a bitmap of its own size.
            const double fx = double(sw) / imageW_, fy = double(sh) / imageH_;
            // Rounds outwards and adds two pixels a side, cut to the sample. With a scale of 0.1,
            // a shade over columns 1005 to 1204 gives 100 - 2 = 98 and 121 + 2 = 123, the latter
            // exclusive; right() is the last column itself, hence the + 1.
            const int32_t x0 = std::max(0, int32_t(std::floor(lastShade_.left() * fx)) - 2);
            const int32_t y0 = std::max(0, int32_t(std::floor(lastShade_.top() * fy)) - 2);
            const int32_t x1 = std::min(sw, int32_t(std::ceil((lastShade_.right() + 1) * fx)) + 2);
            const int32_t y1 = std::min(sh, int32_t(std::ceil((lastShade_.bottom() + 1) * fy)) + 2);
            clsDIB part;
            if (x1 > x0 && y1 > y0 && part.CreateBlankDIB(x1 - x0, y1 - y0)) {
                gdi::SetStretchBltMode(part.DIBhDC(), gdi::HALFTONE);
                // The negative offsets keep the scale and alignment of the whole sample, so the
                // renewed part meets the unchanged pixels around it without a visible edge.
                gdi::StretchBlt(part.DIBhDC(), -x0, -y0, sw, sh, result_.DIBhDC(), 0, 0, imageW_, imageH_,
                                gdi::SRCCOPY);
                gdi::BitBlt(picSample.hDC(), x0, y0, x1 - x0, y1 - y0, part.DIBhDC(), 0, 0, gdi::SRCCOPY);
            }
        }
        picSample.Refresh();
    }
    setMousePointer(ui::vbDefault);
    busy_ = false;
}

// Works in three stages: it puts the region with a margin into work_ and blends the two shade
// bands there towards a dark grey, smooths them from smoothFrom_ into smoothTo_, and copies the
// area back into result_. lastShade_ is set only at the end, so an early return leaves result_
// unshaded.
void frmQvRegionOp::DrawRegionShade() {
    const int32_t loc = cboLocation->ListIndex(), dark = cboWeight->ListIndex();
    // The vertical side's thickness is a width and the horizontal side's a height, hence sx from
    // the first and sy from the second.
    const int32_t sx = ListNumber(*cboVSthiickness), sy = ListNumber(*cboHSthiickness);
    if (sx < 1 || sy < 1 || loc < 0 || dark < 0)
        return;
    // The fade is reckoned with the larger thickness on both sides, so that they share one
    // gradient.
    const int32_t T = std::max(sx, sy);
    const int32_t base = dark == 0 ? 48 : dark == 1 ? 40 : 32;
    // The share of the image that remains in the darkest part of the shade; the lighter weight
    // keeps 0.3 instead of 0.2.
    const float g = dark == 0 ? 0.3f : 0.2f;
    const float fT[2][4] = {{0.05f, 0.06f, 0.07f, 0.08f}, {0.06f, 0.07f, 0.08f, 0.09f}};
    // Thicker shades take a smaller step per pixel, as they have more pixels to fade over.
    const int band = T >= 9 ? 0 : T >= 7 ? 1 : T >= 5 ? 2 : 3;
    const float f = fT[dark == 0 ? 0 : 1][band];
    // The working area has a margin on all four sides, though only two carry shade, so the region
    // starts at (sx, sy) for every location.
    const int32_t W = W_, H = H_, WW = W + 2 * sx, HH = H + 2 * sy;
    const bool lower = loc == 0 || loc == 1, right = loc == 0 || loc == 2;

    // The two bands of the location, inclusive, in working coordinates.
    struct Band {
        int32_t c0, c1, r0, r1;
        bool has(int32_t x, int32_t y) const { return x >= c0 && x <= c1 && y >= r0 && y <= r1; }
        bool inside(int32_t x, int32_t y) const {
            return x >= c0 + 1 && x <= c1 - 1 && y >= r0 + 1 && y <= r1 - 1;
        }
    };
    Band A{}, B{};
    // A is the upright band beside the region and B the level one above or below it. For a 100 x
    // 60 region with 5 and 5 at lower right, A covers columns 105 to 109 and rows 10 to 69, B
    // columns 10 to 109 and rows 65 to 69. Both start a little way along the region's side, which
    // makes the shade look offset.
    A.c0 = right ? W + sx : 0;
    A.c1 = right ? WW - 1 : sx - 1;
    A.r0 = lower ? 2 * sy : 0;
    A.r1 = lower ? HH - 1 : H - 1;
    B.c0 = right ? 2 * sx : 0;
    B.c1 = right ? WW - 1 : W - 1;
    B.r0 = lower ? H + sy : 0;
    B.r1 = lower ? HH - 1 : sy - 1;

    if (!Blank(work_, WW, HH))
        return;
    // Takes the image around the region as the ground on which the shade is blended.
    gdi::BitBlt(work_.DIBhDC(), 0, 0, WW, HH, result_.DIBhDC(), X0_ - sx, Y0_ - sy, gdi::SRCCOPY);
    if (transparent_ && mask_.DIBhDIB()) {
        // The AND leaves the image where the mask is white and black where the region lies. The
        // XOR then puts the region in, which works only if the region is black wherever its mask
        // is white; other values there would alter the image.
        gdi::BitBlt(work_.DIBhDC(), sx, sy, W, H, mask_.DIBhDC(), 0, 0, gdi::SRCAND);
        gdi::BitBlt(work_.DIBhDC(), sx, sy, W, H, region_.DIBhDC(), 0, 0, gdi::SRCINVERT);
    } else {
        gdi::BitBlt(work_.DIBhDC(), sx, sy, W, H, region_.DIBhDC(), 0, 0, gdi::SRCCOPY);
    }

    SurfacePixels wp(work_.DIBhDC());
    if (!wp.valid())
        return;
    for (int32_t y = 0; y < HH; ++y) {
        uint32_t *row = wp.row(y);
        // Counts from the outer edge inwards: at the bottom, row HH - 1 gives 1 and row HH - T
        // gives T. 0 means farther in than the fade reaches. dx does the same for columns.
        const int32_t dy = lower ? (y > HH - T - 1 ? HH - y : 0) : (y < T ? y + 1 : 0);
        for (int32_t x = 0; x < WW; ++x) {
            // The bands overlap at the corner; testing both here blends each pixel there once and
            // not twice.
            if (!A.has(x, y) && !B.has(x, y))
                continue;
            const int32_t dx = right ? (x > WW - T - 1 ? WW - x : 0) : (x < T ? x + 1 : 0);
            float t = g;
            if (dx != 0 || dy != 0) {
                // With both distances known the smaller one counts, so the corner fades towards
                // its nearer outer edge.
                const int32_t u = dx == 0 ? dy : dy == 0 ? dx : std::min(dx, dy);
                // The image's share falls inwards: with T = 5 and medium weight it is 4 x 0.08 +
                // 0.2 = 0.52 at the outermost pixel and 0.2 at the fifth.
                t = float(T - u) * f + g;
            }
            t = std::min(t, 0.95f);
            const float keep = 1.0f - t;
            uint32_t v = row[x] & 0xFF000000u;
            for (int sh = 0; sh <= 16; sh += 8) {
                // Mixes the dark level with the image by that share. White at medium weight
                // becomes 40 x 0.48 + 255 x 0.52, rounded to 152, at the outer edge, and 32 + 51 =
                // 83 where the shade is darkest.
                const double c = double(base) * double(keep) + double((row[x] >> sh) & 0xFF) * double(t);
                v |= uint32_t(std::clamp(num::CLng(c), 0, 255)) << sh;
            }
            row[x] = v;
        }
    }
    ui::DoEvents();

    // Smoothing over the shade, within an area two pixels wider on every side.
    clsDIB &E = smoothFrom_, &D = smoothTo_;
    // Two bitmaps, so that every average is taken from unsmoothed neighbours. The second needs no
    // filling, as the first is copied over it whole.
    if (!Blank(E, WW + 4, HH + 4) || !((D.DIBhDIB() && D.DIBWidth() == WW + 4 && D.DIBHeight() == HH + 4) ||
                                       D.CreateUnfilledDIB(WW + 4, HH + 4, 32, 0xFFFFFF)))
        return;
    gdi::BitBlt(E.DIBhDC(), 0, 0, WW + 4, HH + 4, result_.DIBhDC(), X0_ - sx - 2, Y0_ - sy - 2, gdi::SRCCOPY);
    // The working area lands two pixels in, so the region starts at (sx + 2, sy + 2) in these
    // bitmaps.
    gdi::BitBlt(E.DIBhDC(), 2, 2, WW, HH, work_.DIBhDC(), 0, 0, gdi::SRCCOPY);
    D.PaintFromDIBtoDIB(E, D);
    SurfacePixels ep(E.DIBhDC()), dp(D.DIBhDC());
    if (!ep.valid() || !dp.valid())
        return;
    // Stops one pixel short of each edge, so the rows and columns read on either side exist.
    for (int32_t ey = 1; ey <= HH + 2; ++ey) {
        // In these coordinates sy + 2 is the region's first row and H + sy + 1 its last; they are
        // passed over, as are its first and last columns below.
        if (ey == sy + 2 || ey == H + sy + 1)
            continue;
        const uint32_t *up = ep.row(ey - 1), *mid = ep.row(ey), *down = ep.row(ey + 1);
        uint32_t *out = dp.row(ey);
        for (int32_t ex = 1; ex <= WW + 2; ++ex) {
            if (ex == sx + 2 || ex == W + sx + 1)
                continue;
            if (!A.inside(ex, ey) && !B.inside(ex, ey))
                continue;
            uint32_t v = out[ex] & 0xFF000000u;
            for (int sh = 0; sh <= 16; sh += 8) {
                // The mean of the pixel and its four direct neighbours, rounded down: 152 beside
                // four values of 83 gives 484 / 5 = 96.
                const uint32_t sum = ((mid[ex] >> sh) & 0xFF) + ((mid[ex - 1] >> sh) & 0xFF) +
                                     ((mid[ex + 1] >> sh) & 0xFF) + ((up[ex] >> sh) & 0xFF) +
                                     ((down[ex] >> sh) & 0xFF);
                v |= (sum / 5) << sh;
            }
            out[ex] = v;
        }
    }
    gdi::BitBlt(result_.DIBhDC(), X0_ - sx - 2, Y0_ - sy - 2, WW + 4, HH + 4, D.DIBhDC(), 0, 0, gdi::SRCCOPY);
    // Kept in image coordinates for the next preview, which restores just this area. A region near
    // the edge can start the area below zero: X0_ = 2 with sx = 5 gives -5, cut to 0 here.
    lastShade_ = QRect(X0_ - sx - 2, Y0_ - sy - 2, WW + 4, HH + 4).intersected(QRect(0, 0, imageW_, imageH_));
}

// ---- Proceed ---------------------------------------------------------------------------------------------

void frmQvRegionOp::cmdProceed_Click() {
    if (busy_)
        return;
    setMousePointer(ui::vbHourglass);
    // Together with the disabled buttons this keeps a second click from starting another
    // hand-over.
    busy_ = true;
    cmdProceed.setEnabled(false);
    cmdCancel.setEnabled(false);
    IDialogImageHost *host = ActiveImageHost();
    if (mode_ == 0) {
        // Gives the region the form that the XOR and OR drawing relies on: pixels under white mask
        // are made black, with their fourth byte kept.
        if (transparent_ && work_.DIBhDIB() && workMask_.DIBhDIB()) {
            // Where the returned mask is transparent, the region carries black.
            SurfacePixels wp(work_.DIBhDC()), mp(workMask_.DIBhDC());
            if (wp.valid() && mp.valid())
                for (int32_t y = 0; y < std::min(wp.height(), mp.height()); ++y) {
                    uint32_t *row = wp.row(y);
                    const uint32_t *m = mp.row(y);
                    for (int32_t x = 0; x < std::min(wp.width(), mp.width()); ++x)
                        if ((m[x] & 0xFFFFFF) == 0xFFFFFF)
                            row[x] &= 0xFF000000u;
                }
        }
        // The border result is the region as the last preview left it. In shade mode result_
        // already holds the finished image, so nothing is drawn again.
        result_.CreateBlankDIB(W_, H_);
        result_.PaintFromDIBtoDIB(work_, result_);
    }
    gCancelFlag = 0;
    if (host) {
        DialogImage doc = host->HostImage();
        // The shade hands back the whole image in DIBtemp, the border only the region, with its
        // mask in DIBtempMask when the region is transparent. Whoever reads the result must tell
        // the two sizes apart by the mode.
        if (mode_ == 1) {
            doc.DIBtemp.CreateBlankDIB(imageW_, imageH_);
            doc.DIBtemp.PaintFromDIBtoDIB(result_, doc.DIBtemp);
        } else {
            doc.DIBtemp.CreateBlankDIB(W_, H_);
            doc.DIBtemp.PaintFromDIBtoDIB(result_, doc.DIBtemp);
            if (transparent_) {
                doc.DIBtempMask.CreateBlankDIB(W_, H_);
                doc.DIBtempMask.PaintFromDIBtoDIB(workMask_, doc.DIBtempMask);
            }
        }
    } else {
        // With no document to take the result, the window ends as if cancelled.
        gCancelFlag = -1;
    }
    // Released only now, after the copies above have been made.
    result_.ClearUp();
    workMask_.ClearUp();
    busy_ = false;
    setMousePointer(ui::vbDefault);
    Unload();
}
