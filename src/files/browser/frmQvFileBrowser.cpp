// The file browser window: its controls, set-up, placement beside the main window, lists,
// filters, view styles and slide settings.
#include "files/browser/frmQvFileBrowser.h"

#include "app/DocumentWindow.h"
#include "app/IMainWindowHost.h"
#include "app/IMenuHost.h"
#include "app/MainWindowControls.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/DrawnPictures.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/MDIForm.h"
#include "platform/ui/forms/PlacementFollower.h"
#include "platform/ui/painting/Pictures.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <cmath>
#include <initializer_list>

namespace {

// Widths and heights in twips. kListWidth is only the share DocumentRectangle keeps free at the
// left of the document window; the form's own width is kListRoom or kThumbWidth, and kDesignHeight
// is its height whenever the tool column leaves no room to stretch.
constexpr int32_t kListWidth = 3230, kThumbWidth = 11295, kDesignHeight = 7845;
// The list view's room: the lists' column, the thumbnail panel beside it out of sight (the window
// manager's frame goes round it).
constexpr int32_t kListRoom = 3120;
// The button's caption names the view a click leads to, not the one on show, so the list view
// carries "Thumbnail". ThumbnailView() reads the view back from this caption, which makes these
// two strings state and not just wording.
const QString kListStyle = QStringLiteral("Thumbnail"), kThumbStyle = QStringLiteral("List Only");

// The result may be null, so each caller here tests it before use.
IMenuHost *MainMenuHost() {
    return MainWindowHost().MenuHost();
}

MainWindowControls *MainControls() {
    return MainWindowHost().Controls();
}

// A control's height, top and width in twips, whatever its container's scale.
double TwipsH(const ui::Control &c) {
    // Dividing by the container's units per pixel gives pixels, and the screen factor turns those
    // into twips. A control 24 units high in a pixel-scaled container, at 15 twips a pixel, gives
    // 24 / 1 * 15 = 360.
    return c.Height() / c.ContainerOf().unitsPerPixelY() * ui::Screen::TwipsPerPixelY();
}
double TwipsTop(const ui::Control &c) {
    return c.Top() / c.ContainerOf().unitsPerPixelY() * ui::Screen::TwipsPerPixelY();
}

// Indexed by cboSlideSize's ListIndex, so the order must match the four entries Form_Activate adds
// to that combo.
const QString kSizeTips[4] = {
    QStringLiteral("Orig size, variable"),
    QStringLiteral("Orig size projected to full viewport (aspect ratio kept), variable"),
    QStringLiteral("Fixed size per first picture"),
    QStringLiteral(
        "Fixed size per first picture, projected to full viewport (aspect ratio re first frame only)")};

// An index outside 0 to 3, such as the -1 of a combo with no selection, gives an empty tip instead
// of a read past the table.
QString SizeTip(int32_t i) {
    return i >= 0 && i < 4 ? kSizeTips[i] : QString();
}

// The pictures of the browser's small buttons, drawn on transparent 14 x 14 faces.
enum class BrowserPic {
    Refresh,
    Align,
    ViewScreen,
    PaintScreen,
    Up,
    Down,
    FullScreen,
    Close,
    CloseThumbnail
};

// Every shape is laid out in the coordinates of the 14 x 14 face that BrowserPicture asks for; a
// larger face would need new numbers here, as nothing is scaled.
void DrawBrowserPicture(QPainter &p, BrowserPic inKind) {
    const QColor ink(0x20, 0x20, 0x20), blue(0, 0x40, 0xC0), green(0, 0x80, 0), red(0xD0, 0, 0);
    auto tri = [&p](const QColor &c, std::initializer_list<QPointF> pts) {
        DrawnPictures::Polygon(p, c, pts);
    };
    switch (inKind) {
    case BrowserPic::Refresh: // a circling arrow
        p.setPen(QPen(green, 2));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: the
        // arc starts at 60 degrees and runs 270, which leaves a gap at the upper right for the
        // arrow head.
        p.drawArc(QRectF(2.5, 2.5, 9, 9), 60 * 16, 270 * 16);
        tri(green, {{7, 0}, {12, 3}, {7, 6}});
        break;
    case BrowserPic::Align: // an arrow to a bar on the left
        p.fillRect(QRectF(1, 1, 2, 12), ink);
        tri(blue, {{4, 7}, {9, 2}, {9, 12}});
        p.fillRect(QRectF(9, 5.5, 4, 3), blue);
        break;
    case BrowserPic::ViewScreen: // an eye
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(0.5, 3.5, 13, 7));
        // The outline pen is dropped before the iris is drawn, otherwise the blue disc would get
        // the dark rim of the eye as well.
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawEllipse(QRectF(4.5, 4.5, 5, 5));
        break;
    case BrowserPic::PaintScreen: // a brush over a dab of paint
        p.setPen(QPen(QColor(0x99, 0x66, 0x33), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 1), QPointF(6, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawEllipse(QRectF(1, 8, 6, 5));
        break;
    case BrowserPic::Up:
        tri(ink, {{7, 3}, {12, 10}, {2, 10}});
        break;
    case BrowserPic::Down:
        tri(ink, {{2, 4}, {12, 4}, {7, 11}});
        break;
    case BrowserPic::FullScreen: // a screen with a picture filling it
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(0x60, 0xA0, 0xE0));
        p.drawRect(QRectF(0.5, 1.5, 13, 10));
        tri(green, {{1, 11}, {5, 6}, {9, 11}});
        p.fillRect(QRectF(5, 12, 4, 2), ink);
        break;
    case BrowserPic::Close: // a cross
        p.setPen(QPen(red, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 3), QPointF(11, 11));
        p.drawLine(QPointF(11, 3), QPointF(3, 11));
        break;
    case BrowserPic::CloseThumbnail: // a double arrow to the left
        tri(blue, {{1, 7}, {7, 2}, {7, 12}});
        tri(blue, {{7, 7}, {13, 2}, {13, 12}});
        break;
    }
}

// The kind is captured by value, so the drawing callback does not depend on this function's
// argument still existing.
gdi::PicturePtr BrowserPicture(BrowserPic inKind) {
    return DrawnPictures::Picture(14, 14, [inKind](QPainter &p) { DrawBrowserPicture(p, inKind); });
}

} // namespace

// Looks in three places in turn: the frame's active child, the application's active form, then the
// loaded documents from the newest back. The casts let another kind of active form, such as this
// browser, fall through to the next place. The pointer returned is not owned by the caller, and it
// is null when no document is loaded.
DocumentWindow *ActiveDocumentWindow() {
    if (ui::MDIForm *mdi = ui::Forms::MDI())
        if (auto *d = dynamic_cast<DocumentWindow *>(mdi->ActiveForm()))
            return d;
    if (auto *d = dynamic_cast<DocumentWindow *>(ui::Forms::ActiveForm()))
        return d;
    // Without a frame (or while another window is active): the newest loaded document.
    for (auto it = gDocWindows.rbegin(); it != gDocWindows.rend(); ++it)
        if (*it && (*it)->IsLoaded())
            return it->get();
    return nullptr;
}

// The conversion uses the container's scale as it is at the moment of the call, so a container
// must have its scale mode set before its children are placed. At 15 twips a pixel, a width of
// 3015 becomes 201 in a panel that works in pixels.
void frmQvFileBrowser::DesignPlace(ui::Control &c, double l, double t, double w, double h) {
    // Design places are in twips; the panels work in pixels.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    const ui::Container &k = c.ContainerOf();
    c.Move(l / tx * k.unitsPerPixelX(), t / ty * k.unitsPerPixelY(), w / tx * k.unitsPerPixelX(),
           h / ty * k.unitsPerPixelY());
}

