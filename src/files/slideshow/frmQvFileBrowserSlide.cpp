/*
 * Runs a full-screen slide show over the files that the file browser hands over, one picture after
 * another on a timer. Form_Load takes in the list and settings, Form_Activate measures the window
 * once, and StartSlideShow fixes the display box and starts the timer. From then on a tick
 * advances mCurrent, and ShowSlide loads, turns, blends and paints that entry. Buttons, keys and
 * menus change the shared pace, style, size mode and per-file table, which the next ShowSlide or
 * StartSlideShow picks up. DoEvents, loads and message boxes let other events run, so code after
 * them tests Closed() before it touches the form again.
 */
#include "files/slideshow/frmQvFileBrowserSlide.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/DrawnPictures.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "files/slideshow/ISlideShowSource.h"
#include "files/slideshow/SlideTransitions.h"
#include "platform/media/MediaService.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/painting/Pictures.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

// Looks the browser form up by name at each call, so no pointer to it is kept. The result is null
// when the form is not found or does not implement the interface, and callers must test for that.
ISlideShowSource *LoadedSlideShowSource() {
    return dynamic_cast<ISlideShowSource *>(ui::Forms::Find(QStringLiteral("frmQvFileBrowser")));
}

namespace {

// Pixels. The constructor spaces the buttons kButtonW + 1 apart, so the box is 7 * 26 + 3 = 185
// wide and 23 + 4 = 27 high; that height later sets the least size of the bands above and below
// the picture.
constexpr int kButtonW = 25, kButtonH = 23, kButtons = 7;

// The pictures of the slide-control buttons, drawn here (white on dark grey): 0 previous, 1 pause,
// 2 slower, 3 faster, 4 style, 5 flip/turn, 6 exit, 7 play.
void DrawControlPicture(QPainter &p, int inKind) {
    // Without a pen the shapes cover exactly the given width and height; an outline would make
    // each a pixel larger. Only the cross of kind 6 needs a pen.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    switch (inKind) {
    case 0:
        p.drawRect(3, 3, 2, 11);
        p.drawPolygon(QPolygon({QPoint(15, 3), QPoint(15, 14), QPoint(6, 8)}));
        break;
    case 1:
        p.drawRect(5, 3, 3, 11);
        p.drawRect(11, 3, 3, 11);
        break;
    case 2:
        p.drawRect(4, 7, 11, 3);
        break;
    case 3:
        p.drawRect(4, 7, 11, 3);
        p.drawRect(8, 3, 3, 11);
        break;
    case 4:
        p.drawRect(2, 3, 7, 11);
        p.setBrush(QColor(0xA0, 0xA0, 0xA0));
        p.drawRect(10, 3, 7, 11);
        break;
    case 5:
        p.drawPolygon(QPolygon({QPoint(2, 8), QPoint(8, 3), QPoint(8, 13)}));
        p.drawPolygon(QPolygon({QPoint(16, 8), QPoint(10, 3), QPoint(10, 13)}));
        break;
    case 6: {
        QPen pen(Qt::white, 2);
        p.setPen(pen);
        p.drawLine(4, 3, 14, 13);
        p.drawLine(14, 3, 4, 13);
        break;
    }
    // Kind 7, and any other number, gives the play triangle.
    default:
        p.drawPolygon(QPolygon({QPoint(5, 3), QPoint(5, 14), QPoint(15, 8)}));
        break;
    }
}

// The lambda takes inKind by value, so it does not depend on this call's stack.
gdi::PicturePtr ControlPicture(int inKind) {
    return DrawnPictures::Picture(19, 17, [inKind](QPainter &p) { DrawControlPicture(p, inKind); },
                                  {QColor(0x40, 0x40, 0x40), QImage::Format_RGB32, false});
}

// RotateDIB codes: 0 mirror left-right, 1 mirror top-bottom, 2 a quarter turn counter-clockwise,
// 3 clockwise. The steps for the latest operation L (rows 1 to 4) after the previous one P.
constexpr int kH = 0, kV = 1, kCCW = 2, kCW = 3, kNo = -1;
// The row is L - 1 and the column is P itself, where 0 means no earlier operation. kNo fills
// unused steps: L = 1, P = 1 holds two of them because mirroring twice gives back the file's
// picture. L = 3, P = 3 holds both mirrors, which make the half turn of two quarter turns without
// any quarter turn.
constexpr int kOrientation[4][5][2] = {
    {{kH, kNo}, {kNo, kNo}, {kH, kV}, {kCCW, kV}, {kCCW, kH}},
    {{kV, kNo}, {kH, kV}, {kH, kNo}, {kCCW, kH}, {kCCW, kV}},
    {{kCCW, kNo}, {kCCW, kH}, {kCCW, kV}, {kH, kV}, {kNo, kNo}},
    {{kCW, kNo}, {kCCW, kNo}, {kCCW, kH}, {kNo, kNo}, {kV, kH}},
};

