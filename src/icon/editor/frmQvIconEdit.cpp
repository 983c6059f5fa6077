// The icon editor window: its controls and menus, start-up, first activation, closing and the
// resize handlers of its strips and columns.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/sys/EventPump.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

#include <initializer_list>

// Side of one icon pixel on the canvas, in screen pixels. InitPictureBoxes multiplies it by 32 for
// the first canvas, so a cell of 10 gives 320 x 320.
int16_t gIconCellSize = 10;

namespace {

// Numbers the entries from 0 in list order, separators included, and that number is what the Click
// handlers receive. A caption inserted in the middle shifts the later ones, so shortcuts, submenu
// parents and handlers that name an entry by number have to move with it. In a caption "-" makes a
// separator, "&" marks the access key and "&&" shows a plain ampersand.
void items(ui::ControlArray<ui::Menu> &arr, ui::Menu &parent, std::initializer_list<const char *> caps) {
    int16_t i = 0;
    for (const char *c : caps)
        arr.Add(i++, parent).setCaption(QString::fromUtf8(c));
}

QKeySequence ctrl(Qt::Key k) {
    return QKeySequence(Qt::CTRL | k);
}

// A picture box for drawing in pixels that keeps what is drawn.
void pixelBox(ui::PictureBox &b, bool visible, int16_t border = 0) {
    b.setScaleMode(ui::vbPixels);
    b.setAutoRedraw(true);
    b.setBorderStyle(border);
    b.setVisible(visible);
}

} // namespace

// Creates all 19 frames on the first call, whichever frame is asked for, and afterwards just looks
// one up. The constructor's initialiser list needs this, because combo boxes and buttons there
// take a frame as parent before buildControls has run. fraPanel and picFraContainer therefore have
// to be declared ahead of the members that call it.
ui::Frame &frmQvIconEdit::panelFrame(int16_t i) {
    if (!fraPanel.Exists(0))
        for (int16_t k = 0; k <= 18; ++k)
            fraPanel.Add(k, picFraContainer);
    return fraPanel(i);
}

// Returns the view, element 1, so that picDisp can be constructed straight into it. The two canvas
// scroll bars are children of element 0, which exists once this has run, so picDisp must be
// initialised before them and picDispContainer before picDisp.
ui::PictureBox &frmQvIconEdit::AddCanvasRooms(ui::ControlArray<ui::PictureBox> &rooms,
                                              ui::PictureBox &column) {
    // The room lies in the canvas column and the view in the room; the canvas goes into the view.
    ui::PictureBox &room = rooms.Add(0, column);
    return rooms.Add(1, room);
}

// Members are constructed in the order of their declaration in the class, whatever the order
// written here, so a parent has to be declared before its children. The body first builds the
// menus and controls and then connects the handlers to them; the file side and the ANI panel
// follow.
frmQvIconEdit::frmQvIconEdit()
    : Form(QStringLiteral("frmQvIconEdit")), mnuFile(*this, QStringLiteral("mnuFile")),
      mnuFileExitSep(mnuFile, QStringLiteral("mnuFileExitSep")),
      mnuFileExit(mnuFile, QStringLiteral("mnuFileExit")), mnuOptions(*this, QStringLiteral("mnuOptions")),
      mnuPalette(*this, QStringLiteral("mnuPalette")), mnuToolBox(*this, QStringLiteral("mnuToolBox")),
      mnuPopUp(*this, QStringLiteral("mnuPopUp")),
      picContainerLeft(*this, QStringLiteral("picContainerLeft")),
      picContainerMiddle(*this, QStringLiteral("picContainerMiddle")),
      picContainerRight(*this, QStringLiteral("picContainerRight")),
      imgAlphaOnStatusPanel(*this, QStringLiteral("imgAlphaOnStatusPanel")),
      picProgressContainer(*this, QStringLiteral("picProgressContainer")),
      picProgress(picProgressContainer, QStringLiteral("picProgress")),
      lblMix(*this, QStringLiteral("lblMix")),
      lblForExtendedFrame(*this, QStringLiteral("lblForExtendedFrame")),
      picMaskBase(picContainerMiddle, QStringLiteral("picMaskBase")),
      picIconBase(picContainerMiddle, QStringLiteral("picIconBase")),
      picMask(picMaskBase, QStringLiteral("picMask")), PicIcon(picIconBase, QStringLiteral("PicIcon")),
      hsrIcon(picContainerMiddle, QStringLiteral("hsrIcon")),
      vsrIcon(picContainerMiddle, QStringLiteral("vsrIcon")),
      picFraContainer(picContainerMiddle, QStringLiteral("picFraContainer")),
      cboPanelNum(*this, QStringLiteral("cboPanelNum")),
      picIconsListBase(*this, QStringLiteral("picIconsListBase")),
      picIconsList(picIconsListBase, QStringLiteral("picIconsList")),
      picAlphaHoldViewContainer(*this, QStringLiteral("picAlphaHoldViewContainer")),
      cmdAlphaHoldView(picAlphaHoldViewContainer, QStringLiteral("cmdAlphaHoldView")),
      cmdScreenColor(*this, QStringLiteral("cmdScreenColor")),
      picOptEnlargeContainer(*this, QStringLiteral("picOptEnlargeContainer")),
      picDisp(AddCanvasRooms(picDispContainer, picContainerRight), QStringLiteral("picDisp")),
      vsrDisp(picDispContainer(0), QStringLiteral("vsrDisp")),
      hsrDisp(picDispContainer(0), QStringLiteral("hsrDisp")), picImage(*this, QStringLiteral("picImage")),
      picAlpha(*this, QStringLiteral("picAlpha")), picUndo(*this, QStringLiteral("picUndo")),
      picTemp(*this, QStringLiteral("picTemp")), picTemp2(*this, QStringLiteral("picTemp2")),
      picAuto(*this, QStringLiteral("picAuto")), picImageRegion(*this, QStringLiteral("picImageRegion")),
      picMaskRegion(*this, QStringLiteral("picMaskRegion")),
      picAlphaRegion(*this, QStringLiteral("picAlphaRegion")),
      picColorToUse(colourFrame(5), QStringLiteral("picColorToUse")),
      cboIntervalColor(fraColorMixer, QStringLiteral("cboIntervalColor")),
      cboBrushSize(colourFrame(4), QStringLiteral("cboBrushSize")),
      cboLeftMargin(panelFrame(3), QStringLiteral("cboLeftMargin")),
      cboTopMargin(panelFrame(3), QStringLiteral("cboTopMargin")),
      cboPrintSize(panelFrame(3), QStringLiteral("cboPrintSize")),
      cboRotateImageAngle(panelFrame(4), QStringLiteral("cboRotateImageAngle")),
      hsrRotateImageAngle(panelFrame(4), QStringLiteral("hsrRotateImageAngle")),
      cboButtonizePattern(panelFrame(10), QStringLiteral("cboButtonizePattern")),
      cboSphere(panelFrame(9), QStringLiteral("cboSphere")),
      hsrCast(panelFrame(14), QStringLiteral("hsrCast")),
      cboConfineColors(panelFrame(17), QStringLiteral("cboConfineColors")),
      cboBrightnessOverall(panelFrame(12), QStringLiteral("cboBrightnessOverall")),
      cboSharpenSoften(panelFrame(13), QStringLiteral("cboSharpenSoften")),
      cboDisabledBtnCutoff(panelFrame(15), QStringLiteral("cboDisabledBtnCutoff")),
      ckbRotateApplyCutOff(panelFrame(4), QStringLiteral("ckbRotateApplyCutOff")),
      cboRotateAlphaCutoff(panelFrame(4), QStringLiteral("cboRotateAlphaCutoff")),
      cmdEditAlphaChannel(panelFrame(6), QStringLiteral("cmdEditAlphaChannel")),
      picCircleBorderColor(panelFrame(8), QStringLiteral("picCircleBorderColor")),
      cboResizeIcon(panelFrame(18), QStringLiteral("cboResizeIcon")),
      ckbResizeIconUseGFIplus(panelFrame(18), QStringLiteral("ckbResizeIconUseGFIplus")),
      cmdShowHotspot(panelFrame(2), QStringLiteral("cmdShowHotspot")),
      picImageSnap(*this, QStringLiteral("picImageSnap")), picMaskSnap(*this, QStringLiteral("picMaskSnap")),
      picImageTemp(*this, QStringLiteral("picImageTemp")), picMaskTemp(*this, QStringLiteral("picMaskTemp")),
      Timer1(*this, QStringLiteral("Timer1")), Timer2(*this, QStringLiteral("Timer2")) {
    setCaption(QStringLiteral("Icon Editor of Quillora"));
    setScaleMode(ui::vbPixels);
    buildMenus();
    buildControls();
    buildTools();
    buildEditMenus();
    buildToolbar();
    buildColourPanel();
    buildOperationPanels();
    buildRotateMenu();
    buildAlphaViews();
    buildTextMenu();
    connectHandlers();
    connectEditHandlers();
    connectColourHandlers();
    connectOperationHandlers();
    connectRotateHandlers();
    connectAlphaHandlers();
    buildFileSide();
    buildAniPanel();
    // A modal window, a message box or a menu that opens takes the pointer from the canvas: a drag
    // still held ends first, as its release would end it.
    beforeNestedLoop_ = sys::AddBeforeNestedLoop([this] { finishStrokeBeforeChange(); });
}

