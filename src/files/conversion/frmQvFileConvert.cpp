// The single-file converter's window: its menus and their enabling, the viewer at actual size, the
// status bar and its panels, the minimum size, Open and Count Colors.
#include "files/conversion/frmQvFileConvert.h"

#include "app/basQvMainProState.h"
#include "codecs/icons/basICOaaa.h"
#include "controls/clsQvDialog.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <exception>

namespace {
// These sizes are pixels, matching the vbPixels scale mode set on the bar and its panels. A panel
// starts at 2 and is 21 high, so it ends at 23 inside the 24-pixel bar.
constexpr int kBarHeight = 24, kPanelHeight = 21, kPanelTop = 2, kProgressHeight = 10;
constexpr int kCornerWidth = 18;
} // namespace

frmQvFileConvert::frmQvFileConvert()
    : Form(QStringLiteral("frmQvFileConvert")), ConversionSource(Variant::FileConvert),
      Viewport(*this, QStringLiteral("Viewport")), Progress(*this, QStringLiteral("Progress")),
      picStatusBar(*this, QStringLiteral("picStatusBar")), picTemp(*this, QStringLiteral("picTemp")),
      picNoAutoRedraw(*this, QStringLiteral("picNoAutoRedraw")), picAuto(*this, QStringLiteral("picAuto")),
      mnuFile(*this, QStringLiteral("mnuFile")), mnuFileOpen(mnuFile, QStringLiteral("mnuFileOpen")),
      mnuFileSep0(mnuFile, QStringLiteral("mnuFileSep0")),
      mnuFileSaveBMP(mnuFile, QStringLiteral("mnuFileSaveBMP")),
      mnuFileSavePNG(mnuFile, QStringLiteral("mnuFileSavePNG")),
      mnuFileSaveTIF(mnuFile, QStringLiteral("mnuFileSaveTIF")),
      mnuFileSaveTGA(mnuFile, QStringLiteral("mnuFileSaveTGA")),
      mnuFileSavePCX(mnuFile, QStringLiteral("mnuFileSavePCX")),
      mnuFileSep1(mnuFile, QStringLiteral("mnuFileSep1")),
      mnuFileSaveJPG(mnuFile, QStringLiteral("mnuFileSaveJPG")),
      mnuFileSaveGIF(mnuFile, QStringLiteral("mnuFileSaveGIF")),
      mnuFileSep2(mnuFile, QStringLiteral("mnuFileSep2")),
      mnuFileExit(mnuFile, QStringLiteral("mnuFileExit")), mnuInquiry(*this, QStringLiteral("mnuInquiry")),
      mnuInquiryColorCount(mnuInquiry, QStringLiteral("mnuInquiryColorCount")) {
    setCaption(QStringLiteral("File Format Converter"));
    // Positions inside the form are pixels from here on, while the form's own Width and Height are
    // compared with minimums in twips. Keep the two units apart when changing the layout.
    setScaleMode(ui::vbPixels);
    setWidth(kMinWidthTwips);
    setHeight(kMinHeightTwips);

    mnuFile.setCaption(QStringLiteral("&File"));
    mnuFileOpen.setCaption(QStringLiteral("&Open ...."));
    mnuFileSep0.setCaption(QStringLiteral("-"));
    mnuFileSaveBMP.setCaption(QStringLiteral("Save As &BMP File  (Auto 32, 24, 8, 4 Or 1 BPP)  ...."));
    mnuFileSavePNG.setCaption(QStringLiteral("Save As &PNG File  (Auto 32, 24 Or 8 BPP) ...."));
    mnuFileSaveTIF.setCaption(QStringLiteral("Save As &TIFF File  (Auto 32, 24, 8, 4 Or 1 BPP) ...."));
    mnuFileSaveTGA.setCaption(QStringLiteral("Save As TG&A File  (Auto 32, 24 Or 8 BPP)  ...."));
    mnuFileSavePCX.setCaption(QStringLiteral("Save As P&CX File  (Auto 24, 8 Or 1 BPP)  ...."));
    mnuFileSep1.setCaption(QStringLiteral("-"));
    mnuFileSaveJPG.setCaption(QStringLiteral("Save As &JPG File"));
    // The array index given to each entry is also what mnuFileSaveJPGSub_Click receives, so
    // reordering these captions changes which index stands behind each text.
    static const char *const kQuality[] = {"&65% Quality", "&75% Quality", "&85% Quality", "&95% Quality"};
    for (int16_t i = 0; i < 4; ++i)
        mnuFileSaveJPGSub.Add(i, mnuFileSaveJPG).setCaption(QString::fromLatin1(kQuality[i]));
    mnuFileSaveGIF.setCaption(QStringLiteral("Save As &GIF File ...."));
    mnuFileSep2.setCaption(QStringLiteral("-"));
    mnuFileExit.setCaption(QStringLiteral("E&xit"));
    mnuInquiry.setCaption(QStringLiteral("&Inquiry"));
    mnuInquiryColorCount.setCaption(QStringLiteral("&Count Colors"));

    picStatusBar.setScaleMode(ui::vbPixels);
    picStatusBar.setAlign(ui::vbAlignBottom);
    picStatusBar.setBorderStyle(0);
    picStatusBar.setHeight(kBarHeight);
    // Panel 0's 200 is only a starting width, since picStatusBar_Resize stretches it. Panels 1 to
    // 3 keep 41, 81 and 73, and the last entry is the corner grip.
    static const int kWidths[] = {200, 41, 81, 73, kCornerWidth};
    for (int16_t i = 0; i < 5; ++i) {
        ui::PictureBox &p = picStatusPanel.Add(i, picStatusBar);
        p.setScaleMode(ui::vbPixels);
        p.setBorderStyle(i == 4 ? 0 : 1);
        p.Move(0, kPanelTop, kWidths[i], kPanelHeight);
        // The corner panel gets no label, so lblStatusPanel has only indexes 0 to 3 and loops over
        // it must stop there.
        if (i < 4) {
            ui::Label &l = lblStatusPanel.Add(i, p);
            l.Move(2, 2, kWidths[i] - 6, kPanelHeight - 6);
            l.setCaption(QStringLiteral("Label")); // design text, emptied at load
            // The base class gets a pointer to the form's own label, so the pointer is good only
            // as long as the label array lives.
            ConversionSource::lblStatusPanel[size_t(i)] = &l;
        }
    }
    lblStatusPanel(2).setToolTipText(QStringLiteral("Size of image (pixels)"));
    lblStatusPanel(3).setToolTipText(QStringLiteral("Color depth per actual image (BPP if save to ICO/BMP)"));
    // The corner grip: three diagonal ridges in a 14 x 14 picture at the panel's lower right.
    ui::PictureBox &grip = picStatusPanel(4);
    // Switched on before the lines are drawn, so that they are kept in the picture and survive a
    // repaint.
    grip.setAutoRedraw(true);
    for (int k = 0; k < 3; ++k) {
        // The offset runs 4, 8, 12. For k = 0 the grey line goes from (17, 16) to (13, 20) and the
        // white one from (17, 18) to (15, 20), two pixels nearer the corner, which gives the
        // raised look.
        const int o = 4 + 4 * k;
        grip.Line(kCornerWidth - 1, kPanelHeight - 1 - o + 0, kCornerWidth - 1 - o + 0, kPanelHeight - 1,
                  0x808080);
        grip.Line(kCornerWidth - 1, kPanelHeight - o + 1, kCornerWidth - o + 1, kPanelHeight - 1, 0xFFFFFF);
    }
    Progress.setHeight(kProgressHeight);
    for (ui::PictureBox *p : {&picTemp, &picNoAutoRedraw, &picAuto})
        p->setVisible(false);
    picAuto.setAutoRedraw(true);
    // The qualifier is needed because the form's control has the same name as the base class
    // pointer and hides it.
    ConversionSource::Viewport = &Viewport;
    ClearedPictures = {&picNoAutoRedraw, &picAuto};

    // These callbacks capture the bare form pointer, so they must not fire once the form is
    // destroyed.
    cPal.onProgress = [this](int32_t p) { cPAL_Progress(p); };
    cPal.onProgressEnd = [this] { cPAL_ProgressEnd(); };
    cPalDither.onProgress = [this](int32_t p) { cPalDither_Progress(p); };
    cPalDither.onProgressEnd = [this] { cPalDither_ProgressEnd(); };

    picStatusBar.Resize.connect([this] { picStatusBar_Resize(); });
    mnuFile.Click.connect([this] { mnuFile_Click(); });
    mnuFileOpen.Click.connect([this] { mnuFileOpen_Click(); });
    mnuFileSaveBMP.Click.connect([this] { mnuFileSaveBMP_Click(); });
    mnuFileSavePNG.Click.connect([this] { mnuFileSavePNG_Click(); });
    mnuFileSaveTIF.Click.connect([this] { mnuFileSaveTIF_Click(); });
    mnuFileSaveTGA.Click.connect([this] { mnuFileSaveTGA_Click(); });
    mnuFileSavePCX.Click.connect([this] { mnuFileSavePCX_Click(); });
    mnuFileSaveJPGSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuFileSaveJPGSub_Click(i); });
    mnuFileSaveGIF.Click.connect([this] { mnuFileSaveGIF_Click(); });
    mnuFileExit.Click.connect([this] { mnuFileExit_Click(); });
    mnuInquiry.Click.connect([this] { mnuInquiry_Click(); });
    mnuInquiryColorCount.Click.connect([this] { mnuInquiryColorCount_Click(); });
}

