/*
 * Copies the screen into a borderless window laid over it and lets the user take something from
 * that still picture. The mode found in gDialogMode on loading picks the job: 1 reads the colour
 * of one clicked pixel, 2 shows a toolbar and lets a dragged rectangle, or the whole screen, go to
 * a file, the clipboard or the canvas. In mode 2 picFullSize keeps the untouched copy, the form's
 * own picture is the view worked on, and the dashed rectangle is drawn above that view so that Cls
 * takes it off again. Results go back through globals, set before the window unloads: gCancelFlag,
 * gDialogMode, and gPickedColor or gDialogString.
 */
#include "files/frmDesktop.h"
#include "core/ProgramText.h"

#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "core/clsDIB.h"
#include "platform/sys/DesktopCapture.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"
#include "viewport/ViewportCursors.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The three channels are equal, so this matches the 0xC0, 0xC0, 0xC0 background of the drawn
// pictures whichever way a colour's channels are packed.
constexpr int32_t kLightGrey = 0xC0C0C0;

// The pictures of the toolbar's buttons, drawn here: 0 down arrow, 1 up arrow, 2 save, 3 clipboard,
// 4 help, 5 load to canvas.
gdi::PicturePtr ButtonPicture(int inKind) {
    // Kinds 0 and 1 are narrower because their buttons are 17 pixels wide, against 25 for the
    // others.
    const bool arrow = inKind <= 1;
    QImage img(arrow ? 11 : 19, 17, QImage::Format_RGB32);
    img.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&img);
    // Hard edges: blended pixels would blur shapes this small.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    switch (inKind) {
    case 0:
    case 1: {
        p.setBrush(Qt::black);
        const QPolygon tri = inKind == 0 ? QPolygon({QPoint(1, 5), QPoint(9, 5), QPoint(5, 11)})
                                         : QPolygon({QPoint(1, 11), QPoint(9, 11), QPoint(5, 5)});
        p.drawPolygon(tri);
        break;
    }
    case 2: // a disk
        p.setBrush(QColor(0x20, 0x40, 0x90));
        p.drawRect(2, 1, 14, 14);
        p.setBrush(Qt::white);
        p.drawRect(5, 2, 8, 5);
        p.setBrush(QColor(0x90, 0x90, 0x90));
        p.drawRect(5, 10, 8, 5);
        break;
    case 3: // a clipboard with a sheet
        p.setBrush(QColor(0x99, 0x66, 0x33));
        p.drawRect(3, 2, 12, 14);
        p.setBrush(Qt::white);
        p.drawRect(5, 4, 8, 10);
        p.setBrush(QColor(0x60, 0x60, 0x60));
        p.drawRect(6, 0, 6, 3);
        break;
    case 4: { // a question mark
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(QColor(0, 0, 0xC0));
        p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    default: // an arrow into a canvas
        p.setBrush(Qt::white);
        p.drawRect(2, 6, 14, 10);
        p.setBrush(QColor(0, 0x80, 0));
        p.drawPolygon(QPolygon({QPoint(6, 0), QPoint(12, 0), QPoint(12, 5), QPoint(15, 5), QPoint(9, 12),
                                QPoint(3, 5), QPoint(6, 5)}));
        break;
    }
    // The painter is ended first because it is still alive at the return, and the image must be
    // complete when it is turned into a picture.
    p.end();
    return ui::Pictures::FromQImage(img);
}

// The title picture of the toolbar (202 x 19).
gdi::PicturePtr CaptionPicture() {
    QImage img(202, 19, QImage::Format_RGB32);
    img.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&img);
    QFont f = p.font();
    f.setBold(true);
    const QString title = QStringLiteral("Capture Region From Desktop");
    // The largest face up to 13 pixels whose title fits the picture.
    for (int px = 13; px >= 8; --px) {
        // The picture is 202 wide, so the title may take 200 pixels. When no size fits, the loop
        // runs out with the 8-pixel face still set.
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(title) <= img.width() - 2)
            break;
    }
    p.setFont(f);
    p.setPen(QColor(0, 0, 0x80));
    p.drawText(img.rect(), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.end();
    return ui::Pictures::FromQImage(img);
}

} // namespace

