// The custom brush, pattern and stamp loader window.
#include "document/imagecommands/frmQvStampOrBrush.h"
#include "core/ProgramText.h"

#include "app/IMainWindowHost.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaux.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basINI.h"
#include "core/basImageSignature.h"
#include "core/basQvMainPro.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <exception>

namespace {

// Settings section shared by readLastFolder and writeLastFolder; the key passed to them tells the
// brush, pattern and stamp folders apart.
const QString kSection = QStringLiteral("Last Folder");
// White plays three parts here: the blank surface of the boxes, the transparent colour a new
// source starts with, and the unpainted part of a mask.
constexpr int32_t kWhite = 0xFFFFFF;

// Both corners belong to the rectangle, so l = 6 and r = 25 give a width of 20. A rectangle left
// at its zeros counts as 1 x 1, which is under the 2 x 2 minimum.
struct Rect {
    int16_t l = 0, t = 0, r = 0, b = 0;
    int32_t w() const { return r - l + 1; }
    int32_t h() const { return b - t + 1; }
};

// Measures the box's content with white as the background colour. It serves sources, masks and the
// pattern test alike, because blank areas are white in all of them.
Rect contentOf(ui::PictureBox &box) {
    Rect rc;
    GetContentBounds(box, rc.l, rc.t, rc.r, rc.b, kWhite);
    return rc;
}

// A box of the window's pixel scale, without border, keeping what is drawn into it.
ui::PictureBox &setUpBox(ui::PictureBox &box, int32_t x, int32_t y, int32_t w, int32_t h, int32_t back) {
    box.setBorderStyle(0);
    box.setScaleMode(ui::vbPixels);
    box.setAutoRedraw(true);
    box.setBackColor(back);
    box.Move(x, y, w, h);
    // Handing the box back lets the constructor chain setVisible or setToolTipText onto the
    // set-up.
    return box;
}

// Empties a box: its picture goes, its background stays.
void empty(ui::PictureBox &box) {
    // The picture goes before Cls, so that what remains is the plain background.
    box.setPicture(nullptr);
    box.Cls();
}

// Copies a box into another, as wide and high as the smaller of the two in each direction.
void copyInto(ui::PictureBox &from, ui::PictureBox &to) {
    // Nothing is stretched: a 32 x 32 brush put into a larger holder fills its top-left 32 x 32,
    // and a smaller holder cuts it off.
    const int32_t w = num::CLng(std::min(from.ScaleWidth(), to.ScaleWidth()));
    const int32_t h = num::CLng(std::min(from.ScaleHeight(), to.ScaleHeight()));
    to.setPicture(nullptr);
    gdi::BitBlt(to.hDC(), 0, 0, w, h, from.hDC(), 0, 0, gdi::SRCCOPY);
    to.setPicture(to.Image());
}

// Does not clear the target, so callers empty it first when the area around the copy must stay
// blank. dx and dy shift the copy within the target; the source is read from its top-left corner.
void copyArea(ui::PictureBox &from, ui::PictureBox &to, int32_t w, int32_t h, int32_t dx = 0,
              int32_t dy = 0) {
    gdi::BitBlt(to.hDC(), dx, dy, w, h, from.hDC(), 0, 0, gdi::SRCCOPY);
    to.setPicture(to.Image());
}

// inKind lands in the middle of the sentence after "a", so pass a bare noun such as "stamp".
QString minimumMessage(const QString &inKind) {
    return QStringLiteral("Current image would result in a ") + inKind +
           QStringLiteral(" size which is\r\n") +
           QStringLiteral("small than the minimum size of 2 x 2 pixels");
}

} // namespace

