// The image comparison window.
#include "dialogs/secondimage/frmQvImgDiff.h"
#include "core/ProgramText.h"

#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "dialogs/ButtonPictures.h"
#include "platform/sys/Clipboard.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// Upper limits on the zoomed size, per side and in all. Both tests use ">", so a 5000 x 5000
// picture, exactly 25,000,000 pixels, still passes at zoom 1. The 64-bit type makes the products
// below 64-bit as well.
constexpr int64_t kMaxSide = 32760, kMaxPixels = 25000000;

// Takes a colour as 0x00BBGGRR, so red is in the lowest byte: 0x0000FF gives "RGB(255, 0, 0)".
QString RGBText(int32_t c) {
    return QStringLiteral("RGB(") + QString::number(c & 0xFF) + QStringLiteral(", ") +
           QString::number((c >> 8) & 0xFF) + QStringLiteral(", ") + QString::number((c >> 16) & 0xFF) +
           QStringLiteral(")");
}

// Shows the wait pointer for the length of a scope. The destructor also runs on an early return,
// so no exit path leaves the pointer behind. It sets the default pointer, not the one found
// before, so an inner Hourglass would end the outer one's effect.
struct Hourglass {
    Hourglass() { ui::Screen::setMousePointer(ui::vbHourglass); }
    ~Hourglass() { ui::Screen::setMousePointer(ui::vbDefault); }
};

} // namespace