// Builds the controls and their wiring for both modes. The mode is not known yet, so the toolbar
// stays hidden until Form_Load shows it for mode 2.
frmDesktop::frmDesktop()
    : ui::Form(QStringLiteral("frmDesktop")), picFullSize(*this, QStringLiteral("picFullSize")),
      picRegion(*this, QStringLiteral("picRegion")), picToolbar(*this, QStringLiteral("picToolbar")),
      imgCaption(picToolbar, QStringLiteral("imgCaption")),
      fraButtons(picToolbar, QStringLiteral("fraButtons")),
      cboFileFormat(fraButtons, QStringLiteral("cboFileFormat"), 2),
      cmdSave(fraButtons, QStringLiteral("cmdSave")),
      cmdClipboard(fraButtons, QStringLiteral("cmdClipboard")),
      cmdHelp(fraButtons, QStringLiteral("cmdHelp")),
      cmdLoadToCanvas(fraButtons, QStringLiteral("cmdLoadToCanvas")),
      cmdExit(fraButtons, QStringLiteral("cmdExit")) {
    setBorderStyle(ui::vbBSNone);
    setControlBox(false);
    setScaleMode(ui::vbPixels);
    setAutoRedraw(true);
    // The form sees keys before the focused control does, so Escape reaches Form_KeyDown while a
    // toolbar button has the focus.
    setKeyPreview(true);
    for (ui::PictureBox *b : {&picFullSize, &picRegion}) {
        b->setBorderStyle(0);
        b->setScaleMode(ui::vbPixels);
        b->setAutoRedraw(true);
        // These two boxes stay hidden: they hold pixels to copy and save from, picFullSize the
        // whole screen and picRegion the last region cut out.
        b->setVisible(false);
    }
    picToolbar.setBorderStyle(0);
    picToolbar.setScaleMode(ui::vbPixels);
    picToolbar.setAutoRedraw(true);
    picToolbar.setBackColor(kLightGrey);
    picToolbar.setAlign(ui::vbAlignTop);
    picToolbar.setHeight(kToolbarHeight);
    picToolbar.setVisible(false);
    // The toolbar's children are placed in its pixels.
    imgCaption.Move(4, 12, 202, 19);
    imgCaption.setPicture(CaptionPicture());
    fraButtons.setBorderStyle(0);
    fraButtons.setBackColor(kLightGrey);
    fraButtons.Move(0, 2, 237, 33);

    // Inside the frame every place is in twips.
    const double tw = ui::Screen::TwipsPerPixelX(), th = ui::Screen::TwipsPerPixelY();
    // Takes pixels and gives twips: at 15 twips to the pixel, x = 52 becomes 780.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tw, y * th, w * tw, h * th); };
    const char *arrowTips[] = {"Shift desktop image downward", "Shift desktop image upward"};
    for (int16_t i = 0; i < 2; ++i) {
        // The index carries the meaning everywhere: 0 moves the desktop picture down, 1 moves it
        // back up. ButtonPicture's kinds 0 and 1 follow the same order.
        ui::CommandButton &b = cmdUpDown.Add(i, fraButtons);
        place(b, i == 0 ? 2 : 20, 8, 17, 23);
        b.setStyle(1);
        b.setPicture(ButtonPicture(i));
        b.setToolTipText(QString::fromLatin1(arrowTips[i]));
    }
    cmdUpDown.connect(&ui::Control::Click, [this](int16_t Index) { cmdUpDown_Click(Index); });
    place(cboFileFormat, 52, 10, 53, 21);
    cboFileFormat.setToolTipText(QStringLiteral("File format to save"));
    struct Btn {
        ui::CommandButton *b;
        int x, kind;
        const char *tip;
    };
    // The buttons are 25 wide and start 26 apart (106, 132, 158, 184, 210), which leaves one pixel
    // between neighbours. A kind of -1 means no picture; that button gets a caption instead.
    const Btn btns[] = {{&cmdSave, 106, 2, "Save to file"},
                        {&cmdClipboard, 132, 3, "Copy to clipboard and exit"},
                        {&cmdHelp, 158, 4, "Help"},
                        {&cmdLoadToCanvas, 184, 5, "Load desktop or selected region to canvas and exit"},
                        {&cmdExit, 210, -1, "Exit (return to main screen)"}};
    for (const Btn &b : btns) {
        place(*b.b, b.x, 8, 25, 23);
        b.b->setToolTipText(QString::fromLatin1(b.tip));
        if (b.kind >= 0) {
            b.b->setStyle(1);
            b.b->setPicture(ButtonPicture(b.kind));
        }
    }
    cmdExit.setCaption(QStringLiteral("X"));
    cmdSave.Click.connect([this] { cmdSave_Click(); });
    cmdClipboard.Click.connect([this] { cmdClipboard_Click(); });
    cmdHelp.Click.connect([this] { cmdHelp_Click(); });
    cmdLoadToCanvas.Click.connect([this] { cmdLoadToCanvas_Click(); });
    cmdExit.Click.connect([this] { cmdExit_Click(); });
    picToolbar.Resize.connect([this] { picToolbar_Resize(); });
}