// Controls are created parent first, since each takes its container in its constructor, and the
// handlers are connected last. The set-up calls before that point, such as setPattern and setText,
// therefore cannot run a handler on a half-built form.
frmQvFileBrowser::frmQvFileBrowser() : Form(QStringLiteral("frmQvFileBrowser")) {
    setCaption(QStringLiteral("File Browser"));
    setBorderStyle(ui::vbFixedSingle);
    setMaxButton(false);
    CursorPosition = [] { return QCursor::pos(); };
    // Pixel scale is set here, before any child exists, because DesignPlace reads it when the
    // children are placed.
    auto box = [](ui::Container &parent, const QString &name) {
        auto p = std::make_unique<ui::PictureBox>(parent, name);
        p->setBorderStyle(0);
        p->setScaleMode(ui::vbPixels);
        return p;
    };
    auto button = [](ui::Container &parent, const QString &name, const QString &caption, const QString &tip) {
        auto b = std::make_unique<ui::CommandButton>(parent, name);
        b->setCaption(caption);
        if (!tip.isEmpty())
            b->setToolTipText(tip);
        return b;
    };
    auto picture = [](ui::CommandButton &b, BrowserPic kind) {
        b.setStyle(1);
        b.setPicture(BrowserPicture(kind));
    };
    auto picButton = [&](ui::Container &parent, const QString &name, BrowserPic kind, const QString &tip) {
        auto b = button(parent, name, QString(), tip);
        picture(*b, kind);
        return b;
    };

    picContainerLeft = box(*this, QStringLiteral("picContainerLeft"));
    DesignPlace(*picContainerLeft, 0, 0, 3090, 6870);
    picContainerLeft->setBackColor(0xC0C0C0);
    ui::PictureBox &left = *picContainerLeft;
    cboPattern = std::make_unique<ui::ComboBox>(left, QStringLiteral("cboPattern"), int16_t(2));
    DesignPlace(*cboPattern, 60, 0, 1995, 315);
    cboPattern->setToolTipText(QStringLiteral("File pattern"));
    drvList = std::make_unique<ui::DriveListBox>(left, QStringLiteral("drvList"));
    DesignPlace(*drvList, 2100, 0, 945, 315);
    FolList = std::make_unique<ui::DirListBox>(left, QStringLiteral("FolList"));
    DesignPlace(*FolList, 30, 360, 3015, 1890);
    FilList = std::make_unique<ui::FileListBox>(left, QStringLiteral("FilList"));
    DesignPlace(*FilList, 30, 2280, 3015, 3600);
    FilList->setPattern(QStringLiteral("*.jpg"));
    // The indexes run from right to left: box 0 with the up and down buttons stands at 2490, box 3
    // with the refresh button at 30. PlaceBesideMain moves all four by index and keeps these left
    // edges.
    const double containerLefts[4] = {2490, 930, 480, 30};
    for (int16_t i = 0; i < 4; ++i) {
        ui::PictureBox &c = picContainer.Add(i, left);
        c.setBorderStyle(0);
        c.setScaleMode(ui::vbPixels);
        DesignPlace(c, containerLefts[i], 5910, i == 0 ? 525 : 405, i == 0 ? 345 : 360);
    }
    cmdRefresh = picButton(picContainer(3), QStringLiteral("cmdRefresh"), BrowserPic::Refresh,
                           QStringLiteral("Refresh file listing"));
    DesignPlace(*cmdRefresh, 0, 0, 340, 300);
    cmdAlign = picButton(picContainer(2), QStringLiteral("cmdAlign"), BrowserPic::Align,
                         QStringLiteral("Align viewport next to file listing"));
    DesignPlace(*cmdAlign, 0, 0, 340, 300);
    // The two mode buttons share one place in box 1 and only one shows at a time. Button 0 is the
    // visible one at first; cmdMode_Click and Form_Activate change that later.
    ui::CommandButton &mode0 = cmdMode.Add(0, picContainer(1));
    picture(mode0, BrowserPic::ViewScreen);
    mode0.setToolTipText(QStringLiteral("Switch to View screen "));
    DesignPlace(mode0, 0, 0, 340, 300);
    ui::CommandButton &mode1 = cmdMode.Add(1, picContainer(1));
    picture(mode1, BrowserPic::PaintScreen);
    mode1.setToolTipText(QStringLiteral("Switch to Paint screen"));
    DesignPlace(mode1, 0, 0, 340, 285);
    mode1.setVisible(false);
    // The index carries the direction: cmdUpDown_Click steps forward for 1 and back for 0.
    ui::CommandButton &up = cmdUpDown.Add(0, picContainer(0));
    picture(up, BrowserPic::Up);
    up.setToolTipText(QStringLiteral("Previous item"));
    DesignPlace(up, 0, 0, 225, 285);
    ui::CommandButton &down = cmdUpDown.Add(1, picContainer(0));
    picture(down, BrowserPic::Down);
    down.setToolTipText(QStringLiteral("Next item"));
    DesignPlace(down, 240, 0, 225, 285);
    cboSlideSize = std::make_unique<ui::ComboBox>(left, QStringLiteral("cboSlideSize"), int16_t(2));
    DesignPlace(*cboSlideSize, 15, 6360, 1500, 330);
    cboSlideSize->setToolTipText(QStringLiteral("Slide size"));
    cboSlideStyle = std::make_unique<ui::ComboBox>(left, QStringLiteral("cboSlideStyle"), int16_t(2));
    DesignPlace(*cboSlideStyle, 1530, 6360, 975, 330);
    cboSlideStyle->setToolTipText(QStringLiteral("Slideshow Style (when fixed-size)"));
    cboSlidePace = std::make_unique<ui::ComboBox>(left, QStringLiteral("cboSlidePace"), int16_t(2));
    DesignPlace(*cboSlidePace, 2520, 6360, 495, 330);
    cboSlidePace->setToolTipText(QStringLiteral("Slideshow pace"));
    // These three boxes lie on top of the file list's area, so they are hidden straight after they
    // are made. Form_Load gives picTemp a 100 x 100 size and a kept drawing surface.
    picTemp = box(left, QStringLiteral("picTemp"));
    DesignPlace(*picTemp, 1830, 4470, 660, 630);
    picNoAutoRedraw = box(left, QStringLiteral("picNoAutoRedraw"));
    DesignPlace(*picNoAutoRedraw, 420, 4560, 630, 600);
    picAuto = box(left, QStringLiteral("picAuto"));
    DesignPlace(*picAuto, 1170, 4650, 645, 645);
    for (ui::PictureBox *p : {picTemp.get(), picNoAutoRedraw.get(), picAuto.get()})
        p->setVisible(false);

    picContainerRight = box(*this, QStringLiteral("picContainerRight"));
    DesignPlace(*picContainerRight, 3105, 0, 8070, 6870);
    picContainerRight->setBackColor(0xFFFFFF);
    vsbThumbnail = std::make_unique<ui::VScrollBar>(*picContainerRight, QStringLiteral("vsbThumbnail"));
    DesignPlace(*vsbThumbnail, 7740, -180, 270, 7710);
    picThumbDisp = box(*picContainerRight, QStringLiteral("picThumbDisp"));
    DesignPlace(*picThumbDisp, 0, 0, 2100, 3705);
    picThumbDisp->setBackColor(0xFFFFFF);
    // The page length is asked for through a callback, so it follows the panel's height at the
    // time of scrolling and not its height during construction.
    thumbnailWheel = std::make_unique<ui::WheelScroll>(
        nullptr, vsbThumbnail.get(), [this](Qt::Orientation) { return picContainerRight->ScaleHeight(); },
        std::initializer_list<ui::Control *>{picThumbDisp.get(), picContainerRight.get()});
    // Tile 0 lasts as long as the form: UnloadThumbnailButtons removes the tiles above it and
    // leaves this one, and picContainerRight_Resize takes the size of all tiles from it.
    ui::PictureBox &tile0 = optThumbnail.Add(0, *picThumbDisp);
    tile0.setBorderStyle(1);
    tile0.setScaleMode(ui::vbPixels);
    tile0.setAutoRedraw(true);
    tile0.setBackColor(0xFFFFFF);
    DesignPlace(tile0, 0, 0, 1920, 1920);

    picBottom = box(*this, QStringLiteral("picBottom"));
    DesignPlace(*picBottom, 0, 6870, 11175, 450);
    picBottom->setBackColor(0xC0C0C0);
    ui::PictureBox &bottom = *picBottom;
    cmdSlideShow = button(bottom, QStringLiteral("cmdSlideShow"), QStringLiteral("Slide Show"),
                          QStringLiteral("Run slide show (for background music, put a mp3/wav/mid file in "
                                         "program folder and name it QUILLORA.VRM)"));
    DesignPlace(*cmdSlideShow, 0, 0, 1110, 390);
    cmdViewStyle = button(bottom, QStringLiteral("cmdViewStyle"), kListStyle,
                          QStringLiteral("Toggle between list and thumbnail view"));
    DesignPlace(*cmdViewStyle, 1110, 0, 1065, 390);
    cmdFullScreenView = picButton(bottom, QStringLiteral("cmdFullScreenView"), BrowserPic::FullScreen,
                                  QStringLiteral("At full screen view, manually browse images per listing"));
    DesignPlace(*cmdFullScreenView, 2175, 0, 390, 390);
    cmdClose = picButton(bottom, QStringLiteral("cmdClose"), BrowserPic::Close,
                         QStringLiteral("Close file browser"));
    DesignPlace(*cmdClose, 2565, 0, 405, 390);
    picDivider = button(bottom, QStringLiteral("picDivider"), QString(), QString());
    DesignPlace(*picDivider, 2970, 0, 150, 390);
    // The controls from here to cmdNext start at 3120 twips or further right, which is exactly
    // kListRoom, so the list view has no room for them. A control added to this stretch must also
    // go into ShowThumbnailPart, or it could take the focus while out of sight.
    cmdCloseThumbnail = picButton(bottom, QStringLiteral("cmdCloseThumbnail"), BrowserPic::CloseThumbnail,
                                  QStringLiteral("Close thumbnail list"));
    DesignPlace(*cmdCloseThumbnail, 3120, 0, 375, 390);
    lblPanelCount = std::make_unique<ui::Label>(bottom, QStringLiteral("lblPanelCount"));
    lblPanelCount->setCaption(QStringLiteral("?"));
    DesignPlace(*lblPanelCount, 4440, 90, 1575, 225);
    cmdUp = picButton(bottom, QStringLiteral("cmdUp"), BrowserPic::Up, QString());
    DesignPlace(*cmdUp, 6210, 0, 255, 390);
    txbPanelNum = std::make_unique<ui::TextBox>(bottom, QStringLiteral("txbPanelNum"));
    txbPanelNum->setText(QStringLiteral("1"));
    txbPanelNum->setToolTipText(QStringLiteral("Panel ref (each has max of 100)"));
    DesignPlace(*txbPanelNum, 6450, 15, 465, 360);
    cmdDown = picButton(bottom, QStringLiteral("cmdDown"), BrowserPic::Down, QString());
    DesignPlace(*cmdDown, 6900, 0, 255, 390);
    cmdGo = button(bottom, QStringLiteral("cmdGo"), QStringLiteral("Go"), QString());
    DesignPlace(*cmdGo, 7170, 0, 765, 390);
    cmdPrev = button(bottom, QStringLiteral("cmdPrev"), QStringLiteral("Prev"), QString());
    DesignPlace(*cmdPrev, 9060, 0, 1035, 390);
    cmdNext = button(bottom, QStringLiteral("cmdNext"), QStringLiteral("Next"), QString());
    DesignPlace(*cmdNext, 10080, 0, 1035, 390);

    // The parts are stacked without gaps: the panels end at 6870, the strip adds 450 and the
    // progress box starts at 7320. DockToBottom keeps this order when the height changes.
    picProgressContainer = box(*this, QStringLiteral("picProgressContainer"));
    DesignPlace(*picProgressContainer, 0, 7320, 11175, 120);
    picProgress = box(*picProgressContainer, QStringLiteral("picProgress"));
    DesignPlace(*picProgress, 0, 0, 75, 210);
    picProgress->setBackColor(0x0000C0);
    fraCover = std::make_unique<ui::Frame>(*this, QStringLiteral("fraCover"));
    DesignPlace(*fraCover, 0, 0, 3015, 7395);
    lblCover = std::make_unique<ui::Label>(*fraCover, QStringLiteral("lblCover"));
    lblCover->setCaption(QStringLiteral("Loading thumbnails  ......"));
    lblCover->Move(480, 4380, 2205, 255); // a frame's children are in twips

    mnuPopUp = std::make_unique<ui::Menu>(*this, QStringLiteral("mnuPopUp"));
    mnuPopUp->setCaption(QStringLiteral("Popup Menu"));
    mnuPopUp->setVisible(false);
    // The position in this table is the index that reaches mnuPopUpSub_Click, with the "-"
    // separators counted too. Inserting an entry shifts those after it, and the count of 14 is
    // repeated in the filling and the connecting loops.
    const char *items[14] = {"Load To &Existing Window, If Any",
                             "Load To &New Window",
                             "Load To &Full Screen View",
                             "-",
                             "&Copy File   (To Clipboard)",
                             "-",
                             "&Paste File   (From Clipboard)",
                             "-",
                             "&Delete File",
                             "Delete &Floder",
                             "-",
                             "Rena&me",
                             "-",
                             "E&xit Popup"};
    for (int16_t i = 0; i < 14; ++i)
        mnuPopUpSub.Add(i, *mnuPopUp).setCaption(QString::fromUtf8(items[i]));

    // ---- events
    cboPattern->Click.connect([this] { cboPattern_Click(); });
    // Filling or setting a control in code can raise the same events as the user does. Handlers
    // that must ignore this test mBusy, which the set-up code holds while it works; FolList_Change
    // does not test it and runs in either case.
    drvList->Change.connect([this] { drvList_Change(); });
    FolList->Change.connect([this] { FolList_Change(); });
    FilList->Click.connect([this] { FilList_Click(); });
    FilList->MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { FilList_MouseMove(b, s, x, y); });
    FilList->MouseUp.connect([this](int16_t b, int16_t s, float x, float y) { FilList_MouseUp(b, s, x, y); });
    FilList->Scroll.connect([this] { FilList_Scroll(); });
    cmdRefresh->Click.connect([this] { cmdRefresh_Click(); });
    cmdAlign->Click.connect([this] { cmdAlign_Click(); });
    for (int16_t i = 0; i < 2; ++i) {
        cmdMode(i).Click.connect([this, i] { cmdMode_Click(i); });
        cmdUpDown(i).Click.connect([this, i] { cmdUpDown_Click(i); });
    }
    cboSlideSize->Click.connect([this] { cboSlideSize_Click(); });
    cboSlideStyle->Click.connect([this] { cboSlideStyle_Click(); });
    cboSlidePace->Click.connect([this] { cboSlidePace_Click(); });
    cmdSlideShow->Click.connect([this] { cmdSlideShow_Click(); });
    cmdViewStyle->Click.connect([this] { cmdViewStyle_Click(); });
    cmdFullScreenView->Click.connect([this] { cmdFullScreenView_Click(); });
    cmdClose->Click.connect([this] { cmdClose_Click(); });
    cmdCloseThumbnail->Click.connect([this] { cmdCloseThumbnail_Click(); });
    cmdUp->Click.connect([this] { cmdUp_Click(); });
    cmdDown->Click.connect([this] { cmdDown_Click(); });
    cmdGo->Click.connect([this] { cmdGo_Click(); });
    cmdPrev->Click.connect([this] { cmdPrev_Click(); });
    cmdNext->Click.connect([this] { cmdNext_Click(); });
    vsbThumbnail->Change.connect([this] { vsbThumbnail_Change(); });
    // Connected once for the whole tile array, with the tile's index as the first argument, so one
    // handler serves all tiles.
    optThumbnail.connect(&ui::Control::MouseMove,
                         [this](int16_t i, int16_t, int16_t, float, float) { optThumbnail_MouseMove(i); });
    optThumbnail.connect(&ui::Control::MouseUp,
                         [this](int16_t i, int16_t b, int16_t, float, float) { optThumbnail_MouseUp(i, b); });
    for (int16_t i = 0; i < 14; ++i)
        mnuPopUpSub(i).Click.connect([this, i] { mnuPopUpSub_Click(i); });
}