// The positions carry meaning: 4 to 12 are size mode 2 with style index - 4, 14 to 22 are size
// mode 3 with style index - 14, and 24 resumes the show. Moving an entry means changing
// IsSeparator, Form_Load and mnuPopupSub_Click too.
const char *const kPopupCaptions[] = {
    "Original Size   (No Transition)",
    "-",
    "Original Size Projected Full Screen Size  (No Transition)",
    "-",
    "Per Start Frame Size  -  Ordinary  (No Transition)",
    "Per Start Frame Size  -  Slide",
    "Per Start Frame Size  -  Page",
    "Per Start Frame Size  -  Wipe",
    "Per Start Frame Size  -  Curtain",
    "Per Start Frame Size  -  Radial",
    "Per Start Frame Size  -  Fan",
    "Per Start Frame Size  -  Diagonal",
    "Per Start Frame Size  -  Porthole",
    "-",
    "(^^)   Projected Full Screen  Size  -  Ordinary  (No Transition)",
    "(^^)   Projected Full Screen  Size  -  Slide",
    "(^^)   Projected Full Screen  Size  -  Page",
    "(^^)   Projected Full Screen  Size -  Wipe",
    "(^^)   Projected Full Screen  Size  -  Curtain",
    "(^^)   Projected Full Screen  Size  -  Radial",
    "(^^)   Projected Full Screen  Size  -  Fan",
    "(^^)   Projected Full Screen  Size  -  Diagonal",
    "(^^)   Projected Full Screen  Size  -  Porthole",
    "-",
    "Exit menu",
};
// Items 0 to 3 are stored in the file table as operation codes 1 to 4, so their order must match
// the rows of kOrientation.
const char *const kPopup2Captions[] = {"Flip Horizontal",
                                       "Flip Vertical",
                                       "Rotate Left 90 Degree",
                                       "Rotate Right 90 Degree",
                                       "-",
                                       "Per Original File",
                                       "-",
                                       "Exit menu"};

// The places of the "-" captions in kPopupCaptions; these entries never get a check mark and their
// clicks are ignored.
bool IsSeparator(int16_t inIndex) {
    return inIndex == 1 || inIndex == 3 || inIndex == 13 || inIndex == 23;
}

} // namespace

// Builds the controls and connects their events, but starts nothing: the timer is off, and the
// state of a show is set in Form_Load, so that a later load begins afresh.
frmQvFileBrowserSlide::frmQvFileBrowserSlide()
    : ui::Form(QStringLiteral("frmQvFileBrowserSlide")),
      picSlideShowButtons(*this, QStringLiteral("picSlideShowButtons")),
      picDisp(*this, QStringLiteral("picDisp")), cboFile(*this, QStringLiteral("cboFile"), 2),
      Timer1(*this, QStringLiteral("Timer1")), lblDispSizeInfo(*this, QStringLiteral("lblDispSizeInfo")),
      lblInfo(*this, QStringLiteral("lblInfo")), mnuPopup(*this, QStringLiteral("mnuPopup")),
      mnuPopup2(*this, QStringLiteral("mnuPopup2")) {
    setBorderStyle(ui::vbBSNone);
    setControlBox(false);
    setBackColor(0x000000);
    setScaleMode(ui::vbPixels);
    setKeyPreview(true);

    picSlideShowButtons.setBorderStyle(0);
    picSlideShowButtons.setScaleMode(ui::vbPixels);
    picSlideShowButtons.setBackColor(0x202020);
    picSlideShowButtons.Move(0, 0, kButtons * (kButtonW + 1) + 3, kButtonH + 4);
    const char *tips[kButtons] = {"Previous",           "Toggle pause/play",   "Slower", "Faster",
                                  "Change slide style", "Flip/flap or rotate", "Exit"};
    for (int16_t i = 0; i < kButtons; ++i) {
        ui::CommandButton &b = cmdSlideControl.Add(i, picSlideShowButtons);
        b.Move(2 + i * (kButtonW + 1), 2, kButtonW, kButtonH); // the box's pixels
        b.setStyle(1);
        b.setPicture(ControlPicture(i));
        b.setToolTipText(QString::fromLatin1(tips[i]));
    }
    cmdSlideControl.connect(&ui::Control::Click, [this](int16_t Index) { cmdSlideControl_Click(Index); });
    for (int16_t i = 0; i < 2; ++i) {
        // Two hidden images act as a store for the second button's faces: 0 is pause, 1 is play.
        // SetPauseButton copies from them.
        ui::Image &img = imgPause.Add(i, *this);
        img.setVisible(false);
        img.setPicture(ControlPicture(i == 0 ? 1 : 7));
    }

    picDisp.setBorderStyle(0);
    picDisp.setScaleMode(ui::vbPixels);
    picDisp.setAutoRedraw(true);
    picDisp.setBackColor(0x000000);
    picDisp.MouseUp.connect([this](int16_t b, int16_t, float, float) { picDisp_MouseUp(b); });
    cboFile.setVisible(false);
    Timer1.setEnabled(false);
    Timer1.Tick.connect([this] { Timer1_Timer(); });
    for (ui::Label *l : {&lblDispSizeInfo, &lblInfo}) {
        l->setBackStyle(0);
        l->setForeColor(0xFFFFFF);
    }
    lblInfo.MouseUp.connect([this](int16_t b, int16_t, float, float) { lblInfo_MouseUp(b); });

    mnuPopup.setCaption(QStringLiteral("Popup"));
    // Hidden because the menu is opened by PopupMenu at a right click and not from a menu bar.
    mnuPopup.setVisible(false);
    for (int16_t i = 0; i < int16_t(std::size(kPopupCaptions)); ++i)
        mnuPopupSub.Add(i, mnuPopup).setCaption(QString::fromLatin1(kPopupCaptions[i]));
    mnuPopupSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuPopupSub_Click(i); });
    mnuPopup2.setCaption(QStringLiteral("Popup2"));
    mnuPopup2.setVisible(false);
    for (int16_t i = 0; i < int16_t(std::size(kPopup2Captions)); ++i)
        mnuPopup2Sub.Add(i, mnuPopup2).setCaption(QString::fromLatin1(kPopup2Captions[i]));
    mnuPopup2Sub.connect(&ui::Menu::Click, [this](int16_t i) { mnuPopup2Sub_Click(i); });
}

// The screen reports twips, while this form calculates in pixels.
int32_t frmQvFileBrowserSlide::ScreenWidthPx() const {
    return num::CLng(ui::Screen::Width() / ui::Screen::TwipsPerPixelX());
}

int32_t frmQvFileBrowserSlide::ScreenHeightPx() const {
    return num::CLng(ui::Screen::Height() / ui::Screen::TwipsPerPixelY());
}

