/*
 * Builds the main window's toolbar, swaps its button pictures as the mouse moves, and passes
 * clicks on to the active document. The constructor creates the controls, ties the rows of the
 * picture table to them through slots_, places everything, connects the handlers and leaves the
 * bar in its disabled state. MouseMove handlers funnel into hoverOver, which picks the normal or
 * the hover picture for the controls in slots_. Click handlers ask doc() for the document at the
 * time of the click; the file buttons fall back to a frame command on host_ when there is none.
 * The SettingControls flag separates changes made by code from those made by the user in the combo
 * boxes and the Fit-In box.
 */
#include "shell/mainwindow/MainToolbar.h"

#include "app/IDocumentWindow.h"
#include "app/IToolbarHost.h"
#include "app/basQvMainProState.h"
#include "platform/ui/App.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "shell/mainwindow/MainLayout.h"
#include "shell/mainwindow/ShellPictures.h"
#include "shell/mainwindow/ToolbarHover.h"
#include "shell/mainwindow/basSettingsText.h"

#include <QImage>

#include <initializer_list>
#include <utility>

namespace {

constexpr double kButtonTop = 120; // the groups stand centred on the 555-twip bar
// Together with kButtonTop this fills the bar's height: 120 above, 315 for the button and 120
// below make 555.
constexpr double kButtonHeight = 315;
// Shared by both zoom frames, which start at 3240 and so end at 5475, just short of cboGlass at
// 5520.
constexpr double kFrameWidth = 2235;

// The left edge is relative to the button's own container and the top is 0, because the container
// already sits at kButtonTop. Style 1 is the graphical style, which lets a button show a picture.
void graphical(ui::CommandButton &b, double left, double width) {
    b.Move(left, 0, width, kButtonHeight);
    b.setStyle(1);
    b.setTabStop(false);
}

// The look of a navigation picture that cannot be used: its grey levels, lightened.
QImage greyed(const QImage &src) {
    // Converting first gives plain, unpremultiplied ARGB pixels, so setPixel below can take a
    // qRgba value whatever the source format was.
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // Halving the grey and adding 128 squeezes the range into the light half: black (0)
            // becomes 128, mid grey (100) becomes 178 and white (255) stays 255.
            const int g = 128 + qGray(p) / 2;
            // The alpha is carried over, so transparent parts of the picture stay transparent in
            // the grey one.
            img.setPixel(x, y, qRgba(g, g, g, qAlpha(p)));
        }
    return img;
}

// "cmdZoom(4)" -> ("cmdZoom", 4); a name without brackets gives index -1.
std::pair<QString, int16_t> splitName(const QString &name) {
    // For "cmdZoom(4)" the bracket is at 7 and the size is 10, so the index text is mid(8, 1),
    // which is "4".
    const int open = name.indexOf(QLatin1Char('('));
    if (open < 0 || !name.endsWith(QLatin1Char(')')))
        return {name, int16_t(-1)};
    // toInt yields 0 for text that is no number, so a name with empty brackets comes out as index
    // 0 and not as -1.
    return {name.left(open), int16_t(name.mid(open + 1, name.size() - open - 2).toInt())};
}

} // namespace

const QString MainToolbar::kZoomFailedMessage =
    QStringLiteral("Failed to zoom in, probably due to size/memory limit of enlarged image.");

// Needs picToolBar and the two frames as parents, so they must be constructed before it runs. It
// must also run before cmdFileBrowse and the other controls that take picContainer(n) as their
// parent in the constructor's initialisers. The result is constantly true and tells nothing about
// success.
bool MainToolbar::buildContainers() {
    // picContainer(7) and picContainer(0) hold the zoom buttons inside the two zoom frames.
    picContainer.Add(2, picToolBar);
    picContainer.Add(1, picToolBar);
    picContainer.Add(7, fraPaintMagnify);
    picContainer.Add(0, fraViewMagnify);
    picContainer.Add(6, picToolBar);
    picContainer.Add(5, picToolBar);
    picContainer.Add(8, picToolBar);
    picContainer.forEach([](ui::PictureBox &p) {
        p.setBorderStyle(0);
        p.setScaleMode(ui::vbTwips);
        p.setTabStop(false);
    });
    return true;
}