frmQvIconEdit::~frmQvIconEdit() {
    // The registered callback holds this window's address, so it has to go before the window does;
    // a nested loop started later would otherwise call into a destroyed object.
    sys::RemoveBeforeNestedLoop(beforeNestedLoop_);
    // Clears the shared target if it still names this window, and leaves it alone when another
    // object has registered since. Form_Unload makes the same test; here it covers a window
    // destroyed without being unloaded.
    if (IIconMultiTarget::Current() == this)
        IIconMultiTarget::setCurrent(nullptr);
}

// ---- menus -----------------------------------------------------------------------------------------

void frmQvIconEdit::buildMenus() {
    mnuFile.setCaption(QStringLiteral("&File"));
    items(mnuFileSub, mnuFile,
          {"&New",
           "&Open ....",
           "-",
           "Auto &Generate Multi Items From 32-BPP ICO/PNG  ....",
           "Impo&rt From Other File Formats",
           "-",
           "&Save   (Single-Icon File)",
           "Save &As   (Single-Icon File) ....",
           "-",
           "Save Original &Multi-Icon File  (Replacement) ....",
           "Save As Multi-Icon File  (Add &To Icon File) ....",
           "Create New Multi-&Icon File From Icons In Panel ....",
           "-",
           "Save As &Cursor ....",
           "-",
           "Save As &Bitmap (BMP)   Per Actual BPP Without Alpha  ....",
           "Save Alpha Icon To &32-BPP Bitmap (BMP) ....",
           "Save Mas&k As Bitmap (BMP)  ....",
           "&Export To Other File Formats",
           "-",
           "M&ulti-Item Icon File",
           "-",
           "&Load Image To Paint Main Screen (&& Exit Icon Editor)",
           "-",
           "&Print"});
    // The numbers count separators too: 1 is Open, 6 is Save and 7 is Save As. Entries 0, 20 and
    // 24 become the parents of the submenus filled below.
    mnuFileSub(1).setShortcut(ctrl(Qt::Key_O));
    mnuFileSub(6).setShortcut(ctrl(Qt::Key_S));
    mnuFileSub(7).setShortcut(ctrl(Qt::Key_T));
    items(mnuFileNewSub, mnuFileSub(0),
          {"&Custom Size ....", "&16x16", "&24x24", "&32x32", "&48x48", "&64x64", "&96x96", "12&8x128"});
    mnuFileNewSub(0).setShortcut(ctrl(Qt::Key_N));
    mnuFileNewSub(1).setShortcut(ctrl(Qt::Key_E));
    items(mnuFileMultiSub, mnuFileSub(20),
          {"&List / Save / Convert / Delete / Add Items ....", "&Reposition Sequence ...."});
    items(mnuFileSubPrintSub, mnuFileSub(24),
          {"Print &Current Icon ....", "Print Icons In Icons &List ...."});
    // Entry 0 is the separator above the history and 1 to 8 are the file slots. They start without
    // text, hidden and disabled; LoadIconFileHistory is called at the first activation.
    for (int16_t i = 0; i <= 8; ++i) {
        ui::Menu &m = mnuFileHistoryIconEditor.Add(i, mnuFile);
        m.setCaption(i == 0 ? QStringLiteral("-") : QString());
        m.setVisible(false);
        m.setEnabled(false);
    }
    mnuFileExitSep.setCaption(QStringLiteral("-"));
    mnuFileExit.setCaption(QStringLiteral("E&xit"));
    // The separator and Exit were constructed with the window, before the other File entries
    // existed. These two calls put them behind the last history slot, separator first, so they
    // must follow the loop that adds the slots.
    mnuFileExitSep.placeAfter(mnuFileHistoryIconEditor(8));
    mnuFileExit.placeAfter(mnuFileExitSep);

    mnuOptions.setCaption(QStringLiteral("&Options"));
    // Form_Activate reads the check mark of entry 4 to decide whether lblDispXY(1) is shown.
    // Entries 0 and 2 carry the submenus added below.
    items(mnuOptionsSub, mnuOptions,
          {"&Starting Screen", "-", "&Grid In Editing Area", "-", "Display Pixel &RGB Of Current Icon", "-",
           "Show &Tooltip Of Color Values on Main Colors Panel", "-",
           "Remind To Create Transparent Area If &Bitmap", "Flag Message When Icon Is With &Alpha Channel",
           "-", "Restore To Default Si&ze Of Screen"});
    items(mnuOptionsSubGrid, mnuOptionsSub(2),
          {"Clean Grid With &Light Lines", "Clean Grid With &Dark Lines", "Clean Grid With D&otted Lines",
           "Patterned Grid - &Gray", "Patterned Grid - Light &Blue", "Patterned Grid -&Turquoise",
           "&No Grid"});
    items(mnuOptionsStartScreenSub, mnuOptionsSub(0),
          {"&Default Size", "Default If Not &Maximized In Last Session ", "&Per Last Session"});

    mnuPalette.setCaption(QStringLiteral("&Palette"));
    items(mnuPaletteSub, mnuPalette,
          {"&16-Color Palette", "&Main Colors Panel", "&Custom 256-Color Palette",
           "&Direct Entry Of Color Value"});

    mnuPopUp.setCaption(QStringLiteral("PopUp"));
    // The menu stays off the menu bar; its entries are still wired in connectHandlers like those
    // of the other menus.
    mnuPopUp.setVisible(false);
    items(mnuPopUpSub, mnuPopUp,
          {"&Open Icon/Cursor File ....", "&General Properties ....", "-",
           "&Show Icons/Cursors In Current Multi-Item File ....", "-",
           "&Preview With Different Screen Colors ....", "-",
           "&View Current Icon/Cursor With Alpha Effects ....", "-", "&Reveal Hotspot Of Original Cursor"});
}

// ---- controls ----------------------------------------------------------------------------------------