// ---- the capture -------------------------------------------------------------------------------------

void frmDesktop::Form_Load() {
    // Read before gDialogMode is reset below, since the same global carries the request in and the
    // result out.
    mMode = gDialogMode;
    // Nothing is handed back unless a result is delivered.
    gCancelFlag = -1;
    gDialogMode = 0;
    mLoadFailed = false;
    mDragging = mRegionDrawn = false;
    mX1 = mY1 = mX2 = mY2 = 0;
    mDashPhase = 0;
    mSaveFolder.clear();
    if (!AnyDocumentOpen())
        ui::DoEvents();
    // Placed over the screen and made topmost (still hidden) before the screen is copied, so the
    // events let run meanwhile can repaint what the opener left on the screen.
    mScreenWidth = num::CLng(ui::Screen::Width() / ui::Screen::TwipsPerPixelX());
    mScreenHeight = num::CLng(ui::Screen::Height() / ui::Screen::TwipsPerPixelY());
    Move(0, 0, ui::Twips::FromPixelsX(mScreenWidth), ui::Twips::FromPixelsY(mScreenHeight));
    ui::DoEvents();
    if (QWidget *w = window())
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const QImage shot = sys::GrabDesktop();
    if (shot.isNull() || shot.width() < 1 || shot.height() < 1) {
        mLoadFailed = true;
        return;
    }
    // RGB32 has no transparency, so alpha in the copy cannot carry over into the picture.
    gdi::PicturePtr picture = ui::Pictures::FromQImage(shot.convertToFormat(QImage::Format_RGB32));
    if (!picture) {
        mLoadFailed = true;
        return;
    }
    // With a logical screen of 1920 x 1080 and a copy of 2880 x 1620, the form takes the copy's
    // size, so one form pixel stands for one copied pixel in Point and BitBlt.
    if (shot.width() != mScreenWidth || shot.height() != mScreenHeight) {
        // the copy tells the size in pixels where the screen's logical size differs
        mScreenWidth = shot.width();
        mScreenHeight = shot.height();
        Move(0, 0, ui::Twips::FromPixelsX(mScreenWidth), ui::Twips::FromPixelsY(mScreenHeight));
    }
    setPicture(picture);
    ui::DoEvents();
    if (mMode == 2) {
        picToolbar.setVisible(true);
        // Stays empty unless cmdLoadToCanvas_Click delivers a file, so a path left from earlier is
        // not taken for a result.
        gDialogString.clear();
        picFullSize.Move(0, 0, mScreenWidth, mScreenHeight);
        // ShowBand replaces the form's picture, so the rows it leaves out must survive here.
        picFullSize.setPicture(picture);
        ui::DoEvents();
        // The window starts unshifted, and shifted() reads that from this button being disabled.
        cmdUpDown(1).setEnabled(false);
        cmdUpDown(0).setEnabled(true);
        mToolbarBottom = int32_t(std::lround(picToolbar.Height() + 1));
        cboFileFormat.Clear();
        // The order matters: cmdSave_Click takes index 0 as JPG and any other as BMP.
        cboFileFormat.AddItem(QStringLiteral("JPG"));
        cboFileFormat.AddItem(QStringLiteral("BMP"));
        cboFileFormat.setListIndex(0);
        // Called directly because the handler ignores a resize that comes while mMode is not 2,
        // and the frame and border must be in place for this width.
        picToolbar_Resize();
    }
}