// Builds the brush, pattern and stamp panels together, whichever will be used, and leaves the
// choice to Form_Load. The picture boxes held by pointer are made in the body because their
// parents, the panels and frames, exist only once Add has run.
frmQvStampOrBrush::frmQvStampOrBrush()
    : Form(QStringLiteral("frmQvStampOrBrush")), cboPattern(*this, QStringLiteral("cboPattern")),
      drvList(*this, QStringLiteral("drvList")), FolList(*this, QStringLiteral("FolList")),
      FilList(*this, QStringLiteral("FilList")), picAuto(*this, QStringLiteral("picAuto")),
      lblRemarkICO(*this, QStringLiteral("lblRemarkICO")), cmdProceed(*this, QStringLiteral("cmdProceed")),
      cmdAbort(*this, QStringLiteral("cmdAbort")) {
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    // The window's own size is set in twips while its controls are placed in pixels: at 15 twips
    // per pixel, 511 pixels become 7665.
    setWidth(ui::Screen::TwipsPerPixelX() * 511);
    setHeight(ui::Screen::TwipsPerPixelY() * 470);
    cboPattern.Move(12, 8, 107, 21);
    drvList.Move(122, 8, 57, 21);
    FolList.Move(12, 32, 168, 96);
    FilList.Move(12, 134, 168, 266);
    // Hidden staging box: LoadSourceImage fills it at the picture's full size, and FilList_Click
    // cuts or centres it from there into the visible panel.
    setUpBox(picAuto, 0, 0, 32, 32, kWhite).setVisible(false);
    lblRemarkICO.Move(12, 416, 483, 17);
    cmdAbort.Move(262, 372, 91, 31);
    cmdAbort.setCaption(QStringLiteral("Abort"));
    cmdProceed.Move(358, 372, 91, 31);
    cmdProceed.setCaption(QStringLiteral("Proceed"));
    // The three panels lie on the same spot, so no more than one may be visible at a time.
    for (int16_t i = 0; i < 3; ++i)
        setUpBox(picContainer.Add(i, *this), 195, 19, 299, 262, 0xC0C0C0).setVisible(false);

    // Brush panel.
    ui::PictureBox &pb = picContainer(0);
    auto label = [](ui::ControlArray<ui::Label> &arr, int16_t i, ui::PictureBox &in, int32_t x, int32_t y,
                    int32_t w, const char *text) {
        ui::Label &l = arr.Add(i, in);
        l.Move(x, y, w, 17);
        l.setCaption(QString::fromUtf8(text));
    };
    label(lblBrush, 0, pb, 8, 6, 280, "Current selected brush image");
    // Left blank here; Form_Load writes the size limits into the label with index 1 on the panel
    // in use.
    label(lblBrush, 1, pb, 8, 26, 280, "");
    label(lblBrush, 2, pb, 8, 50, 280, "Source image");
    label(lblBrush, 3, pb, 8, 136, 280, "(Right-click on image to change transparent color)");
    label(lblBrush, 4, pb, 90, 72, 110, "Transparent color");
    label(lblBrush, 5, pb, 160, 160, 60, "Brush");
    setUpBox(picBrushContainer.Add(0, pb), 8, 72, 54, 54, 0xFFFFFF);
    setUpBox(picBrushContainer.Add(1, pb), 160, 180, 54, 54, 0xFFFFFF);
    picBrush = std::make_unique<ui::PictureBox>(picBrushContainer(0), QStringLiteral("picBrush"));
    // Centred in its 54 x 54 frame: (54 - 32) / 2 = 11 on both sides.
    setUpBox(*picBrush, 11, 11, 32, 32, kWhite).setToolTipText(QStringLiteral("Brush image"));
    picBrushToUse = std::make_unique<ui::PictureBox>(picBrushContainer(1), QStringLiteral("picBrushToUse"));
    setUpBox(*picBrushToUse, 11, 11, 32, 32, kWhite).setToolTipText(QStringLiteral("Brush to use"));
    picBrushMask = std::make_unique<ui::PictureBox>(pb, QStringLiteral("picBrushMask"));
    // The masks stay hidden. Black in them marks pixels that are painted, white those that are
    // left out.
    setUpBox(*picBrushMask, 0, 0, 32, 32, kWhite).setVisible(false);
    picBrushTransparentColor =
        std::make_unique<ui::PictureBox>(pb, QStringLiteral("picBrushTransparentColor"));
    setUpBox(*picBrushTransparentColor, 90, 92, 24, 24, kWhite)
        .setToolTipText(QStringLiteral("Transparent color of custom brush"));

    // Pattern panel.
    ui::PictureBox &pp = picContainer(1);
    label(lblPattern, 0, pp, 8, 6, 280, "Current selected pattern image");
    label(lblPattern, 1, pp, 8, 26, 280, "");
    label(lblPattern, 2, pp, 8, 50, 280, "Bitmap");
    label(lblPattern, 3, pp, 8, 140, 280, "Test resultant custom  pattern");
    label(lblPattern, 4, pp, 8, 240, 280, "(Blank if load/test fails)");
    setUpBox(picPatternContainer.Add(0, pp), 8, 72, 54, 54, 0xFFFFFF);
    setUpBox(picPatternContainer.Add(1, pp), 8, 160, 142, 78, 0xFFFFFF);
    picPattern = std::make_unique<ui::PictureBox>(picPatternContainer(0), QStringLiteral("picPattern"));
    setUpBox(*picPattern, 11, 11, 32, 32, kWhite).setToolTipText(QStringLiteral("Brush image"));
    picPatternTest =
        std::make_unique<ui::PictureBox>(picPatternContainer(1), QStringLiteral("picPatternTest"));
    setUpBox(*picPatternTest, 0, 0, 142, 78, kWhite).setToolTipText(QStringLiteral("Brush image"));

    // Stamp panel.
    ui::PictureBox &ps = picContainer(2);
    label(lblStamp, 0, ps, 8, 6, 280, "Current selected stamp image");
    label(lblStamp, 1, ps, 8, 26, 280, "");
    label(lblStamp, 2, ps, 8, 46, 280, "Source image");
    label(lblStamp, 3, ps, 8, 186, 280, "(Right-click on image to change transparent color)");
    label(lblStamp, 4, ps, 134, 66, 110, "Transparent color");
    label(lblStamp, 5, ps, 172, 120, 60, "Stamp");
    setUpBox(picStampContainer.Add(0, ps), 8, 66, 118, 116, 0xFFFFFF);
    setUpBox(picStampContainer.Add(1, ps), 172, 140, 118, 116, 0xFFFFFF);
    picStamp = std::make_unique<ui::PictureBox>(picStampContainer(0), QStringLiteral("picStamp"));
    // Centred in the 118 x 116 frame: (118 - 96) / 2 = 11 across and (116 - 96) / 2 = 10 down.
    setUpBox(*picStamp, 11, 10, 96, 96, kWhite).setToolTipText(QStringLiteral("Stamp image"));
    picStampToUse = std::make_unique<ui::PictureBox>(picStampContainer(1), QStringLiteral("picStampToUse"));
    setUpBox(*picStampToUse, 11, 10, 96, 96, kWhite).setToolTipText(QStringLiteral("Stamp to use"));
    picStampMask = std::make_unique<ui::PictureBox>(ps, QStringLiteral("picStampMask"));
    setUpBox(*picStampMask, 0, 0, 96, 96, kWhite).setVisible(false);
    picStampTransparentColor =
        std::make_unique<ui::PictureBox>(ps, QStringLiteral("picStampTransparentColor"));
    setUpBox(*picStampTransparentColor, 134, 86, 24, 24, kWhite)
        .setToolTipText(QStringLiteral("Transparent color of stamp"));
    ckbUseTranspColor = std::make_unique<ui::CheckBox>(ps, QStringLiteral("ckbUseTranspColor"));
    ckbUseTranspColor->Move(8, 206, 160, 20);
    ckbUseTranspColor->setCaption(QStringLiteral("Use transparent color"));
    // Ticked before Click is connected further down, so ckbUseTranspColor_Click cannot run while
    // the window is still being built.
    ckbUseTranspColor->setValue(ui::vbChecked);

    // The handlers are connected once all the controls they use exist.
    cboPattern.Click.connect([this] { cboPattern_Click(); });
    drvList.Change.connect([this] { drvList_Change(); });
    FolList.Change.connect([this] { FolList_Change(); });
    FilList.Click.connect([this] { FilList_Click(); });
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
    cmdAbort.Click.connect([this] { cmdAbort_Click(); });
    ckbUseTranspColor->Click.connect([this] { ckbUseTranspColor_Click(); });
    // The panel notes and limits in the small font of the window's design, so that they fit.
    for (ui::Label *l : {&lblRemarkICO, &lblBrush(1), &lblBrush(3), &lblStamp(1), &lblStamp(3),
                         &lblPattern(1), &lblPattern(4)})
        l->setFontSize(7);
    picBrush->MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picBrush_MouseUp(b, s, x, y); });
    picStamp->MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picStamp_MouseUp(b, s, x, y); });
}