// Builds the controls and connects their events; starting values are left to Form_Load. The loader
// is handed the two hidden boxes here and works with them for the life of the form.
frmQvImgDiff::frmQvImgDiff()
    : Form(QStringLiteral("frmQvImgDiff")), ViewportA0(*this, QStringLiteral("ViewportA0")),
      ViewportA1(*this, QStringLiteral("ViewportA1")), ViewportA2(*this, QStringLiteral("ViewportA2")),
      ckbXYlines(*this, QStringLiteral("ckbXYlines")),
      fraPaintMagnify(*this, QStringLiteral("fraPaintMagnify")),
      picNoAutoRedraw(*this, QStringLiteral("picNoAutoRedraw")), picAuto(*this, QStringLiteral("picAuto")),
      loader_(SecondImageLoader::Window::Comparison, picNoAutoRedraw, picAuto) {
    setCaption(QStringLiteral("Find differences between two pictures"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbTwips);
    setWidth(11760);
    setHeight(8880);
    const char *const loads[] = {"Load Pic 1", "Load Pic 2"};
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdLoad.Add(i, *this);
        b.Move(180 + i * 5880, 90, 1500, 360);
        b.setCaption(QString::fromLatin1(loads[i]));
        // The index is captured by value, so each button keeps its own number after the loop moves
        // on. A capture by reference would refer to a loop variable that no longer exists.
        b.Click.connect([this, i] { cmdLoad_Click(i); });
        ui::Label &s = lblSizeBPP.Add(i, *this);
        s.Move(1800 + i * 5880, 150, 3000, 300);
        s.setForeColor(0x800000);
    }
    ViewportA0.Move(180, 510, 5100, 3450);
    ViewportA1.Move(6060, 510, 5100, 3450);
    ViewportA2.Move(180, 4410, 5100, 3450);
    for (int16_t i = 0; i < 3; ++i) {
        ui::Label &l = lblXYdisp.Add(i, *this);
        l.setForeColor(0x0000FF);
        if (i < 2)
            l.Move(180 + i * 5880, 3990, 5100, 300);
        else
            l.Move(180, 7890, 8000, 300);
    }
    for (int16_t i = 0; i < 2; ++i) {
        ui::PictureBox &p = picColor.Add(i, *this);
        p.Move(5460, 7380 + i * 0, 300, 300);
        p.Move(5460 + i * 600, 7500, 300, 300);
        ui::Label &l = lblOfPic.Add(i, *this);
        l.Move(5460 + i * 600 + 330, 7530, 200, 300);
        l.setCaption(QString::number(i + 1));
    }
    const char *const diffTips[] = {"Count No. of colors on this image showing diff.", "Copy  to clipboard",
                                    "Save to BMP file", "Load image to main screen & exit "};
    const ButtonPictures::Kind diffPics[] = {ButtonPictures::Kind::Count, ButtonPictures::Kind::Copy,
                                             ButtonPictures::Kind::Save, ButtonPictures::Kind::Hand};
    // The position in the two arrays above is also the Index that cmdImageDiff_Click acts on: 0
    // counts, 1 copies, 2 saves, 3 hands the picture to the main screen. Reordering one means
    // reordering all three.
    for (int16_t i = 0; i < 4; ++i) {
        ui::CommandButton &b = cmdImageDiff.Add(i, *this);
        b.Move(5400, 4410 + i * 480, 420, 420);
        b.setStyle(1);
        b.setPicture(ButtonPictures::Make(diffPics[i]));
        b.setToolTipText(QString::fromLatin1(diffTips[i]));
        b.Click.connect([this, i] { cmdImageDiff_Click(i); });
    }
    for (int16_t i = 0; i < 2; ++i) {
        ui::TextBox &t = txbFileName.Add(i, *this);
        t.Move(6060, 4410 + i * 360, 5100, 300);
        t.setLocked(true);
        ui::OptionButton &o = optPicBase.Add(i, *this);
        o.Move(6060 + i * 2200, 5200, 2100, 300);
        o.setCaption(i == 0 ? QStringLiteral("Pic 1 as base") : QStringLiteral("Pic 2 as base"));
        o.Click.connect([this, i] { optPicBase_Click(i); });
    }
    ckbXYlines.Move(6060, 5600, 5580, 300);
    ckbXYlines.setCaption(QStringLiteral("Turn on XY lines when mouse over the image showing diff"));
    ckbXYlines.Click.connect([this] { ckbXYlines_Click(); });
    fraPaintMagnify.Move(6060, 6000, 2700, 780);
    cboMagnify = std::make_unique<ui::ComboBox>(fraPaintMagnify, QStringLiteral("cboMagnify"), 2);
    cboMagnify->Move(120, 300, 700, 315);
    cboMagnify->setToolTipText(QStringLiteral("x 100 percent"));
    cboMagnify->Click.connect([this] { cboMagnify_Click(); });
    const char *const zoomTips[] = {"Zoom in", "Zoom out", "Original"};
    const ButtonPictures::Kind zoomPics[] = {ButtonPictures::Kind::ZoomIn, ButtonPictures::Kind::ZoomOut,
                                             ButtonPictures::Kind::ZoomOriginal};
    for (int16_t i = 0; i < 3; ++i) {
        ui::CommandButton &b = cmdZoom.Add(i, fraPaintMagnify);
        b.Move(900 + i * 540, 240, 420, 420);
        b.setStyle(1);
        b.setPicture(ButtonPictures::Make(zoomPics[i]));
        b.setToolTipText(QString::fromLatin1(zoomTips[i]));
        b.Click.connect([this, i] { cmdZoom_Click(i); });
    }
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdColorCount.Add(i, *this);
        b.Move(9000 + i * 540, 6240, 420, 420);
        b.setStyle(1);
        b.setPicture(ButtonPictures::Make(ButtonPictures::Kind::Count));
        b.setToolTipText(i == 0 ? QStringLiteral("Color count of Pic 1")
                                : QStringLiteral("Color count of Pic 2"));
        b.Click.connect([this, i] { cmdColorCount_Click(i); });
    }
    const char *const cmds[] = {"Find Diff", "Diff Count", "Exit"};
    // The same numbering drives the switch in cmdImgDiff_Click: 0 compares, 1 reports, 2 closes.
    for (int16_t i = 0; i < 3; ++i) {
        ui::CommandButton &b = cmdImgDiff.Add(i, *this);
        b.Move(6060 + i * 1740, 7440, 1600, 400);
        b.setCaption(QString::fromLatin1(cmds[i]));
        b.Click.connect([this, i] { cmdImgDiff_Click(i); });
    }
    // Cancelling the form takes the same path as the Exit button.
    setCancelButton(&cmdImgDiff(2));
    for (ui::PictureBox *hidden : {&picNoAutoRedraw, &picAuto}) {
        hidden->setVisible(false);
        hidden->setScaleMode(ui::vbPixels);
    }
    // Viewers 0 and 1 hold the two pictures and viewer 2 the diff. The number passed on lets one
    // handler choose between showing a picture's own pixel and comparing both.
    for (int16_t i = 0; i < 3; ++i) {
        Viewer(i).MonitorXYdata.connect(
            [this, i](int32_t x, int32_t y, int32_t c) { Viewport_MonitorXYdata(i, x, y, c); });
        Viewer(i).NotifyViewportMouseMove.connect([this] { Viewport_NotifyViewportMouseMove(); });
    }
}