frmQvFileConvert::~frmQvFileConvert() = default;

// Builds pairs of description and pattern list separated by "|", with the patterns inside a list
// separated by ";". A new format needs its own pair and also a place in the first, combined list.
QString frmQvFileConvert::OpenFilter() {
    return QStringLiteral("(bmp/gif/jpg/jpeg/jpe/wmf/emf/png/tif/tiff/tga/pcx)|*.bmp;*.gif;"
                          "*.jpg;*.jpeg;*.jpe;*.wmf;*.emf;*.png;*.tif;*.tiff;*.tga;*.pcx;*.ico;*.cur;*.ani|"
                          "(bmp/gif/jpg/jpeg/jpe)|*.bmp;*.gif;*.jpg;*.jpeg;*.jpe|"
                          "(bmp)|*.bmp|(gif)|*.gif|(jpg/jpeg/jpe)|*.jpg;*.jpeg;*.jpe|(wmf, emf)|*.wmf;*.emf|"
                          "(png)|*.png|(tif/tiff)|*.tif;*.tiff|(tga)|*.tga|(pcx)|*.pcx|"
                          "(ico, cur, ani)|*.ico;*.cur;*.ani|");
}

// ---- life cycle -------------------------------------------------------------------------------------

void frmQvFileConvert::Form_Load() {
    for (int16_t i = 0; i < 4; ++i)
        lblStatusPanel(i).setCaption(QString());
    DIBdisp.ClearUp();
    DIBwork.ClearUp();
    DIBraw.ClearUp();
    Viewport.DIB.ClearUp();
    SourceBPP = 0;
    PNGBelow32BPP = false;
    FileInfo = ConvertFileInfo();
    // Arms the one-time placement in Form_Activate, so it runs once per load and not just once per
    // form object.
    IsFirstActivate = true;
    // Sums the three fixed panels, which picStatusBar_Resize subtracts to find the room left for
    // panel 0. With the constructor's widths this is 81 + 41 + 73 = 195.
    StatusPanelsWidth =
        int32_t(picStatusPanel(2).Width() + picStatusPanel(1).Width() + picStatusPanel(3).Width());
    // Remembers whether this load was the one that started GDI+, because Form_Unload stops it only
    // in that case.
    GdipStartedHere = GdiplusStartForHolder(GdipToken);
    // This array is global, so loading the window resets it for any other code that uses it.
    gAlphaPlane.redim(0, 0, 0, 0);
}