// Members are initialised in the order the class declares them, not in the order written here. The
// declaration must therefore keep parents ahead of children: the bar, then the frames and
// containers, then the buttons inside them.
MainToolbar::MainToolbar(ui::Form &owner, IToolbarHost &host)
    : host_(host), picToolBar(owner, QStringLiteral("picToolBar")),
      fraPaintMagnify(picToolBar, QStringLiteral("fraPaintMagnify")),
      fraViewMagnify(picToolBar, QStringLiteral("fraViewMagnify")),
      cmdFileBrowse(picContainer(1), QStringLiteral("cmdFileBrowse")),
      cmdFileBrowse2(picContainer(1), QStringLiteral("cmdFileBrowse2")),
      cmdNew(picContainer(1), QStringLiteral("cmdNew")), cmdOpen(picContainer(1), QStringLiteral("cmdOpen")),
      cmdInvokeIconEditor(picContainer(1), QStringLiteral("cmdInvokeIconEditor")),
      cmdGIFaniNew(picContainer(1), QStringLiteral("cmdGIFaniNew")),
      cmdGIFaniOpen(picContainer(1), QStringLiteral("cmdGIFaniOpen")),
      cboMagnify(fraPaintMagnify, QStringLiteral("cboMagnify"), 2),
      ckbFitIn(fraViewMagnify, QStringLiteral("ckbFitIn")),
      txbZoomScale(fraViewMagnify, QStringLiteral("txbZoomScale")),
      cboGlass(picToolBar, QStringLiteral("cboGlass"), 2),
      cmdGlass(picContainer(6), QStringLiteral("cmdGlass")) {
    picToolBar.setBorderStyle(0);
    picToolBar.setScaleMode(ui::vbTwips);
    picToolBar.setHeight(kHeight);
    picToolBar.setAlign(ui::vbAlignTop);

    cmdMode.Add(0, picContainer(2));
    cmdMode.Add(1, picContainer(2));
    // Buttons 0 to 2 go into the paint frame by way of container 7, and 3 to 5 into the view frame
    // by way of container 0. cmdZoom_Click relies on this split when it tests the limits.
    for (int16_t k = 0; k < 6; ++k)
        cmdZoom.Add(k, picContainer(k < 3 ? 7 : 0));
    for (int16_t k = 0; k <= 10; ++k)
        cmdEditTB.Add(k, picContainer(5));
    cmdTBSep.Add(0, picContainer(5));
    cmdTBSep.Add(1, picContainer(5));
    for (int16_t k = 0; k < 4; ++k)
        cmdRotate.Add(k, picContainer(8));
    // In these four arrays index 0 is the picture that reacts to the mouse and index 1 its greyed
    // twin at the same place. MDI_disableAllButtonsOnToolBar switches between them through
    // visibility.
    for (ui::ControlArray<ui::Image> *a :
         {&imgFullScreenView, &imgUpperLeft, &imgLowerRight, &imgPanoramic}) {
        a->Add(0, picToolBar);
        a->Add(1, picToolBar);
    }
    // Holders are never shown. They only keep the normal and hover pictures that get assigned to
    // the visible controls.
    const auto holders = [this](ui::ControlArray<ui::Image> &a, int16_t count) {
        for (int16_t k = 0; k < count; ++k)
            a.Add(k, picToolBar).setVisible(false);
    };
    for (ui::ControlArray<ui::Image> *a :
         {&imgMode0, &imgMode1, &imgFileBrowse, &imgFileBrowse2, &ImgNew, &ImgOpen, &imgInvokeIE,
          &ImgGIFaniNew, &ImgGIFaniOpen, &imgGlass, &imgUpperLeftImg, &imgLowerRightImg, &imgPanoramicImg,
          &imgFullScreenViewImg})
        holders(*a, 2);
    // Three holders of each kind serve six zoom buttons, since the two zoom groups use the same
    // pictures.
    holders(imgZoom, 3);
    holders(imgZoomX, 3);
    holders(imgEditTB, 11);
    holders(imgEditTBX, 11);
    holders(imgRotate, 4);
    holders(imgRotateX, 4);

    // The control arrays and holders must be complete by now, because the picture table refers to
    // them by name and a row whose names are not found is skipped.
    loadPictures();
    placeControls();

    // Design-time state: paint mode, zoom text "1".
    ckbFitIn.setCaption(QStringLiteral("Fit-In"));
    txbZoomScale.setText(QStringLiteral("1"));
    cmdMode(1).setVisible(false);
    fraViewMagnify.setVisible(false);

    // From here on, changes to the controls can reach the handlers, which is why the lists are
    // filled under UnderSettingControls: the combo box handlers return early while that flag is
    // set, and no document gets a zoom request from start-up.
    connectHandlers();

    UnderSettingControls([this] { fillLists(); });
    MDI_disableAllButtonsOnToolBar();
    picToolBar_Resize(); // the bar took its width before its Resize was connected
}

// A Resize raised while the members are being destroyed would otherwise run picToolBar_Resize on
// image arrays that may already be gone.
MainToolbar::~MainToolbar() {
    // The pictures the layout moves go before the bar does.
    picToolBar.Resize.disconnectAll();
}