// ---- load, activation, unload ------------------------------------------------------------------------

void frmQvFileBrowserSlide::Form_Load() {
    // Flags here use -1 for true and 0 for false. This one lets the first activation after a load
    // do the layout and start the show; later activations find it cleared.
    mAwaitingActivation = -1;
    mClosing = false;
    mNoFiles = 0;
    mMusicOn = 0;
    mMenuPause = 0;
    mMenuChoice = 0;
    mShowingSlide = 0;
    mTransitionFrames = 0;
    Timer1.setEnabled(false);
    lblDispSizeInfo.setCaption(QString());
    lblInfo.setCaption(QString());
    SetPauseButton(0);
    // Where no window manager maximises windows (a bare X server) the window takes the screen's
    // working area itself; with one it is the same place.
    if (QWidget *w = window())
        if (QScreen *screen = w->screen()) {
            const QRect area = screen->availableGeometry();
            Move(ui::Twips::FromPixelsX(area.x()), ui::Twips::FromPixelsY(area.y()),
                 ui::Twips::FromPixelsX(area.width()), ui::Twips::FromPixelsY(area.height()));
        }
    setWindowState(ui::vbMaximized);

    ISlideShowSource *src = LoadedSlideShowSource();
    mSlideFolder = src ? src->SlideFolder() : QString();
    // SetNames joins folder and file name directly, so the slash has to be there. An empty folder
    // stays empty and does not become the root.
    if (!mSlideFolder.isEmpty() && !mSlideFolder.endsWith(QLatin1Char('/')))
        mSlideFolder += QLatin1Char('/');
    mSizeMode = src ? int16_t(src->SlideSizeIndex()) : 0;
    mStyle = src ? src->SlideStyleIndex() : 0;
    mPace = src ? src->SlidePaceIndex() : 0;
    mDIBSource.ClearUp();
    mDIBPrevious.ClearUp();
    mDIBNext.ClearUp();
    mDIBWork.ClearUp();
    const QStringList files = src ? src->SlideFiles() : QStringList();
    if (files.isEmpty()) {
        // The form is not unloaded from within its own load; Form_Activate sees this flag and does
        // it.
        mNoFiles = -1;
        return;
    }
    bool ok = false;
    // gDialogString brings in the start index as text and, in Form_Unload, takes the last shown
    // index back out. Text that is not a number starts the show at entry 0.
    const double start = gDialogString.trimmed().toDouble(&ok);
    int32_t startIndex = ok ? num::CLng(start) : 0;
    cboFile.Clear();
    for (const QString &f : files)
        cboFile.AddItem(f);
    if (startIndex < 0 || startIndex >= files.size())
        startIndex = -1; // nothing selected: the show starts at the first entry
    cboFile.setListIndex(startIndex);
    // One row per list entry, under the same index as in cboFile, so the two must stay in step.
    // Column 0 becomes 1 once the file failed to load, column 1 is the earlier operation and
    // column 2 the latest, each 1 to 4 or 0 for none.
    mFileTable.assign(size_t(files.size()), {0, 0, 0});
    // The source exists here because the file list was not empty. The lower bound of 0 keeps the
    // range of the following clamp valid: a count of 0 gives 0 and not -1.
    mMaxPace = std::max(0, src->SlidePaceCount() - 1);
    mPace = std::clamp(mPace, 0, mMaxPace);
    for (int16_t i = 0; i < int16_t(std::size(kPopupCaptions)); ++i)
        if (!IsSeparator(i))
            mnuPopupSub(i).setChecked(false);
    // Marks the entry that stands for the current mode and style: mode 2 with style 3 is entry 4 +
    // 3 = 7, mode 3 with style 3 is entry 17. A style outside 0 to 8 gets no mark.
    switch (mSizeMode) {
    case 0:
        mnuPopupSub(0).setChecked(true);
        break;
    case 1:
        mnuPopupSub(2).setChecked(true);
        break;
    case 2:
        if (mStyle >= 0 && mStyle <= 8)
            mnuPopupSub(int16_t(4 + mStyle)).setChecked(true);
        break;
    case 3:
        if (mStyle >= 0 && mStyle <= 8)
            mnuPopupSub(int16_t(14 + mStyle)).setChecked(true);
        break;
    default:
        break;
    }
    picDisp.setBackColor(0x000000);
    if (QWidget *w = window())
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void frmQvFileBrowserSlide::Form_Activate() {
    if (mNoFiles) {
        Unload();
        return;
    }
    // The events let in here may close the form or activate it again. A nested activation clears
    // mAwaitingActivation and starts the show itself, so the outer call must then leave.
    ui::DoEvents();
    if (Closed() || !mAwaitingActivation)
        return;
    mAwaitingActivation = 0;
    const int32_t winW = int32_t(ScaleWidth());
    if (WindowState() != ui::vbMinimized) {
        picSlideShowButtons.Move(winW - picSlideShowButtons.Width() - 4, 0);
        lblDispSizeInfo.Move(2, 4, 100, 16);
        // The caption fills the space between the size label and the button box; in a very narrow
        // window its width is held at 1 so it cannot go negative.
        lblInfo.Move(102, 4, std::max(1.0, winW - 100 - picSlideShowButtons.ScaleWidth() - 30), 16);
    }
    mTopBand = int32_t(picSlideShowButtons.Height());
    const int32_t taskbar = GetTaskbarHeightTwips();
    mBottomBand = taskbar > 0 ? num::CLng(double(taskbar) / ui::Screen::TwipsPerPixelY()) : 0;
    // Both bands get the larger height, which keeps the picture area centred. With 27-pixel
    // buttons and no taskbar they take 54 pixels, so a 1920 x 1080 window leaves 1916 x 1026; a
    // 40-pixel taskbar makes it 80.
    mTopBand = mBottomBand = std::max(mTopBand, mBottomBand);
    mBandsHeight = mTopBand + mBottomBand;
    mAreaWidth = num::CLng(ScaleWidth() - 4);
    mAreaHeight = num::CLng(ScaleHeight() - mBandsHeight);
    StartSlideShow(true);
}

void frmQvFileBrowserSlide::Form_Unload(int16_t &) {
    // The timer goes first so that no tick can arrive while the list and pictures are being
    // emptied.
    Timer1.setEnabled(false);
    if (mMusicOn) {
        // The listener holds a pointer to this form, so it has to be removed before the form goes.
        media::MediaService::setFailureListener(nullptr);
        media::MediaService::CloseAll();
    }
    mMusicOn = 0;
    // The entry on the screen: mCurrent runs one behind until the next tick (before the first, and
    // after Previous while running), and a file that fails to load is passed over on the screen.
    gDialogString = QString::number(cboFile.ListCount() > 0 ? Selected() : mCurrent);
    cboFile.Clear();
    mFileTable.clear();
    mDIBSource.ClearUp();
    mDIBPrevious.ClearUp();
    mDIBNext.ClearUp();
    mDIBWork.ClearUp();
    mClosing = true;
}

// Clears the screen and lets that take effect before unloading. The events may already have closed
// the form, in which case a second Unload is skipped.
void frmQvFileBrowserSlide::ExitShow() {
    mMenuPause = 0;
    ClearSlideDisplay(true);
    ui::DoEvents();
    if (!Closed())
        Unload();
}

// The way out for errors in the middle of a slide. It takes back the hourglass set by the tick and
// the busy flag set by ShowSlide, since those methods return early. Callers must return at once
// afterwards, as the form may be unloaded.
void frmQvFileBrowserSlide::FailAndExit() {
    Timer1.setEnabled(false);
    ui::Screen::setMousePointer(ui::vbDefault);
    mShowingSlide = 0;
    ExitShow();
}

// ---- music -------------------------------------------------------------------------------------------

void frmQvFileBrowserSlide::StartMusic() {
    const QString file = gDataFolder + QString::fromLatin1(kMusicFile);
    if (gNoSlideShowMusic || !FileExists(file))
        return;
    // Set before the file is opened, so that Form_Unload removes the listener even when the music
    // never played.
    mMusicOn = -1;
    const QString s = GetShortPath(file);
    // The file is handed over as a value: its name cannot change the commands. Music that cannot
    // play is said once for the show, which goes on without it.
    mMusicFailureTold = false;
    media::MediaService::setFailureListener(
        [this](const QString &, const QString &why) { MusicFailed(why); });
    media::MediaService::CloseAll();
    if (media::MediaService::Open(s, s))
        media::MediaService::PlayLooped(s);
    else
        MusicFailed(QStringLiteral("the file cannot be opened"));
}

void frmQvFileBrowserSlide::MusicFailed(const QString &inReason) {
    if (mMusicFailureTold || Closed())
        return;
    // Set before the message box opens: the box lets events run, and a second failure arriving
    // then must not open another one.
    mMusicFailureTold = true;
    ui::MsgBox(QStringLiteral("The background music cannot be played: ") + inReason +
                   QStringLiteral(".\r\nThe slide show goes on without music."),
               ui::vbExclamation, kTitle);
}

// ---- loading and showing -------------------------------------------------------------------------

void frmQvFileBrowserSlide::SetNames() {
    // Works from the selected list entry and not from mCurrent, because the two differ while
    // unreadable files are passed over.
    mSlideName = cboFile.List(Selected()).trimmed();
    mSlidePath = mSlideFolder + mSlideName;
    // Names of up to 30 characters are shown whole; one of 40 becomes its first 30 and three dots.
    // The path keeps the full name.
    mShownName = mSlideName.size() <= 30 ? mSlideName : mSlideName.left(30) + QStringLiteral("...");
}

// Returns 1 when the picture is in mDIBSource, 0 when the file cannot be read and may be passed
// over, and -1 when the show has been ended. A missing file ends the show, whereas an unreadable
// one does not.
int frmQvFileBrowserSlide::LoadEntry() {
    SetNames();
    if (!FileExists(mSlidePath)) {
        ui::MsgBox(mSlidePath + QStringLiteral("\r\nFile missing."), ui::vbExclamation, kTitle);
        FailAndExit();
        return -1;
    }
    const int32_t sel = Selected();
    if (sel < 0 || size_t(sel) >= mFileTable.size())
        return 0;
    auto &row = mFileTable[size_t(sel)];
    // A code outside 0 to 4 counts as no operation, as it would index past kOrientation.
    for (int c : {1, 2})
        if (row[c] < 0 || row[c] > 4)
            row[c] = 0;
    if (row[1] != 0 || row[2] != 0)
        return LoadSlideOriented(mSlidePath, mDIBSource) ? 1 : 0;
    return LoadSlidePicture(mSlidePath, mDIBSource, false) ? 1 : 0;
}

bool frmQvFileBrowserSlide::LoadSlidePicture(const QString &inPath, clsDIB &inDIB, bool inTurned) {
    // A quarter turn makes the picture's width the box's height.
    const int32_t w = inTurned ? mCoverHeight : mCoverWidth, h = inTurned ? mCoverWidth : mCoverHeight;
    if (!mLoader.LoadPicFileToDIBcover(inPath, inDIB, w, h, mFullWidth, mFullHeight))
        return false;
    // The loader reports the size as stored in the file. A 6000 x 4000 file given a quarter turn
    // is then captioned 4000 x 6000, as it is seen.
    if (inTurned)
        std::swap(mFullWidth, mFullHeight);
    return true;
}

// Loads the file and then replays the steps for its two stored operations. The picture is read
// from the file each time, so repeated turning does not build on an already turned copy.
bool frmQvFileBrowserSlide::LoadSlideOriented(const QString &inPath, clsDIB &inDIB) {
    const int32_t sel = Selected();
    if (sel < 0 || size_t(sel) >= mFileTable.size())
        return false;
    const int32_t P = mFileTable[size_t(sel)][1], L = mFileTable[size_t(sel)][2];
    const bool oriented = L >= 1 && L <= 4 && P >= 0 && P <= 4;
    // Whether the steps swap width and height must be known before decoding, since the load is
    // asked for a box of that shape. Each quarter turn flips the answer: one gives true, two or
    // none give false. For a box of 1200 x 800 a turned picture is requested as 800 x 1200.
    bool turned = false;
    if (oriented)
        for (int step : kOrientation[L - 1][P])
            turned = turned != (step == kCCW || step == kCW);
    if (!LoadSlidePicture(inPath, inDIB, turned))
        return false;
    // The steps depend on their order and are applied one after another to the same picture.
    if (oriented)
        for (int step : kOrientation[L - 1][P])
            if (step != kNo)
                inDIB.RotateDIB(inDIB, step);
    return true;
}

// Goes round at the end: with 3 entries, 2 is followed by 0. No selection (-1) leads to entry 0,
// and an empty list leaves nothing selected.
void frmQvFileBrowserSlide::SelectNextEntry() {
    const int32_t n = cboFile.ListCount();
    cboFile.setListIndex(n > 0 ? (Selected() + 1) % n : -1);
}

void frmQvFileBrowserSlide::SetDisplaySize(int32_t inW, int32_t inH) {
    // Both sides are at least 1, since the work pictures and the display box are created from
    // them.
    mDispWidth = std::max(1, inW);
    mDispHeight = std::max(1, inH);
}

void frmQvFileBrowserSlide::PlaceDisplay() {
    mDispLeft = num::CLng((ScaleWidth() - mDispWidth) / 2.0);
    // Centred, but 5 pixels lower than the exact middle: a height of 1000 in a window of 1080
    // gives 80 / 2 + 5 = 45.
    mDispTop = num::CLng((ScaleHeight() - mDispHeight) / 2.0 + 5.0);
    picDisp.Move(mDispLeft, mDispTop, mDispWidth, mDispHeight);
}

void frmQvFileBrowserSlide::PaintSourceOnDisplay() {
    mDIBSource.StretchPaintFromDIBToPic(mDIBSource, &picDisp, true, 0, 0, mDispWidth, mDispHeight);
    picDisp.Refresh();
}

// The callback that slides::Run calls with each composed frame; its false result ends the
// transition. Timer ticks can arrive during the wait, and Timer1_Timer holds them off through
// mShowingSlide.
bool frmQvFileBrowserSlide::ShowWorkFrame() {
    if (Closed())
        return false;
    mDIBWork.StretchPaintFromDIBToPic(mDIBWork, &picDisp, true, 0, 0, mDispWidth, mDispHeight);
    picDisp.Refresh();
    ++mTransitionFrames;
    // Each frame stays up for its time; keys, clicks and ticks are handled meanwhile (Esc closes the
    // show and so ends the transition).
    mPacer.WaitForNextFrame([] { ui::DoEvents(); }, [this] { return Closed(); });
    return !Closed();
}

// Decides whether the search may go on after a failure. The caller's counter grows by one per
// entry, so in a list of 5 the fifth failure means that the whole list was tried. False means the
// show has been ended and the caller must return.
bool frmQvFileBrowserSlide::PassOverFailure(int32_t &ioFailures) {
    const int32_t count = cboFile.ListCount();
    if (count == 1) {
        ui::MsgBox(QStringLiteral("Invalid picture file."), ui::vbOKOnly, kTitle);
        FailAndExit();
        return false;
    }
    if (++ioFailures >= count) {
        ui::MsgBox(QStringLiteral("No valid picture file found."), ui::vbOKOnly, kTitle);
        FailAndExit();
        return false;
    }
    return true;
}

// Starts at the selected entry and moves forward until one loads, leaving that one selected and
// its picture in mDIBSource. It ends at the latest when PassOverFailure has counted as many
// failures as there are entries.
bool frmQvFileBrowserSlide::LoadFirstReadable() {
    int32_t failures = 0;
    for (;;) {
        const int r = LoadEntry();
        if (r < 0 || Closed()) // (a load lets events through)
            return false;
        if (r == 1)
            return true;
        if (!PassOverFailure(failures))
            return false;
        // The mark lasts until the next Form_Load, so ShowSlide can skip this entry without trying
        // to decode it again.
        mFileTable[size_t(Selected())][0] = 1;
        SelectNextEntry();
    }
}

// Shows the selected entry and sets up the box and work pictures, at activation (true) and after a
// choice of size or style (false). A restart keeps the start sizes and the music of the first
// start.
void frmQvFileBrowserSlide::StartSlideShow(bool inFirstStart) {
    mMenuPause = 0;
    picDisp.setVisible(false);
    if (Selected() < 0)
        cboFile.setListIndex(0);
    mCoverWidth = mCoverHeight = 0; // the start sizes come from the picture's own size
    if (!LoadFirstReadable())
        return;
    ui::DoEvents();
    if (Closed())
        return;
    // Measured after any turning, so a picture on its side gives the box its turned shape.
    const int32_t W = mDIBSource.DIBWidth(), H = mDIBSource.DIBHeight();
    mSourceWidth = W;
    mSourceHeight = H;
    // ShowSlide goes by this copy and not by mSizeMode. It changes only here, together with the
    // box and the work pictures that depend on it.
    mShowSizeMode = mSizeMode;
    int32_t fx = 0, fy = 0, fw = W, fh = H;
    // The frame of size modes 2 and 3 comes from the first picture of the show and stays for later
    // restarts. The fit size is the picture's own unless it exceeds the area; the fill size is
    // always the one computed for the area.
    if (inFirstStart) {
        mStartFitWidth = W;
        mStartFitHeight = H;
        if (W > mAreaWidth || H > mAreaHeight) {
            mDIBSource.GetBestFitPointAndSize(mAreaWidth, mAreaHeight, fx, fy, fw, fh, true);
            mStartFitWidth = fw;
            mStartFitHeight = fh;
        }
        mDIBSource.GetBestFitPointAndSize(mAreaWidth, mAreaHeight, fx, fy, fw, fh, true);
        mStartFillWidth = fw;
        mStartFillHeight = fh;
    }
    switch (mShowSizeMode) {
    case 0:
        if (W <= mAreaWidth && H <= mAreaHeight) {
            SetDisplaySize(W, H);
        } else {
            mDIBSource.GetBestFitPointAndSize(mAreaWidth, mAreaHeight, fx, fy, fw, fh, true);
            SetDisplaySize(fw, fh);
        }
        break;
    case 1:
        mDIBSource.GetBestFitPointAndSize(mAreaWidth, mAreaHeight, fx, fy, fw, fh, true);
        SetDisplaySize(fw, fh);
        break;
    case 2:
        SetDisplaySize(mStartFitWidth, mStartFitHeight);
        break;
    case 3:
        SetDisplaySize(mStartFillWidth, mStartFillHeight);
        break;
    default:
        SetDisplaySize(mAreaWidth, mAreaHeight);
        break;
    }
    // The three must have the size of the box and 32 bits per pixel, as slides::Run refuses
    // pictures that do not match.
    if (!mDIBPrevious.CreateBlankDIB(mDispWidth, mDispHeight, 32, 0xFFFFFF, false) ||
        !mDIBNext.CreateBlankDIB(mDispWidth, mDispHeight, 32, 0xFFFFFF, false) ||
        !mDIBWork.CreateBlankDIB(mDispWidth, mDispHeight, 32, 0xFFFFFF, false)) {
        FailAndExit();
        return;
    }
    PlaceDisplay();
    picDisp.setPicture(nullptr);
    // Painted while the box is still hidden, so it does not appear empty first.
    PaintSourceOnDisplay();
    picDisp.setVisible(true);
    ui::DoEvents();
    if (Closed())
        return;
    if (inFirstStart)
        StartMusic();
    mDIBSource.ClearUp();
    // Nothing has been stored in mDIBPrevious yet but plain white, so the first tick must paint
    // without a transition.
    mFirstSlide = -1;
    // One behind on purpose: the tick adds 1 first and so shows this same entry again, now with
    // its captions. With entry 0 selected mCurrent is -1 and the first tick makes it 0.
    mCurrent = Selected() - 1;
    Timer1.setInterval(100);
    Timer1.setEnabled(true);
    // Milliseconds from the pace index: 0 gives 1 second, 4 gives 5 seconds.
    Timer1.setInterval(mPace * 1000 + 1000);
    ui::DoEvents();
}

// Brings one entry to the screen: skip known failures, load, size or blend, paint, caption. The
// entry finally shown can lie after inIndex.
void frmQvFileBrowserSlide::ShowSlide(int32_t inIndex) {
    if (Closed())
        return;
    // While this is set, ticks do not advance the show and the two menu buttons do nothing. It
    // must be 0 again at the end, or the show would stand still.
    mShowingSlide = -1;
    const int32_t count = cboFile.ListCount();
    // An index outside the list means the first entry; this also covers mCurrent being -1 before
    // the first tick.
    if (inIndex >= count || inIndex < 0)
        inIndex = 0;
    cboFile.setListIndex(inIndex);
    int32_t F = 0;
    // Counts the marked entries passed in this call, so a list in which each entry is marked ends
    // the show and does not loop for ever.
    while (mFileTable[size_t(Selected())][0] == 1) {
        if (!PassOverFailure(F))
            return;
        SelectNextEntry();
    }
    const bool ownBox = mShowSizeMode == 0 || mShowSizeMode == 1;
    // In the modes with one box for the whole show the picture is only ever stretched into that
    // box: it need not be decoded larger than the box.
    mCoverWidth = ownBox ? 0 : mDispWidth;
    mCoverHeight = ownBox ? 0 : mDispHeight;
    if (!LoadFirstReadable())
        return;
    const int32_t W = mDIBSource.DIBWidth(), H = mDIBSource.DIBHeight();
    // The caption gives the size of the file's picture. The size in mDIBSource can be smaller, as
    // it may have been decoded just large enough for the box.
    mSourceWidth = mFullWidth;
    mSourceHeight = mFullHeight;
    if (ownBox) {
        picDisp.setPicture(nullptr);
        int32_t fx = 0, fy = 0, fw = W, fh = H;
        if (mShowSizeMode == 0 && W <= ScreenWidthPx() - 4 && H <= ScreenHeightPx() - mBandsHeight) {
            SetDisplaySize(W, H);
        } else {
            mDIBSource.GetBestFitPointAndSize(mAreaWidth, mAreaHeight, fx, fy, fw, fh, true);
            SetDisplaySize(fw, fh);
        }
        // The box can change with each slide in these modes, so the work pictures are made anew.
        // This branch also means that modes 0 and 1 run no transition, whatever mStyle holds.
        if (!mDIBPrevious.CreateBlankDIB(mDispWidth, mDispHeight, 32, 0xFFFFFF, false) ||
            !mDIBNext.CreateBlankDIB(mDispWidth, mDispHeight, 32, 0xFFFFFF, false) ||
            !mDIBWork.CreateBlankDIB(mDispWidth, mDispHeight, 32, 0xFFFFFF, false)) {
            FailAndExit();
            return;
        }
        PlaceDisplay();
    } else if (!mFirstSlide && mStyle >= 1 && mStyle <= 8) {
        // The new slide is first brought to box size, since the transition works on pictures of
        // equal size.
        mDIBSource.StretchPaintFromDIBtoDIB(mDIBSource, mDIBNext, true, 0, 0, mDispWidth, mDispHeight);
        mPacer.Start();
        // A transition stopped by its callback counts as done, so false here is a real failure
        // unless the form has been closed.
        if (!slides::Run(mStyle, mDIBPrevious, mDIBNext, mDIBWork, [this] { return ShowWorkFrame(); }) &&
            !Closed()) {
            FailAndExit();
            return;
        }
        if (Closed())
            return;
    }
    if (ownBox)
        Cls();
    // Needed after a transition as well: Porthole, for one, leaves the corners to this paint.
    PaintSourceOnDisplay();
    if (!ownBox) {
        // Kept as the starting picture of the next transition. Style 0 needs none, and a change of
        // style goes through StartSlideShow, whose first tick fills it before any transition runs.
        if (mStyle > 0)
            mDIBSource.StretchPaintFromDIBtoDIB(mDIBSource, mDIBPrevious, true, 0, 0, mDispWidth,
                                                mDispHeight);
        mFirstSlide = 0;
    }
    lblDispSizeInfo.setCaption(QString::number(mDispWidth) + QStringLiteral(" x ") +
                               QString::number(mDispHeight));
    SetInfoText();
    mShowingSlide = 0;
}

void frmQvFileBrowserSlide::SetInfoText() {
    // Gives for instance "a.jpg     Size: 6000 x 4000      [ 3 / 12 ]"; the position counts from 1
    // while the list counts from 0.
    lblInfo.setCaption(mShownName + QStringLiteral("     Size: ") + QString::number(mSourceWidth) +
                       QStringLiteral(" x ") + QString::number(mSourceHeight) + QStringLiteral("      [ ") +
                       QString::number(Selected() + 1) + QStringLiteral(" / ") +
                       QString::number(cboFile.ListCount()) + QStringLiteral(" ]"));
}

// ---- the timer, the mouse, the buttons and the keys ---------------------------------------------------

void frmQvFileBrowserSlide::Timer1_Timer() {
    if (Closed())
        return;
    // The previous slide is still loading or in transition, and this tick came in through its
    // event handling. The timer is restarted and mCurrent stays, so no slide is skipped.
    if (mShowingSlide) {
        Timer1.setEnabled(false);
        Timer1.setEnabled(true);
        return;
    }
    if (cboFile.ListCount() == 0) {
        FailAndExit();
        return;
    }
    ui::Screen::setMousePointer(ui::vbHourglass);
    ++mCurrent;
    // Past the last entry the show begins again: with 12 files, 11 becomes 12 and then 0.
    if (mCurrent >= cboFile.ListCount() || mCurrent < 0)
        mCurrent = 0;
    cboFile.setListIndex(mCurrent);
    ShowSlide(mCurrent);
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::vbDefault);
}