// Sets the starting state. SettingControls is up meanwhile because setting the option button and
// the list entry raises their Click events, whose handlers would otherwise act on a window only
// half set up.
void frmQvImgDiff::Form_Load() {
    SettingControls = true;
    for (int16_t i = 0; i < 2; ++i) {
        txbFileName(i).setText(QString());
        lblSizeBPP(i).setCaption(QString());
    }
    optPicBase(0).setValue(true);
    ClearReadouts();
    for (int16_t i = 0; i < 3; ++i) {
        Viewer(i).setToMonitorXYdata(true);
        Viewer(i).setToNotifyViewportMouseMove(true);
        ApplyLines(Viewer(i));
    }
    cboMagnify->Clear();
    // The entries are the zoom factors 1 to 4 in order, so the zoom is the list index plus 1. The
    // rest of the window relies on that relation in both directions.
    for (int i = 1; i <= 4; ++i)
        cboMagnify->AddItem(QString::number(i));
    cboMagnify->setListIndex(0);
    SettingControls = false;
}

void frmQvImgDiff::ApplyLines(ucViewportA &v) {
    v.setToShowXYlines(ckbXYlines.Value() == ui::vbChecked);
}

// Hides the two colour swatches with their numbers and empties the three position lines.
// Viewport_MonitorXYdata brings them back when the mouse is over a picture again.
void frmQvImgDiff::ClearReadouts() {
    for (int16_t i = 0; i < 2; ++i) {
        picColor(i).setVisible(false);
        lblOfPic(i).setVisible(false);
    }
    for (int16_t i = 0; i < 3; ++i)
        lblXYdisp(i).setCaption(QString());
}

// The pointer is on the form itself here, so the values of the last pixel no longer apply.
void frmQvImgDiff::Form_MouseMove(int16_t, int16_t, float, float) {
    ClearReadouts();
}

// Moves the zoom list without zooming: cboMagnify_Click returns at once while SettingControls is
// up. The former value is put back rather than false, so a call from within a guarded stretch does
// not lift that guard early.
void frmQvImgDiff::SetMagnifyIndex(int32_t inIndex) {
    const bool was = SettingControls;
    SettingControls = true;
    cboMagnify->setListIndex(inIndex);
    SettingControls = was;
}

// Loads a file into viewer 0 or 1. The old diff goes first, then the loader reads the file into
// its own LoadDIB, and the viewer receives a 32-bit copy, after which LoadDIB is released.
void frmQvImgDiff::cmdLoad_Click(int16_t Index) {
    if (!gDialog || Index < 0 || Index > 1)
        return;
    const QString path = gDialog->ShowOpenEx(0, QString(), gLayerOpenFilter, false, true, false, true, 1);
    // A cancelled dialog keeps the path of the picture shown.
    if (path.isEmpty())
        return;
    (Index == 0 ? Pic1FileSpec : Pic2FileSpec) = path;
    {
        Hourglass hourglass;
        // The diff belongs to the former pair of pictures, so it is dropped before the new one is
        // read, and stays dropped if the load fails. This also keeps a rule the readout depends
        // on: while a diff is shown, both pictures have its size.
        ViewportA2.DIB.ClearUp();
        ViewportA2.ViewportResize();
        // Only the first picture resets the zoom to 1. A later one takes the zoom in force, so the
        // viewers stay at the same scale.
        if (!ViewportA0.DIB.DIBhDIB() && !ViewportA1.DIB.DIBhDIB())
            SetMagnifyIndex(0);
    }
    if (!loader_.LoadFile(path))
        return;
    ucViewportA &v = Viewer(Index);
    const int32_t w = loader_.W, h = loader_.H;
    // The copy is made at 32 bits whatever the depth of the file, because DiffInto accepts nothing
    // else and reads each pixel as one 32-bit word.
    if (!v.DIB.CreateBlankDIB(w, h, 32, 0xFFFFFF, false)) {
        loader_.LoadDIB.ClearUp();
        return;
    }
    v.DIB.PaintFromDIBtoDIB(loader_.LoadDIB, v.DIB);
    v.setMagnify(int16_t(cboMagnify->ListIndex() + 1));
    v.ViewportResize();
    lblSizeBPP(Index).setCaption(QString::number(w) + QStringLiteral(" x ") + QString::number(h));
    txbFileName(Index).setText((Index == 0 ? QStringLiteral("Pic 1:   ") : QStringLiteral("Pic 2:   ")) +
                               ParseFilePath(path, 4));
    loader_.LoadDIB.ClearUp();
    v.setToMonitorXYdata(true);
    v.setToNotifyViewportMouseMove(true);
    ApplyLines(v);
}