// Acts on a failed load, or else sets the pointer for the mode.
void frmDesktop::Form_Activate() {
    if (mLoadFailed) {
        Unload();
        return;
    }
    setMouseIcon(
        ViewportCursors::Cursor(mMode == 1 ? QStringLiteral("COLORPICKER") : QStringLiteral("REGION")));
    setMousePointer(ui::vbCustom);
}

// Form_Load has already set the "nothing" result, so a plain Unload is enough. The IsLoaded test
// keeps it from unloading again when the focus goes because the window is closing.
void frmDesktop::Form_Deactivate() {
    // The picker closes when it loses the focus, handing back nothing.
    if (mMode == 1 && IsLoaded())
        Unload();
}

// Drops the screen-sized pictures and the helpers that cmdSave_Click creates on first use; the
// next save after a new load creates them again.
void frmDesktop::Form_Unload(int16_t &) {
    picFullSize.setPicture(nullptr);
    picRegion.setPicture(nullptr);
    setPicture(nullptr);
    mDialog.reset();
    mJPG.reset();
}

// Hands back the outcome and closes: 0 with a mode of 1 or 2 for a result, -1 with 0 for none. The
// globals are written before Unload so that they are in place once the window is gone.
void frmDesktop::Finish(int16_t inCancelFlag, int16_t inDialogMode) {
    gCancelFlag = inCancelFlag;
    gDialogMode = inDialogMode;
    Unload();
}

// ---- toolbar and view shift -------------------------------------------------------------------------

void frmDesktop::picToolbar_Resize() {
    if (mMode != 2)
        return;
    // Keeps the 237-pixel frame 15 pixels from the right edge: a toolbar 1920 wide puts it at
    // 1668.
    fraButtons.Move(picToolbar.ScaleWidth() - 237 - 15, 2);
    const double w = picToolbar.ScaleWidth(), h = picToolbar.ScaleHeight();
    picToolbar.Cls();
    picToolbar.setDrawWidth(2);
    // A white box first, then black over its bottom and right sides, gives a raised edge; in the
    // other order the white would cover the black.
    picToolbar.Line(0, 0, w, h, 0xFFFFFF, ui::Canvas::LineKind::Box);
    picToolbar.Line(0, h - 1, w, h - 1, 0x000000);
    picToolbar.Line(w - 1, 0, w - 1, h, 0x000000);
    picToolbar.setDrawWidth(1);
    // Makes the drawn border the toolbar's background picture, so it does not depend on being
    // drawn again.
    picToolbar.setPicture(picToolbar.Image());
}

// The view's state is kept nowhere else: the up button is enabled exactly while the picture is
// shifted down. Whoever changes these Enabled flags changes what RestoreDesktopView shows.
bool frmDesktop::shifted() const {
    return cmdUpDown(1).Enabled();
}

// Refills the form below the toolbar from picFullSize. With mToolbarBottom at 38 and a screen 1080
// high, y0 is 39 and 1041 rows are copied: rows 39 to 1079 in their own places, or, shifted, rows
// 0 to 1040, which brings the part behind the toolbar into view.
void frmDesktop::ShowBand(bool inShifted, bool inClearPicture) {
    const int32_t y0 = mToolbarBottom + 1;
    if (inClearPicture)
        setPicture(nullptr);
    Cls(); // no rectangle
    if (mScreenHeight > y0)
        gdi::BitBlt(hDC(), 0, y0, mScreenWidth, mScreenHeight - y0, picFullSize.hDC(), 0, inShifted ? 0 : y0,
                    gdi::SRCCOPY);
    // The fresh band becomes the background picture, so a later Cls clears the rectangle and
    // leaves the desktop standing.
    setPicture(Image());
}

void frmDesktop::cmdUpDown_Click(int16_t Index) {
    if (Index != 0 && Index != 1)
        return;
    // The view is drawn from Index, not from shifted(), because the flags still hold the old state
    // here.
    ShowBand(Index == 0, true);
    cmdUpDown(0).setEnabled(Index == 1);
    cmdUpDown(1).setEnabled(Index == 0);
    // The corners are form positions, and after the shift the same positions lie over other
    // desktop pixels.
    ForgetRegion();
}