// ---- load, activation, unload ------------------------------------------------------------------

void frmQvStampOrBrush::Form_Load() {
    // An empty gDialogString means nothing was applied. Clearing it on load makes that the result
    // however the window closes, unless one of the Apply methods sets it.
    gDialogString.clear();
    // The caller picks the job through gDialogMode: 1 brush, 2 pattern, 3 stamp. Other values fall
    // back to the brush, which keeps mode_ - 1 a valid index for the panels, the captions and
    // folder_.
    mode_ = gDialogMode >= 1 && gDialogMode <= 3 ? gDialogMode : 1;
    for (int16_t i = 0; i < 3; ++i)
        picContainer(i).setVisible(i == mode_ - 1);
    transparentColor_ = kWhite;
    picBrushToUse->setBackColor(kWhite);
    picStampToUse->setBackColor(kWhite);
    // The note about icon files is pointless for patterns, whose filter offers *.bmp alone.
    lblRemarkICO.setVisible(mode_ != 2);
    lblRemarkICO.setCaption(
        QStringLiteral("Notes:  If ICO file, it is preferable to use a 24-BPP or below one to "
                       "ensure ") +
        (mode_ == 3 ? QStringLiteral("stamp quality") : QStringLiteral("brush quality")));
    static const char *captions[] = {"Load custom brush", "Load custom pattern", "Load stamp"};
    setCaption(QString::fromUtf8(captions[mode_ - 1]));
    const QString L = QString::number(MaxSide());
    const QString limits = QStringLiteral("(Max image size ") + L + QStringLiteral(" x ") + L +
                           QStringLiteral(".   Min non-transparent part 2 x 2)");
    (mode_ == 1 ? lblBrush(1) : mode_ == 2 ? lblPattern(1) : lblStamp(1)).setCaption(limits);
    // Topmost: it stays above the other windows, neither moved nor resized.
    if (QWidget *w = window())
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Arms Form_Activate, which fills the lists after loading.
    firstActivation_ = true;
}