// Containers and frames are placed relative to the bar, and buttons relative to their container.
// Moving a group thus means changing one container position, but widening a button also means
// checking the container's width.
void MainToolbar::placeControls() {
    picContainer(2).Move(30, kButtonTop, 340, kButtonHeight);
    // Both mode buttons cover the same spot, so only one may be visible at a time; the constructor
    // starts by hiding index 1.
    graphical(cmdMode(0), 0, 340);
    graphical(cmdMode(1), 0, 340);

    // The width is the sum of what lies inside: the last button starts at 2130 and is 435 wide,
    // which gives 2565.
    picContainer(1).Move(490, kButtonTop, 2565, kButtonHeight);
    graphical(cmdFileBrowse, 0, 375);
    graphical(cmdFileBrowse2, 380, 180);
    graphical(cmdNew, 570, 375);
    graphical(cmdOpen, 945, 375);
    graphical(cmdInvokeIconEditor, 1320, 375);
    graphical(cmdGIFaniNew, 1695, 435);
    graphical(cmdGIFaniOpen, 2130, 435);

    // The two zoom frames occupy the same rectangle and take turns. Which one is visible also
    // tells cmdZoom_Click and hoverOver which zoom group is in use.
    for (ui::Frame *f : {&fraPaintMagnify, &fraViewMagnify}) {
        f->setBorderStyle(0);
        f->Move(3240, 0, kFrameWidth, kHeight);
    }
    cboMagnify.Move(150, kButtonTop, 615);
    picContainer(7).Move(1020, kButtonTop, 1080, kButtonHeight);
    ckbFitIn.Move(63, kButtonTop, 795, kButtonHeight);
    txbZoomScale.Move(900, kButtonTop, 180, kButtonHeight);
    picContainer(0).Move(1110, kButtonTop, 1080, kButtonHeight);
    // The remainder restarts the count in the second container: button 4 gets 4 % 3 = 1 and so
    // 360, the same offset as button 1 in its own container. Three buttons of 360 fill the 1080 of
    // each container.
    for (int16_t k = 0; k < 6; ++k)
        graphical(cmdZoom(k), (k % 3) * 360, 360);

    cboGlass.Move(5520, kButtonTop, 555);
    picContainer(6).Move(6090, kButtonTop, 340, kButtonHeight);
    graphical(cmdGlass, 0, 340);

    picContainer(5).Move(6570, kButtonTop, 4320, kButtonHeight);
    // The gaps in this table leave room for the separators: button 2 ends at 860 + 420 = 1280,
    // where the first one starts, and button 6 ends at 2610 + 420 = 3030, where the second one
    // starts. Buttons 8 and 10 are narrow strips attached to the wide buttons 7 and 9.
    const double editLeft[11] = {0, 420, 860, 1350, 1770, 2190, 2610, 3110, 3525, 3690, 4105};
    for (int16_t k = 0; k <= 10; ++k)
        graphical(cmdEditTB(k), editLeft[k], (k == 8 || k == 10) ? 160 : 420);
    graphical(cmdTBSep(0), 1280, 75);
    graphical(cmdTBSep(1), 3030, 75);
    // The separators are buttons only in type; being disabled, they cannot be clicked.
    cmdTBSep(0).setEnabled(false);
    cmdTBSep(1).setEnabled(false);

    picContainer(8).Move(MainLayout::kRotateContainerLeft, kButtonTop, 1735, kButtonHeight);
    for (int16_t k = 0; k < 4; ++k)
        graphical(cmdRotate(k), k * 420, 420);

    // The right-hand pictures: upper-left above lower-right, the twins exactly on their index-0
    // pictures; picToolBar_Resize gives the left edges.
    for (int16_t i = 0; i < 2; ++i) {
        imgUpperLeft(i).setTop(60);
        imgLowerRight(i).setTop(300);
        imgPanoramic(i).setTop(120);
        imgFullScreenView(i).setTop(120);
    }
    // A provisional left edge, 20 twips left of the lower-right picture. It has to be set before
    // the loop below copies the index-0 positions to the twins.
    imgUpperLeft(0).setLeft(imgLowerRight(0).Left() - 20);
    for (ui::ControlArray<ui::Image> *a : {&imgUpperLeft, &imgLowerRight, &imgPanoramic, &imgFullScreenView})
        (*a)(1).Move((*a)(0).Left(), (*a)(0).Top());
}

// Finds a picture holder from its name in the picture table, such as "imgZoom(1)", by comparing
// the part before the bracket with the arrays' names. An unknown name gives nullptr, which makes
// loadPictures skip the row.
ui::Image *MainToolbar::holder(const QString &name) {
    const auto [base, index] = splitName(name);
    for (ui::ControlArray<ui::Image> *a :
         {&imgMode0,   &imgMode1,        &imgFileBrowse,    &imgFileBrowse2,  &ImgNew,
          &ImgOpen,    &imgInvokeIE,     &ImgGIFaniNew,     &ImgGIFaniOpen,   &imgZoom,
          &imgZoomX,   &imgGlass,        &imgEditTB,        &imgEditTBX,      &imgRotate,
          &imgRotateX, &imgUpperLeftImg, &imgLowerRightImg, &imgPanoramicImg, &imgFullScreenViewImg})
        if (a->Name() == base)
            return a->Item(index);
    return nullptr;
}

// Array elements are found by name and index, single buttons by name alone, so an index given for
// a single button is ignored. An unknown name gives nullptr. The result is a CommandButton or an
// Image, and loadPictures depends on that.
ui::Control *MainToolbar::hoveringControl(const QString &name) {
    const auto [base, index] = splitName(name);
    for (ui::ControlArray<ui::CommandButton> *a : {&cmdMode, &cmdZoom, &cmdEditTB, &cmdRotate})
        if (a->Name() == base)
            return a->Item(index);
    for (ui::ControlArray<ui::Image> *a : {&imgUpperLeft, &imgLowerRight, &imgPanoramic, &imgFullScreenView})
        if (a->Name() == base)
            return a->Item(index);
    for (ui::CommandButton *b : {&cmdFileBrowse, &cmdFileBrowse2, &cmdNew, &cmdOpen, &cmdInvokeIconEditor,
                                 &cmdGIFaniNew, &cmdGIFaniOpen, &cmdGlass})
        if (b->Name() == base)
            return b;
    return nullptr;
}