void frmQvIconEdit::buildControls() {
    // The docked strips and columns (design client 793 x 561 pixels).
    const int toolbarHeights[4] = {4, 25, 8, 2};
    // Strips 0 to 2 dock at the top of the window. Strip 3 is created further down inside the
    // right column and placed by hand, so it moves with that column.
    for (int16_t i = 0; i <= 2; ++i) {
        ui::PictureBox &t = picToolbar.Add(i, *this);
        t.setScaleMode(ui::vbPixels);
        t.setBorderStyle(0);
        t.setAlign(ui::vbAlignTop);
        t.setHeight(toolbarHeights[i]);
    }
    for (int16_t i = 0; i <= 1; ++i) {
        ui::PictureBox &s = picStatusBar.Add(i, *this);
        s.setScaleMode(ui::vbPixels);
        s.setBorderStyle(0);
        s.setAlign(ui::vbAlignBottom);
        s.setHeight(i == 0 ? 24 : 22);
    }
    picContainerLeft.setScaleMode(ui::vbPixels);
    picContainerLeft.setAutoRedraw(true);
    picContainerLeft.setBorderStyle(0);
    picContainerLeft.setAlign(ui::vbAlignLeft);
    picContainerLeft.setWidth(89);
    picContainerMiddle.setScaleMode(ui::vbPixels);
    picContainerMiddle.setAutoRedraw(true);
    picContainerMiddle.setBorderStyle(0);
    picContainerMiddle.setAlign(ui::vbAlignLeft);
    picContainerMiddle.setWidth(246);
    picContainerRight.setScaleMode(ui::vbPixels);
    picContainerRight.setBorderStyle(0);
    picContainerRight.setAlign(ui::vbAlignRight);
    // The columns take 89 + 246 + 417 = 752 of the 793 design pixels. The 41 pixels left over,
    // from x = 335 on, are the gap that holds the "A" button, the screen colour button and the
    // grid size options.
    picContainerRight.setWidth(417);
    picToolbar.Add(3, picContainerRight).Move(0, 0, 417, 2);

    // Status bar 0: the file panel with the progress bar, four mark panels and the size grip.
    const int panelWidths[6] = {300, 25, 53, 71, 84, 14};
    // Lays the panels from left to right with gaps of 2, giving lefts of 2, 304, 331, 386, 459 and
    // 545. This is a starting position; picStatusBar_Resize later lays them out again from the
    // right edge.
    int x = 2;
    for (int16_t i = 0; i <= 5; ++i) {
        ui::PictureBox &p = picStatusPanel.Add(i, picStatusBar(0));
        p.setScaleMode(ui::vbPixels);
        p.setBorderStyle(i == 5 ? 0 : 1);
        p.Move(x, 2, panelWidths[i], i == 5 ? 14 : 21);
        x += panelWidths[i] + 2;
        if (i <= 4) {
            ui::Label &l = lblStatusPanel.Add(i, p);
            // The label of panel 4 starts at 22 instead of 2 and is 84 - 24 = 60 wide, which
            // leaves the left end of that panel free.
            l.Move(i == 4 ? 22 : 2, 3, panelWidths[i] - (i == 4 ? 24 : 6), 15);
            l.setBackStyle(0);
        }
    }
    picProgressContainer.setVisible(false);
    imgAlphaOnStatusPanel.setVisible(false);
    for (int16_t i = 0; i <= 2; ++i) {
        ui::Label &l = lblDispXY.Add(i, picStatusBar(1));
        // The starting places are 4, 144 and 284. Form_Resize later reverses the order on screen:
        // label 2 at the left of the canvas column, label 1 past its middle and label 0 at the
        // right end of the bar.
        l.Move(4 + 140 * i, 4, 130, 15);
    }
    lblMix.Move(0, 0, 100, 15);
    lblMix.setVisible(false);
    lblForExtendedFrame.setVisible(false);

    // The icons column: six slots with their thumbnails and size labels; the hidden pictures of each
    // container lie on the window.
    for (int16_t i = 0; i < kContainers; ++i) {
        ui::PictureBox &slot = picPanelShowContainer.Add(i, picContainerLeft);
        slot.setScaleMode(ui::vbPixels);
        slot.setAutoRedraw(true);
        slot.setBorderStyle(0);
        // A pitch of 78 holds the 60-pixel slot, a gap of 3, the 13-pixel label and 2 to spare.
        // picContainerLeft_Resize works out the pitch again from the real height of the column.
        slot.Move(12, 8 + 78 * i, 64, 60);
        ui::PictureBox &show = picPanelShow.Add(i, slot);
        pixelBox(show, true);
        // The offsets agree with the centring in picContainerLeft_Resize: (64 - 32) / 2 - 1 = 15
        // and (60 - 32) / 2 - 1 = 13.
        show.Move(15, 13, 32, 32);
        show.setBackColor(kGrey);
        show.setOLEDropMode(1);
        ui::Label &l = lblPanelIcon.Add(i, picContainerLeft);
        l.setAlignment(2);
        l.setBackStyle(0);
        l.Move(12, 8 + 78 * i + 63, 64, 13);
        // Each container has three hidden boxes that share its index: image, mask and composed
        // icon. They are children of the window, not of the slot, so moving a slot leaves them
        // alone.
        for (auto *arr : {&picPanelImage, &picPanelMask, &picPanelIcon}) {
            ui::PictureBox &b = arr->Add(i, *this);
            pixelBox(b, false);
            b.Move(0, 0, 32, 32);
        }
        // Black image and white mask are the Windows form of an entirely transparent icon: AND
        // with white keeps the background and XOR with black does not change it. The grey of the
        // icon box stands for that background, so an empty container shows plain grey.
        picPanelImage(i).setBackColor(0);
        picPanelMask(i).setBackColor(0xFFFFFF);
        picPanelIcon(i).setBackColor(kGrey);
    }

    // The middle column: the two previews, their scroll bars and buttons, the side-panel holder.
    for (ui::PictureBox *b : {&picMaskBase, &picIconBase}) {
        b->setScaleMode(ui::vbPixels);
        b->setBorderStyle(0);
        b->setBackColor(0xE0E0E0);
    }
    // The previews cover x = 30 to 126 and 132 to 228 and share one pair of scroll bars, so the
    // horizontal bar below spans both: 30 + 198 = 228.
    picMaskBase.Move(30, 6, 96, 96);
    picIconBase.Move(132, 6, 96, 96);
    pixelBox(picMask, true);
    pixelBox(PicIcon, true);
    picMask.setBackColor(0xFFFFFF);
    PicIcon.setBackColor(kGrey);
    picMask.Move(0, 0, 32, 32);
    PicIcon.Move(0, 0, 32, 32);
    hsrIcon.Move(30, 104, 198, 14);
    vsrIcon.Move(230, 6, 14, 96);
    hsrIcon.setVisible(false);
    vsrIcon.setVisible(false);
    for (int16_t i = 0; i <= 1; ++i) {
        ui::PictureBox &b = imgUpdIconsPanel.Add(i, picContainerMiddle);
        b.setScaleMode(ui::vbPixels);
        b.setAutoRedraw(true);
        b.setBorderStyle(1);
        // Button 1 lies above button 0: the tops are 30 and 56.
        b.Move(4, 30 + 26 * (1 - i), 20, 20);
        b.setToolTipText(i == 0 ? QStringLiteral("Update icons panel")
                                : QStringLiteral("Reload from icons panel"));
        // Arrows: 0 points left (into the panel), 1 points right (into the editing area).
        for (int k = 0; k < 6; ++k) {
            // Draws the arrowhead as six upright lines from the tip outwards, each starting one
            // pixel higher and ending one lower than the last. For button 0 they go from x = 5, y
            // = 8 to 9, to x = 10, y = 3 to 14; button 1 mirrors this from x = 12 down to 7.
            const int xx = i == 0 ? 5 + k : 12 - k;
            b.Line(xx, 8 - k, xx, 9 + k, 0x000000);
        }
    }
    picFraContainer.setScaleMode(ui::vbPixels);
    picFraContainer.setBorderStyle(0);
    picFraContainer.Move(6, 124, 233, 348);
    static const char *captions[19] = {"",
                                       "Icons List",
                                       "Save as cursor",
                                       "Print",
                                       "Rotate image",
                                       "Available Undo's",
                                       "Preview - different screen colors",
                                       "",
                                       "Create circle border",
                                       "Sphere",
                                       "Buttonize",
                                       "Gradient unpainted area",
                                       "Adjust brightness of colors",
                                       "Sharpen/soften image",
                                       "Effects - shades",
                                       "Image for disabled button",
                                       "Shift Image",
                                       "Reduce number of colors",
                                       "Resize"};
    for (int16_t i = 0; i <= 18; ++i) {
        // The position in the caption table is the frame number used throughout, for example 3 for
        // printing, 4 for rotating and 18 for resizing. The frames exist already, since the
        // initialiser list asked for some of them.
        ui::Frame &f = panelFrame(i);
        f.Move(3, 4, 226, 338);
        f.setCaption(QString::fromLatin1(captions[i]));
        // The frames lie on top of one another in the same place, so one at a time may be visible.
        // Frame 0, which has no caption, is the resting state.
        f.setVisible(i == 0);
    }
    for (int16_t i = 0; i <= 1; ++i) {
        ui::ComboBox &c = cboCursorHotSpot.Add(i, fraPanel(2));
        // Controls inside a frame are placed in twips, 15 to a pixel at 96 dpi, while picture
        // boxes set to vbPixels take pixels. The factor 15 keeps the numbers readable as pixels:
        // 20 * 15 = 300 twips is 20 pixels.
        c.Move((20 + 100 * i) * 15, 40 * 15, 80 * 15, 22 * 15);
    }
    for (int16_t i = 0; i <= 2; ++i)
        cboCast.Add(i, panelFrame(14)).Move((10 + 70 * i) * 15, 40 * 15, 60 * 15, 22 * 15);
    for (int16_t i = 0; i <= 2; ++i)
        cboBrightness.Add(i, panelFrame(12)).Move((10 + 70 * i) * 15, 80 * 15, 60 * 15, 22 * 15);
    for (int16_t i = 0; i <= 1; ++i)
        cboGradientAngle.Add(i, panelFrame(11)).Move((10 + 100 * i) * 15, 40 * 15, 80 * 15, 22 * 15);
    // The first pass creates picANIContainer(0) and the next two find it, so the container is
    // added once and the three lists share it.
    for (int16_t i = 0; i <= 2; ++i)
        cboANI.Add(i, picANIContainer.Exists(0) ? picANIContainer(0) : picANIContainer.Add(0, *this))
            .Move(10 + 60 * i, 30, 50, 22);
    picIconsListBase.setVisible(false);
    cboPanelNum.setVisible(false);
    // The colour panel's brush size and mixer step lists (the panel's other controls come with it).
    cboBrushSize.Move(10 * 15, 300 * 15, 50 * 15, 22 * 15);
    cboBrushSize.setToolTipText(QStringLiteral("Brush size"));
    cboIntervalColor.Move(150 * 15, 300 * 15, 50 * 15, 22 * 15);
    ckbRotateApplyCutOff.setCaption(QStringLiteral("Apply alpha cutoff"));
    ckbRotateApplyCutOff.Move(10 * 15, 200 * 15, 120 * 15, 20 * 15);
    cboRotateAlphaCutoff.Move(140 * 15, 200 * 15, 60 * 15, 22 * 15);
    cmdEditAlphaChannel.Move(10 * 15, 300 * 15, 120 * 15, 24 * 15);
    picCircleBorderColor.Move(10 * 15, 40 * 15, 30 * 15, 20 * 15);
    for (int16_t i = 0; i <= 1; ++i) {
        ui::OptionButton &o = optCircleBorder.Add(i, panelFrame(8));
        o.Move(10 * 15, (70 + 24 * i) * 15, 150 * 15, 20 * 15);
        o.setCaption(i == 0 ? QStringLiteral("Default style") : QStringLiteral("Simple single"));
    }
    cboResizeIcon.Move(10 * 15, 40 * 15, 120 * 15, 22 * 15);
    ckbResizeIconUseGFIplus.setCaption(QStringLiteral("Use GDIplus"));
    ckbResizeIconUseGFIplus.Move(10 * 15, 70 * 15, 120 * 15, 20 * 15);
    ckbResizeIconUseGFIplus.setValue(1);
    cmdShowHotspot.Move(20 * 15, 80 * 15, 120 * 15, 24 * 15);
    cmdShowHotspot.setCaption(QStringLiteral("Reveal hotspot"));

    // The strip between the middle column and the canvas column.
    picAlphaHoldViewContainer.setScaleMode(ui::vbPixels);
    picAlphaHoldViewContainer.setBorderStyle(0);
    // Place for the small layout. With the large one Form_Load moves this box and the colour
    // button, because the middle column is then wider.
    picAlphaHoldViewContainer.Move(338, 112, 22, 22);
    cmdAlphaHoldView.Move(0, 0, 22, 22);
    cmdAlphaHoldView.setCaption(QStringLiteral("A"));
    cmdAlphaHoldView.setEnabled(false);
    cmdScreenColor.Move(341, 140, 16, 17);
    cmdScreenColor.setEnabled(false);
    picOptEnlargeContainer.setScaleMode(ui::vbPixels);
    picOptEnlargeContainer.setBorderStyle(0);
    picOptEnlargeContainer.Move(340, 300, 22, 195);
    for (int16_t i = 0; i <= 1; ++i) {
        ui::OptionButton &o = optEnlarge.Add(i, picOptEnlargeContainer);
        o.Move(2, 4 + 24 * i, 18, 18);
        o.setToolTipText(i == 0 ? QStringLiteral("Default grid") : QStringLiteral("Enlarged grid"));
        o.setEnabled(false);
        ui::CommandButton &b = cmdMoveTo.Add(i, picOptEnlargeContainer);
        b.Move(1, 60 + 26 * i, 20, 22);
        b.setCaption(i == 0 ? QStringLiteral("^") : QStringLiteral("v"));
        b.setEnabled(false);
    }
    picOptEnlargeContainer.setVisible(false);

    // The canvas column: the tool box frames and the canvas room with its view, canvas and bars.
    for (int16_t i = 0; i <= 1; ++i) {
        ui::Frame &f = fraTools.Add(i, picContainerRight);
        // Both tool frames occupy the same place and one is shown at a time. The top of -2 pushes
        // the upper edge of the frame just out of sight.
        f.Move(0, -2, 411, 47);
        f.setVisible(i == 1);
    }
    for (int16_t i = 0; i <= 1; ++i) {
        ui::PictureBox &room = picDispContainer(i);
        room.setScaleMode(ui::vbPixels);
        room.setBorderStyle(i == 0 ? 0 : 1);
        room.setBackColor(i == 0 ? 0x8C8C8C : 0x808080);
    }
    // The tool frames end at -2 + 47 = 45, so the room starts at 50. InitPictureBoxes and
    // picContainerRight_Resize use the same 50, and a change here has to be made there as well.
    picDispContainer(0).Move(0, 50, 413, 426);
    picDispContainer(1).Move(10, 10, 390, 390);
    pixelBox(picDisp, false);
    picDisp.setBackColor(kGrey);
    vsrDisp.setVisible(false);
    hsrDisp.setVisible(false);

    // Hidden planes and buffers.
    for (ui::PictureBox *b :
         {&picImage, &picAlpha, &picUndo, &picTemp, &picTemp2, &picAuto, &picImageRegion, &picMaskRegion,
          &picAlphaRegion, &picImageSnap, &picMaskSnap, &picImageTemp, &picMaskTemp})
        pixelBox(*b, false);
    picImage.setBackColor(0);
    picAlpha.setBackColor(0xFFFFFF);
    picImage.Move(0, 0, 32, 32);
    // Three 32-pixel icons wide and one high. InitPictureBoxes repeats the size for the client
    // area.
    picUndo.Move(0, 0, 96, 32);
    for (int16_t i = 0; i <= 1; ++i) {
        ui::PictureBox &t = picTile.Add(i, *this);
        pixelBox(t, false);
    }
    // The hatch sources: 36 x 36 on light grey, one pixel in five in the hatch colour where
    // (x + y) mod 5 = 2, lines falling from top right to bottom left.
    const int32_t hatch[3] = {0x808080, 0xFF8080, 0x808000};
    // The colours are in Windows order, blue in the high byte and red in the low one. So 0xFF8080
    // is a light blue and 0x808000 a turquoise, in the same order as the three patterned entries
    // of the grid menu.
    for (int16_t i = 0; i <= 2; ++i) {
        ui::PictureBox &s = picTileSource.Add(i, *this);
        pixelBox(s, false);
        s.setBackColor(kGrey);
        // Sized before the device context is fetched, so that the loop below writes to a surface
        // of the full 36 x 36 pixels.
        SizePictureBoxClient(s, 36, 36);
        const gdi::HDC dc = s.hDC();
        for (int y = 0; y < 36; ++y)
            for (int xx = 0; xx < 36; ++xx)
                if ((xx + y) % 5 == 2)
                    gdi::SetPixelV(dc, xx, y, uint32_t(hatch[i]));
        // Turns the drawn pixels into the box's picture, so the hatch becomes its background
        // rather than a drawing on top of it.
        s.setPicture(s.Image());
    }
    ui::PictureBox &ani = picANIContainer(0);
    ani.setScaleMode(ui::vbPixels);
    ani.setVisible(false);
}