frmQvFileBrowser::~frmQvFileBrowser() {
    if (Loader)
        Loader->Prefetch.Clear();
}

// Creates the loader on first use, so a call after Form_Unload has released it still works. A load
// can start while another is waiting in its event loop; the counter tracks that depth.
bool frmQvFileBrowser::LoadPicFileToDIBbrowse(const QString &inFileSpec, clsDIB &inDIB, bool inForThumbnail) {
    if (!Loader)
        Loader = std::make_unique<BrowseLoader>();
    // The loader yields to pending events, where the window may be closed: it is released once
    // the load is over, never under it.
    ++loadsRunning_;
    const bool ok = Loader->LoadPicFileToDIBbrowse(inFileSpec, inDIB, inForThumbnail);
    // Only the outermost load may free the loader. With two nested loads the inner one brings the
    // count from 2 to 1 and leaves it alone; the outer one brings it to 0 and releases it if
    // Form_Unload asked for that meanwhile.
    if (--loadsRunning_ == 0 && releaseLoader_) {
        releaseLoader_ = false;
        Loader->Prefetch.Clear();
        Loader.reset();
    }
    return ok;
}

// True while the button offers "List Only". Whoever switches the view must set the caption first,
// since Form_Resize and others pick their sizes from this answer.
bool frmQvFileBrowser::ThumbnailView() const {
    return cmdViewStyle->Caption() == kThumbStyle;
}