// Turns each usable row of the picture table into a PictureSlot: the two holders plus a pair of
// functions that read and set the control's picture. The slots let hoverOver treat buttons and
// images alike.
void MainToolbar::loadPictures() {
    for (const ShellPictures::ToolbarButton &b : ShellPictures::ToolbarButtons()) {
        ui::Control *c = hoveringControl(b.control);
        ui::Image *normal = holder(b.normalName);
        ui::Image *hover = holder(b.hoverName);
        // A skipped row leaves no slot, so hoverOver and ShowsHover later pass over that control
        // as well.
        if (!c || !normal || !hover)
            continue;
        // The two zoom groups share one set of holders: fill each only once.
        if (!normal->Picture())
            normal->setPicture(ShellPictures::Picture(ShellPictures::Toolbar(b.control, false)));
        if (!hover->Picture())
            hover->setPicture(ShellPictures::Picture(ShellPictures::Toolbar(b.control, true)));
        PictureSlot slot;
        slot.normal = normal;
        slot.hover = hover;
        // One of the two branches is taken for whatever hoveringControl returns, so slot.show is
        // set when it is called below. A new kind of control would need its own branch here. The
        // functions capture plain pointers, so a slot must not be used after its control is gone.
        if (auto *button = dynamic_cast<ui::CommandButton *>(c)) {
            slot.shown = [button] { return button->Picture(); };
            slot.show = [button](const gdi::PicturePtr &p) { button->setPicture(p); };
        } else if (auto *image = dynamic_cast<ui::Image *>(c)) {
            slot.shown = [image] { return image->Picture(); };
            slot.show = [image](const gdi::PicturePtr &p) { image->setPicture(p); };
        }
        // The control gets the very picture object its holder keeps, not a second one made from
        // the same image. The comparisons in hoverOver and ShowsHover are by pointer and would
        // fail on a copy.
        slot.show(normal->Picture());
        c->setToolTipText(b.tooltip);
        // The key is the full name with its index, such as "cmdZoom(4)". The indexed MouseMove
        // handlers build their names in the same form.
        slots_[b.control] = std::move(slot);
    }

    // The disabled-looking twins: the normal pictures in grey, the same tooltips.
    imgUpperLeft(1).setPicture(
        ShellPictures::Picture(greyed(ShellPictures::Toolbar(QStringLiteral("imgUpperLeft(0)"), false))));
    imgLowerRight(1).setPicture(
        ShellPictures::Picture(greyed(ShellPictures::Toolbar(QStringLiteral("imgLowerRight(0)"), false))));
    imgPanoramic(1).setPicture(
        ShellPictures::Picture(greyed(ShellPictures::Toolbar(QStringLiteral("imgPanoramic(0)"), false))));
    imgFullScreenView(1).setPicture(ShellPictures::Picture(
        greyed(ShellPictures::Toolbar(QStringLiteral("imgFullScreenView(0)"), false))));
    // Has to come after the loop above, which gives the index-0 pictures their tooltips.
    imgUpperLeft(1).setToolTipText(imgUpperLeft(0).ToolTipText());
    imgLowerRight(1).setToolTipText(imgLowerRight(0).ToolTipText());
    imgPanoramic(1).setToolTipText(imgPanoramic(0).ToolTipText());
    imgFullScreenView(1).setToolTipText(QStringLiteral("Full screen view (f8)  "));

    cboMagnify.setToolTipText(QStringLiteral("x 100 %  (Image magnification factor)"));
    cboGlass.setToolTipText(QStringLiteral("x 100 %  (Magnifying Glass)"));
}

// The two lists start at different factors, so the same index means different things: index 0 in
// cboMagnify is "1", while index 1 in cboGlass is "3". Call it under UnderSettingControls, because
// the handlers are connected by then.
void MainToolbar::fillLists() {
    for (int m = 1; m <= 8; ++m)
        cboMagnify.AddItem(QString::number(m));
    cboMagnify.setListIndex(0);
    for (int m = 2; m <= 8; ++m)
        cboGlass.AddItem(QString::number(m));
    cboGlass.setListIndex(1);
}