// Fills the filter and folder lists on the first activation after a load. Later activations return
// at once, so coming back to the window keeps the user's folder, filter and picture.
void frmQvStampOrBrush::Form_Activate() {
    if (!firstActivation_)
        return;
    firstActivation_ = false;
    // Holds off cboPattern_Click while items are added and one is selected; otherwise a
    // half-filled list could overwrite gStampBrushLastPattern. The filter is therefore handed to
    // FilList directly below.
    busy_ = true;
    cboPattern.Clear();
    if (mode_ == 2) {
        cboPattern.AddItem(QStringLiteral("*.bmp"));
        cboPattern.setListIndex(0);
    } else {
        // gStampBrushLastPattern is an index into this order, so reordering or adding filters also
        // affects the range check below and what a remembered value selects.
        for (const char *p : {"*.bmp", "*.gif", "*.ico", "*.bmp;*.gif;*.ico"})
            cboPattern.AddItem(QString::fromLatin1(p));
        cboPattern.setListIndex(
            gStampBrushLastPattern >= 0 && gStampBrushLastPattern < 4 ? gStampBrushLastPattern : 0);
    }
    FilList.setPattern(cboPattern.Text());
    busy_ = false;
    QString folder = mode_ == 1   ? ReadBrushLastFolder()
                     : mode_ == 2 ? ReadPatternLastFolder()
                                  : ReadStampLastFolder();
    // A remembered folder on drive A or B is dropped, so the window does not open on a floppy
    // drive. The test looks at the first letter alone.
    const QString first = folder.left(1).toUpper();
    if (first == QLatin1String("A") || first == QLatin1String("B"))
        folder.clear();
    folder = UserStartFolder(folder);
    FolList.setPath(folder);
    // Called directly, so that the file list and folder_ are set whether or not setPath raised
    // Change. Running it twice does no harm, as nothing is loaded yet.
    FolList_Change();
}

void frmQvStampOrBrush::Form_Unload(int16_t &Cancel) {
    (void)Cancel;
    // The folder is remembered on Abort as well as on Proceed, since both end in Unload.
    if (mode_ == 1)
        WriteBrushLastFolder();
    else if (mode_ == 2)
        WritePatternLastFolder();
    else
        WriteStampLastFolder();
    // LoadSourceImage returns from a failed icon read without clearing dib_, so it is released
    // here at the latest.
    ico_.ClearUp();
    dib_.ClearUp();
}

// Gives an empty string both when no folder was stored and when the stored one no longer exists,
// so callers need not tell the two apart.
QString frmQvStampOrBrush::readLastFolder(const QString &inKey) {
    const QString v = ReadIniString(kSection, inKey, QString(), SettingsFilePath());
    return !v.isEmpty() && DirExists(v) ? v : QString();
}

void frmQvStampOrBrush::writeLastFolder(const QString &inKey, const QString &inFolder) {
    WriteIniString(kSection, inKey, inFolder, SettingsFilePath());
}

// ---- lists ---------------------------------------------------------------------------------------

void frmQvStampOrBrush::drvList_Change() {
    // When the folder list cannot follow to the new drive, the drive list is put back to match the
    // folder still shown, so the two do not disagree.
    if (!FolList.setPath(drvList.Drive())) {
        drvList.setDrive(FolList.Path());
        ui::MsgBox(QStringLiteral("Failed to change."), ui::vbCritical, QStringLiteral("Error"));
    }
}

void frmQvStampOrBrush::FolList_Change() {
    if (busy_)
        return;
    FilList.setPath(FolList.Path());
    // Kept per mode, so browsing for a stamp does not change the folder noted for brushes or
    // patterns.
    folder_[mode_ - 1] = FolList.Path();
    FilList.Refresh();
    ClearSourceImage();
}

void frmQvStampOrBrush::cboPattern_Click() {
    if (busy_)
        return;
    FilList.setPattern(cboPattern.Text());
    FilList.setPath(FolList.Path());
    // Pattern mode has a single filter; storing its index 0 would wipe out the filter remembered
    // for brushes and stamps.
    if (mode_ != 2)
        gStampBrushLastPattern = int16_t(cboPattern.ListIndex());
}