// Returns the first viewer that holds a picture, in the order picture 1, picture 2, diff, or null
// when all are empty. Zoom changes are applied to all three viewers, so its zoom stands for the
// others.
ucViewportA *frmQvImgDiff::ReferenceViewer() {
    for (int16_t i = 0; i < 3; ++i)
        if (Viewer(i).DIB.DIBhDIB())
            return &Viewer(i);
    return nullptr;
}

// Steps the zoom up (0), down (1) or back to 1 (2). A step that breaks a limit is ignored without
// a message, unlike a choice in the list, which explains the refusal.
void frmQvImgDiff::cmdZoom_Click(int16_t Index) {
    ucViewportA *ref = ReferenceViewer();
    if (!ref) {
        // With no picture there is nothing to zoom, so the buttons just move the list entry and
        // stop at its first and last.
        const int32_t i = cboMagnify->ListIndex();
        if (Index == 0 && i < cboMagnify->ListCount() - 1)
            SetMagnifyIndex(i + 1);
        else if (Index == 1 && i > 0)
            SetMagnifyIndex(i - 1);
        else if (Index == 2)
            SetMagnifyIndex(0);
        return;
    }
    const int64_t m = ref->Magnify(), w = ref->DIB.DIBWidth(), h = ref->DIB.DIBHeight();
    int64_t n = 1;
    if (Index == 0) {
        if (m >= 4)
            return;
        n = m + 1;
    } else if (Index == 1) {
        // At zoom 1 this gives 0; the "< 1" tests below then refuse the step.
        n = m - 1;
    }
    // For a 2000 x 1500 picture, zoom 2 gives 4000 x 3000 = 12,000,000 pixels and passes. Zoom 3
    // gives 6000 x 4500 = 27,000,000 and is refused, though both sides are well under the limit.
    if (n * w > kMaxSide || n * h > kMaxSide || n * w < 1 || n * h < 1 || (n * w) * (n * h) > kMaxPixels)
        return;
    // Empty viewers get the zoom too, so that all three agree; only those with a picture are laid
    // out again below. The list follows through SetMagnifyIndex, which keeps cboMagnify_Click from
    // doing the same work twice.
    for (int16_t i = 0; i < 3; ++i)
        Viewer(i).setMagnify(int16_t(n));
    SetMagnifyIndex(int32_t(n - 1));
    for (int16_t i = 0; i < 3; ++i)
        if (Viewer(i).DIB.DIBhDIB())
            Viewer(i).ViewportResize();
}