// Redraws the current view without the rectangle, keeping the shift.
void frmDesktop::RestoreDesktopView() {
    ShowBand(shifted(), false);
}

// Zeroing the corners also matters: a release with no press before it then finds no size and marks
// no region.
void frmDesktop::ForgetRegion() {
    mDragging = mRegionDrawn = false;
    mX1 = mY1 = mX2 = mY2 = 0;
}

// ---- the rectangle ----------------------------------------------------------------------------------

void frmDesktop::SetRegionPointer(float Y) {
    if (Y > float(picToolbar.Height()))
        setMouseIcon(ViewportCursors::Cursor(QStringLiteral("REGION"))), setMousePointer(ui::vbCustom);
    else
        setMousePointer(ui::vbDefault);
}

// Starts a new region and drops the old one. Both corners start at the press, so a click without a
// drag ends with no region.
void frmDesktop::Form_MouseDown(int16_t, int16_t, float X, float Y) {
    if (mMode != 2)
        return;
    mRegionDrawn = false;
    mDragging = true;
    RestoreDesktopView();
    mX1 = mX2 = X;
    mY1 = mY2 = Y;
    DrawSelectionRectangle();
}

void frmDesktop::Form_MouseMove(int16_t, int16_t, float X, float Y) {
    if (mMode != 2)
        return;
    // Positions outside the form are ignored, so the moving corner stays at the last sample inside
    // it.
    if (X < 0 || Y < 0 || X >= float(ScaleWidth()) || Y >= float(ScaleHeight()))
        return;
    // No yield here: the loop the move returns to draws the rectangle, and a release already waiting
    // in the queue comes after this move (a yield inside the toolkit's own move, sent with a press
    // away from the last motion, would run it before that press).
    SetRegionPointer(Y);
    if (mDragging) {
        DrawSelectionRectangle();
        mX2 = X;
        mY2 = Y;
        DrawSelectionRectangle();
    }
}

// In mode 1 the release picks or cancels; in mode 2 it ends the drag and decides whether a region
// exists.
void frmDesktop::Form_MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
    if (mMode == 1) {
        if (Button == ui::vbLeftButton) {
            // The pixel is read before Finish, whose Unload drops the picture it comes from.
            gPickedColor = Point(X, Y);
            // With Shift held the mode handed back is 2, otherwise 1; both count as a pick.
            Finish(0, (Shift & ui::vbShiftMask) ? 2 : 1);
        } else {
            Finish(-1, 0);
        }
        return;
    }
    if (mMode != 2)
        return;
    // The release is the drag's last sample, also where the motion that went there was not reported.
    if (mDragging)
        Form_MouseMove(Button, Shift, X, Y);
    mDragging = false;
    // Both sides must exceed one pixel. The drag may have gone any way, hence fabs: from (300,
    // 200) to (100, 50) gives 200 and 150 and passes.
    if (!mRegionDrawn && std::fabs(mX2 - mX1) > 1 && std::fabs(mY2 - mY1) > 1) {
        mRegionDrawn = true;
        NormaliseRegion();
    }
}

// Puts the corners in left-top, right-bottom order. CaptureSelectedRegion relies on it: it
// subtracts without fabs and copies from (mX1, mY1).
void frmDesktop::NormaliseRegion() {
    if (mX1 > mX2)
        std::swap(mX1, mX2);
    if (mY1 > mY2)
        std::swap(mY1, mY2);
}

// Orders rounded copies of the corners and leaves the members alone, because during a drag mX1 and
// mY1 must remain the press point. Cls removes the previous rectangle.
void frmDesktop::DrawSelectionRectangle() {
    int32_t l = int32_t(std::lround(mX1)), r = int32_t(std::lround(mX2));
    int32_t t = int32_t(std::lround(mY1)), b = int32_t(std::lround(mY2));
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    Cls();
    DrawDashedRectangle(l, t, r, b);
}