void frmQvFileConvert::Form_Activate() {
    if (!IsFirstActivate)
        return;
    IsFirstActivate = false;
    ui::PictureBox &corner = picStatusPanel(4);
    // The only place that sets the grip's top after construction; later resizes change just its
    // left edge.
    corner.Move(picStatusBar.ScaleWidth() - corner.Width(), picStatusBar.ScaleHeight() - corner.Height());
    picStatusBar_Resize();
}

void frmQvFileConvert::Form_Resize() {
    if (WindowState() == ui::vbMinimized)
        return;
    // An exception ends the layout quietly: controls already moved keep their new place and the
    // rest stay where they were.
    try {
        // The minimum is enforced only on a normal window, so a maximized one is never resized
        // here. If setting a size raises Resize again, that pass finds the minimum already met.
        if (WindowState() == ui::vbNormal) {
            if (Width() < kMinWidthTwips)
                setWidth(kMinWidthTwips);
            if (Height() < kMinHeightTwips)
                setHeight(kMinHeightTwips);
        }
        // Lays out from the bottom up. With a 400 x 300 client area, a 24-pixel bar and a 10-pixel
        // progress strip, the strip starts at 266 and the viewport runs from 3 to 261, leaving a
        // 5-pixel gap.
        const double w = ScaleWidth(), h = ScaleHeight();
        const double bar = picStatusBar.Height();
        Progress.Move(0, h - bar - Progress.Height(), w, Progress.Height());
        Viewport.Move(5, 3, w - 10, h - 3 - (bar + 5 + Progress.Height()));
        // Must follow the Move, so that the viewport works with its new size.
        Viewport.ViewportResize();
        picStatusBar_Resize();
    } catch (const std::exception &) {
    }
}