// Blanks the panel of the current mode and withdraws its picture. The hidden mask and
// transparentColor_ keep their old values, which is harmless while loaded_ is false: Proceed
// refuses, right-clicks are ignored, and the next load sets both afresh.
void frmQvStampOrBrush::ClearSourceImage() {
    if (mode_ == 1) {
        lblBrush(2).setCaption(QStringLiteral("Source image"));
        picBrushTransparentColor->setBackColor(kWhite);
        empty(*picBrush);
        empty(*picBrushToUse);
    } else if (mode_ == 2) {
        empty(*picPattern);
        empty(*picPatternTest);
    } else {
        lblStamp(2).setCaption(QStringLiteral("Source image"));
        picStampTransparentColor->setBackColor(kWhite);
        ckbUseTranspColor->setValue(ui::vbChecked);
        empty(*picStamp);
        empty(*picStampToUse);
    }
    loaded_ = false;
}

// ---- the source ------------------------------------------------------------------------------------

bool frmQvStampOrBrush::LoadSourceImage(const QString &inPath, ui::PictureBox &inBox) {
    // Four characters hold no more than a bare extension such as ".bmp", with no file name before
    // it.
    if (inPath.size() <= 4)
        return false;
    // Listed by its name, read by its bytes: an icon's reader for an icon or cursor directory
    // (whatever it is called), the picture loader for the other formats.
    const QString name = QLatin1Char('.') + QFileInfo(inPath).suffix().toUpper();
    const QString ext = ReadingExtension(inPath, name);
    empty(inBox);
    if (ext == QLatin1String(".ICO") || ext == QLatin1String(".CUR")) {
        const int32_t r = LoadIconFileToDIB(ico_, inPath, dib_, ext == QLatin1String(".ICO") ? 1 : 2, false,
                                            false, 0, true, false, kWhite);
        // The icon reader is needed no longer than the read itself, so it is released before the
        // result is judged, on success and failure alike.
        ico_.ClearUp();
        if (r == -1 || r == -2 || !dib_.DIBhDIB())
            return false;
        inBox.setAutoSize(false);
        SizePictureBoxClient(inBox, dib_.DIBWidth(), dib_.DIBHeight());
        ui::DoEvents();
        dib_.PaintFromDIBToPic(dib_, &inBox);
        inBox.setPicture(inBox.Image());
        dib_.ClearUp();
        return true;
    }
    // Refuses a file whose name and content agree on a format other than GIF or BMP. A file named
    // x.bmp that ReadingExtension reports as .JPG differs from its name and still goes on to the
    // picture loader.
    if (ext == name && ext != QLatin1String(".GIF") && ext != QLatin1String(".BMP"))
        return false;
    // A picture of a size no bitmap can hold is refused before it is read.
    const QSize sz = ui::Pictures::StatedSize(inPath);
    // Sides and area are limited separately: 6000 x 5000 passes both side checks but is refused
    // for its 30,000,000 pixels, while 5000 x 5000 just passes. If no size can be told beforehand,
    // the check is skipped and the loader decides.
    if (sz.isValid() &&
        (sz.width() > 32760 || sz.height() > 32760 || int64_t(sz.width()) * sz.height() > 25000000))
        return false;
    gdi::PicturePtr pic = ui::Pictures::LoadPicture(inPath, kPictureLimit);
    const QSize ps = pic ? ui::Pictures::SizeOf(pic.get()) : QSize();
    if (ps.isEmpty())
        return false;
    // The box takes the picture's size (sized here, as a hidden box does not follow its picture).
    inBox.setAutoSize(false);
    SizePictureBoxClient(inBox, ps.width(), ps.height());
    inBox.setPicture(pic);
    return inBox.ScaleWidth() > 0 && inBox.ScaleHeight() > 0;
}