// Applies the zoom chosen in the list, after checking it against the same two limits as the
// buttons. Changes made by the code itself are skipped through SettingControls, and without a
// picture the choice merely stays in the list.
void frmQvImgDiff::cboMagnify_Click() {
    if (SettingControls)
        return;
    ucViewportA *ref = ReferenceViewer();
    if (!ref)
        return;
    // m is the zoom in force and n the one asked for. If zoom 4 is refused while zoom 2 is in
    // force, back() selects index 1, which is zoom 2 again.
    const int64_t m = ref->Magnify(), n = cboMagnify->ListIndex() + 1;
    const int64_t w = ref->DIB.DIBWidth(), h = ref->DIB.DIBHeight();
    // Back to the zoom in force when going up, else to the first entry; choosing it runs this
    // handler again, which applies that zoom.
    auto back = [&] { cboMagnify->setListIndex(n > m ? int32_t(m - 1) : 0); };
    if (n * w > kMaxSide || n * h > kMaxSide) {
        ui::MsgBox(QStringLiteral("Will result in W or H exceeding the max ") + QString::number(kMaxSide),
                   ui::vbOKOnly, kTitle);
        back();
        return;
    }
    // Both sides can pass while the area does not: 4000 x 3000 at zoom 2 is 8000 x 6000 =
    // 48,000,000 pixels.
    if ((n * w) * (n * h) > kMaxPixels) {
        back();
        ui::MsgBox(QStringLiteral("Will result in W x H exceeding the max set (25,000,000 pixels)."),
                   ui::vbOKOnly, kTitle);
        return;
    }
    Hourglass hourglass;
    for (int16_t i = 0; i < 3; ++i)
        Viewer(i).setMagnify(int16_t(n));
    for (int16_t i = 0; i < 3; ++i)
        if (Viewer(i).DIB.DIBhDIB())
            Viewer(i).ViewportResize();
}

// Shows the position and colour under the mouse. Over picture 1 or 2 the colour delivered by the
// viewer is used; over the diff it is ignored and both pictures are read at the same point, since
// the diff holds no colour for equal pixels.
void frmQvImgDiff::Viewport_MonitorXYdata(int16_t inViewer, int32_t X, int32_t Y, int32_t inColor) {
    const QString at =
        QStringLiteral("x = ") + QString::number(X) + QStringLiteral("   y = ") + QString::number(Y);
    if (inViewer < 2) {
        lblXYdisp(inViewer).setCaption(at + QStringLiteral("   ") + RGBText(inColor));
        return;
    }
    const int32_t c1 = ViewportA0.DIB_XY_Color(X, Y), c2 = ViewportA1.DIB_XY_Color(X, Y);
    for (int16_t i = 0; i < 2; ++i) {
        picColor(i).setVisible(true);
        lblOfPic(i).setVisible(true);
    }
    // A negative result is not a colour, so the swatch then keeps the one it had.
    if (c1 >= 0)
        picColor(0).setBackColor(c1);
    if (c2 >= 0)
        picColor(1).setBackColor(c2);
    // Only the low 24 bits decide, as in DiffInto, so this label agrees with the pixels marked
    // there. Red values of 255 and 254 with equal green and blue already count as different.
    if ((c1 & 0xFFFFFF) == (c2 & 0xFFFFFF))
        lblXYdisp(2).setCaption(QStringLiteral("  ") + at + QStringLiteral("     [Same)     ") + RGBText(c1));
    else
        lblXYdisp(2).setCaption(QStringLiteral("  ") + at + QStringLiteral("     [Diff)     Pic1  ") +
                                RGBText(c1) + QStringLiteral("     Pic2  ") + RGBText(c2));
}

// Without a diff the tick is merely kept by the box; ApplyLines reads it for a viewer when a
// picture is loaded or a diff is made there.
void frmQvImgDiff::ckbXYlines_Click() {
    if (!ViewportA2.DIB.DIBhDIB())
        return;
    for (int16_t i = 0; i < 3; ++i)
        ApplyLines(Viewer(i));
}

// Swapping the base changes which picture's colours the diff shows, so a diff on display is made
// again at once. If none is shown, the choice waits for the next "Find Diff".
void frmQvImgDiff::optPicBase_Click(int16_t) {
    if (SettingControls)
        return;
    if (ViewportA0.DIB.DIBhDIB() && ViewportA1.DIB.DIBhDIB() && ViewportA2.DIB.DIBhDIB())
        cmdImgDiff_Click(0);
}

void frmQvImgDiff::cmdColorCount_Click(int16_t Index) {
    ucViewportA &v = Index == 0 ? ViewportA0 : ViewportA1;
    const QString n = QString::number(Index + 1);
    if (!v.DIB.DIBhDIB()) {
        ui::MsgBox(QStringLiteral("Pic ") + n + QStringLiteral(" not loaded yet."), ui::vbOKOnly, kTitle);
        return;
    }
    ui::MsgBox(QStringLiteral("Color Count of Pic ") + n + QStringLiteral(":    ") +
                   QString::number(v.DIB.CountColorsDIB(v.DIB)),
               ui::vbOKOnly | ui::vbInformation, kTitle);
}