// Places the panels from right to left, each from its right neighbour's left edge, and gives panel
// 0 the rest. It runs from the bar's Resize, from Form_Resize and from the first activation, so
// repeating it must give the same result.
void frmQvFileConvert::picStatusBar_Resize() {
    try {
        const double bw = picStatusBar.ScaleWidth();
        const bool visible = Width() >= kMinWidthTwips;
        for (int16_t i = 1; i < 5; ++i)
            picStatusPanel(i).setVisible(visible);
        if (visible) {
            ui::PictureBox &corner = picStatusPanel(4);
            // Comes after the loop above, which has just shown the grip again; a maximized window
            // hides it and its space goes to the panels.
            corner.setVisible(WindowState() != ui::vbMaximized);
            double e = 0;
            if (corner.Visible()) {
                e = corner.Width() + 4;
                corner.setLeft(bw - corner.Width());
            }
            ui::PictureBox &p1 = picStatusPanel(1), &p2 = picStatusPanel(2), &p3 = picStatusPanel(3);
            // With a 600-pixel bar and the grip shown, e is 22, so the panels land at 503, 420 and
            // 377. Panel 0 becomes 600 - (195 + 22) - 10 = 373 wide, four pixels short of panel 1.
            p3.setLeft(bw - p3.Width() - e - 2);
            p2.setLeft(p3.Left() - p2.Width() - 2);
            p1.setLeft(p2.Left() - p1.Width() - 2);
            picStatusPanel(0).setWidth(std::max(1.0, bw - (StatusPanelsWidth + e) - 10));
        } else {
            // Below the minimum width the other panels are hidden and panel 0 takes nearly the
            // whole bar; the floor of 1 keeps the width positive.
            picStatusPanel(0).setWidth(std::max(1.0, bw - 2));
        }
        // Uses the panel's inner width, so it has to come after the panel itself was sized in
        // either branch.
        lblStatusPanel(0).setWidth(std::max(1.0, picStatusPanel(0).ScaleWidth() - 4));
    } catch (const std::exception &) {
    }
}