// Ties the signals to the handler methods. For a control array the index of the element comes
// first, so one method serves the whole array. The lambdas hold this window's address, which holds
// good because the controls are its own members.
void frmQvIconEdit::connectHandlers() {
    mnuFile.Click.connect([this] { mnuFile_Click(); });
    mnuFileSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuFileSub_Click(i); });
    mnuFileNewSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuFileNewSub_Click(i); });
    mnuFileMultiSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuFileMultiSub_Click(i); });
    mnuFileHistoryIconEditor.connect(&ui::Menu::Click,
                                     [this](int16_t i) { mnuFileHistoryIconEditor_Click(i); });
    mnuFileExit.Click.connect([this] { mnuFileExit_Click(); });
    cmdShowHotspot.Click.connect([this] { cmdShowHotspot_Click(); });
    mnuPopUpSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuPopUpSub_Click(i); });
    mnuToolBox.Click.connect([this] { mnuToolBox_Click(); });
    mnuToolboxSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuToolboxSub_Click(i); });
    imgTool.connect(&ui::Control::Click, [this](int16_t i) { imgTool_Click(i); });
    picDisp.MouseDown.connect(
        [this](int16_t b, int16_t s, float x, float y) { picDisp_MouseDown(b, s, x, y); });
    picDisp.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picDisp_MouseMove(b, s, x, y); });
    picDisp.MouseUp.connect([this](int16_t b, int16_t s, float x, float y) { picDisp_MouseUp(b, s, x, y); });
    mnuPaletteSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuPaletteSub_Click(i); });
    picPanelShow.connect(&ui::Control::Click, [this](int16_t i) { picPanelShow_Click(i); });
    picPanelShow.connect(&ui::Control::DblClick, [this](int16_t i) { picPanelShow_DblClick(i); });
    picPanelShowContainer.connect(&ui::Control::Click, [this](int16_t i) { picPanelShowContainer_Click(i); });
    // The slot and the thumbnail in it share the double-click handler, so a double click beside
    // the small picture does the same as one on it. Single clicks have separate handlers.
    picPanelShowContainer.connect(&ui::Control::DblClick, [this](int16_t i) { picPanelShow_DblClick(i); });
    // The drop effect is passed on by reference, so what the handler writes into it goes back to
    // the source of the drag.
    picPanelShow.connect(&ui::Control::OLEDragOver,
                         [this](int16_t i, const QStringList &d, int32_t &e, int16_t, int16_t, float, float,
                                int16_t) { picPanelShow_OLEDragOver(i, d, e); });
    picPanelShow.connect(&ui::Control::OLEDragDrop,
                         [this](int16_t i, const QStringList &d, int32_t &e, int16_t, int16_t, float, float) {
                             picPanelShow_OLEDragDrop(i, d, e);
                         });
    imgUpdIconsPanel.connect(&ui::Control::Click, [this](int16_t i) { imgUpdIconsPanel_Click(i); });
    optEnlarge.connect(&ui::Control::Click, [this](int16_t i) { optEnlarge_Click(i); });
    cmdMoveTo.connect(&ui::Control::Click, [this](int16_t i) { cmdMoveTo_Click(i); });
    vsrDisp.Change.connect([this] { vsrDisp_Change(); });
    // Scroll is raised while the thumb is being dragged and Change when the value settles. Tying
    // both to one handler makes the canvas follow the drag; the other bars do the same.
    vsrDisp.Scroll.connect([this] { vsrDisp_Change(); });
    hsrDisp.Change.connect([this] { hsrDisp_Change(); });
    hsrDisp.Scroll.connect([this] { hsrDisp_Change(); });
    vsrIcon.Change.connect([this] { vsrIcon_Change(); });
    vsrIcon.Scroll.connect([this] { vsrIcon_Change(); });
    hsrIcon.Change.connect([this] { hsrIcon_Change(); });
    hsrIcon.Scroll.connect([this] { hsrIcon_Change(); });
    // Attached to the canvas and to the view around it, so the wheel also works over the margin
    // beside a small canvas.
    canvasWheel.Attach(picDisp);
    canvasWheel.Attach(picDispContainer(1));
    for (ui::Control *c :
         std::initializer_list<ui::Control *>{&PicIcon, &picIconBase, &picMask, &picMaskBase})
        previewWheel.Attach(*c);
    // From here on size changes run the layout code. The sizes set in buildControls came earlier
    // and did not, which is why Form_Activate calls several of these handlers by hand.
    picStatusBar.connect(&ui::PictureBox::Resize, [this](int16_t i) { picStatusBar_Resize(i); });
    picToolbar.connect(&ui::PictureBox::Resize, [this](int16_t i) { picToolbar_Resize(i); });
    picContainerLeft.Resize.connect([this] { picContainerLeft_Resize(); });
    picContainerMiddle.Resize.connect([this] { picContainerMiddle_Resize(); });
    picContainerRight.Resize.connect([this] { picContainerRight_Resize(); });
    picDispContainer.connect(&ui::PictureBox::Resize, [this](int16_t i) { picDispContainer_Resize(i); });
    picDispContainer.connect(&ui::Control::MouseMove,
                             [this](int16_t i, int16_t b, int16_t s, float x, float y) {
                                 picDispContainer_MouseMove(i, b, s, x, y);
                             });
    picDispContainer.connect(&ui::Control::MouseDown,
                             [this](int16_t i, int16_t b, int16_t s, float x, float y) {
                                 picDispContainer_MouseDown(i, b, s, x, y);
                             });
}