// Draws each side in steps of 8 with two alternating greys. For a top side from 10 to 25: 10 to 14
// in a, 15 to 18 in b, 18 to 22 in a, and then the next step would pass the end. A side shorter
// than 4 draws nothing, as right after a press.
void frmDesktop::DrawDashedRectangle(int32_t inLeft, int32_t inTop, int32_t inRight, int32_t inBottom) {
    // The phase alternates between 0 and 1 from one drawing to the next, which swaps the two
    // greys.
    if (mDashPhase > 1)
        mDashPhase = 0;
    const int32_t dark = 0x606060, light = 0xC0C0C0;
    const int32_t a = mDashPhase == 0 ? dark : light, b = mDashPhase == 0 ? light : dark;
    for (int32_t x = inLeft; x <= inRight; x += 8) {
        if (x + 4 > inRight)
            break;
        Line(x, inTop, x + 4, inTop, a);
        Line(x, inBottom, x + 4, inBottom, a);
        if (x + 8 <= inRight) {
            Line(x + 5, inTop, x + 8, inTop, b);
            Line(x + 5, inBottom, x + 8, inBottom, b);
        }
    }
    for (int32_t y = inTop; y <= inBottom; y += 8) {
        if (y + 4 > inBottom)
            break;
        Line(inRight, y, inRight, y + 4, a);
        Line(inLeft, y, inLeft, y + 4, a);
        if (y + 8 <= inBottom) {
            Line(inRight, y + 5, inRight, y + 8, b);
            Line(inLeft, y + 5, inLeft, y + 8, b);
        }
    }
    ++mDashPhase;
}

// Cuts the region into picRegion, and returns false when there is none big enough. The pixels come
// from the form as shown, so a shifted view is captured as the user sees it.
bool frmDesktop::CaptureSelectedRegion() {
    if (!(mX2 - mX1 > 1) || !(mY2 - mY1 > 1))
        return false;
    // Corners at 100 and 299 give a width of 201, copied from column 100 on.
    const int32_t w = int32_t(mX2 - mX1 + 2), h = int32_t(mY2 - mY1 + 2);
    picRegion.setPicture(nullptr);
    picRegion.Move(0, 0, w, h);
    // The dashes must be off the form before the copy, or they would be part of the captured
    // picture; they are drawn again afterwards.
    RestoreDesktopView();
    gdi::BitBlt(picRegion.hDC(), 0, 0, w, h, hDC(), int32_t(std::lround(mX1)), int32_t(std::lround(mY1)),
                gdi::SRCCOPY);
    picRegion.setPicture(picRegion.Image());
    DrawSelectionRectangle();
    return true;
}

// ---- the commands -----------------------------------------------------------------------------------