// Writes into ioDiff the colour of inOther wherever it differs from inBase, and returns the number
// of such pixels. Equal pixels are left alone, so the caller must supply a picture already filled
// with the background.
int32_t frmQvImgDiff::DiffInto(const clsDIB &inBase, const clsDIB &inOther, clsDIB &ioDiff) {
    const int32_t w = inBase.DIBWidth(), h = inBase.DIBHeight();
    const int32_t sb = inBase.BytesPerScanline(), so = inOther.BytesPerScanline(),
                  sd = ioDiff.BytesPerScanline();
    const uint8_t *b = inBase.DIBBitsPtr(), *o = inOther.DIBBitsPtr();
    uint8_t *d = ioDiff.DIBBitsPtr();
    // The loop pairs rows by their place in memory, so the three must agree in size, depth and row
    // order; with mixed orders, the top row of one would be compared with the bottom row of
    // another. On a mismatch nothing is written and the result is 0.
    if (!b || !o || !d || inOther.DIBWidth() != w || inOther.DIBHeight() != h || ioDiff.DIBWidth() != w ||
        ioDiff.DIBHeight() != h || inBase.DIBbpp() != 32 || inOther.DIBbpp() != 32 || ioDiff.DIBbpp() != 32 ||
        inBase.BottomUp() != inOther.BottomUp() || inBase.BottomUp() != ioDiff.BottomUp())
        return 0;
    int32_t count = 0;
    for (int32_t y = 0; y < h; ++y) {
        // Each picture uses its own row length. The offset is worked out in size_t because it can
        // pass the 32-bit signed range: row 24,999 of a picture 25,000 pixels wide starts at byte
        // 2,499,900,000.
        const uint32_t *rb = reinterpret_cast<const uint32_t *>(b + size_t(y) * size_t(sb));
        const uint32_t *ro = reinterpret_cast<const uint32_t *>(o + size_t(y) * size_t(so));
        uint32_t *rd = reinterpret_cast<uint32_t *>(d + size_t(y) * size_t(sd));
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t other = ro[x];
            // The top byte is masked out of the comparison: 0xFF102030 and 0x00102030 differ by
            // 0xFF000000 only, which masks to 0, so they are equal.
            if (((rb[x] ^ other) & 0x00FFFFFFu) != 0) {
                // The diff keeps its own top byte and takes just the colour. If that colour is
                // white, the pixel is counted but cannot be seen on the white background; with the
                // other base it would show.
                rd[x] = (rd[x] & 0xFF000000u) | (other & 0x00FFFFFFu);
                ++count;
            }
        }
    }
    return count;
}

// Builds the diff in ViewportA2 and the figures for "Diff Count". It expects two loaded pictures
// of equal size, which cmdImgDiff_Click checks before calling it.
void frmQvImgDiff::ComputeImageDiff() {
    {
        // The inner block ends the wait pointer before the message box below can open.
        Hourglass hourglass;
        const int32_t w = ViewportA0.DIB.DIBWidth(), h = ViewportA0.DIB.DIBHeight();
        if (!ViewportA2.DIB.CreateBlankDIB(w, h, 32, 0xFFFFFF, false)) {
            DiffPixelCount = 0;
            ViewportA2.ViewportResize();
            return;
        }
        // With picture 1 as base the diff shows the colours of picture 2, and the other way round.
        // The pixel count is the same for both.
        const bool base1 = optPicBase(0).Value();
        const clsDIB &base = base1 ? ViewportA0.DIB : ViewportA1.DIB;
        const clsDIB &other = base1 ? ViewportA1.DIB : ViewportA0.DIB;
        DiffPixelCount = DiffInto(base, other, ViewportA2.DIB);
    }
    if (DiffPixelCount > 0) {
        // These count the colours of the whole pictures, not of the differing pixels. The
        // difference is signed: 10 colours against 14 gives -4.
        ColorCount1 = ViewportA0.DIB.CountColorsDIB(ViewportA0.DIB);
        ColorCount2 = ViewportA1.DIB.CountColorsDIB(ViewportA1.DIB);
        ColorCountDiff = ColorCount1 - ColorCount2;
    } else {
        ui::MsgBox(QStringLiteral("No any difference found betweeen two images."), ui::vbOKOnly, kTitle);
        // An empty ViewportA2 stands for "no diff" throughout the window, so a blank white result
        // must not remain there for the copy, save and count buttons to act on.
        ViewportA2.DIB.ClearUp();
    }
    ViewportA2.setMagnify(int16_t(cboMagnify->ListIndex() + 1));
    ViewportA2.ViewportResize();
}