// GDI+ alone is enough for the widest pattern, while FreeImage is considered only when the caller
// passes true. Failing both, zlib decides between the middle and the basic pattern.
QString frmQvFileBrowser::AllFormatsPattern(bool inFreeImageCounts) {
    if (gGdiPlusAvailable != 0 || (inFreeImageCounts && gFreeImageAvailable != 0))
        return gPatternAllFormats;
    if (gZlibAvailable != 0)
        return gPatternZlibFormats;
    return gPatternBasicFormats;
}

// inWord brings its own leading space: with 12 files and " files" the title reads "File Browser -
// 12 files". The count is taken now, so the list must be up to date before the call.
void frmQvFileBrowser::ListCaption(const QString &inWord) {
    setCaption(QStringLiteral("File Browser - ") + QString::number(FilList->ListCount()) + inWord);
}

// ---- load and first activation -------------------------------------------------------------------

void frmQvFileBrowser::Form_Load() {
    // Arms the one-time set-up in Form_Activate. It is set on every load, so a browser that was
    // closed and loaded again is set up afresh.
    mFirstActivation = true;
    // Setting 0 gives 32 tiles to a panel, 1 gives 40 and any other value gives 48.
    mThumbsPerPanel = gThumbnailsInPanel == 0 ? 32 : gThumbnailsInPanel == 1 ? 40 : 48;
    cmdViewStyle->setCaption(kListStyle);
    ShowThumbnailPart(false);
    // The 128 pixel tile size is also written out in picContainerRight_Resize, where it sets the
    // column count and the surface height, so both places must change together.
    optThumbnail(0).Move(0, 0, 128, 128);
    optThumbnail(0).setVisible(false);
    picTemp->Move(picTemp->Left(), picTemp->Top(), 100, 100);
    picTemp->setAutoRedraw(true);
    picThumbDisp->Move(0, 0);
    vsbThumbnail->setTop(0);
    // A load from before the window was closed may still be running and using the loader. In that
    // case the old loader stays and its pending release is called off; otherwise a new one
    // replaces it.
    releaseLoader_ = false;
    if (loadsRunning_ == 0 || !Loader)
        Loader = std::make_unique<BrowseLoader>();
    // The unstretched measures, taken in pixels before anything has been moved. PlaceBesideMain
    // adds its stretch to these and not to the current values, so repeated placements do not add
    // up.
    mDesignListHeight = int32_t(FilList->Height());
    mDesignButtonsTop = int32_t(picContainer(0).Top());
    mDesignSlideCombosTop = int32_t(cboSlideSize->Top());
    // Set before the sizes below, because Form_Resize puts the form back to mBrowserHeight
    // whenever the height differs from it.
    mBrowserHeight = kDesignHeight;
    fraCover->setVisible(false);
    // Qt hides a visible window when its flags change, so the flag is set while the form is
    // loading and not later.
    if (QWidget *w = window())
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Shown in the narrow list view from the start.
    setWidth(kListRoom);
    setHeight(kDesignHeight);
}