bool frmDesktop::ConfirmWholeScreen() {
    if (mRegionDrawn)
        return true;
    return ui::MsgBox(QStringLiteral("No region selected yet.  Take screenful image?"),
                      ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbYes;
}

// Saves the region or the whole screen as JPG or BMP. The window stays open after a save, a
// cancelled dialog or a failed JPG; a failed BMP closes it.
void frmDesktop::cmdSave_Click() {
    if (!ConfirmWholeScreen())
        return;
    const bool bmp = cboFileFormat.ListIndex() != 0;
    // The pictures folder is the starting place until a file has been chosen; Form_Load clears the
    // choice again.
    if (mSaveFolder.isEmpty()) {
        mSaveFolder = GetUserPicturesFolder();
        if (!mSaveFolder.endsWith(QLatin1Char('/')))
            mSaveFolder += QLatin1Char('/');
    }
    if (!mDialog)
        mDialog = std::make_unique<clsQvDialog>();
    const QString path = mDialog->ShowSave(
        int32_t(hWnd()), QString(), bmp ? QStringLiteral("*.bmp") : QStringLiteral("*.jpg"),
        bmp ? QStringLiteral("bmp") : QStringLiteral("jpg"), true, QString(), 1, mSaveFolder, QString());
    if (path.isEmpty())
        return;
    mSaveFolder = ParseFilePath(path, 3);
    ui::Screen::setMousePointer(ui::vbHourglass);
    bool ok = true;
    ui::PictureBox *source = nullptr;
    // The whole-screen size, replaced below by picRegion's own size when a region is captured.
    int32_t w = mScreenWidth, h = mScreenHeight;
    if (mRegionDrawn) {
        if (CaptureSelectedRegion()) {
            source = &picRegion;
            w = int32_t(picRegion.ScaleWidth());
            h = int32_t(picRegion.ScaleHeight());
        }
    } else {
        source = &picFullSize;
    }
    if (source) {
        if (bmp) {
            ok = ui::Pictures::SavePicture(source->Picture().get(), path);
        } else {
            if (!mJPG)
                mJPG = std::make_unique<clsJPG>();
            mJPG->setQuality(75);
            const bool sampled = mJPG->SampleHDC(source->hDC(), w, h, 0, 0);
            if (!sampled || !mJPG->SaveJPG(path)) {
                // The hourglass is taken off first, since the message waits for the user.
                ui::Screen::setMousePointer(ui::vbDefault);
                ui::MsgBox(QStringLiteral("Failed to save image to JPG file."), ui::vbOKOnly, kTitle);
            }
        }
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    if (!ok) {
        // A BMP that could not be written is said, not passed over; then the window closes with
        // nothing handed back.
        ui::MsgBox(QStringLiteral("Failed to save image to BMP file."), ui::vbOKOnly, kTitle);
        Finish(-1, 0);
    }
}

// Copies the region or the form's picture, then closes. The opener gets the "nothing" result here
// too, because the picture went to the clipboard and there is no file to load.
void frmDesktop::cmdClipboard_Click() {
    if (!ConfirmWholeScreen())
        return;
    gdi::PicturePtr pic;
    if (!mRegionDrawn)
        pic = Picture();
    else if (CaptureSelectedRegion())
        pic = picRegion.Picture();
    if (pic) {
        clsDIB copy;
        if (copy.CreateDIBFromPic(pic.get(), true))
            copy.CopyToClipboard();
    }
    Finish(-1, 0);
}

// Hands the picture over as a BMP in the temporary folder, its path in gDialogString. The file
// name is fixed, so each capture writes to the same path.
void frmDesktop::cmdLoadToCanvas_Click() {
    if (!ConfirmWholeScreen())
        return;
    gDialogString = gTempFolder + QStringLiteral("tmpCapRegion.bmp");
    bool ok = false;
    if (!mRegionDrawn)
        ok = ui::Pictures::SavePicture(picFullSize.Picture().get(), gDialogString);
    else if (CaptureSelectedRegion())
        ok = ui::Pictures::SavePicture(picRegion.Picture().get(), gDialogString);
    if (!ok) {
        // An earlier capture's file must not be loaded in place of this one.
        ui::MsgBox(QStringLiteral("Failed to save image to BMP file."), ui::vbOKOnly, kTitle);
        // Cleared before Finish, which leaves gDialogString alone.
        gDialogString.clear();
        Finish(-1, 0);
        return;
    }
    // The one result mode 2 hands back: the path in gDialogString now names the file just written.
    Finish(0, 1);
}

void frmDesktop::cmdExit_Click() {
    Finish(-1, 0);
}

// Escape (27) cancels in both modes.
void frmDesktop::Form_KeyDown(int16_t &KeyCode, int16_t) {
    if (KeyCode == 27)
        Finish(-1, 0);
}

QString frmDesktop::HelpText() {
    const QString nl = QStringLiteral("\r\n");
    return QStringLiteral("CAPTURE REGION FROM DESKTOP") + nl + nl + nl +
           QStringLiteral("(A)   To form a region of a desired size, drag mouse diagonally") + nl +
           QStringLiteral("       enclosing the wanted area.") + nl + nl +
           QStringLiteral("(B)   Mouse down on desktop if to clear/redraw a region.") + nl + nl +
           QStringLiteral("(C)   If no region drawn, entire desktop image would be taken.") + nl + nl +
           QStringLiteral("(D)   To see tooltip texts of usage, place mouse pointer over the") + nl +
           QStringLiteral("       respective buttons.") + nl + nl +
           QStringLiteral("(E)   If only partial desktop shown on current screen (probably") + nl +
           QStringLiteral("       due to web page refreshing), close and re-try.") + nl + nl;
}

void frmDesktop::cmdHelp_Click() {
    ui::MsgBox(HelpText(), ui::vbInformation, kTitle);
}