void frmQvFileConvert::Form_Unload(int16_t &) {
    if (GdipStartedHere) {
        GdiplusStop(GdipToken);
        // Cleared so that another unload without a load in between does not stop GDI+ a second
        // time.
        GdipStartedHere = false;
    }
    for (clsDIB *d : {&DIBdisp, &DIBwork, &DIBraw, &Viewport.DIB})
        d->ClearUp();
    cPalDither.ClearUp();
    cPal.ClearUp();
    cPNG.ClearUp();
    cGIF.ClearUp();
    cTGA.ClearUp();
    cPCX.ClearUp();
    SourceBPP = 0;
    PNGBelow32BPP = false;
    FileInfo = ConvertFileInfo();
}

// ---- progress relays ---------------------------------------------------------------------------------

void frmQvFileConvert::cPAL_Progress(int32_t inPercent) {
    Progress.setValue(inPercent);
}
void frmQvFileConvert::cPAL_ProgressEnd() {
    // Both palette objects share this one bar, and the end of a run empties it but leaves it
    // visible.
    Progress.setValue(0);
}
void frmQvFileConvert::cPalDither_Progress(int32_t inPercent) {
    Progress.setValue(inPercent);
}
void frmQvFileConvert::cPalDither_ProgressEnd() {
    Progress.setValue(0);
}

// ---- menus ---------------------------------------------------------------------------------------------

bool frmQvFileConvert::HasImage() {
    // A nonzero bitmap handle in the viewport counts as a loaded image; the menus and the colour
    // count all rely on this test.
    return Viewport.DIB.DIBhDIB() != 0;
}

// Enabling is worked out each time the menu opens, so code that loads or clears an image need not
// touch the menu items. The JPG quality entries follow their parent item.
void frmQvFileConvert::mnuFile_Click() {
    const bool on = HasImage();
    for (ui::Menu *m : {&mnuFileSaveBMP, &mnuFileSavePNG, &mnuFileSaveTIF, &mnuFileSaveTGA, &mnuFileSavePCX,
                        &mnuFileSaveJPG, &mnuFileSaveGIF})
        m->setEnabled(on);
    mnuFileOpen.setEnabled(true);
    mnuFileExit.setEnabled(true);
}

void frmQvFileConvert::mnuInquiry_Click() {
    mnuInquiryColorCount.setEnabled(HasImage());
}

// Reads errNumber_ and errDescription_, so the caller must set both first. With an empty message
// the text starts with a blank line, followed by the number and description.
void frmQvFileConvert::ErrMsgProc(const QString &mMsg) {
    ui::MsgBox(mMsg + QStringLiteral("\r\n") + QString::number(errNumber_) + QStringLiteral("     ") +
                   errDescription_,
               ui::vbOKOnly, QStringLiteral("Quillora"));
}

void frmQvFileConvert::mnuFileOpen_Click() {
    try {
        if (!gDialog)
            return;
        const QString path =
            gDialog->ShowOpen(int32_t(hWnd()), QString(), OpenFilter(), false, true, false, false, 1);
        // An empty path means no file was chosen, and the current image is left alone.
        if (!path.isEmpty())
            LoadImageFile(path);
    } catch (const std::exception &e) {
        // Every exception caught here is shown under the same number 5; only the description tells
        // them apart.
        errNumber_ = 5;
        errDescription_ = QString::fromLocal8Bit(e.what());
        ErrMsgProc(QString());
    }
}

void frmQvFileConvert::mnuInquiryColorCount_Click() {
    // Checks again on its own, so it does not depend on mnuInquiry_Click having disabled the item.
    if (!HasImage())
        return;
    const int32_t n = Viewport.DIB.CountColorsDIB(Viewport.DIB);
    ui::MsgBox(QStringLiteral("Color Count: ") + QString::number(n) + QStringLiteral("    \r\n"),
               ui::vbInformation, QStringLiteral("Quillora"));
}

void frmQvFileConvert::mnuFileExit_Click() {
    Unload();
}