// Does its work once per load; later activations return at once. It fills the combos from the
// global settings, opens the last folder and then docks the window.
void frmQvFileBrowser::Form_Activate() {
    if (!mFirstActivation)
        return;
    // The client area stops redrawing until the set-up is done (the window itself keeps its
    // updates, or a window mapped meanwhile would never be painted).
    QWidget *w = clientWidget();
    if (w)
        w->setUpdatesEnabled(false);
    // While this is set the combo and drive handlers return early, so filling the lists cannot
    // overwrite the saved slide settings or change the folder. Form_QueryUnload also refuses to
    // close the window.
    mBusy = true;
    // Cleared before any event is processed, so an activation that arrives during the DoEvents
    // below does not start the set-up again.
    mFirstActivation = false;
    // The form must be in pixels before DockToBottom runs, since that method compares the form's
    // ScaleHeight with mDesignButtonsTop, a pixel measure. That is why Form_Resize leaves the
    // docking out until the first activation.
    setScaleMode(ui::vbPixels);
    ResetProgressBar(*picProgressContainer, *picProgress, false, true);
    Move(2, 2, kListRoom, kDesignHeight);
    picNoAutoRedraw->setAutoRedraw(false);
    picNoAutoRedraw->setVisible(false);
    picContainerLeft->setVisible(true);
    picContainerLeft->ZOrder(0);

    cboPattern->Clear();
    // Entry 0 stands for all formats and is no pattern itself, so the code tests for index 0 and
    // never passes its text on. The entries that depend on a library are added after these fixed
    // ones, which keeps the JPEG entry at index 3.
    for (const char *p :
         {"(All supported)", "*.bmp", "*.gif", "*.jpg;*.jpeg;*.jpe", "*.wmf;*.emf", "*.tga", "*.pcx"})
        cboPattern->AddItem(QString::fromUtf8(p));
    // Either library is enough for PNG to be listed, while TIFF needs GDI+; the tooltip below
    // tells the user which entries are absent.
    if (gGdiPlusAvailable != 0 || gZlibAvailable != 0)
        cboPattern->AddItem(QStringLiteral("*.png;*.apng"));
    if (gGdiPlusAvailable != 0)
        cboPattern->AddItem(QStringLiteral("*.tif;*.tiff"));
    for (const char *p : {"*.ico;*.cur", "*.ico", "*.cur", "*.ani"})
        cboPattern->AddItem(QString::fromUtf8(p));
    if (gFreeImageAvailable != 0)
        for (const char *p :
             {"*.jp2;*.j2k", "*.psd", "*.pict;*.pct", "*.jng", "*.pbm;*.pgm;*.ppm", "*.hdr", "*.exr"})
            cboPattern->AddItem(QString::fromUtf8(p));
    if (gGdiPlusAvailable == 0)
        cboPattern->setToolTipText(
            gZlibAvailable != 0 ? QStringLiteral("As GDIplus.dll is missing, TIFF not in list")
                                : QStringLiteral("As GDIplus.dll & program-supplied zLIB.dll missing or "
                                                 "incorrect version, PNG & TIFF not in list"));
    // In dialog mode the browser opens on index 3, the JPEG entry; otherwise on "(All supported)".
    cboPattern->setListIndex(gDialogMode != 0 ? 3 : 0);

    cboSlideSize->Clear();
    for (const char *p : {"Original Size", "(^) Full Screen", "Per Start Frame", "(^^) Full Screen"})
        cboSlideSize->AddItem(QString::fromUtf8(p));
    // A saved value outside the list falls back to the first entry.
    cboSlideSize->setListIndex(gSlideSize >= 0 && gSlideSize < 4 ? gSlideSize : 0);
    cboSlideSize->setToolTipText(SizeTip(cboSlideSize->ListIndex()));
    cboSlideStyle->Clear();
    for (const char *p :
         {"Ordinary", "Slide", "Page", "Wipe", "Curtain", "Radial", "Fan", "Diagonal", "Porthole"})
        cboSlideStyle->AddItem(QString::fromUtf8(p));
    const int32_t size = cboSlideSize->ListIndex();
    // Styles apply only to the two fixed sizes, indexes 2 and 3. With a saved style of 4 and size
    // 1 the combo shows "Ordinary" and is disabled, yet gSlideStyle keeps its 4, because the click
    // handler returns while mBusy is set.
    cboSlideStyle->setListIndex(gSlideStyle >= 0 && gSlideStyle < 9 && size >= 2 ? gSlideStyle : 0);
    cboSlideStyle->setEnabled(size > 1);
    cboSlidePace->Clear();
    for (int i = 1; i <= 8; ++i)
        cboSlidePace->AddItem(QString::number(i));
    // gSlidePace holds the index and not the number shown: a value of 3 selects the entry "4".
    cboSlidePace->setListIndex(gSlidePace >= 0 && gSlidePace < 8 ? gSlidePace : 0);

    // The pattern has to be set directly, as cboPattern_Click does nothing during the set-up.
    FilList->setPattern(cboPattern->ListIndex() != 0 ? cboPattern->Text() : AllFormatsPattern(true));

    const QString first = gBrowseFolder.left(1).toUpper();
    // The saved folder is given up when it is empty, when its first letter is A or B in either
    // case, or when it no longer exists. The letters are tested before DirExists, so such a path
    // is never probed.
    if (gBrowseFolder.isEmpty() || first == QLatin1String("A") || first == QLatin1String("B") ||
        !DirExists(gBrowseFolder)) {
        gBrowseFolder = GetUserPicturesFolder();
        // Trailing slashes are removed one at a time, but the last character always stays:
        // "/home/Pictures//" loses two, while a bare "/" is kept as the root.
        while (gBrowseFolder.size() > 1 && gBrowseFolder.endsWith(QLatin1Char('/')))
            gBrowseFolder.chop(1);
    }
    // drvList_Change returns while mBusy is set, so selecting the drive does not change the
    // folder; the folder is set by the next step.
    drvList->setDrive(gBrowseFolder.left(1));
    if (FolList->Path() != QDir::cleanPath(gBrowseFolder))
        FolList->setPath(gBrowseFolder);
    // FolList_Change copies the path to the file list when the folder changes. This covers the
    // case where the folder list already stood on the right folder and was not set again.
    if (FilList->Path() != FolList->Path())
        FilList->setPath(FolList->Path());
    ListCaption(QStringLiteral(" files"));
    // The mode buttons take their state from the main window's menu, which knows the current mode;
    // without a menu they stay as the constructor left them.
    if (IMenuHost *m = MainMenuHost()) {
        cmdMode(0).setVisible(m->ModeButtonVisible(0));
        cmdMode(1).setVisible(m->ModeButtonVisible(1));
    }
    cmdUpDown(0).setEnabled(FilList->ListCount() > 1);
    cmdUpDown(1).setEnabled(FilList->ListCount() > 1);
    // Events that piled up are handled while mBusy still holds, so the guarded handlers ignore
    // them. A request to close is refused as well, which keeps the widget in w alive for the last
    // step.
    ui::DoEvents();
    // Must be cleared before Placement, which does nothing while the form is busy. Redrawing is
    // switched on only after that, so the user sees the finished layout at once.
    mBusy = false;
    Placement();
    if (w)
        w->setUpdatesEnabled(true);
}

// ---- placement beside the main window ------------------------------------------------------------

void frmQvFileBrowser::DocumentRectangle(double &outLeft, double &outTop, double &outWidth,
                                         double &outHeight) const {
    // Works out in twips the room left for a document beside the browser. A control that is absent
    // counts as 0, so without a main window the width comes out negative, and MoveActiveDocument
    // leaves the document where it is.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    MainWindowControls *c = MainControls();
    double column = 0, mainWidth = 0, statusTop = 0, toolbar = 0, progress = 0;
    if (c) {
        // The tool column counts only while it is visible; a hidden one takes no room.
        if (c->picContainerLeft && c->picContainerLeft->Visible())
            column = c->picContainerLeft->Width() / c->picContainerLeft->ContainerOf().unitsPerPixelX() * tx;
        if (c->mainForm)
            mainWidth = c->mainForm->Width();
        if (c->picStatusBar)
            statusTop = TwipsTop(*c->picStatusBar);
        if (c->picToolBar)
            toolbar = TwipsH(*c->picToolBar);
        if (c->Progress)
            progress = TwipsH(*c->Progress);
    }
    // The column is subtracted because the browser covers it, while the document's own coordinates
    // begin to the right of it. With 15 twips a pixel and a column of 900 twips: 3230 - 30 - 900 =
    // 2300.
    outLeft = kListWidth - 2 * tx - column;
    outTop = 0;
    // The main window's width is its client's: no frame of its own to take off.
    outWidth = mainWidth - 2 * tx - kListWidth;
    outHeight = statusTop - toolbar - progress - 8 * ty;
}

void frmQvFileBrowser::MoveActiveDocument() {
    if (!AnyDocumentOpen())
        return;
    DocumentWindow *d = ActiveDocumentWindow();
    if (!d)
        return;
    double l, t, w, h;
    DocumentRectangle(l, t, w, h);
    // The document leaves its maximised or minimised state first, so that the given rectangle can
    // take effect. This happens even when the rectangle turns out to be empty.
    d->setWindowState(ui::vbNormal);
    if (w > 0 && h > 0)
        d->MoveOuter(l, t, w, h);
}