void MainToolbar::connectHandlers() {
    using ui::Control;
    cmdEditTB.connect(&Control::Click, [this](int16_t i) { cmdEditTB_Click(i); });
    cmdRotate.connect(&Control::Click, [this](int16_t i) { cmdRotate_Click(i); });
    cmdZoom.connect(&Control::Click, [this](int16_t i) { cmdZoom_Click(i); });
    cmdMode.connect(&Control::Click, [this](int16_t i) { cmdMode_Click(i); });
    cboMagnify.Click.connect([this] { cboMagnify_Click(); });
    cboGlass.Click.connect([this] { cboGlass_Click(); });
    ckbFitIn.Click.connect([this] { ckbFitIn_Click(); });
    cmdGlass.Click.connect([this] { cmdGlass_Click(); });
    cmdNew.Click.connect([this] { cmdNew_Click(); });
    cmdOpen.Click.connect([this] { cmdOpen_Click(); });
    cmdFileBrowse.Click.connect([this] { cmdFileBrowse_Click(); });
    cmdFileBrowse2.Click.connect([this] { cmdFileBrowse2_Click(); });
    cmdInvokeIconEditor.Click.connect([this] { cmdInvokeIconEditor_Click(); });
    cmdGIFaniNew.Click.connect([this] { cmdGIFaniNew_Click(); });
    cmdGIFaniOpen.Click.connect([this] { cmdGIFaniOpen_Click(); });
    imgUpperLeft.connect(&Control::Click, [this](int16_t i) { imgUpperLeft_Click(i); });
    imgLowerRight.connect(&Control::Click, [this](int16_t i) { imgLowerRight_Click(i); });
    imgPanoramic.connect(&Control::Click, [this](int16_t i) { imgPanoramic_Click(i); });
    imgFullScreenView.connect(&Control::Click, [this](int16_t i) { imgFullScreenView_Click(i); });
    picToolBar.Resize.connect([this] { picToolBar_Resize(); });

    using Move = void (MainToolbar::*)(int16_t, int16_t, float, float);
    // Adapts a member function to the MouseMove event of a single control, so the table of
    // connections below needs no lambda per line.
    const auto single = [this](Control &c, Move handler) {
        c.MouseMove.connect(
            [this, handler](int16_t b, int16_t s, float x, float y) { (this->*handler)(b, s, x, y); });
    };
    single(picToolBar, &MainToolbar::picToolBar_MouseMove);
    single(fraPaintMagnify, &MainToolbar::fraPaintMagnify_MouseMove);
    single(fraViewMagnify, &MainToolbar::fraViewMagnify_MouseMove);
    single(txbZoomScale, &MainToolbar::txbZoomScale_MouseMove);
    single(cmdFileBrowse, &MainToolbar::cmdFileBrowse_MouseMove);
    single(cmdFileBrowse2, &MainToolbar::cmdFileBrowse2_MouseMove);
    single(cmdNew, &MainToolbar::cmdNew_MouseMove);
    single(cmdOpen, &MainToolbar::cmdOpen_MouseMove);
    single(cmdInvokeIconEditor, &MainToolbar::cmdInvokeIconEditor_MouseMove);
    single(cmdGIFaniNew, &MainToolbar::cmdGIFaniNew_MouseMove);
    single(cmdGIFaniOpen, &MainToolbar::cmdGIFaniOpen_MouseMove);
    single(cmdGlass, &MainToolbar::cmdGlass_MouseMove);

    using IndexedMove = void (MainToolbar::*)(int16_t, int16_t, int16_t, float, float);
    // The same for control arrays, where the event also delivers the index of the element under
    // the mouse as its first argument.
    const auto indexed = [this](auto &array, IndexedMove handler) {
        array.connect(&Control::MouseMove, [this, handler](int16_t i, int16_t b, int16_t s, float x,
                                                           float y) { (this->*handler)(i, b, s, x, y); });
    };
    indexed(cmdMode, &MainToolbar::cmdMode_MouseMove);
    indexed(cmdZoom, &MainToolbar::cmdZoom_MouseMove);
    indexed(cmdEditTB, &MainToolbar::cmdEditTB_MouseMove);
    indexed(cmdRotate, &MainToolbar::cmdRotate_MouseMove);
    indexed(imgUpperLeft, &MainToolbar::imgUpperLeft_MouseMove);
    indexed(imgLowerRight, &MainToolbar::imgLowerRight_MouseMove);
    indexed(imgPanoramic, &MainToolbar::imgPanoramic_MouseMove);
    indexed(imgFullScreenView, &MainToolbar::imgFullScreenView_MouseMove);
}

// Asks the host each time and keeps nothing, because the active document can change between two
// events or even within one handler. The result may be null, and callers test it.
IDocumentWindow *MainToolbar::doc() const {
    return host_.ActiveDocument();
}

// ---- pictures shown ----------------------------------------------------------------------------

gdi::PicturePtr MainToolbar::ShownPicture(const QString &control) const {
    const auto it = slots_.find(control);
    return it == slots_.end() ? nullptr : it->second.shown();
}

// Tells whether the control shows its hover picture by comparing picture pointers. A name without
// a slot gives false.
bool MainToolbar::ShowsHover(const QString &control) const {
    const auto it = slots_.find(control);
    if (it == slots_.end())
        return false;
    const gdi::PicturePtr p = it->second.shown();
    // The test for a null picture matters: without it, a control with no picture would count as
    // hovering whenever its hover holder was empty too.
    return p && p == it->second.hover->Picture();
}