// The button shows what a click will do: 0 puts the pause picture on it while the show runs, 1 the
// play picture while it stands.
void frmQvFileBrowserSlide::SetPauseButton(int inPicture) {
    cmdSlideControl(1).setPicture(imgPause(int16_t(inPicture)).Picture());
}

// Also stops the timer, so whoever wants the show to go on must enable it again. With false the
// picture stays in the box behind the menu.
void frmQvFileBrowserSlide::ClearSlideDisplay(bool inClearPicture) {
    Timer1.setEnabled(false);
    lblDispSizeInfo.setCaption(QString());
    lblInfo.setCaption(QString());
    SetPauseButton(0);
    if (inClearPicture)
        picDisp.setPicture(nullptr);
    Cls();
}

// Shared by the window, the display box and the buttons. The right button halts the show and opens
// a menu; another button resumes a show halted that way and otherwise does nothing.
void frmQvFileBrowserSlide::HandleSlideMouseUp(int16_t inButton) {
    if (Closed())
        return;
    if (inButton == ui::vbRightButton) {
        ClearSlideDisplay(false);
        ui::DoEvents();
        if (Closed())
            return;
        // Set before the menu opens because the item handlers clear it; set afterwards, it could
        // undo what they did.
        mMenuPause = -1;
        PopupMenu(mMenuChoice == 2 ? mnuPopup2 : mnuPopup);
        return;
    }
    if (mMenuPause) {
        mMenuPause = 0;
        Timer1.setEnabled(true);
        ShowSlide(mCurrent);
    }
}