// ---- start-up --------------------------------------------------------------------------------------

void frmQvIconEdit::Form_Load() {
    IIconMultiTarget::setCurrent(this);
    // Stays set until the last line of this method. Form_Resize returns at once while it is on,
    // because the minimum size and base widths it works with are still being worked out here.
    IgnoreEvents = true;
    FirstActivation = true;
    TwipsPerPixelX = num::CLng(ui::Screen::TwipsPerPixelX());
    TwipsPerPixelY = num::CLng(ui::Screen::TwipsPerPixelY());
    for (int16_t i = 0; i < kContainers; ++i)
        lblPanelIcon(i).setCaption(QString());

    // The desktop's size decides the layout.
    ScreenPixelWidth = num::CLng(ui::Screen::Width() / TwipsPerPixelX);
    ScreenPixelHeight = num::CLng(ui::Screen::Height() / TwipsPerPixelY);
    // The large layout needs a desktop bigger than its default window in both directions. At 15
    // twips to a pixel that window is about 873 x 647, so a 1024 x 768 desktop gets it and an 800
    // x 600 one does not.
    if (13100.0 / TwipsPerPixelX < ScreenPixelWidth && 9700.0 / TwipsPerPixelY < ScreenPixelHeight) {
        LargeLayout = true;
        DefaultWidth = 13100;
        DefaultHeight = 9700;
        // Room for the larger previews: 30 + 139 + 6 + 139 = 314 of the 320 pixels. The mask
        // preview is sized first because the icon preview takes its left edge from it.
        picContainerMiddle.setWidth(320);
        picMaskBase.Move(picMaskBase.Left(), picMaskBase.Top(), 139, 139);
        picIconBase.Move(picMaskBase.Left() + picMaskBase.Width() + 6, picIconBase.Top(), 139, 139);
        // The two transfer buttons sit just above and just below the middle of the previews.
        imgUpdIconsPanel(1).setTop(picMaskBase.Top() + picMaskBase.Height() / 2 - 16);
        imgUpdIconsPanel(0).setTop(picMaskBase.Top() + picMaskBase.Height() / 2 + 6);
        picAlphaHoldViewContainer.setTop(picMaskBase.Top() + picMaskBase.Height() / 2 +
                                         picAlphaHoldViewContainer.Height() + 14);
        // Just past the right edge of the widened middle column, with a larger gap at 120 dpi and
        // above.
        picAlphaHoldViewContainer.setLeft(picContainerMiddle.Left() + picContainerMiddle.Width() +
                                          (gScreenDpiX >= 120 ? 22 : 3));
        cmdScreenColor.setTop(picContainerRight.Top() + picDispContainer(0).Top() + 2);
        cmdScreenColor.setLeft(picAlphaHoldViewContainer.Left() +
                               (picAlphaHoldViewContainer.Width() - cmdScreenColor.Width()) / 2);
    } else {
        LargeLayout = false;
        // At 15 twips to a pixel this is a window of 801 x 609.
        DefaultWidth = 12015;
        DefaultHeight = 9135;
    }

    // Progress bars hidden.
    picProgressContainer.setVisible(false);
    picProgress.setWidth(5);

    ComputeZoomFactor();
    setScaleMode(ui::vbPixels);
    lblForExtendedFrame.setLeft(picStatusPanel(0).Left() + 2);
    lblForExtendedFrame.setWidth(picStatusPanel(0).Width() - 4);
    ClearStatusPanels();
    // Has to follow the choice of layout, because it draws the frame round the previews where they
    // now stand and notes the width of the canvas column as the base for later resizing.
    InitPictureBoxes();

    // Red, since the low byte is the red one.
    ColorToUse = 0x0000FF;
    picColorToUse.setBackColor(ColorToUse);
    SampleScaleX = TwipsPerPixelX;
    SampleScaleY = TwipsPerPixelY;
    SetDefaultOptions();

    // Six empty containers, each knowing its own place.
    for (int16_t i = 0; i < kContainers; ++i) {
        // ClearContainer takes no index, so the loop steps CurrentContainer through the six places
        // and it is set back to 0 afterwards. Position is written after the clearing, so it is the
        // value that stays.
        CurrentContainer = i;
        ClearContainer();
        Containers[size_t(i)].Position = i;
    }
    CurrentContainer = 0;
    PicIcon.setBackColor(kGrey);
    picDisp.setBackColor(kGrey);
    FillPanelLists();
    ShowPixelInfoLabels(true);

    // The window at its default size at the top-left corner (the stored placement is read by the
    // settings).
    PlaceWindowFromSettings();
    // The size the window has at this moment becomes the smallest allowed one, and Form_Resize
    // also measures from it how much wider the canvas column has to be. It must therefore be read
    // after the window has been placed.
    MinWidth = num::CLng(Width());
    MinHeight = num::CLng(Height());
    StatusPanelsWidth = 0;
    // The sum of the four fixed panels, 25 + 53 + 71 + 84 = 233 at the design widths.
    // picStatusBar_Resize subtracts it to find what is left for panel 0.
    for (int16_t k = 1; k <= 4; ++k)
        StatusPanelsWidth += num::CLng(picStatusPanel(k).Width());

    LastFolder = ReadLastFolder();
    // A folder whose text starts with A or B, the floppy drive letters on Windows, is not taken up
    // again; UserStartFolder then gets an empty text to start from.
    if (LastFolder.left(1).toUpper() == QLatin1String("A") ||
        LastFolder.left(1).toUpper() == QLatin1String("B"))
        LastFolder.clear();
    LastFolder = UserStartFolder(LastFolder);
    DesktopFolder = GetSpecialFolderPath(16);

    // The shared alpha plane and every container's arrays hold one element.
    gAlphaPlane.redim(0, 0, 0, 0);
    // The zeros are bounds and not sizes, so the arrays hold the single element (0, 0) instead of
    // being empty.
    for (int i = 0; i < kContainers; ++i) {
        StoredAlpha[size_t(i)].redim(0, 0, 0, 0);
        WorkingAlpha[size_t(i)].redim(0, 0, 0, 0);
    }
    UndoList.clear();
    RedoList.clear();

    // Menu entry and colour panel share a number, and one panel is visible at a time. The session
    // starts with the 16-colour palette.
    for (int16_t i = 0; i <= 3; ++i) {
        mnuPaletteSub(i).setChecked(i == 0);
        fraOfColorPanel(i).setVisible(i == 0);
    }
    lblCustomPaletteFileName.setCaption(QString());
    for (int16_t i = 0; i <= 2; ++i)
        HsrRGB(i).setValue(255);
    MixerRefresh(-1);
    DrawMixGradient();
    CreateColorChart16();
    CreateColorChart256();
    // The flag, the check box, the length limit and the range label describe the same state and
    // have to agree: hexadecimal entry takes six digits, 0 to FFFFFF.
    DirectEntryIsHex = true;
    ckbAsHexColorValue.setValue(1);
    txbDirectEntryColorValue.setMaxLength(6);
    txbDirectEntryColorValue.setText(QString());
    lblGeneral(0).setCaption(QStringLiteral("0 to FFFFFF"));
    for (int16_t i = 0; i <= 18; ++i)
        fraPanel(i).setVisible(i == 0);
    // Has to name the frame that the loop above left visible.
    shownPanel_ = 0;
    // Last step, once the sizes and lists that the handlers rely on are in place.
    IgnoreEvents = false;
}