void frmQvStampOrBrush::FilList_Click() {
    if (busy_)
        return;
    // Clearing comes first, so each early return below leaves an empty panel rather than the
    // previous picture beside a new selection.
    ClearSourceImage();
    if (FilList.ListCount() <= 0 || FilList.ListIndex() < 0)
        return;
    QString path = FolList.Path();
    // A root folder already ends in a slash; other paths need one before the file name.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += FilList.FileName();
    if (!FileExists(path)) {
        ui::MsgBox(path + QStringLiteral("\r\nFile missing."));
        return;
    }
    if (!LoadSourceImage(path, picAuto)) {
        empty(picAuto);
        ui::MsgBox(QStringLiteral("Failed to load image."));
        return;
    }
    // A failure while the source is placed leaves no half-built brush, pattern or stamp behind.
    try {
        picAuto.setPicture(picAuto.Image());
        int32_t w = num::CLng(picAuto.ScaleWidth()), h = num::CLng(picAuto.ScaleHeight());
        loaded_ = false;
        const int32_t L = MaxSide();
        if (w > L || h > L) {
            if (ui::MsgBox(QStringLiteral("Width and/or height of Incoming image larger than ") +
                               QString::number(L) +
                               QStringLiteral(" pixels,\r\nwill limit to max.   Proceed still?"),
                           ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes) {
                ClearSourceImage();
                return;
            }
        }
        // A smaller source is centred, a larger one cut to its top-left part.
        int32_t x = 0, y = 0;
        // With L = 32, a 20 x 10 source keeps its size and goes to x = 6, y = 11. A 50 x 10 source
        // is cut to 32 wide at x = 0, still at y = 11.
        if (w >= L)
            w = L;
        else
            x = (L - w) / 2;
        if (h >= L)
            h = L;
        else
            y = (L - h) / 2;
        const QString size =
            QStringLiteral("   w=") + QString::number(w) + QStringLiteral("  h=") + QString::number(h);
        if (mode_ == 1) {
            lblBrush(2).setCaption(QStringLiteral("Source image"));
            // Emptied before the copy so that the margin around a small source is white, which the
            // mask relies on to find where the picture lies.
            empty(*picBrush);
            copyArea(picAuto, *picBrush, w, h, x, y);
            empty(*picBrushToUse);
            copyArea(picAuto, *picBrushToUse, w, h, x, y);
            // Must be reset before BuildBrushMask, which compares pixels with it; otherwise the
            // colour picked for the previous source would punch holes in this one.
            transparentColor_ = kWhite;
            BuildBrushMask();
            picBrushTransparentColor->setBackColor(kWhite);
            loaded_ = picBrush->Picture() && picBrushToUse->Picture();
            if (loaded_)
                lblBrush(2).setCaption(QStringLiteral("Source image") + size);
        } else if (mode_ == 2) {
            lblPattern(2).setCaption(QStringLiteral("Source image"));
            empty(*picPattern);
            empty(*picPatternTest);
            copyArea(picAuto, *picPattern, w, h, x, y);
            if (picPattern->Picture()) {
                // TestCustomPattern reads picAuto and empties it, so picPattern has to be filled
                // before this call.
                TestCustomPattern();
                const Rect rc = contentOf(*picPatternTest);
                // The corners are inclusive, so a difference of 1 already means 2 pixels. A test
                // area that is all white or shows a single row or column leaves the pattern
                // unloaded.
                if (rc.r - rc.l > 0 && rc.b - rc.t > 0) {
                    loaded_ = true;
                    lblPattern(2).setCaption(QStringLiteral("Source image") + size);
                }
            }
        } else {
            lblStamp(2).setCaption(QStringLiteral("Source image size"));
            empty(*picStamp);
            copyArea(picAuto, *picStamp, w, h, x, y);
            empty(*picStampToUse);
            copyArea(picAuto, *picStampToUse, w, h, x, y);
            transparentColor_ = kWhite;
            BuildStampMask();
            picStampTransparentColor->setBackColor(kWhite);
            if (picStamp->Picture() && picStampToUse->Picture()) {
                loaded_ = true;
                lblStamp(2).setCaption(QStringLiteral("Source image size") + size);
                // ClearSourceImage ticked the check box at the start of this load, so the first
                // preview and mask leave the transparent colour out.
                BuildStampPreview();
                BuildStampMask();
            }
        }
    } catch (const std::exception &) {
        ClearSourceImage();
        empty(picAuto);
        ui::MsgBox(QStringLiteral("Failed to load this custom image."), ui::vbOKOnly, kTitle);
        return;
    }
    empty(picAuto);
}

// Draws the mask that goes with a source. With inWhole the full square becomes black, margins
// included. Otherwise a pixel turns black if it lies within the content and is not the transparent
// colour: a 20 x 10 picture centred in 32 x 32 can be black in columns 6 to 25 and rows 11 to 20.
void frmQvStampOrBrush::buildMask(ui::PictureBox &src, ui::PictureBox &mask, int32_t side, bool inWhole) {
    ui::DoEvents();
    mask.setPicture(nullptr);
    mask.setBackColor(inWhole ? 0 : kWhite);
    mask.Cls();
    if (!inWhole) {
        // The bounds matter once a colour other than white is picked. With red transparent, white
        // inside the picture is painted, but the white margin around it must still be left out,
        // and the colour test alone would let it in.
        const Rect rc = contentOf(src);
        for (int32_t i = 0; i < side; ++i)
            for (int32_t j = 0; j < side; ++j)
                if (i >= rc.l && i <= rc.r && j >= rc.t && j <= rc.b &&
                    int32_t(gdi::GetPixel(src.hDC(), i, j) & 0xFFFFFF) != transparentColor_)
                    gdi::SetPixelV(mask.hDC(), i, j, 0);
    }
    mask.setPicture(mask.Image());
    // Done after the drawing has been stored as the picture, so the mask ends up on a white
    // background again even when it was filled with black.
    mask.setBackColor(kWhite);
}

void frmQvStampOrBrush::BuildBrushMask() {
    buildMask(*picBrush, *picBrushMask, 32, false);
}

void frmQvStampOrBrush::BuildStampMask() {
    // The sense is reversed: an unticked box asks for the whole 96 x 96 square.
    buildMask(*picStamp, *picStampMask, 96, ckbUseTranspColor->Value() != ui::vbUnchecked ? false : true);
}

// Shows the source with its transparent colour turned white. The source itself is not altered, so
// another colour can be picked from it later. The width serves for both directions, so src must be
// square.
void frmQvStampOrBrush::buildPreview(ui::PictureBox &src, ui::PictureBox &result, bool inUse) {
    const int32_t side = num::CLng(src.ScaleWidth());
    empty(result);
    gdi::BitBlt(result.hDC(), 0, 0, side, side, src.hDC(), 0, 0, gdi::SRCCOPY);
    if (inUse)
        for (int32_t i = 0; i < side; ++i)
            for (int32_t j = 0; j < side; ++j)
                if (int32_t(gdi::GetPixel(src.hDC(), i, j) & 0xFFFFFF) == transparentColor_)
                    gdi::SetPixelV(result.hDC(), i, j, kWhite);
    result.setPicture(result.Image());
}

void frmQvStampOrBrush::BuildBrushPreview() {
    buildPreview(*picBrush, *picBrushToUse, true);
}

void frmQvStampOrBrush::BuildStampPreview() {
    buildPreview(*picStamp, *picStampToUse, ckbUseTranspColor->Value() != ui::vbUnchecked);
}

void frmQvStampOrBrush::TestCustomPattern() {
    if (!picPattern->Picture())
        return;
    // The whole loaded source, tiled from the test box's top-left corner over its white surface.
    const int32_t tw = num::CLng(picAuto.ScaleWidth()), th = num::CLng(picAuto.ScaleHeight());
    const int32_t W = num::CLng(picPatternTest->ScaleWidth()), H = num::CLng(picPatternTest->ScaleHeight());
    // The size check also keeps the loops from running forever on a step of 0. A 32 x 32 source on
    // the 142 x 78 box gives 5 columns, the last showing 14 pixels, and 3 rows, the last also 14.
    if (tw > 0 && th > 0)
        for (int32_t y = 0; y < H; y += th)
            for (int32_t x = 0; x < W; x += tw)
                gdi::BitBlt(picPatternTest->hDC(), x, y, tw, th, picAuto.hDC(), 0, 0, gdi::SRCCOPY);
    picPatternTest->setPicture(picPatternTest->Image());
    // The staging copy is used up here, so a second test needs a fresh load.
    empty(picAuto);
}

void frmQvStampOrBrush::pickTransparent(ui::PictureBox &src, ui::PictureBox &swatch, float X, float Y) {
    const gdi::COLORREF c = gdi::GetPixel(src.hDC(), int(X), int(Y));
    // A point outside the drawing area has no colour; the earlier choice and its swatch then stay
    // as they are.
    if (c == gdi::CLR_INVALID)
        return;
    transparentColor_ = int32_t(c & 0xFFFFFF);
    swatch.setBackColor(transparentColor_);
}

void frmQvStampOrBrush::picBrush_MouseUp(int16_t Button, int16_t, float X, float Y) {
    if (Button != ui::vbRightButton || !loaded_ || busy_)
        return;
    // The colour is picked first because the preview and the mask are both worked out from
    // transparentColor_.
    pickTransparent(*picBrush, *picBrushTransparentColor, X, Y);
    BuildBrushPreview();
    BuildBrushMask();
}

void frmQvStampOrBrush::picStamp_MouseUp(int16_t Button, int16_t, float X, float Y) {
    if (Button != ui::vbRightButton || !loaded_ || busy_)
        return;
    pickTransparent(*picStamp, *picStampTransparentColor, X, Y);
    BuildStampPreview();
    BuildStampMask();
}

void frmQvStampOrBrush::ckbUseTranspColor_Click() {
    // Runs with or without a loaded source. It does not touch loaded_, so ticking the box on an
    // empty panel does not let Proceed through.
    BuildStampPreview();
    BuildStampMask();
}

// ---- Proceed and Abort ---------------------------------------------------------------------------

void frmQvStampOrBrush::setApplying(bool on) {
    ui::Screen::setMousePointer(on ? ui::vbHourglass : ui::vbDefault);
    // The Apply methods call DoEvents while they work. busy_ keeps list clicks and right-clicks
    // from changing the picture meanwhile, and the disabled buttons stop a second Proceed or an
    // Abort. A path that leaves the window open must switch this off again.
    busy_ = on;
    cmdProceed.setEnabled(!on);
    cmdAbort.setEnabled(!on);
}

// On failure it ends the applying state and tells the user itself, so callers simply return and
// the window stays open for another try.
bool frmQvStampOrBrush::maskLargeEnough(ui::PictureBox &mask, const QString &inKind) {
    // Measures the box around the black pixels, not their number: two pixels at (0, 0) and (1, 1)
    // span 2 x 2 and pass, while a line one pixel thick fails at any length.
    const Rect rc = contentOf(mask);
    if (rc.w() >= 2 && rc.h() >= 2)
        return true;
    // Comes before the message, so the pointer is normal and the buttons work again once it is
    // answered.
    setApplying(false);
    ui::MsgBox(minimumMessage(inKind), ui::vbOKOnly, kTitle);
    return false;
}

void frmQvStampOrBrush::cmdProceed_Click() {
    if (mode_ == 1)
        ApplyCustomBrush();
    else if (mode_ == 2)
        ApplyCustomPattern();
    else
        ApplyStamp();
}

void frmQvStampOrBrush::ApplyCustomBrush() {
    if (!loaded_) {
        ui::MsgBox(QStringLiteral("No custom brush image loaded yet."), ui::vbOKOnly, kTitle);
        return;
    }
    setApplying(true);
    if (!maskLargeEnough(*picBrushMask, QStringLiteral("custom brush")))
        return;
    IMainWindowHost &mw = MainWindowHost();
    ui::PictureBox *brush = mw.Holder(HolderKind::CustomBrush),
                   *mask = mw.Holder(HolderKind::CustomBrushMask);
    // Both holders are required before either is written, so a new brush is not left with the mask
    // of the old one.
    if (brush && mask) {
        copyInto(*picBrushToUse, *brush);
        copyInto(*picBrushMask, *mask);
    }
    ui::DoEvents();
    setApplying(false);
    // Tells the caller that the main window's holders are to be used; Form_Unload leaves the value
    // alone.
    gDialogString = QStringLiteral("1");
    Unload();
}

// A pattern has no mask and needs no size check here, since FilList_Click sets loaded_ only after
// the tiled test showed at least 2 x 2 pixels. What is handed over is the cut or centred copy in
// picPattern.
void frmQvStampOrBrush::ApplyCustomPattern() {
    if (!loaded_) {
        ui::MsgBox(QStringLiteral("No valid custom pattern image loaded yet."), ui::vbOKOnly, kTitle);
        return;
    }
    setApplying(true);
    if (ui::PictureBox *p = MainWindowHost().Holder(HolderKind::CustomPattern))
        copyInto(*picPattern, *p);
    ui::DoEvents();
    setApplying(false);
    gDialogString = QStringLiteral("1");
    Unload();
}

void frmQvStampOrBrush::ApplyStamp() {
    if (!loaded_) {
        ui::MsgBox(QStringLiteral("No stamp image loaded yet."), ui::vbOKOnly, kTitle);
        return;
    }
    setApplying(true);
    const bool useTransp = ckbUseTranspColor->Value() != ui::vbUnchecked;
    // Without a transparent colour the full square is painted, so there is no small remainder to
    // guard against.
    if (useTransp && !maskLargeEnough(*picStampMask, QStringLiteral("stamp")))
        return;
    IMainWindowHost &mw = MainWindowHost();
    ui::PictureBox *stamp = mw.Holder(HolderKind::Stamp), *mask = mw.Holder(HolderKind::StampMask);
    if (stamp && mask) {
        copyInto(*picStampToUse, *stamp);
        if (useTransp) {
            copyInto(*picStampMask, *mask);
        } else {
            // A black mask as large as the stamp makes all of it opaque, including white margins
            // around a small source.
            mask->setPicture(nullptr);
            FillRectColor(mask->hDC(), 0, 0, 0, num::CLng(picStampToUse->ScaleWidth()),
                          num::CLng(picStampToUse->ScaleHeight()));
            mask->setPicture(mask->Image());
        }
    }
    ui::DoEvents();
    setApplying(false);
    gDialogString = QStringLiteral("1");
    Unload();
}

void frmQvStampOrBrush::cmdAbort_Click() {
    // Gives the same result as the close box, which leaves the string as Form_Load cleared it.
    gDialogString.clear();
    Unload();
}