void frmQvFileBrowserSlide::Form_MouseUp(int16_t Button, int16_t, float, float) {
    HandleSlideMouseUp(Button);
}

void frmQvFileBrowserSlide::picDisp_MouseUp(int16_t Button) {
    HandleSlideMouseUp(Button);
}

void frmQvFileBrowserSlide::lblInfo_MouseUp(int16_t Button) {
    // Clicks on the caption count only while a menu holds the show; otherwise they are ignored,
    // including the right button.
    if (mMenuPause)
        HandleSlideMouseUp(Button);
}

// A positive step is slower. Values outside 0 to mMaxPace are ignored, and an accepted one is
// passed on to the browser so that its setting follows.
void frmQvFileBrowserSlide::ChangePace(int32_t inDelta) {
    const int32_t pace = mPace + inDelta;
    if (pace < 0 || pace > mMaxPace)
        return;
    mPace = pace;
    Timer1.setInterval(mPace * 1000 + 1000);
    if (ISlideShowSource *src = LoadedSlideShowSource())
        src->setSlidePaceIndex(mPace);
}

void frmQvFileBrowserSlide::TogglePause() {
    // The timer itself is the pause state; no separate flag exists, and Previous reads it the same
    // way.
    if (Timer1.Enabled()) {
        Timer1.setEnabled(false);
        SetPauseButton(1);
    } else {
        SetPauseButton(0);
        Timer1.setEnabled(true);
    }
    SetInfoText();
}