void frmQvIconEdit::FillPanelLists() {
    // Whole numbers from..to by step, plain decimal text; the initial choice by position.
    auto numbers = [](ui::ComboBox &c, int from, int to, int step, int32_t choice) {
        // Counts up or down according to the sign of step, which must not be 0 or the loop would
        // not move on. The choice is a position in the list and not a value, so changing a range
        // also changes what is preselected.
        c.Clear();
        for (int v = from; step > 0 ? v <= to : v >= to; v += step)
            c.AddItem(QString::number(v));
        c.setListIndex(choice);
    };
    auto texts = [](ui::ComboBox &c, std::initializer_list<const char *> items, int32_t choice) {
        c.Clear();
        for (const char *t : items)
            c.AddItem(QString::fromLatin1(t));
        c.setListIndex(choice);
    };
    // Position 12 in a list that starts at 5 preselects 17.
    numbers(cboIntervalColor, 5, 30, 1, 12);
    numbers(cboBrushSize, 1, 6, 1, 0);
    const QLocale locale;
    for (ui::ComboBox *c : {&cboLeftMargin, &cboTopMargin}) {
        c->Clear();
        // Margins from 0.00 to 4.00, with position 20 giving 1.00. Multiplying a whole number
        // avoids the rounding error that adding 0.05 over and over would build up. The text uses
        // the locale's decimal mark, 1,00 in some countries, so code that reads it back has to
        // allow for that.
        for (int k = 0; k <= 80; ++k)
            c->AddItem(locale.toString(k * 0.05, 'f', 2));
        c->setListIndex(20);
    }
    // The entries are 25, 50, 75, 100 and so on; position 3 preselects 100.
    numbers(cboPrintSize, 25, 200, 25, 3);
    // Holds 721 whole angles. Position 360 is -360 + 360 = 0, so no rotation is preselected. The
    // scroll bar below gets the same two limits and must keep them if the list changes.
    numbers(cboRotateImageAngle, -360, 360, 1, 360);
    hsrRotateImageAngle.setMin(-360);
    hsrRotateImageAngle.setMax(360);
    numbers(cboButtonizePattern, 1, 3, 1, 0);
    texts(cboSphere, {"Normal Size", "Smaller (3/4)", "Tiny (1/2)"}, 0);
    for (int16_t i = 0; i <= 2; ++i)
        numbers(cboCast(i), 0, 255, 1, 127);
    hsrCast.setMin(0);
    hsrCast.setMax(255);
    hsrCast.setValue(127);
    texts(cboConfineColors, {"Stucki", "Floyd Steinberg", "Burke", "Ordered"}, 0);
    // Steps of 5 from -90: position 18 is -90 + 18 * 5 = 0, which leaves the brightness as it is.
    // The three lists of the next loop work the same way.
    numbers(cboBrightnessOverall, -90, 90, 5, 18);
    for (int16_t i = 0; i <= 2; ++i)
        numbers(cboBrightness(i), -90, 90, 5, 18);
    // Position 2 is "Original", the neutral middle of the five.
    texts(cboSharpenSoften, {"Sharpen strong", "Sharpen", "Original", "Soften", "Soften strong"}, 2);
    for (int16_t i = 0; i <= 1; ++i)
        numbers(cboGradientAngle(i), 0, 360, 1, 0);
    // Position 60 preselects 135 + 60 = 195.
    numbers(cboDisabledBtnCutoff, 135, 255, 1, 60);
    // Position 29 preselects 30, since this list starts at 1 while the two after it start at 0.
    numbers(cboANI(0), 1, 90, 1, 29);
    numbers(cboANI(1), 0, 31, 1, 0);
    numbers(cboANI(2), 0, 31, 1, 0);
    for (ui::Timer *t : {&Timer1, &Timer2}) {
        // Both timers are set up stopped, with an interval of 300 milliseconds for when they are
        // started.
        t->setEnabled(false);
        t->setInterval(300);
    }
}

// Second half of the start-up, for work that needs the window on screen. It runs at the first
// activation; later ones return at the flag.
void frmQvIconEdit::Form_Activate() {
    if (!FirstActivation)
        return;
    // Cleared before the work starts, because that work handles pending events through DoEvents
    // and a second activation could otherwise enter here again.
    FirstActivation = false;
    CustomPaletteRGB.fill(PaletteRGB{});
    InvalidFileMessage = QStringLiteral("Invalid icon/cursor file.\r\n\r\n");
    // Called by hand, since the size changes during Form_Load were turned away by IgnoreEvents.
    Form_Resize();
    picStatusBar_Resize(0);
    for (int16_t i = 0; i <= 1; ++i) {
        optEnlarge(i).setEnabled(false);
        cmdMoveTo(i).setEnabled(false);
    }
    // Set after the loop above, which leaves both options disabled, so the default grid is marked
    // although it cannot be clicked yet.
    optEnlarge(0).setValue(true);
    LoadEditorOptions();
    ApplyStartingScreen();
    ApplyGridChoice();
    lblDispXY(1).setVisible(mnuOptionsSub(4).Checked());
    LoadIconFileHistory();
    UpdateToolbarState();
    // The status bar is laid out once more because ApplyStartingScreen has run since the first
    // call, and the size grip depends on whether the window is maximized.
    picStatusBar_Resize(0);
    picStatusBar_Resize(1);
    picToolbar_Resize(1);
    picContainerLeft_Resize();
    ShowToolsFrame(false);
    CurrentContainer = 0;
    LastFileSpec.clear();
    ClearStatusPanels();
    HighlightContainerNumber(0);
    // Lets waiting resize and paint events take effect before the planes are centred.
    ui::DoEvents();
    CentreEditingPlanes();
    vsrIcon.setVisible(false);
    hsrIcon.setVisible(false);
    picToolbar(0).ZOrder(0);
    picToolbar(2).ZOrder(0);
    UpdateCanvasScrollBars();
    ui::Screen::setMousePointer(ui::vbDefault);
    PrintAniTitle();

    // A file handed over at start-up is opened if its extension is .ico or .cur in upper or lower
    // case; other names are passed over silently. The numbers 1 and 2 tell icon from cursor, as
    // the type field in the header of such files does.
    if (gFileToOpen.size() >= 2) {
        const QString ext = ParseFilePath(gFileToOpen, 6).toUpper();
        if (ext == QLatin1String(".ICO") || ext == QLatin1String(".CUR")) {
            LoadIconFile(gFileToOpen, true, false, ext == QLatin1String(".ICO") ? 1 : 2, true);
            ChoosePaletteForIcon();
        }
    }
}

// ---- closing ---------------------------------------------------------------------------------------