// Takes the name of whatever the mouse is over, which need not have a slot: the bar or a frame is
// passed too. ToolbarHover::Changes decides which controls should show which picture, and this
// method only carries that out.
void MainToolbar::hoverOver(const QString &over) {
    ToolbarHover::State state;
    state.paintMagnifyVisible = fraPaintMagnify.Visible();
    // Only the index-0 pictures are asked for. When a greyed twin is on show its partner is
    // hidden, and the hover rules learn it from here.
    state.rightImagesVisible = {imgUpperLeft(0).Visible(), imgLowerRight(0).Visible(),
                                imgPanoramic(0).Visible(), imgFullScreenView(0).Visible()};
    for (const auto &[control, hover] : ToolbarHover::Changes(over, state)) {
        const auto it = slots_.find(control);
        if (it == slots_.end())
            continue;
        const gdi::PicturePtr want = (hover ? it->second.hover : it->second.normal)->Picture();
        // Mouse moves arrive in quick succession, so a picture is set only when it differs from
        // the one already shown; this spares needless repainting.
        if (it->second.shown() != want)
            it->second.show(want);
    }
}

// Reaching the bare bar also tells the active document that the mouse has left for the main
// window's area; the handlers for the controls on the bar do not do this.
void MainToolbar::picToolBar_MouseMove(int16_t, int16_t, float, float) {
    hoverOver(QStringLiteral("picToolBar"));
    if (IDocumentWindow *d = doc())
        d->NotifyMDIFormMove();
}

void MainToolbar::fraPaintMagnify_MouseMove(int16_t, int16_t, float, float) {
    hoverOver(QStringLiteral("fraPaintMagnify"));
}
void MainToolbar::fraViewMagnify_MouseMove(int16_t, int16_t, float, float) {
    hoverOver(QStringLiteral("fraViewMagnify"));
}
void MainToolbar::txbZoomScale_MouseMove(int16_t, int16_t, float, float) {
    hoverOver(QStringLiteral("txbZoomScale"));
}
void MainToolbar::cmdMode_MouseMove(int16_t Index, int16_t, int16_t, float, float) {
    hoverOver(QStringLiteral("cmdMode(%1)").arg(Index));
}
void MainToolbar::cmdFileBrowse_MouseMove(int16_t, int16_t, float, float) {
    hoverOver(cmdFileBrowse.Name());
}
void MainToolbar::cmdFileBrowse2_MouseMove(int16_t, int16_t, float, float) {
    hoverOver(cmdFileBrowse2.Name());
}
void MainToolbar::cmdNew_MouseMove(int16_t, int16_t, float, float) {
    hoverOver(cmdNew.Name());
}
void MainToolbar::cmdOpen_MouseMove(int16_t, int16_t, float, float) {
    hoverOver(cmdOpen.Name());
}
void MainToolbar::cmdInvokeIconEditor_MouseMove(int16_t, int16_t, float, float) {
    hoverOver(cmdInvokeIconEditor.Name());
}
void MainToolbar::cmdGIFaniNew_MouseMove(int16_t, int16_t, float, float) {
    hoverOver(cmdGIFaniNew.Name());
}
void MainToolbar::cmdGIFaniOpen_MouseMove(int16_t, int16_t, float, float) {
    hoverOver(cmdGIFaniOpen.Name());
}
void MainToolbar::cmdZoom_MouseMove(int16_t Index, int16_t, int16_t, float, float) {
    hoverOver(QStringLiteral("cmdZoom(%1)").arg(Index));
}
void MainToolbar::cmdGlass_MouseMove(int16_t, int16_t, float, float) {
    hoverOver(cmdGlass.Name());
}
void MainToolbar::cmdEditTB_MouseMove(int16_t Index, int16_t, int16_t, float, float) {
    hoverOver(QStringLiteral("cmdEditTB(%1)").arg(Index));
}
void MainToolbar::cmdRotate_MouseMove(int16_t Index, int16_t, int16_t, float, float) {
    hoverOver(QStringLiteral("cmdRotate(%1)").arg(Index));
}
// The navigation twins (index 1) do not react to hovering; ToolbarHover knows only index 0.
void MainToolbar::imgUpperLeft_MouseMove(int16_t Index, int16_t, int16_t, float, float) {
    hoverOver(QStringLiteral("imgUpperLeft(%1)").arg(Index));
}
void MainToolbar::imgLowerRight_MouseMove(int16_t Index, int16_t, int16_t, float, float) {
    hoverOver(QStringLiteral("imgLowerRight(%1)").arg(Index));
}
void MainToolbar::imgPanoramic_MouseMove(int16_t Index, int16_t, int16_t, float, float) {
    hoverOver(QStringLiteral("imgPanoramic(%1)").arg(Index));
}
void MainToolbar::imgFullScreenView_MouseMove(int16_t Index, int16_t, int16_t, float, float) {
    hoverOver(QStringLiteral("imgFullScreenView(%1)").arg(Index));
}

// ---- layout ----------------------------------------------------------------------------------------