// Brings both windows into a known state, the browser normal and the frame maximised, before the
// browser is placed. It does nothing while mBusy is set, so Form_Activate clears the flag before
// it calls.
void frmQvFileBrowser::Placement() {
    if (mBusy)
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    if (WindowState() != ui::vbNormal)
        setWindowState(ui::vbNormal);
    IMenuHost *m = MainMenuHost();
    if (m && m->FrameWindowState() != ui::vbMaximized)
        m->setFrameWindowState(ui::vbMaximized);
    FollowMainWindow();
    if (ThumbnailView() && FilList->ListCount() > 0)
        FilList->SetFocus();
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvFileBrowser::FollowMainWindow() {
    // The window manager answers the maximise when it gets to it: the browser is placed from the
    // main window's size now, and again whenever that size or place changes, until the user moves
    // the browser himself.
    MainWindowControls *c = MainControls();
    ui::FollowPlacement(*this, c ? c->mainForm : nullptr, [this] { PlaceBesideMain(); });
}

// Runs again on every change of the main window, so it works from the design measures and gives
// the same result each time. The order matters: position, then height, then the controls inside,
// and at the end the dock is recorded for cmdAlign_Click.
void frmQvFileBrowser::PlaceBesideMain() {
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    MainWindowControls *c = MainControls();
    const double column = c && c->picContainerLeft ? TwipsH(*c->picContainerLeft) : 0;
    // The browser's frame, title bar and all, reaches down the column: its client is the column
    // less the frame round it.
    mBrowserHeight = int32_t(ClientHeightWithin(column - 6 * ty));
    // Over the tool column, below the main window's menu, toolbar and progress bar: on screen, the
    // main window's client edge and two pixels below the progress bar's bottom. A browser that is
    // taller than the room below the bars rises just enough to stay on the screen.
    if (c && c->Progress && c->Progress->widget() && c->mainForm && c->mainForm->clientWidget()) {
        const QWidget *bar = c->Progress->widget();
        const int left = c->mainForm->clientWidget()->mapToGlobal(QPoint(0, 0)).x();
        const int top = bar->mapToGlobal(QPoint(0, bar->height())).y() + 2;
        // Qt gives the place in pixels while the form is moved in twips, hence the factors.
        Move(left * tx, top * ty);
        if (window() && window()->screen())
            KeepInside(window()->screen()->availableGeometry());
    } else {
        Move(0, 0);
    }
    MoveActiveDocument();
    // A column too short for the design height leaves the browser at that height (a placement
    // measured before the main window had its size may have stretched it: the lists go back).
    const bool stretch = mBrowserHeight >= 7846;
    if (!stretch)
        mBrowserHeight = kDesignHeight;
    if (Height() != mBrowserHeight)
        setHeight(mBrowserHeight);
    // Checked a second time because the new height may have pushed the lower edge off the screen
    // after the first check.
    if (stretch && window() && window()->screen())
        KeepInside(window()->screen()->availableGeometry());
    // The extra height in whole pixels: a browser 9345 twips high at 15 twips a pixel gives (9345
    // - 7845) / 15 = 100. The file list grows by that much, and the button row and the combos
    // below it move down by the same amount.
    const int32_t d = stretch ? int32_t(std::nearbyint((mBrowserHeight - kDesignHeight) / ty)) : 0;
    FilList->setHeight(mDesignListHeight + d);
    for (int16_t i = 0; i < 4; ++i)
        picContainer(i).setTop(mDesignButtonsTop + d);
    cboSlideSize->setTop(mDesignSlideCombosTop + d);
    cboSlideStyle->setTop(mDesignSlideCombosTop + d);
    cboSlidePace->setTop(mDesignSlideCombosTop + d);
    DockToBottom();
    mDockLeft = int32_t(Left());
    mDockTop = int32_t(Top());
    // Only the list view's width is remembered. Recording the thumbnail width would make
    // cmdAlign_Click restore a dock far too wide for the list view.
    if (!ThumbnailView())
        mDockWidth = int32_t(Width());
    mDockHeight = int32_t(Height());
    // Done last, because the cover's height comes from the form's final ScaleHeight less the
    // progress box.
    fraCover->Move(0, -2, fraCover->Width(), ScaleHeight() - picProgressContainer->ScaleHeight() - 2);
}

void frmQvFileBrowser::cmdAlign_Click() {
    if (mBusy)
        return;
    if (WindowState() != ui::vbNormal)
        setWindowState(ui::vbNormal);
    IMenuHost *m = MainMenuHost();
    if (m && m->FrameWindowState() != ui::vbMaximized)
        m->setFrameWindowState(ui::vbMaximized);
    // The view must change before mBusy is set below, since cmdViewStyle_Click returns while the
    // form is busy.
    if (ThumbnailView())
        cmdViewStyle_Click();
    mBusy = true;
    ui::Screen::setMousePointer(ui::vbHourglass);
    // Back to the dock beside the main window as it stands now, and following it again.
    MainWindowControls *c = MainControls();
    // FollowMainWindow is called directly and not through Placement, which would return because
    // mBusy is set. Without a main form, the place stored at the last docking is used instead.
    if (c && c->mainForm) {
        setWidth(mDockWidth);
        FollowMainWindow();
    } else {
        Move(mDockLeft, mDockTop, mDockWidth, mDockHeight);
        MoveActiveDocument();
    }
    if (FilList->ListCount() > 0)
        FilList->SetFocus();
    mBusy = false;
    ui::Screen::setMousePointer(ui::vbDefault);
}

// Keeps the size fixed to the current view: whatever the new size is, the width and height go back
// to the expected ones. Each is set only when it differs; setting it every time could raise one
// resize after another.
void frmQvFileBrowser::Form_Resize() {
    ui::DoEvents();
    // A minimised window is left alone, as forcing a size on it would work against the minimising.
    if (WindowState() == ui::vbMinimized)
        return;
    const double want = ThumbnailView() ? kThumbWidth : kListRoom;
    if (Width() != want)
        setWidth(want);
    if (Height() != mBrowserHeight)
        setHeight(mBrowserHeight);
    if (!mFirstActivation)
        DockToBottom();
}

void frmQvFileBrowser::DockToBottom() {
    // The bottom strip and the progress box keep to the bottom of the client area and the two
    // panels fill the height above them, so a stretched browser shows its buttons and combos.
    const double progress = picProgressContainer->Height(), strip = picBottom->Height();
    const double above = ScaleHeight() - progress - strip;
    // With less room than this the button row inside the left panel would be cut off, so the old
    // places are kept. At 15 twips a pixel the buttons start at 5910 / 15 = 394 pixels, while the
    // design panel is 6870 / 15 = 458 high.
    if (above < mDesignButtonsTop)
        return;
    picProgressContainer->setTop(above + strip);
    picBottom->setTop(above);
    picContainerLeft->setHeight(above);
    picContainerRight->setHeight(above);
}

// ---- lists ---------------------------------------------------------------------------------------

void frmQvFileBrowser::FolList_Change() {
    // Both flags are set together when Form_QueryUnload has asked a running thumbnail load to
    // stop. The window is closing then, and building new tiles would be wasted and could hinder
    // it.
    if (mLoadingThumbnails && mStopLoading)
        return;
    FilList->setPath(FolList->Path());
    // The global follows each folder change, so the next load of the browser opens where the user
    // left it.
    gBrowseFolder = FolList->Path();
    FilList->Refresh();
    ListCaption(QStringLiteral(" files"));
    mLoadingThumbnails = false;
    mStopLoading = false;
    cmdUpDown(0).setEnabled(FilList->ListCount() > 1);
    cmdUpDown(1).setEnabled(FilList->ListCount() > 1);
    if (!ThumbnailView())
        return;
    if (FilList->ListCount() > 0) {
        // The old value is restored and not simply cleared, because cmdRefresh_Click calls this
        // method with mBusy already set and relies on it staying so.
        const bool was = mBusy;
        mBusy = true;
        FilList->setListIndex(0);
        mBusy = was;
        FilList->SetFocus();
    }
    // A change of pattern hides the tiles and keeps them for reuse; a change of folder unloads all
    // but tile 0.
    if (mPatternRefresh)
        SetThumbnailButtonsVisible(false);
    else
        UnloadThumbnailButtons();
    picThumbDisp->setPicture(nullptr);
    picThumbDisp->Cls();
    BuildThumbnailPanels();
    if (FilList->ListCount() == 0) {
        optThumbnail(0).setVisible(false);
        cmdGo->setEnabled(false);
    }
}

void frmQvFileBrowser::drvList_Change() {
    if (mBusy)
        return;
    // When the drive cannot be opened the folder list keeps its path, so the drive box is put back
    // to match it before the message appears.
    if (!FolList->setPath(drvList->Drive())) {
        drvList->setDrive(FolList->Path().left(1));
        ui::MsgBox(QStringLiteral("Failed to change."), ui::vbCritical, QStringLiteral("Error"));
    }
}

// Index 0 needs its own branch because its text is a label and not a file pattern.
void frmQvFileBrowser::cboPattern_Click() {
    if (mBusy)
        return;
    // "(All supported)" always lists the formats the libraries can read, whoever opened the browser.
    if (cboPattern->ListIndex() != 0)
        FilList->setPattern(cboPattern->Text());
    else
        FilList->setPattern(AllFormatsPattern(false));
    FilList->setPath(FolList->Path());
    FilList->Refresh();
    ListCaption(QStringLiteral(" file"));
    if (ThumbnailView()) {
        SetThumbnailButtonsVisible(false);
        // The flag is set only around this call. It makes cmdViewStyle_Click and FolList_Change
        // hide the tiles instead of unloading them during the refresh.
        mPatternRefresh = true;
        cmdRefresh_Click();
        mPatternRefresh = false;
    }
}

void frmQvFileBrowser::cmdRefresh_Click() {
    if (mBusy)
        return;
    picContainerLeft->SetFocus();
    const bool thumbs = ThumbnailView();
    // The thumbnail view is left first and entered again at the end. FolList_Change then finds the
    // list view and returns before the tile part, so the tiles are built once and not twice.
    if (thumbs)
        cmdViewStyle_Click();
    mBusy = true;
    FolList_Change();
    FilList->Refresh();
    if (FilList->ListCount() > 0) {
        FilList->setListIndex(0);
        FilList->SetFocus();
    }
    // Cleared before the view is switched back, as cmdViewStyle_Click would otherwise return at
    // once and leave the user in the list view.
    mBusy = false;
    FolList->Refresh();
    Refresh();
    if (thumbs)
        cmdViewStyle_Click();
}

// Steps through the list and wraps at both ends: with 5 files, next from index 4 goes to 0 and
// previous from 0 goes to 4. Without a valid selection either button picks the first file, and a
// list of fewer than two has nowhere to go.
void frmQvFileBrowser::cmdUpDown_Click(int16_t Index) {
    if (mBusy)
        return;
    picContainerLeft->SetFocus();
    const int32_t n = FilList->ListCount();
    if (n < 2)
        return;
    const int32_t i = FilList->ListIndex();
    FilList->SetFocus();
    if (i < 0 || i >= n)
        FilList->setListIndex(0);
    else if (Index == 1)
        FilList->setListIndex(i + 1 < n ? i + 1 : 0);
    else
        FilList->setListIndex(i > 0 ? i - 1 : n - 1);
}

// ---- view styles and the tile area ---------------------------------------------------------------

void frmQvFileBrowser::cmdViewStyle_Click() {
    // Toggles the view. In both directions the caption changes before the width, since setWidth
    // leads to Form_Resize, which asks ThumbnailView() which width to enforce; the other order
    // would undo the change.
    if (mBusy)
        return;
    ui::DoEvents();
    if (ThumbnailView()) {
        // A load may still be filling tiles. The stop flag is raised and events are processed
        // before the tiles are taken away below.
        if (mLoadingThumbnails) {
            mLoadingThumbnails = false;
            mStopLoading = true;
            ui::DoEvents();
        }
        cmdViewStyle->setCaption(kListStyle);
        cmdViewStyle->setEnabled(false);
        setWidth(kListRoom);
        ShowThumbnailPart(false);
        if (mPatternRefresh)
            SetThumbnailButtonsVisible(false);
        else
            UnloadThumbnailButtons();
        picThumbDisp->setPicture(nullptr);
        picThumbDisp->Cls();
        cmdViewStyle->setEnabled(true);
        if (FilList->ListCount() > 0)
            FilList->SetFocus();
        return;
    }
    cmdViewStyle->setCaption(kThumbStyle);
    // Disabled until the tiles are built, so that a second click during the work cannot switch the
    // view back halfway.
    cmdViewStyle->setEnabled(false);
    ShowThumbnailPart(true);
    setWidth(kThumbWidth);
    // The wide form starts at the left edge of the screen, because 11295 twips from the docked
    // position might run past the right one.
    setLeft(0);
    picThumbDisp->setPicture(nullptr);
    picThumbDisp->Cls();
    BuildThumbnailPanels();
    if (FilList->ListCount() == 0) {
        optThumbnail(0).setVisible(false);
        cmdGo->setEnabled(false);
    }
    cmdViewStyle->setEnabled(true);
}

// Lays the tiles out again for the panel's present size: first the scroll bar and surface, then
// the grid, then the scroll range, each step using the result of the one before.
void frmQvFileBrowser::picContainerRight_Resize() {
    if (!ThumbnailView() || mBusy)
        return;
    mFileCount = FilList->ListCount();
    ui::PictureBox &right = *picContainerRight;
    vsbThumbnail->setLeft(right.Width() - vsbThumbnail->Width() - 4);
    vsbThumbnail->setHeight(right.Height() - 5);
    picThumbDisp->setWidth(right.Width() - vsbThumbnail->Width() - 2);
    // A surface narrower than one tile still holds one column.
    mThumbColumns = std::max(1, int32_t(std::floor(picThumbDisp->ScaleWidth() / 128)));
    // Division rounded up, so a last row that is only partly filled still counts: 32 tiles in 5
    // columns give (32 + 4) / 5 = 7 rows and a surface 896 pixels high. No tiles give no rows.
    mThumbRows = (mPanelThumbCount + mThumbColumns - 1) / mThumbColumns;
    picThumbDisp->setHeight(mThumbRows * 128);
    const double tw = optThumbnail(0).Width(), th = optThumbnail(0).Height();
    // The array may have gaps, so each index is checked. With 5 columns and tiles of 128, tile 7
    // lands in column 2 of row 1, at 256, 128. Tiles past the file count or the panel's count are
    // moved but not shown.
    for (int16_t i = 0; i <= optThumbnail.UBound(); ++i) {
        if (!optThumbnail.Exists(i))
            continue;
        ui::PictureBox &t = optThumbnail(i);
        t.Move((i % mThumbColumns) * tw, (i / mThumbColumns) * th);
        if (i < FilList->ListCount() && i < mPanelThumbCount)
            t.setVisible(true);
    }
    // Scrolled back to the top before the range changes, so the old position cannot lie beyond the
    // new maximum.
    vsbThumbnail->setValue(0);
    // The range is the part of the surface that does not fit: 896 pixels in a panel of 458 leave
    // 438 to scroll. One small step moves by a row of tiles, a large one by a whole panel.
    const int32_t max = int32_t(picThumbDisp->Height() - right.ScaleHeight());
    if (max < 0) {
        vsbThumbnail->setMax(0);
        vsbThumbnail->setEnabled(false);
    } else {
        vsbThumbnail->setMax(max);
        vsbThumbnail->setEnabled(true);
        vsbThumbnail->setSmallChange(int32_t(th));
        vsbThumbnail->setLargeChange(int32_t(right.ScaleHeight()));
    }
}

// Goes from the highest index down, so unloading does not disturb the indexes still to come, and
// stops before tile 0. The highlight is dropped because its tile may be gone.
void frmQvFileBrowser::UnloadThumbnailButtons() {
    for (int16_t i = optThumbnail.UBound(); i > 0; --i)
        if (optThumbnail.Exists(i))
            optThumbnail.Unload(i);
    mHighlightedThumb = -1;
}

void frmQvFileBrowser::SetThumbnailButtonsVisible(bool inVisible) {
    for (int16_t i = 0; i <= optThumbnail.UBound(); ++i)
        if (optThumbnail.Exists(i))
            optThumbnail(i).setVisible(inVisible);
    mHighlightedThumb = -1;
}

// The tile area and the panel buttons of the bottom strip lie beyond the narrow list view's client:
// they are shown with the thumbnail view only, so that nothing out of sight takes the focus.
void frmQvFileBrowser::ShowThumbnailPart(bool inShown) {
    picContainerRight->setVisible(inShown);
    for (ui::Control *c : std::initializer_list<ui::Control *>{
             cmdCloseThumbnail.get(), lblPanelCount.get(), cmdUp.get(), txbPanelNum.get(), cmdDown.get(),
             cmdGo.get(), cmdPrev.get(), cmdNext.get()})
        c->setVisible(inShown);
}

void frmQvFileBrowser::ClearThumbnailHighlight() {
    if (!ThumbnailView() || mBusy)
        return;
    // The stored index can be older than the present set of tiles, so its bounds and existence are
    // checked before the tile is painted white again.
    if (mHighlightedThumb >= 0 && mHighlightedThumb <= optThumbnail.UBound() &&
        optThumbnail.Exists(int16_t(mHighlightedThumb)))
        PaintTile(int16_t(mHighlightedThumb), 0xFFFFFF);
    mHighlightedThumb = -1;
}

// ---- mode buttons and slide settings -------------------------------------------------------------

void frmQvFileBrowser::cmdMode_Click(int16_t Index) {
    // Index is the button that was clicked. It disappears and the other takes its place, so the
    // button on show offers the mode that is not active.
    if (mBusy)
        return;
    picContainerLeft->SetFocus();
    cmdMode(0).setVisible(Index == 1);
    cmdMode(1).setVisible(Index == 0);
    // While SettingControls() holds, only the buttons swap and the main window is not told to
    // change its mode.
    if (!SettingControls())
        if (IMenuHost *m = MainMenuHost())
            m->cmdMode_Click(Index);
    // The call above leaves this form, so the code checks that the window is still loaded before
    // it touches the list.
    if (IsLoaded() && FilList->ListCount() > 0)
        FilList->SetFocus();
}

void frmQvFileBrowser::cboSlideSize_Click() {
    if (mBusy)
        return;
    const int32_t i = cboSlideSize->ListIndex();
    // The first two sizes vary from picture to picture, and the styles are meant for fixed sizes
    // only, so the style goes back to "Ordinary" and is locked. Sizes 2 and 3 unlock it.
    if (i == 0 || i == 1) {
        cboSlideStyle->setListIndex(0);
        cboSlideStyle->setEnabled(false);
    } else {
        cboSlideStyle->setEnabled(true);
    }
    // A hidden list is not given the focus.
    if (FilList->Visible())
        FilList->SetFocus();
    gSlideSize = int16_t(i);
    cboSlideSize->setToolTipText(SizeTip(i));
}

void frmQvFileBrowser::cboSlideStyle_Click() {
    if (mBusy)
        return;
    if (FilList->Visible())
        FilList->SetFocus();
    // The index is stored for the next load; Form_Activate checks its range before using it.
    gSlideStyle = int16_t(cboSlideStyle->ListIndex());
}

void frmQvFileBrowser::cboSlidePace_Click() {
    if (mBusy)
        return;
    if (FilList->Visible())
        FilList->SetFocus();
    gSlidePace = int16_t(cboSlidePace->ListIndex());
}

// ---- closing -------------------------------------------------------------------------------------

void frmQvFileBrowser::Form_QueryUnload(int16_t &Cancel, int16_t) {
    // Closing is refused while a handler or the set-up is at work, because that code goes on using
    // the controls after its calls return.
    if (mBusy) {
        Cancel = 1;
        return;
    }
    // A thumbnail load does not block closing: it is told to stop, and events are processed once
    // before the unload goes on.
    if (mLoadingThumbnails) {
        mStopLoading = true;
        ui::DoEvents();
    }
}

void frmQvFileBrowser::Form_Unload(int16_t &) {
    // Prefetching ends first. The loader itself is freed here only when no load is running;
    // otherwise LoadPicFileToDIBbrowse frees it when the last one returns, since freeing it now
    // would pull it from under that call.
    if (Loader)
        Loader->Prefetch.Clear();
    if (loadsRunning_ > 0)
        releaseLoader_ = true;
    else
        Loader.reset();
    mThumbDIB.ClearUp();
    UnloadThumbnailButtons();
    // A visible button 1 offers the paint screen, so the main window is still in view mode;
    // clicking it for the user takes the main window back to painting when the browser goes.
    if (IMenuHost *m = MainMenuHost())
        if (m->ModeButtonVisible(1))
            m->cmdMode_Click(1);
}

// ---- what the slide show reads -------------------------------------------------------------------

QString frmQvFileBrowser::SlideFolder() const {
    return FolList->Path();
}

// Returns a copy in the order of the list, so a caller that holds it is not affected when the
// folder or pattern changes later. An empty list gives an empty result.
QStringList frmQvFileBrowser::SlideFiles() const {
    QStringList out;
    for (int32_t i = 0; i < FilList->ListCount(); ++i)
        out << FilList->List(i);
    return out;
}

int32_t frmQvFileBrowser::SlideSizeIndex() const {
    return cboSlideSize->ListIndex();
}
int32_t frmQvFileBrowser::SlideStyleIndex() const {
    return cboSlideStyle->ListIndex();
}
// An index and not the number shown: the entry "1" is index 0 and "8" is index 7.
int32_t frmQvFileBrowser::SlidePaceIndex() const {
    return cboSlidePace->ListIndex();
}
int32_t frmQvFileBrowser::SlidePaceCount() const {
    return cboSlidePace->ListCount();
}
// An index outside the list is ignored and the current pace stays. Before the first activation the
// combo has no entries, so any index is ignored then.
void frmQvFileBrowser::setSlidePaceIndex(int32_t inIndex) {
    if (inIndex >= 0 && inIndex < cboSlidePace->ListCount())
        cboSlidePace->setListIndex(inIndex);
}