QString frmQvIconEdit::UnsavedContainerLines(int &outCount) const {
    // Builds one line for each occupied container that is changed or unsaved, such as "Icon Seq 1"
    // for container 0 followed by its file, since users count from 1. The count goes out
    // separately so that callers can choose between "is" and "are"; 0 comes with an empty text.
    QString lines;
    outCount = 0;
    for (int i = 0; i < kContainers; ++i) {
        const IconContainer &c = Containers[size_t(i)];
        if (c.Occupied && (c.Changed || c.Unsaved)) {
            lines += QStringLiteral("Icon Seq ") + QString::number(i + 1) + QStringLiteral("    ") +
                     c.FileSpec.trimmed() + QStringLiteral("\r\n");
            ++outCount;
        }
    }
    return lines;
}

// Runs before the window closes and can stop it by setting Cancel to 1. With nothing unsaved it
// closes without a question, and so it does when ExitConfirmed is set. The held stroke is ended
// before that test, so this happens on a confirmed exit too.
void frmQvIconEdit::Form_QueryUnload(int16_t &Cancel, int16_t) {
    setMousePointer(ui::vbDefault);
    FinishStrokeInFlight(); // a stroke still held counts among the unsaved changes
    if (ExitConfirmed)
        return;
    int n = 0;
    const QString lines = UnsavedContainerLines(n);
    if (n == 0)
        return;
    const QString text =
        QStringLiteral("The following ") + (n == 1 ? QStringLiteral("is") : QStringLiteral("are")) +
        QStringLiteral(" not saved yet: \r\n\r\n") + lines + QStringLiteral("\r\nProceed to exit still?\r\n");
    if (ui::MsgBox(text, ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
        Cancel = 1;
}

// Unlike Form_QueryUnload it asks even when nothing is unsaved, with the caller's question or a
// standard one; if something is unsaved, the list replaces the caller's question. It returns true
// unless the answer is No. It does not set ExitConfirmed, so unloading without that flag asks a
// second time about unsaved icons.
bool frmQvIconEdit::ConfirmExitEditor(const QString &inQuestion) {
    setMousePointer(ui::vbDefault);
    FinishStrokeInFlight();
    int n = 0;
    const QString lines = UnsavedContainerLines(n);
    QString text;
    if (n > 0)
        text = QStringLiteral("The following ") + (n == 1 ? QStringLiteral("is") : QStringLiteral("are")) +
               QStringLiteral(" not saved yet: \r\n\r\n") + lines +
               QStringLiteral("\r\nProceed to exit Icon Editor still?\r\n");
    else
        text = inQuestion.isEmpty() ? QStringLiteral("Exit Icon Editor?") : inQuestion;
    return ui::MsgBox(text, ui::vbQuestion | ui::vbYesNo, kTitle) != ui::vbNo;
}

void frmQvIconEdit::mnuFileExit_Click() {
    // Chosen while the editor's work yields: its question comes once the work has returned.
    if (AfterWorkBeneath([this] { mnuFileExit_Click(); }))
        return;
    // The question about unsaved icons is put by Form_QueryUnload, so none is needed here.
    Unload();
}

void frmQvIconEdit::Form_Unload(int16_t &) {
    // Done first, so that other code no longer finds this window as the target while its buffers
    // are being emptied.
    if (IIconMultiTarget::Current() == this)
        IIconMultiTarget::setCurrent(nullptr);
    // The place of a minimized window is no use for the next session, so the one stored before is
    // kept.
    if (WindowState() != ui::vbMinimized)
        SaveWindowPosition(float(Left()), float(Top()), float(Width()), float(Height()));
    SaveEditorOptions();
    SaveLastFolder(LastFolder);
    // The working buffers go.
    ClearIconWorkArrays();
    for (int i = 0; i < kContainers; ++i) {
        StoredAlpha[size_t(i)].clear();
        WorkingAlpha[size_t(i)].clear();
    }
    UndoList.clear();
    RedoList.clear();
    IcoInfoEntries.clear();
    CurInfoEntries.clear();
    // Stopped before the animation buffers are reset and their temporary files deleted, so that no
    // later tick meets them half gone.
    Timer2.setEnabled(false);
    InitAniFrameBuffers();
    DeleteAniTempFiles();
}

QString frmQvIconEdit::GetSpecialFolderPath(int32_t inFolder) {
    // Of the Windows folder numbers just 16, the desktop, is answered; any other gives a null
    // text.
    if (inFolder != 16)
        return QString();
    const QString d = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return d;
}

// ---- layout ----------------------------------------------------------------------------------------

void frmQvIconEdit::Form_Resize() {
    // A minimized window has no useful size, and while IgnoreEvents is set the minimum size is not
    // yet known.
    if (IgnoreEvents || WindowState() == ui::vbMinimized)
        return;
    // A window made too small is pushed back to the minimum, so the extra width computed below
    // does not become negative.
    if (Width() < MinWidth)
        setWidth(MinWidth);
    if (Height() < MinHeight)
        setHeight(MinHeight);
    ui::DoEvents();
    // The width gained over the minimum, turned from twips into pixels. All of it goes to the
    // canvas column while the other columns keep their widths: 1500 twips wider at 15 to a pixel
    // makes the canvas column 100 pixels wider.
    const double dx = (Width() - MinWidth) / TwipsPerPixelX;
    // A selected region is ended before the canvas column changes its size, which rebuilds and
    // recentres the canvas.
    EndRegion();
    picContainerRight.setWidth(CanvasColumnBaseWidth + dx);
    fraTools(0).setWidth(picContainerRight.Width() - 4);
    fraTools(1).setWidth(picContainerRight.Width() - 4);
    picOptEnlargeContainer.setLeft(picAlphaHoldViewContainer.Left() + (LargeLayout ? 1 : 5));
    // Keeps the box 3 pixels above the two status bars, measured from the bottom edge of the
    // window.
    picOptEnlargeContainer.setTop(ScaleHeight() - picStatusBar(0).Height() - picStatusBar(1).Height() -
                                  picOptEnlargeContainer.Height() - 3);
    lblDispXY(2).setLeft(picContainerRight.Left());
    lblDispXY(1).setLeft(picContainerRight.Left() + picContainerRight.Width() / 2 + 60);
    lblDispXY(0).setLeft(picStatusBar(1).Width() - lblDispXY(0).Width() - 7);
    ui::DoEvents();
}

void frmQvIconEdit::picStatusBar_Resize(int16_t Index) {
    // Resize events can arrive before the panels have been created, so the last one is looked for
    // first. Bar 1 needs no layout here.
    if (Index != 0 || !picStatusPanel.Exists(5))
        return;
    const bool grip = WindowState() != ui::vbMaximized;
    picStatusPanel(5).setVisible(grip);
    // Space set aside for the size grip, 14 + 4 = 18 pixels. A maximized window cannot be sized by
    // dragging, so the grip is hidden and its space goes to the panels.
    double g = 0;
    if (grip) {
        g = picStatusPanel(5).Width() + 4;
        picStatusPanel(5).setLeft(picStatusBar(0).Width() - picStatusPanel(5).Width());
    }
    // Works from right to left, each panel taking its place from its right-hand neighbour, which
    // is why the loop counts down. On a bar 793 wide with the grip, panels 4 to 1 start at 689,
    // 616, 561 and 534.
    picStatusPanel(4).setLeft(picStatusBar(0).Width() - picStatusPanel(4).Width() - g - 2);
    for (int16_t k = 3; k >= 1; --k)
        picStatusPanel(k).setLeft(picStatusPanel(int16_t(k + 1)).Left() - picStatusPanel(k).Width() - 2);
    // Panel 0 takes the rest: 793 - (233 + 18) - 10 = 532, so from its left edge of 2 it reaches
    // 534, where panel 1 begins. On a bar too narrow for that it keeps its old width.
    const double w0 = picStatusBar(0).Width() - (StatusPanelsWidth + g) - 10;
    if (w0 > 0)
        picStatusPanel(0).setWidth(w0);
}

void frmQvIconEdit::picContainerLeft_Resize() {
    // Needs all six slots and labels; index 5 is created last, so its presence shows that the
    // others are there.
    if (!picPanelShowContainer.Exists(5) || !lblPanelIcon.Exists(5))
        return;
    const double colW = picContainerLeft.ScaleWidth(), colH = picContainerLeft.ScaleHeight();
    const double H0 = picPanelShowContainer(0).Height(), L = lblPanelIcon(0).Height();
    const double slotLeft = num::Int((colW - picPanelShowContainer(0).Width()) / 2);
    picPanelShowContainer(0).Move(slotLeft, 8);
    // Slot 0 is fixed at the top and slot 5 at the bottom, with room below it for its label. The
    // four between are then spread over the space left.
    picPanelShowContainer(5).Move(slotLeft, colH - 7 - picPanelShowContainer(5).Height() - L - 2);
    // Here a is the lower edge of slot 0, b the top of slot 5, c the gap between slots and p the
    // distance from one slot to the next. For a column 480 high, a = 68, b = 398, c = (330 - 240)
    // / 5 = 18 and p = (330 - 18) / 4 = 78, so slots 1 to 4 start at 85, 163, 241 and 319.
    const int32_t a = num::CLng(8 + H0);
    const int32_t b = num::CLng(picPanelShowContainer(5).Top());
    const int32_t c = num::CLng(((b - a) - 4 * H0) / 5);
    const int32_t p = num::CLng(double(b - a - c) / 4);
    for (int i = 1; i <= 4; ++i)
        picPanelShowContainer(int16_t(i)).Move(slotLeft, a + c * i + (i - 1) * (p - c) - 1);
    for (int16_t i = 0; i < kContainers; ++i) {
        ui::PictureBox &slot = picPanelShowContainer(i);
        ui::PictureBox &show = picPanelShow(i);
        // Centred by its current size, so a thumbnail that is not 32 x 32 also sits in the middle
        // of its slot.
        show.Move((slot.Width() - show.Width()) / 2 - 1, (slot.Height() - show.Height()) / 2 - 1);
        lblPanelIcon(i).Move(slot.Left(), slot.Top() + slot.Height() + 3, slot.Width());
    }
    // The column's relief frame.
    picContainerLeft.setPicture(nullptr);
    const double iw = colW, ih = colH;
    // The whole box is drawn light first and its right and bottom edges are then drawn over in
    // dark grey, which gives the raised look. The point at the end sets the corner where both dark
    // lines stop, as a Windows line leaves out its last pixel.
    picContainerLeft.Line(2, 1, iw - 2, ih - 1, 0xE0E0E0, ui::Canvas::LineKind::Box);
    picContainerLeft.Line(iw - 2, 1, iw - 2, ih - 1, 0x808080);
    picContainerLeft.Line(2, ih - 1, iw - 2, ih - 1, 0x808080);
    picContainerLeft.PSet(iw - 2, ih - 1, 0x808080);
}

void frmQvIconEdit::picContainerMiddle_Resize() {
    // The space for the side panels starts 20 pixels below the previews, and the holder is centred
    // in what remains. With 96-pixel previews a is 122, and a column 480 high gives 122 + (480 -
    // 122 - 348) / 2 + 1 = 128.
    const int32_t a = num::CLng(picMaskBase.Top() + picMaskBase.Height() + 20);
    picFraContainer.setTop(a + (picContainerMiddle.ScaleHeight() - a - picFraContainer.Height()) / 2 + 1);
    picFraContainer.setLeft((picContainerMiddle.ScaleWidth() - picFraContainer.Width()) / 2 +
                            (LargeLayout ? 10 : 4));
    // The label is a child of the window and not of the column, so the column's own left edge has
    // to be added to line it up with the right edge of the panel holder.
    lblMix.setLeft(picContainerMiddle.Left() + picFraContainer.Left() + picFraContainer.Width() -
                   lblMix.Width());
}

void frmQvIconEdit::picContainerRight_Resize() {
    if (!picDispContainer.Exists(0) || !fraTools.Exists(0))
        return;
    // The room fills the column below the tool frames. The steps that follow lay out the view
    // inside it first, since centring the canvas measures that view.
    picDispContainer(0).Move(fraTools(0).Left(), 50, picContainerRight.ScaleWidth() - 4,
                             picContainerRight.ScaleHeight() - 50 - 2);
    LayoutCanvasArea();
    RefreshCanvas();
    // RefreshCanvas leaves the zoom alone when it shows the empty canvas, so it is worked out here
    // for that case as well.
    ComputeZoomFactor();
}

void frmQvIconEdit::picDispContainer_Resize(int16_t) {
    UpdateCanvasScrollBars();
}

void frmQvIconEdit::picDispContainer_MouseMove(int16_t, int16_t, int16_t, float, float) {
    // The pointer is beside the canvas, so readings that belong to a pixel are cleared. Label 2
    // keeps its text as long as a region exists.
    if (lblDispXY(0).Visible()) {
        lblMix.setCaption(QString());
        lblDispXY(0).setCaption(QString());
    }
    if (lblDispXY(1).Visible())
        lblDispXY(1).setCaption(QString());
    if (lblDispXY(2).Visible() && !RegionExists)
        lblDispXY(2).setCaption(QString());
}

void frmQvIconEdit::InitPictureBoxes() {
    ui::DoEvents();
    picToolbar(0).setHeight(4);
    picToolbar(2).setHeight(8);
    // The relief frame of the previews.
    const double x1 = num::CLng(picMaskBase.Left() - 4);
    const double x2 = num::CLng(picIconBase.Left() + 2 + picIconBase.Width() + 2);
    const double y2 = num::CLng(picMaskBase.Top() + 1 + picMaskBase.Height() + 3);
    picContainerMiddle.Line(x1, 1, x2, y2, 0xE0E0E0, ui::Canvas::LineKind::Box);
    picContainerMiddle.Line(x2, 1, x2, y2, 0x808080);
    picContainerMiddle.Line(x1, y2, x2, y2, 0x808080);
    picContainerMiddle.PSet(x2, y2, 0x808080);
    // Keeps the frame as the column's picture. Drawing it once is enough, as the resize handler of
    // this column does not move the previews; the left column, whose frame follows its height,
    // redraws its own.
    picContainerMiddle.setPicture(picContainerMiddle.Image());
    // Width of the canvas column at the smallest window size. Form_Resize adds the extra width to
    // this figure and not to the current width, so repeated resizing does not add up.
    CanvasColumnBaseWidth = num::CLng(picContainerRight.Width());
    picDispContainer(0).Move(0, 50);
    picStatusPanel(5).Move(picStatusBar(0).ScaleWidth() - picStatusPanel(5).Width(),
                           picStatusBar(0).ScaleHeight() - picStatusPanel(5).Height());
    ComputeZoomFactor();
    // The zoom is computed just before because the cell size enters here; centring follows once
    // the canvas has its size.
    SizePictureBoxClient(picDisp, 32 * gIconCellSize, 32 * gIconCellSize);
    CentreCanvas();
    fraTools(0).Move(0, -2);
    fraTools(1).Move(picDispContainer(0).Left(), fraTools(0).Top(), picDispContainer(0).Width(),
                     fraTools(0).Height());
    // These calls set the inner area, so borders do not take pixels away from the 32 x 32 icon.
    for (int16_t i = 0; i < kContainers; ++i)
        SizePictureBoxClient(picPanelShow(i), 32, 32);
    SizePictureBoxClient(PicIcon, 32, 32);
    SizePictureBoxClient(picImage, 32, 32);
    SizePictureBoxClient(picMask, 32, 32);
    SizePictureBoxClient(picUndo, 96, 32);
    DrawBoxBorder(picMaskBase, 0xFFFFFF);
    DrawBoxBorder(picIconBase, 0xFFFFFF);
    ui::DoEvents();
}

void frmQvIconEdit::RefreshCanvas() {
    // Done in both cases, so no tool stays active on a canvas that is about to be redrawn or
    // emptied.
    DeselectAllTools();
    if (Containers[size_t(CurrentContainer)].InEditingArea) {
        // The zoom is settled before the grid and the enlarged icon are drawn, and centring comes
        // last because it measures the finished canvas.
        ComputeZoomFactor();
        BuildGridPicture();
        MagnifyIcon();
        CentreCanvas();
    } else {
        ShowEmptyCanvas();
    }
}

void frmQvIconEdit::CentreCanvas() {
    // The ranges are renewed before the bars go back to 0, so that the bars agree with the canvas,
    // which is moved to its starting place below.
    SetCanvasScrollRanges();
    const bool ie = IgnoreEvents;
    vsrDisp.setValue(0);
    hsrDisp.setValue(0);
    // The previews share one pair of bars, so if either bar is in use both go back to the start.
    if (vsrIcon.Visible() || hsrIcon.Visible()) {
        vsrIcon.setValue(0);
        hsrIcon.setValue(0);
    }
    IgnoreEvents = ie;
    ui::PictureBox &view = picDispContainer(1);
    // Centres the canvas in the view: with 388 pixels inside the view and a canvas of 320 the left
    // edge is (388 - 320) / 2 - 1 = 33.
    double left = (view.ScaleWidth() - picDisp.Width()) / 2 - 1;
    double top = (view.ScaleHeight() - picDisp.Height()) / 2 - 1;
    // A canvas larger than the view would get a negative offset. It starts at 0 instead, so its
    // top left corner shows while the bars stand at 0.
    if (top < 0)
        top = 0;
    if (left < 0)
        left = 0;
    picDisp.Move(left, top);
}