void MainToolbar::picToolBar_Resize() {
    // Each index is placed with its own picture widths, so the twins stay right even if the two
    // sets should differ in size.
    for (int16_t i = 0; i < 2; ++i) {
        const MainLayout::ToolbarImages at = MainLayout::PlaceToolbarImages(
            picToolBar.Width(), imgLowerRight(i).Width(), imgFullScreenView(i).Width());
        imgPanoramic(i).setLeft(at.panoramic);
        imgLowerRight(i).setLeft(at.lowerRight);
        imgUpperLeft(i).setLeft(at.upperLeft);
        // Pending events are handled here, between two moves of the same pass, so other handlers
        // can run while the full-screen picture still has its old left edge.
        ui::DoEvents();
        imgFullScreenView(i).setLeft(at.fullScreenView);
    }
}

// ---- edit, rotate, zoom and magnifier ----------------------------------------------------------------

void MainToolbar::cmdEditTB_Click(int16_t Index) {
    IDocumentWindow *d = doc();
    if (!d)
        return;
    // The focus goes to the bar before the command runs, so the clicked button does not keep it.
    picToolBar.SetFocus();
    switch (Index) {
    case 0:
        d->mnuEditUndoAll_Click();
        break;
    case 1:
        d->mnuEditUndo_Click();
        break;
    case 2:
        d->mnuEditRedo_Click();
        break;
    case 3:
        d->mnuEditCut_Click();
        break;
    case 4:
        d->mnuEditCopy_Click();
        break;
    case 5:
        d->mnuEditPaste_Click();
        break;
    case 6:
        d->mnuEditPasteTransparentSub_Click(0);
        break;
    // Buttons 7 and 8 share one submenu: the wide button runs its entry 0 and the narrow strip
    // beside it entry 1. Buttons 9 and 10 do the same for darkening.
    case 7:
        d->mnuEffectsBrightenSub_Click(0);
        break;
    case 8:
        d->mnuEffectsBrightenSub_Click(1);
        break;
    case 9:
        d->mnuEffectsDarkenSub_Click(0);
        break;
    case 10:
        d->mnuEffectsDarkenSub_Click(1);
        break;
    default:
        break;
    }
}

void MainToolbar::cmdRotate_Click(int16_t Index) {
    IDocumentWindow *d = doc();
    if (!d)
        return;
    picToolBar.SetFocus();
    // The button index goes through unchanged, so the order of the four buttons must match the
    // numbering that the document expects.
    d->Do_mnuRotateSubClick(Index);
}

void MainToolbar::reportZoomFailure() {
    // The pointer is reset before the message box opens, so a busy pointer set for the zoom does
    // not stay on over it.
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::MsgBox(kZoomFailedMessage, ui::vbOKOnly, ui::App::Title());
}

void MainToolbar::cmdZoom_Click(int16_t Index) {
    // Tested ahead of everything else, so while an option is being reverted a click neither moves
    // the focus nor reaches the document.
    if (host_.RevertingOption())
        return;
    picToolBar.SetFocus();
    IDocumentWindow *d = doc();
    if (!d)
        return;
    // The visible frame decides which control holds the current factor. The range is 1 to 8: with
    // "8" in the combo box button 0 does nothing, and with "1" button 1 does nothing. Buttons 3
    // and 4 are held to the same limits by the text box, while 2 and 5 pass without a limit test.
    if (fraPaintMagnify.Visible()) {
        const double m = ValOf(cboMagnify.Text());
        if ((Index == 0 && m >= 8) || (Index == 1 && m <= 1))
            return;
    } else {
        const double m = ValOf(txbZoomScale.Text());
        if ((Index == 3 && m >= 8) || (Index == 4 && m <= 1))
            return;
    }
    // A false result means the zoom failed and is reported to the user; a missing document has
    // already returned silently above.
    if (!d->Do_cmdZoomClick(Index))
        reportZoomFailure();
}

void MainToolbar::cboMagnify_Click() {
    // Code that selects a list entry raises the flag first, as MDI_disableAllButtonsOnToolBar
    // does, so only a choice made by the user zooms the document.
    if (SettingControls())
        return;
    if (IDocumentWindow *d = doc())
        if (!d->Do_cboMagnifyClick())
            reportZoomFailure();
}

void MainToolbar::ckbFitIn_Click() {
    if (SettingControls())
        return;
    // Runs even when no document is active. The document is fetched only after this call, so the
    // pointer used is the one valid once the unloading is done.
    host_.UnloadPanoramicAndColorChart();
    if (IDocumentWindow *d = doc())
        d->Do_ckbFitInClick();
}

void MainToolbar::cmdGlass_Click() {
    picToolBar.SetFocus();
    if (IDocumentWindow *d = doc())
        d->Do_cmdGlassClick();
}

void MainToolbar::cboGlass_Click() {
    if (SettingControls())
        return;
    if (IDocumentWindow *d = doc())
        d->Do_cboGlassClick();
}

// ---- file buttons --------------------------------------------------------------------------------------

void MainToolbar::cmdNew_Click() {
    picToolBar.SetFocus();
    // Puts the button back to its normal picture before the command starts, since otherwise the
    // hover picture would stay until the next mouse move over the bar.
    restoreNormalPictures();
    if (IDocumentWindow *d = doc())
        d->doFileNew();
    else
        host_.RunFrameCommand(IToolbarHost::FrameCommand::FileNew);
}