void frmQvFileBrowserSlide::Previous() {
    const int32_t count = cboFile.ListCount();
    // While paused no tick will follow, so the entry before is shown here directly; before entry 0
    // comes the last one.
    if (!Timer1.Enabled()) {
        --mCurrent;
        if (mCurrent < 0)
            mCurrent = count - 1;
        ShowSlide(mCurrent);
        return;
    }
    if (count < 3)
        return;
    Timer1.setEnabled(false);
    ui::DoEvents();
    if (Closed())
        return;
    // The next tick adds 1, so two are taken off to land one back: from 5 to 3, and the tick shows
    // 4. From 0 in a list of 10 the result -2 becomes 8 and the tick shows 9; from 1 the result -1
    // is kept and the tick shows 0.
    mCurrent -= 2;
    if (mCurrent < -1)
        mCurrent = count - 2;
    Timer1.setEnabled(true);
    ui::DoEvents();
}

void frmQvFileBrowserSlide::cmdSlideControl_Click(int16_t Index) {
    ui::DoEvents();
    if (Closed())
        return;
    // Both buttons open menus whose choices call ShowSlide or StartSlideShow, which must not begin
    // inside a slide that is still being shown.
    if ((Index == 4 || Index == 5) && mShowingSlide)
        return;
    // While a menu holds the show, a button other than the exit only resumes it, like a left
    // click; its own function is not carried out.
    if (mMenuPause) {
        if (Index == 6) {
            mMenuPause = 0;
            Timer1.setEnabled(false);
            ClearSlideDisplay(true);
            ui::DoEvents();
            if (!Closed())
                Unload();
        } else {
            HandleSlideMouseUp(ui::vbLeftButton);
        }
        mMenuChoice = 0;
        return;
    }
    // The keys go to the window again, not to the button clicked (whose own Space would click it
    // a second time).
    SetFocus();
    mMenuChoice = 0;
    switch (Index) {
    case 0:
        Previous();
        break;
    case 1:
        TogglePause();
        break;
    case 2:
        if (mPace == mMaxPace)
            QApplication::beep();
        else
            ChangePace(1);
        break;
    case 3:
        if (mPace == 0)
            QApplication::beep();
        else
            ChangePace(-1);
        break;
    case 4:
        // The choice must be set before the simulated right click, which opens the flip and rotate
        // menu for 2 and the size and style menu otherwise.
        mMenuChoice = 1;
        HandleSlideMouseUp(ui::vbRightButton);
        break;
    case 5:
        mMenuChoice = 2;
        HandleSlideMouseUp(ui::vbRightButton);
        break;
    case 6:
        ExitShow();
        break;
    default:
        break;
    }
}