void frmQvImgDiff::cmdImgDiff_Click(int16_t Index) {
    switch (Index) {
    case 0:
        if (!ViewportA0.DIB.DIBhDIB() || !ViewportA1.DIB.DIBhDIB()) {
            ui::MsgBox(QStringLiteral("Please load two images first."), ui::vbOKOnly, kTitle);
            return;
        }
        // Pixels are matched by position, so sizes must be equal; no scaling or cropping is tried.
        if (ViewportA0.DIB.DIBWidth() != ViewportA1.DIB.DIBWidth() ||
            ViewportA0.DIB.DIBHeight() != ViewportA1.DIB.DIBHeight()) {
            ui::MsgBox(QStringLiteral("Two images are of different sizes"), ui::vbOKOnly, kTitle);
            ViewportA2.DIB.ClearUp();
            ViewportA2.ViewportResize();
            return;
        }
        // Compares the paths, not the contents: a copy of the file under another name is compared
        // as usual.
        if (Pic1FileSpec == Pic2FileSpec) {
            ui::MsgBox(QStringLiteral("Two images are from the same file."), ui::vbOKOnly, kTitle);
            return;
        }
        ComputeImageDiff();
        ViewportA2.setToMonitorXYdata(true);
        ViewportA2.setToNotifyViewportMouseMove(true);
        ApplyLines(ViewportA2);
        return;
    case 1:
        if (!ViewportA2.DIB.DIBhDIB()) {
            ui::MsgBox(QStringLiteral("No diff processed yet"), ui::vbOKOnly, kTitle);
            return;
        }
        // The figures are those left by the last ComputeImageDiff. A picture in ViewportA2 means
        // that run found at least one differing pixel and so set all of them.
        ui::MsgBox(QStringLiteral("Image 1 has ") + QString::number(ColorCount1) +
                       QStringLiteral(" colors and Image 2 has ") + QString::number(ColorCount2) +
                       QStringLiteral(" colors.") + kCrLf + kCrLf + QStringLiteral("Diff in color count: ") +
                       QString::number(ColorCountDiff) + kCrLf + kCrLf + QStringLiteral("Diff found at:  ") +
                       QString::number(DiffPixelCount) + QStringLiteral(" pixels."),
                   ui::vbOKOnly | ui::vbInformation, kTitle);
        return;
    case 2:
        for (int16_t i = 0; i < 3; ++i)
            Viewer(i).DIB.ClearUp();
        Unload();
        return;
    }
}

// Gives false for an empty picture without calling the writer. Both the save button and the
// hand-over to the main screen go through here.
bool frmQvImgDiff::SaveBMPReplacing(clsDIB &inDIB, const QString &inFileSpec) {
    // The writer puts the file beside the target and renames it over the target only when whole.
    return inDIB.DIBhDIB() && inDIB.Save_DIB_To_File(inFileSpec, inDIB);
}