void MainToolbar::cmdOpen_Click() {
    picToolBar.SetFocus();
    restoreNormalPictures();
    if (IDocumentWindow *d = doc())
        d->doFileOpen();
    else
        host_.RunFrameCommand(IToolbarHost::FrameCommand::FileOpen);
}

// Entry 0 of the document's browse submenu and the BrowseFitIn frame command are two routes for
// the same button, and cmdFileBrowse2 pairs entry 1 with BrowsePaint. Keep the pairs together when
// changing either side.
void MainToolbar::cmdFileBrowse_Click() {
    picToolBar.SetFocus();
    restoreNormalPictures();
    if (IDocumentWindow *d = doc())
        d->mnuFileBrowseSub_Click(0);
    else
        host_.RunFrameCommand(IToolbarHost::FrameCommand::BrowseFitIn);
}

void MainToolbar::cmdFileBrowse2_Click() {
    picToolBar.SetFocus();
    restoreNormalPictures();
    if (IDocumentWindow *d = doc())
        d->mnuFileBrowseSub_Click(1);
    else
        host_.RunFrameCommand(IToolbarHost::FrameCommand::BrowsePaint);
}

void MainToolbar::cmdInvokeIconEditor_Click() {
    // The icon editor is modal: a second click while it is open does nothing.
    if (SettingControls())
        return;
    // The same flag silences the combo box and Fit-In handlers for as long as the editor is open.
    gSettingControls = -1;
    picToolBar.SetFocus();
    if (IDocumentWindow *d = doc())
        d->mnuIconEditorSub_Click(0);
    else
        host_.RunFrameCommand(IToolbarHost::FrameCommand::IconEditor);
    // Plain 0 is enough and no earlier value need be saved, because the test at the top lets a
    // click through only when the flag was clear.
    gSettingControls = 0;
}

void MainToolbar::cmdGIFaniNew_Click() {
    picToolBar.SetFocus();
    restoreNormalPictures();
    if (IDocumentWindow *d = doc())
        d->mnuAnimatedGIFNewSub_Click(0);
    else
        host_.RunFrameCommand(IToolbarHost::FrameCommand::GIFaniAssemble);
}

void MainToolbar::cmdGIFaniOpen_Click() {
    picToolBar.SetFocus();
    restoreNormalPictures();
    if (IDocumentWindow *d = doc())
        d->mnuAnimatedGIFOpen_Click();
    else
        host_.RunFrameCommand(IToolbarHost::FrameCommand::GIFaniOpen);
}

// ---- navigation pictures and screen mode ------------------------------------------------------------------

void MainToolbar::imgUpperLeft_Click(int16_t Index) {
    // Clicks on the greyed twin are passed on too, with Index 1, and the document decides what to
    // do with them. Only the full-screen picture filters its twin out here.
    if (IDocumentWindow *d = doc())
        d->Do_imgUpperLeftClick(Index);
}

void MainToolbar::imgLowerRight_Click(int16_t Index) {
    if (IDocumentWindow *d = doc())
        d->Do_imgLowerRightClick(Index);
}

void MainToolbar::imgPanoramic_Click(int16_t Index) {
    if (!doc())
        return;
    // Index 1 has no hover picture, so there is nothing to put back for it.
    if (Index == 0)
        restoreNormalPictures();
    // The document may have closed while the pictures were put back.
    if (IDocumentWindow *d = doc())
        d->Do_imgPanoramicClick(Index);
}

void MainToolbar::imgFullScreenView_Click(int16_t Index) {
    // The greyed twin lies at the same spot and does receive clicks; they end here.
    if (Index != 0)
        return;
    if (IDocumentWindow *d = doc())
        d->do_imgFullScreenViewClick();
}

void MainToolbar::cmdMode_Click(int16_t Index) {
    // The mode switch belongs to the host and not to a document, so no active document is
    // required.
    host_.cmdMode_Click(Index);
}

// Puts the document-dependent controls into their idle state: edit, rotate, zoom and magnifier
// buttons off, both zoom factors at 1. The file buttons stay enabled, since they also work without
// a document. The constructor uses it for the starting state.
void MainToolbar::MDI_disableAllButtonsOnToolBar() {
    cmdGlass.setEnabled(false);
    txbZoomScale.setText(QStringLiteral("1"));
    cmdZoom.forEach([](ui::CommandButton &b) { b.setEnabled(false); });
    // Entry 0 is "1". Selecting it under the flag keeps cboMagnify_Click from sending a zoom to a
    // document.
    UnderSettingControls([this] { cboMagnify.setListIndex(0); });
    cmdEditTB.forEach([](ui::CommandButton &b) { b.setEnabled(false); });
    cmdRotate.forEach([](ui::CommandButton &b) { b.setEnabled(false); });
    // Hiding index 0 and showing index 1 swaps each navigation picture for its grey twin. Both
    // must change together, because the two lie on top of each other.
    for (ui::ControlArray<ui::Image> *a :
         {&imgFullScreenView, &imgUpperLeft, &imgLowerRight, &imgPanoramic}) {
        (*a)(0).setVisible(false);
        (*a)(1).setVisible(true);
    }
}