void frmQvFileBrowserSlide::Form_KeyUp(int16_t &KeyCode, int16_t) {
    if (Closed())
        return;
    // The first key released while a menu holds the show only clears that state; 27 goes on and
    // leaves the show.
    if (mMenuPause) {
        mMenuPause = 0;
        if (KeyCode != 27)
            return;
    }
    switch (KeyCode) {
    case 27:
        ExitShow();
        break;
    // Unlike the buttons, the two pace keys give no beep at the ends of the range: ChangePace just
    // ignores the step.
    case 107:
        ChangePace(-1);
        break;
    case 109:
        ChangePace(1);
        break;
    case 32:
        TogglePause();
        break;
    case 80:
        Previous();
        break;
    default:
        break;
    }
}

// ---- the two pop-up menus -----------------------------------------------------------------------------

void frmQvFileBrowserSlide::CheckPopupItem(int16_t inIndex) {
    for (int16_t i = 0; i < int16_t(std::size(kPopupCaptions)); ++i)
        if (!IsSeparator(i))
            mnuPopupSub(i).setChecked(i == inIndex);
}

void frmQvFileBrowserSlide::mnuPopupSub_Click(int16_t Index) {
    if (Closed() || Index < 0 || Index > 24 || IsSeparator(Index))
        return;
    if (Index == 24) {
        mMenuPause = 0;
        Timer1.setEnabled(true);
        ShowSlide(mCurrent);
        return;
    }
    CheckPopupItem(Index);
    if (Index == 0) {
        mSizeMode = 0, mStyle = 0;
    } else if (Index == 2) {
        mSizeMode = 1, mStyle = 0;
    } else if (Index <= 12) {
        // Index 9 gives size mode 2 with style 5, and index 17 gives size mode 3 with style 3.
        mSizeMode = 2, mStyle = Index - 4;
    } else {
        mSizeMode = 3, mStyle = Index - 14;
    }
    // The box and work pictures depend on the mode, so the show restarts at the selected entry;
    // this also clears the menu pause and starts the timer.
    StartSlideShow(false);
}

void frmQvFileBrowserSlide::mnuPopup2Sub_Click(int16_t Index) {
    if (Closed() || Index < 0 || Index > 7)
        return;
    const int32_t sel = Selected();
    if (sel >= 0 && size_t(sel) < mFileTable.size()) {
        auto &row = mFileTable[size_t(sel)];
        if (Index <= 3) {
            // The latest operation moves to the earlier place before the new one is stored: after
            // Flip Horizontal the row's codes are 0 and 1, and Rotate Left then makes them 1 and
            // 3.
            row[1] = row[2];
            row[2] = Index + 1;
        } else if (Index == 5) {
            row[1] = row[2] = 0;
        }
    }
    mMenuPause = 0;
    Timer1.setEnabled(true);
    // Loads the slide again so that the new codes take effect. The exit entry changes no code and
    // simply resumes here.
    ShowSlide(mCurrent);
}