void frmQvImgDiff::SaveDiffImage() {
    if (!ViewportA2.DIB.DIBhDIB() || !gDialog)
        return;
    QString path = gDialog->ShowSave(0, QStringLiteral("ImgDiff.bmp"), QStringLiteral("(*.bmp)|*.bmp|"),
                                     QStringLiteral("bmp"), true, QString(), 1);
    if (path.isEmpty())
        return;
    // The file holds BMP data, and its name says so: a name typed with another extension gets
    // ".bmp" after it. The dialog asked about replacing the typed name only, so a file of the new
    // name is replaced only when the user agrees.
    if (!path.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive)) {
        // "diff.png" becomes "diff.png.bmp", while "diff.BMP" is kept, as the test ignores case.
        path += QStringLiteral(".bmp");
        if (QFileInfo::exists(path) &&
            ui::MsgBox(path + QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                       ui::vbYesNo | ui::vbExclamation, kTitle) != ui::vbYes)
            return;
    }
    // Checked ahead of writing because the writer renames a new file over the target, and on some
    // systems a rename needs rights to the folder only, not to the file replaced.
    if (FileExists(path) && IsFileProtected(path)) {
        ui::MsgBox(QStringLiteral("File is read only."), ui::vbOKOnly, kTitle);
        return;
    }
    if (QFileInfo(path).isDir()) {
        ui::MsgBox(QStringLiteral("File is read only."), ui::vbOKOnly, kTitle);
        return;
    }
    // Declared outside the block so that the result outlives the Hourglass, and the message
    // appears with the normal pointer.
    bool ok = false;
    {
        Hourglass hourglass;
        // The old file stays until the new one is whole.
        ok = SaveBMPReplacing(ViewportA2.DIB, path);
    }
    ui::MsgBox(ok ? QStringLiteral("Save to ") + path
                  : sys::SaveFailedMessage(QStringLiteral("Failed to save to file."), path),
               ui::vbOKOnly, kTitle);
}

// Serves the four buttons beside the diff. The colour count is taken first for each of them,
// because copy, save and hand-over are all refused when the diff has a single colour.
void frmQvImgDiff::cmdImageDiff_Click(int16_t Index) {
    if (!ViewportA2.DIB.DIBhDIB()) {
        ui::MsgBox(QStringLiteral("No difference processed yet."), ui::vbOKOnly, kTitle);
        return;
    }
    const int32_t n = ViewportA2.DIB.CountColorsDIB(ViewportA2.DIB);
    if (Index == 0) {
        ui::MsgBox(QStringLiteral("Color Count on the image showing diff  (incl container") + kCrLf +
                       QStringLiteral("background color of white):    ") + QString::number(n) + kCrLf +
                       kCrLf + QStringLiteral("Note: You may swap the base to further exame the fiff."),
                   ui::vbOKOnly | ui::vbInformation, kTitle);
        return;
    }
    // This happens, for example, when the other picture is white at each differing pixel: white
    // was written on white, so there is nothing to see, although DiffPixelCount is above 0.
    if (n == 1) {
        ui::MsgBox(QStringLiteral("The image showing diff has only a single color,") + kCrLf +
                       QStringLiteral("i.e. its own background color.  Please swap the") + kCrLf +
                       QStringLiteral("base to try to make pixel diff visible on image.") + kCrLf,
                   ui::vbOKOnly);
        return;
    }
    if (Index == 1) {
        // Emptied beforehand, so that if the copy does not succeed, earlier content is not pasted
        // in its place.
        if (sys::OpenClipboard(0)) {
            sys::EmptyClipboard();
            sys::CloseClipboard();
        }
        ViewportA2.DIB.CopyToClipboard();
        return;
    }
    if (Index == 2) {
        SaveDiffImage();
        return;
    }
    if (Index != 3)
        return;
    if (ui::MsgBox(QStringLiteral("Load the image showing diff to program main screen and exit?"),
                   ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
        return;
    const QString temp = ProgramTempFolder() + QStringLiteral("tmpFromImgDiff.bmp");
    // Mode and path are the message to the opener in the main program, which takes them from these
    // globals after this window has gone. Both are withdrawn if the file cannot be written, and
    // the window then stays open.
    gDialogMode = 1;
    gDialogString = temp;
    if (!SaveBMPReplacing(ViewportA2.DIB, temp)) {
        // Nothing to hand over: the opener must not open a file.
        gDialogMode = 0;
        gDialogString.clear();
        ui::MsgBox(QStringLiteral("Failed to save to temp file."), ui::vbOKOnly, kTitle);
        return;
    }
    Unload();
}

// Frees the loader's picture and those of the viewers. The hand-over path closes the window
// without clearing them itself, while Exit has already cleared the viewers.
void frmQvImgDiff::Form_Unload(int16_t &) {
    loader_.LoadDIB.ClearUp();
    for (int16_t i = 0; i < 3; ++i)
        Viewer(i).DIB.ClearUp();
}
