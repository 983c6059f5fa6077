// The multi-item window: its controls, the set-up of each mode, the lists, the previews, the list
// navigation and the loading of an item into one of the editor's containers.
#include "icon/iconfiles/frmQvIconMulti.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "icon/PictureBoxIconPicture.h"
#include "icon/iconfiles/IIconMultiTarget.h"
#include "icon/iconfiles/MultiIconLines.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <algorithm>

namespace {

// The backdrop of the previews. All three channels are 0xC0, so it is the same grey whether a
// function reads it as RGB or BGR.
constexpr int32_t kGrey = 0xC0C0C0;

// Adds the program's title and the system-modal flag to the caller's buttons and icon, and returns
// the button chosen, which ReadModel compares with vbYes.
int16_t Msg(const QString &inText, int32_t inFlags = 0) {
    return ui::MsgBox(inText, inFlags | ui::vbSystemModal, kTitle);
}

} // namespace

// Builds all six panels at once, on top of each other, and connects the events last. In the arrays
// lisIcons, lblIconInFile, picIconInFile, cmdUp and cmdDown the index equals the panel number (0
// to 2), and other methods use mMode directly as that index. An array element in another order
// would pair one panel's list with another panel's preview.
frmQvIconMulti::frmQvIconMulti() : Form(QStringLiteral("frmQvIconMulti")) {
    setCaption(QStringLiteral("Multi-Item File"));
    setBorderStyle(ui::vbFixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    // The form's own size is in twips although its contents are in pixels: at 15 twips to the
    // pixel, 640 pixels are 9600.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    setWidth(tx * 640);
    setHeight(kClosedHeight);

    // A null tip leaves the button without one, as for Exit and Close. Buttons are 28 high
    // throughout.
    auto button = [](ui::CommandButton &b, const char *caption, const char *tip, int x, int y, int w) {
        b.Move(x, y, w, 28);
        b.setCaption(QString::fromLatin1(caption));
        if (tip)
            b.setToolTipText(QString::fromLatin1(tip));
    };
    // Makes the control first and then hands it to the lambda above, so single buttons and array
    // members share one layout.
    auto newButton = [&](std::unique_ptr<ui::CommandButton> &b, ui::Container &parent, const char *name,
                         const char *caption, const char *tip, int x, int y, int w) {
        b = std::make_unique<ui::CommandButton>(parent, QString::fromLatin1(name));
        button(*b, caption, tip, x, y, w);
    };
    auto newLabel = [](std::unique_ptr<ui::Label> &l, ui::Container &parent, const char *name,
                       const char *caption, int x, int y, int w, int h) {
        l = std::make_unique<ui::Label>(parent, QString::fromLatin1(name));
        l->Move(x, y, w, h);
        l->setCaption(QString::fromLatin1(caption));
    };
    auto label = [](ui::Label &l, const char *caption, int x, int y, int w, int h) {
        l.Move(x, y, w, h);
        l.setCaption(QString::fromLatin1(caption));
    };
    // Preview boxes keep what is drawn on them, since DrawItemPreview draws through the device
    // context and then reads Image(). They stay hidden until an item is selected.
    auto preview = [](ui::PictureBox &p) {
        p.setScaleMode(ui::vbPixels);
        p.setAutoRedraw(true);
        p.setBorderStyle(0);
        p.setBackColor(kGrey);
        p.setVisible(false);
    };

    // The panels fill the same place at the same size, so no more than one may be visible;
    // ShowPanel sees to that.
    for (int16_t i = 0; i < 6; ++i) {
        ui::PictureBox &p = picContainer.Add(i, *this);
        p.Move(0, 0, 640, 440);
        p.setScaleMode(ui::vbPixels);
        p.setBorderStyle(0);
        p.setVisible(false);
    }

    // ---- panel 0: load items ----
    ui::PictureBox &p0 = picContainer(0);
    label(lblFileToEdit.Add(0, p0), "Select one of the following to edit", 10, 8, 380, 18);
    lisIcons.Add(0, p0).Move(10, 30, 380, 220);
    label(lblIconInFile.Add(0, p0), "", 400, 30, 220, 200);
    preview(picIconInFile.Add(0, p0));
    label(lblFileToEdit.Add(1, p0), "Load to container ref:", 10, 262, 150, 20);
    cboContainerRef =
        std::make_unique<ui::ComboBox>(p0, QStringLiteral("cboContainerRef"), ui::vbComboDropdownList);
    cboContainerRef->Move(165, 258, 60, 24);
    picPanelSelect = std::make_unique<ui::PictureBox>(p0, QStringLiteral("picPanelSelect"));
    picPanelSelect->Move(235, 256, 156, 28);
    picPanelSelect->setToolTipText(QStringLiteral("Containers 1 to 6"));
    button(cmdLoad.Add(0, p0), "Load", "Load highlighted icon to selected container ref.", 400, 256, 105);
    // The doubled ampersand shows as a single one; a lone "&" would mark an access key.
    button(cmdLoad.Add(1, p0), "Load && Exit", "Load highlighted icon to selected container ref, then exit.",
           510, 256, 110);
    button(cmdUp.Add(0, p0), "<", "Previous", 10, 292, 30);
    button(cmdDown.Add(0, p0), ">", "Next", 44, 292, 30);
    button(cmdFullList.Add(0, p0), "Full List", "Full List screen to view, save, delete or add items", 84,
           292, 90);
    button(cmdFullList.Add(1, p0), "...", "Full List screen to view, save, delete or add items", 178, 292,
           36);
    newButton(cmdSplitSave, p0, "cmdSplitSave", "Split",
              "Split save all to single-icon/cursor files, per original data in file.", 224, 292, 52);
    newButton(cmdSaveSingle, p0, "cmdSaveSingle", "Save",
              "Save selected to a single-icon/cursor file basing on actual image shown.", 280, 292, 52);
    newButton(cmdReposition, p0, "cmdReposition", "Order", "Reposition sequence of items", 336, 292, 52);
    newButton(cmdConvertICOToPNG, p0, "cmdConvertICOToPNG", "PNG", "Convert 32-BPP ICO to PNG", 392, 292, 52);
    button(cmdClose.Add(0, p0), "Exit", nullptr, 510, 292, 110);
    newLabel(lblTotal, p0, "lblTotal", "", 10, 330, 540, 18);
    imgShowOtherSizes = std::make_unique<ui::Image>(p0, QStringLiteral("imgShowOtherSizes"));
    imgShowOtherSizes->Move(590, 330, 24, 20);
    imgShowOtherSizes->setToolTipText(QStringLiteral("Icons of other sizes/formats in file"));
    imgHideOtherSizes = std::make_unique<ui::Image>(p0, QStringLiteral("imgHideOtherSizes"));
    imgHideOtherSizes->Move(560, 330, 24, 20);

    // ---- panel 1: add the editor's icon ----
    ui::PictureBox &p1 = picContainer(1);
    label(lblCurrIcon.Add(0, p1), "Current Icon:", 10, 8, 140, 18);
    newLabel(lblCurrIconBaseAddTo, p1, "lblCurrIconBaseAddTo", "", 10, 30, 140, 140);
    PicCurrIconAddTo = std::make_unique<ui::PictureBox>(p1, QStringLiteral("PicCurrIconAddTo"));
    PicCurrIconAddTo->setScaleMode(ui::vbPixels);
    PicCurrIconAddTo->setAutoRedraw(true);
    PicCurrIconAddTo->setBorderStyle(0);
    PicCurrIconAddTo->Move(10, 30, 32, 32);
    label(lblCurrIcon.Add(1, p1), "", 10, 176, 150, 36);
    label(lblRemarksAdd.Add(0, p1), "Add To:", 160, 8, 100, 18);
    newLabel(lblExistingFilespecAdd, p1, "lblExistingFilespecAdd", "", 160, 28, 460, 18);
    label(lblRemarksAdd.Add(1, p1), "containing the following icon(s):", 160, 50, 300, 18);
    lisIcons.Add(1, p1).Move(160, 70, 300, 180);
    label(lblIconInFile.Add(1, p1), "", 470, 70, 150, 150);
    preview(picIconInFile.Add(1, p1));
    label(lblRemarksAdd.Add(2, p1), "Add to position:", 160, 262, 120, 20);
    cboAddToPosition =
        std::make_unique<ui::ComboBox>(p1, QStringLiteral("cboAddToPosition"), ui::vbComboDropdownList);
    cboAddToPosition->Move(285, 258, 60, 24);
    button(cmdUp.Add(1, p1), "<", "Previous", 160, 292, 30);
    button(cmdDown.Add(1, p1), ">", "Next", 194, 292, 30);
    button(cmdSaveAdd.Add(0, p1), "Save", "Add to the file listed above", 290, 292, 100);
    button(cmdSaveAdd.Add(1, p1), "Save As", "Save to a different file yet to be named", 395, 292, 105);
    button(cmdClose.Add(1, p1), "Close", nullptr, 510, 292, 110);
    newLabel(lblAddNotice, p1, "lblAddNotice", "", 10, 330, 610, 36);

    // ---- panel 2: replace an item ----
    ui::PictureBox &p2 = picContainer(2);
    label(lblCurrIcon.Add(2, p2), "Current Icon:", 10, 8, 140, 18);
    newLabel(lblCurrIconBaseReplace, p2, "lblCurrIconBaseReplace", "", 10, 30, 140, 140);
    picCurrIconReplace = std::make_unique<ui::PictureBox>(p2, QStringLiteral("picCurrIconReplace"));
    picCurrIconReplace->setScaleMode(ui::vbPixels);
    picCurrIconReplace->setAutoRedraw(true);
    picCurrIconReplace->setBorderStyle(0);
    picCurrIconReplace->Move(10, 30, 32, 32);
    label(lblCurrIcon.Add(3, p2), "", 10, 176, 150, 36);
    label(lblRemarksReplace.Add(0, p2), "Replace item in:", 160, 8, 120, 18);
    newLabel(lblExistingFilespecReplace, p2, "lblExistingFilespecReplace", "", 160, 28, 460, 18);
    label(lblRemarksReplace.Add(1, p2), "containing the following icon(s):", 160, 50, 300, 18);
    lisIcons.Add(2, p2).Move(160, 70, 300, 180);
    label(lblIconInFile.Add(2, p2), "", 470, 70, 150, 150);
    preview(picIconInFile.Add(2, p2));
    label(lblRemarksReplace.Add(2, p2), "Item Ref to be replaced", 160, 262, 150, 20);
    cboReplace = std::make_unique<ui::ComboBox>(p2, QStringLiteral("cboReplace"), ui::vbComboDropdownList);
    cboReplace->Move(315, 258, 60, 24);
    button(cmdUp.Add(2, p2), "<", "Previous", 160, 292, 30);
    button(cmdDown.Add(2, p2), ">", "Next", 194, 292, 30);
    newButton(cmdSaveReplace, p2, "cmdSaveReplace", "Replace", "Replace selected item", 395, 292, 105);
    // Close on this panel is index 3, while index 2 is the Abort button of the animated-cursor
    // panel. ShowPanel names the indexes one by one for that reason, as they do not follow the
    // panel numbers.
    button(cmdClose.Add(3, p2), "Close", nullptr, 510, 292, 110);
    newLabel(lblReplaceNotice, p2, "lblReplaceNotice", "", 10, 330, 610, 36);

    // ---- panel 3: the full listing ----
    ui::PictureBox &p3 = picContainer(3);
    label(lblFullListHeader.Add(1, p3), "Full Listing  --  Browse / Save / Convert / Delete / Add", 10, 8,
          600, 18);
    lisFullList = std::make_unique<ui::ListBox>(p3, QStringLiteral("lisFullList"));
    lisFullList->Move(10, 30, 380, 250);
    newLabel(lblFullList, p3, "lblFullList", "", 400, 30, 220, 200);
    picFullList = std::make_unique<ui::PictureBox>(p3, QStringLiteral("picFullList"));
    preview(*picFullList);
    newButton(cmdUpFullList, p3, "cmdUpFullList", "<", "Previous", 10, 292, 30);
    newButton(cmdDownFullList, p3, "cmdDownFullList", ">", "Next", 44, 292, 30);
    newButton(cmdSaveItem, p3, "cmdSaveItem", "Save",
              "Save selected item to file  (ICO / PNG), per original data in file.", 84, 292, 56);
    newButton(cmdSaveAll, p3, "cmdSaveAll", "Split",
              "Split save all to single PNG/ICO files, per original data in file.", 144, 292, 56);
    newButton(cmdConvertItem, p3, "cmdConvertItem", "PNG", "Convert 32-BPP ICO to PNG", 204, 292, 56);
    newButton(cmdRemoveItem, p3, "cmdRemoveItem", "Delete", "Delete selected item", 264, 292, 56);
    newButton(cmdAddItem, p3, "cmdAddItem", "Add", "Add item from ICO/PNG file ", 324, 292, 56);
    newButton(cmdFullListReturn, p3, "cmdFullListReturn", "Return", "Cancel and exit", 510, 292, 110);
    fraOp = std::make_unique<ui::Frame>(p3, QStringLiteral("fraOp"));
    fraOp->Move(10, 326, 400, 48);
    // Controls inside a frame are placed in twips, not in the form's pixels, so positions are
    // multiplied here. At 15 twips to the pixel, x = 10 becomes 150.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };
    ui::OptionButton &before = optAddBeforeAfter.Add(0, *fraOp);
    place(before, 10, 18, 180, 22);
    before.setCaption(QStringLiteral("Add before current item"));
    ui::OptionButton &after = optAddBeforeAfter.Add(1, *fraOp);
    place(after, 200, 18, 190, 22);
    after.setCaption(QStringLiteral("Add After current item"));
    // Adding after the current item is the choice until the user picks the other one.
    after.setValue(true);
    newLabel(lblTotalCount_ForFullList, p3, "lblTotalCount_ForFullList", "", 420, 340, 200, 18);
    newLabel(lblFullListRemarks, p3, "lblFullListRemarks",
             "Remarks: PNG items become icon images through the Icon Editor's \"Auto Generate Multi Items\" "
             "or its import.",
             10, 382, 610, 36);
    lblFullListRemarks->setWordWrap(true);

    // ---- panel 4: reorder ----
    ui::PictureBox &p4 = picContainer(4);
    newLabel(lblRepositionHeader, p4, "lblRepositionHeader", "Reposition sequence of items in file:", 10, 8,
             600, 18);
    lisReposition = std::make_unique<ui::ListBox>(p4, QStringLiteral("lisReposition"));
    lisReposition->Move(10, 30, 380, 250);
    newLabel(lblReposition, p4, "lblReposition", "", 400, 30, 220, 200);
    picReposition = std::make_unique<ui::PictureBox>(p4, QStringLiteral("picReposition"));
    preview(*picReposition);
    newButton(cmdUpReposition, p4, "cmdUpReposition", "<", "Previous", 10, 292, 30);
    newButton(cmdDownReposition, p4, "cmdDownReposition", ">", "Next", 44, 292, 30);
    button(cmdShift.Add(0, p4), "Up", "Shift position up", 90, 292, 60);
    button(cmdShift.Add(1, p4), "Down", "Shift position down", 154, 292, 60);
    newButton(cmdRepositionProceed, p4, "cmdRepositionProceed", "Proceed",
              "Proceed to save repositioned sequence", 400, 292, 105);
    newButton(cmdRepositionAbort, p4, "cmdRepositionAbort", "Abort", "Cancel and exit", 510, 292, 110);
    newLabel(lblTotalCount_ForReposition, p4, "lblTotalCount_ForReposition", "", 10, 330, 300, 18);
    picRepositionImage = std::make_unique<ui::PictureBox>(p4, QStringLiteral("picRepositionImage"));
    picRepositionMask = std::make_unique<ui::PictureBox>(p4, QStringLiteral("picRepositionMask"));
    // Hidden surfaces that take an item's colours and its mask before they are combined. They work
    // in pixels and keep their contents, as the block copies need.
    for (ui::PictureBox *p : {picRepositionImage.get(), picRepositionMask.get()}) {
        p->setScaleMode(ui::vbPixels);
        p->setAutoRedraw(true);
        p->setBorderStyle(0);
        p->setVisible(false);
    }

    // ---- panel 5: animated-cursor groups ----
    ui::PictureBox &p5 = picContainer(5);
    label(lblListANI.Add(2, p5), "Select ANI group", 10, 8, 250, 18);
    lisANI = std::make_unique<ui::ListBox>(p5, QStringLiteral("lisANI"));
    lisANI->Move(10, 30, 250, 250);
    newLabel(lblFrameImage, p5, "lblFrameImage", "", 280, 30, 150, 150);
    picFrameImage = std::make_unique<ui::PictureBox>(p5, QStringLiteral("picFrameImage"));
    picFrameImage->setScaleMode(ui::vbPixels);
    picFrameImage->setAutoRedraw(true);
    picFrameImage->setBorderStyle(0);
    newButton(cmdANIselect, p5, "cmdANIselect", "OK", nullptr, 280, 252, 100);
    button(cmdClose.Add(2, p5), "Abort", nullptr, 390, 252, 100);

    // ---- outside the panels ----
    fraOtherIcons = std::make_unique<ui::Frame>(*this, QStringLiteral("fraOtherIcons"));
    // Its top of 445 lies under the 440 pixels of the panels, so it comes into view when
    // ToggleOtherSizesPanel gives the window its open height.
    fraOtherIcons->Move(10, 445, 620, 70);
    fraOtherIcons->setCaption(QStringLiteral("Remarks:  Icons of other sizes/formats in file"));
    fraOtherIcons->setVisible(false); // below the closed window's room
    lisOtherIcons = std::make_unique<ui::ListBox>(*fraOtherIcons, QStringLiteral("lisOtherIcons"));
    place(*lisOtherIcons, 8, 18, 604, 46);
    picImageX = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picImageX"));
    picMaskX = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picMaskX"));
    picTemp = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picTemp"));
    // Work surfaces of the previews: colours, mask, and the result of combining the two on grey.
    for (ui::PictureBox *p : {picImageX.get(), picMaskX.get(), picTemp.get()}) {
        p->setScaleMode(ui::vbPixels);
        p->setAutoRedraw(true);
        p->setBorderStyle(0);
        p->setVisible(false);
    }

    // ---- events ----
    cmdClose.connect(&ui::Control::Click, [this](int16_t i) { cmdClose_Click(i); });
    cmdUp.connect(&ui::Control::Click, [this](int16_t i) { cmdUp_Click(i); });
    cmdDown.connect(&ui::Control::Click, [this](int16_t i) { cmdDown_Click(i); });
    cmdLoad.connect(&ui::Control::Click, [this](int16_t i) { cmdLoad_Click(i); });
    cmdFullList.connect(&ui::Control::Click, [this](int16_t i) { cmdFullList_Click(i); });
    cmdSaveAdd.connect(&ui::Control::Click, [this](int16_t i) { cmdSaveAdd_Click(i); });
    cmdShift.connect(&ui::Control::Click, [this](int16_t i) { cmdShift_Click(i); });
    lisIcons.connect(&ui::Control::Click, [this](int16_t i) { lisIcons_Click(i); });
    imgShowOtherSizes->Click.connect([this] { imgShowOtherSizes_Click(); });
    imgHideOtherSizes->Click.connect([this] { imgHideOtherSizes_Click(); });
    lisOtherIcons->Click.connect([this] { lisOtherIcons_Click(); });
    picPanelSelect->MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picPanelSelect_MouseUp(b, s, x, y); });
    cmdSplitSave->Click.connect([this] { cmdSplitSave_Click(); });
    cmdSaveSingle->Click.connect([this] { cmdSaveSingle_Click(); });
    cmdReposition->Click.connect([this] { cmdReposition_Click(); });
    cmdConvertICOToPNG->Click.connect([this] { cmdConvertICOToPNG_Click(); });
    cmdSaveReplace->Click.connect([this] { cmdSaveReplace_Click(); });
    lisFullList->Click.connect([this] { lisFullList_Click(); });
    cmdUpFullList->Click.connect([this] { cmdUpFullList_Click(); });
    cmdDownFullList->Click.connect([this] { cmdDownFullList_Click(); });
    cmdSaveItem->Click.connect([this] { cmdSaveItem_Click(); });
    cmdSaveAll->Click.connect([this] { cmdSaveAll_Click(); });
    cmdConvertItem->Click.connect([this] { cmdConvertItem_Click(); });
    cmdRemoveItem->Click.connect([this] { cmdRemoveItem_Click(); });
    cmdAddItem->Click.connect([this] { cmdAddItem_Click(); });
    cmdFullListReturn->Click.connect([this] { cmdFullListReturn_Click(); });
    lisReposition->Click.connect([this] { lisReposition_Click(); });
    cmdUpReposition->Click.connect([this] { cmdUpReposition_Click(); });
    cmdDownReposition->Click.connect([this] { cmdDownReposition_Click(); });
    cmdRepositionAbort->Click.connect([this] { cmdRepositionAbort_Click(); });
    cmdRepositionProceed->Click.connect([this] { cmdRepositionProceed_Click(); });
    lisANI->Click.connect([this] { lisANI_Click(); });
    cmdANIselect->Click.connect([this] { cmdANIselect_Click(); });
}

// The strip of the six containers: one numbered cell each.
void frmQvIconMulti::DrawContainerStrip() {
    ui::PictureBox &p = *picPanelSelect;
    p.setAutoRedraw(true);
    p.setBackColor(0xFFFFFF);
    p.Cls();
    // Whole pixels per cell: a width of 156 gives 26. picPanelSelect_MouseUp divides the same way,
    // so the cell drawn under the mouse is the one it finds.
    const int32_t cell = int32_t(std::nearbyint(p.ScaleWidth())) / 6;
    for (int32_t i = 0; i < 6; ++i) {
        // The first cell needs no line, as the box's edge bounds it.
        if (i > 0)
            p.Line(i * cell, 0, i * cell, p.ScaleHeight(), 0x808080);
        // The digit starts 3 pixels left of the cell's middle: for the second cell 26 + 13 - 3 =
        // 36.
        p.setCurrentX(i * cell + cell / 2 - 3);
        p.setCurrentY(4);
        p.Print(QString::number(i + 1), false);
    }
    // The finished drawing is made the box's picture.
    p.setPicture(p.Image());
}

// ---- load, activation, unload ---------------------------------------------------------------------

void frmQvIconMulti::Form_Load() {
    // Reading the file waits for the first activation, because it may ask questions or close the
    // window. This method copies what the caller left in the globals and prepares the drawing.
    mFirstActivate = true;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    // Kept because gFileToOpen is global and can change while the window is open; cmdLoad_Click
    // puts this path back.
    mFileSpec = gFileToOpen;
    // The mode numbers are the panel numbers: 0 load, 1 add, 2 replace, 3 full listing, 4 reorder,
    // 5 animated-cursor groups.
    mMode = gIconDialogMode;
    picPanelSelect->setScaleMode(ui::vbPixels);
    DrawContainerStrip();
    if (QWidget *w = window())
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Form_Unload gives the token back, and does so only if the start succeeded.
    mGdipStarted = GdiplusStartForHolder(mGdipToken);
}

// Shows one panel and hides the rest; -1 hides them all. It also moves the Escape key to the new
// panel's closing button, so panels should be switched through here. Panels 4 and 5 get no Escape
// button.
void frmQvIconMulti::ShowPanel(int16_t inPanel) {
    for (int16_t i = 0; i < 6; ++i)
        picContainer(i).setVisible(i == inPanel);
    // Escape leaves the window as the shown panel's Exit or Close button does. The full listing's
    // button leaves it only when the listing was opened on its own (captioned Exit); otherwise it
    // returns to the panel it came from.
    ui::Control *const closers[4] = {&cmdClose(0), &cmdClose(1), &cmdClose(3),
                                     mMode == 3 ? cmdFullListReturn.get() : nullptr};
    setCancelButton(inPanel >= 0 && inPanel < 4 ? closers[inPanel] : nullptr);
}

// The model asks its questions through this callback, so it needs no window of its own. Yes gives
// true; another answer gives false.
bool frmQvIconMulti::ReadModel() {
    return mModel.ReadIconFileDirectory(gFileToOpen, [](const QString &prompt) {
        return Msg(prompt, ui::vbYesNo | ui::vbQuestion) == ui::vbYes;
    });
}

// Two readers open the same file. mModel holds the directory and the items and serves lists and
// saving. mICO is opened for the extension ICO alone and draws the previews of those files.
// mFileExt, set here, is what DrawItemPreview goes by, so this has to run before a preview.
bool frmQvIconMulti::OpenModel() {
    mFileExt = ParseFilePath(gFileToOpen, 7).toUpper();
    if (mFileExt == QLatin1String("ICO") &&
        !mICO.OpenICO(gFileToOpen, 1, gGdiPlusAvailable, true, false, false, kGrey))
        return false;
    return ReadModel();
}

void frmQvIconMulti::Form_Activate() {
    // A window is activated again after each message box or switch of programs; without this test
    // the file would be read anew each time and the selection lost.
    if (!mFirstActivate)
        return;
    mFirstActivate = false;
    setCaption(ShortenPathForDisplay(gFileToOpen, 60));
    ShowPanel(-1);
    // Lets the empty window paint before the file is read.
    ui::DoEvents();
    if (mMode == 5) {
        ShowPanel(5);
        // gDialogString carries data in both directions: here it brings the number of groups, and
        // when the window closes it is what the caller finds. It is cleared once read, so the
        // incoming number is not taken for an answer.
        mANIGroupCount = gDialogString.trimmed().toInt();
        gDialogString.clear();
        mBusy = true;
        // OpenANI returns 0 on success, unlike OpenICO and ReadModel, which return true.
        if (mANI.OpenANI(gFileToOpen) == 0) {
            mBusy = false;
            FillANIGroupList();
            mBusy = false;
            return;
        }
        Msg(gFileToOpen + QStringLiteral("\r\n\r\nFailed to open file"), ui::vbInformation);
        mBusy = false;
        Unload();
        return;
    }
    // A mode without a panel closes the window before it is used as an index.
    if (mMode < 0 || mMode > 5) {
        gDialogString.clear();
        Unload();
        return;
    }
    // Whatever does not end in ICO is treated as a cursor from here on, which affects the lists,
    // the saved item's type and the buttons for icons.
    mIsCursorFile = gFileToOpen.right(3).toUpper() != QLatin1String("ICO");
    // The alpha plane is a global; it is emptied so that no plane of an earlier picture is taken
    // for one of this file.
    gAlphaPlane = Array2D<uint8_t>(0, 0, 0, 0);
    ShowPanel(mMode);
    if (mMode == 1 || mMode == 2) {
        const QString cur = QStringLiteral("BPP: ") + QString::number(gIconBPP) +
                            QStringLiteral("   Size: ") + QString::number(gImageWidth) +
                            QStringLiteral(" x ") + QString::number(gImageHeight);
        ui::PictureBox &pic = mMode == 1 ? *PicCurrIconAddTo : *picCurrIconReplace;
        ui::Label &base = mMode == 1 ? *lblCurrIconBaseAddTo : *lblCurrIconBaseReplace;
        // Centres the picture on its label: 32 pixels on a label of 140 at left 10 gives 10 + (140
        // - 32) / 2 = 64.
        pic.Move(base.Left() + (base.Width() - pic.Width()) / 2,
                 base.Top() + (base.Height() - pic.Height()) / 2);
        lblCurrIcon(mMode == 1 ? 1 : 3).setCaption(cur);
        (mMode == 1 ? *lblExistingFilespecAdd : *lblExistingFilespecReplace)
            .setCaption(ShortenPathForDisplay(gFileToOpen, 80));
    }
    // The two arrows share one place, since one is hidden whenever the other is shown on the load
    // panel.
    imgShowOtherSizes->Move(imgHideOtherSizes->Left(), imgHideOtherSizes->Top());
    imgShowOtherSizes->setVisible(true);
    imgHideOtherSizes->setVisible(false);
    ToggleOtherSizesPanel(false);
    if (mMode >= 1) {
        cboAddToPosition->Clear();
    } else {
        bool handed = false;
        // In mode 0 the string may hold a container index from 0 to 5. If it does, the user may
        // choose another container. If it is no number, the combo box stays empty and hidden, and
        // cmdLoad_Click then uses container 0.
        const int32_t c = gDialogString.trimmed().toInt(&handed);
        if (handed) {
            cboContainerRef->Clear();
            for (int32_t i = 1; i <= 6; ++i)
                cboContainerRef->AddItem(QString::number(i));
            // An index outside 0 to 5 falls back to the first container. Index 0 is shown to the
            // user as 1.
            cboContainerRef->setListIndex(c >= 0 && c <= 5 ? c : 0);
        } else {
            lblFileToEdit(1).setVisible(false);
            cboContainerRef->setVisible(false);
            picPanelSelect->setVisible(false);
        }
    }
    gDialogString.clear();
    // From here to the end of the set-up, selections made by code must not draw a preview; the
    // click handlers return at once while this is set.
    mBusy = true;
    if (!OpenModel()) {
        Msg(gFileToOpen + QStringLiteral("\r\n\r\nFailed to open file"), ui::vbInformation);
        mBusy = false;
        Unload();
        return;
    }
    BuildItemLists();
    // BuildItemLists can show message boxes and open another panel, so the window may be gone by
    // now; nothing of it may be touched then.
    if (!IsLoaded())
        return;
    // Each mode looks at the list it works on. The load panel counts as empty only when the second
    // list is empty too, because a file with nothing but other sizes can still be handled in the
    // full listing.
    const bool empty = mMode == 0   ? lisIcons(0).ListCount() == 0 && lisOtherIcons->ListCount() == 0
                       : mMode <= 2 ? lisIcons(mMode).ListCount() == 0
                       : mMode == 3 ? lisFullList->ListCount() == 0
                                    : lisReposition->ListCount() == 0;
    if (empty) {
        mBusy = false;
        Unload();
        return;
    }
    mNoEditableItems = lisIcons(0).ListCount() == 0;
    // These modes reuse the handlers of the load panel's buttons. The busy mark is lifted first,
    // as the handlers bring up lists and previews.
    if (mMode == 3 || mMode == 4) {
        mBusy = false;
        setCaption(ShortenPathForDisplay(gFileToOpen, 60));
        if (mMode == 3) {
            // The listing was opened on its own, so its button closes the window instead of
            // returning to a panel, and the caption says so.
            cmdFullListReturn->setCaption(QStringLiteral("Exit"));
            cmdFullList_Click(0);
        } else {
            cmdReposition_Click();
        }
        return;
    }
    if (lisOtherIcons->ListCount() > 0)
        ToggleOtherSizesPanel(true);
    if (mMode == 0) {
        // Nothing is selected in the upper list, so the controls that act on a selected item are
        // switched off.
        if (lisIcons(0).ListIndex() < 0) {
            for (ui::Control *c : std::initializer_list<ui::Control *>{
                     cboContainerRef.get(), picPanelSelect.get(), &cmdUp(0), &cmdDown(0), &cmdLoad(0),
                     &cmdLoad(1), cmdSaveSingle.get(), cmdSplitSave.get(), cmdConvertICOToPNG.get(),
                     cmdReposition.get(), &cmdFullList(0), &cmdFullList(1)})
                c->setEnabled(false);
            return;
        }
        // lisIcons_Click does nothing while mBusy is set, so it must be lifted before the first
        // preview is drawn.
        mBusy = false;
        lisIcons_Click(0);
        return;
    }
    ui::ListBox &list = lisIcons(mMode);
    if (lisOtherIcons->ListCount() == 0 && list.ListIndex() < 0) {
        cmdUp(mMode).setEnabled(false);
        cmdDown(mMode).setEnabled(false);
        if (mMode == 1) {
            cmdSaveAdd(0).setEnabled(false);
            cmdSaveAdd(1).setEnabled(false);
        } else {
            cmdSaveReplace->setEnabled(false);
        }
    }
    if (list.ListIndex() < 0) {
        picIconInFile(mMode).setVisible(false);
        mBusy = false;
        return;
    }
    mBusy = false;
    lisIcons_Click(mMode);
}

void frmQvIconMulti::Form_QueryUnload(int16_t &, int16_t UnloadMode) {
    // Closed by the window manager rather than a button: nothing is chosen.
    if (UnloadMode == ui::vbFormControlMenu)
        gDialogString.clear();
}

// The flag is cleared after the stop, so a second call does not give the same token back twice.
// The file's data is dropped here and the lists with it, after which no index kept from a line is
// valid.
void frmQvIconMulti::Form_Unload(int16_t &) {
    if (mGdipStarted)
        GdiplusStop(mGdipToken);
    mGdipStarted = false;
    mICO.ClearUp();
    mDIB.ClearUp();
    mModel.Discard();
    mLists = multiicon::ItemLists();
}

void frmQvIconMulti::cmdClose_Click(int16_t) {
    // An empty string tells the caller that nothing was chosen, the same sign Form_QueryUnload
    // gives.
    gDialogString.clear();
    Unload();
}

// ---- lists ----------------------------------------------------------------------------------------

int32_t frmQvIconMulti::LineItem(const QString &inLine) const {
    const int32_t i = multiicon::RefNumber(inLine) - 1;
    return i >= 0 && i < int32_t(mLists.ItemIsPNG.size()) && i < mModel.Count() ? i : -1;
}

int32_t frmQvIconMulti::ItemWidth(int32_t inIndex) const {
    const uint8_t w = mModel.mEntries[size_t(inIndex)].bWidth;
    // An entry has one byte for a side, so 256 does not fit and is stored as 0. The index is not
    // checked here; it has to come from LineItem or another checked source.
    return w == 0 ? 256 : w;
}

int32_t frmQvIconMulti::ItemHeight(int32_t inIndex) const {
    const uint8_t h = mModel.mEntries[size_t(inIndex)].bHeight;
    return h == 0 ? 256 : h;
}

// Switches off what the current mode could do with the file, for a file whose lists were refused
// or came out empty. The buttons differ by panel, hence the switch; mode 4 is the default branch.
void frmQvIconMulti::Refuse() {
    switch (mMode) {
    case 0:
        for (ui::Control *c : std::initializer_list<ui::Control *>{
                 &cmdLoad(0), &cmdLoad(1), cmdSplitSave.get(), cmdSaveSingle.get(), cmdConvertICOToPNG.get(),
                 &cmdFullList(0), &cmdFullList(1), cmdReposition.get()})
            c->setEnabled(false);
        lblTotal->setCaption(QStringLiteral("Total:  0"));
        picIconInFile(0).setVisible(false);
        break;
    case 1:
        cmdSaveAdd(0).setEnabled(false);
        cmdSaveAdd(1).setEnabled(false);
        picIconInFile(1).setVisible(false);
        break;
    case 2:
        cmdSaveReplace->setEnabled(false);
        picIconInFile(2).setVisible(false);
        break;
    case 3:
        for (ui::Control *c :
             std::initializer_list<ui::Control *>{cmdSaveAll.get(), cmdSaveItem.get(), cmdRemoveItem.get(),
                                                  cmdConvertItem.get(), cmdAddItem.get()})
            c->setEnabled(false);
        picFullList->setVisible(false);
        lblTotalCount_ForFullList->setCaption(QStringLiteral("Total:  0"));
        break;
    default:
        cmdRepositionProceed->setEnabled(false);
        lblTotalCount_ForReposition->setCaption(QStringLiteral("Total:  0"));
        picReposition->setVisible(false);
        break;
    }
    // With both lists empty Form_Activate finds nothing to show in mode 0 and closes the window.
    lisIcons(0).Clear();
    lisOtherIcons->Clear();
}

// Fills the list of the current mode, selects a first row and sets the buttons by the number of
// items. multiicon::BuildItemLists does the sorting into lines; this method puts them on screen.
// It needs a model already read.
void frmQvIconMulti::BuildItemLists() {
    if (mModel.mHeader.idCount < 1)
        return;
    // The mode serves below as an array index and picks a list, so it is held within 0 to 4.
    const int16_t mode = std::clamp<int16_t>(mMode, 0, 4);
    ui::ListBox &modeList = mode <= 2 ? lisIcons(mode) : mode == 3 ? *lisFullList : *lisReposition;
    const bool busy = mBusy;
    mBusy = true; // filling and selecting runs no preview of its own
    modeList.Clear();
    modeList.setTabStops({40, 75, 115, 145});
    lisOtherIcons->Clear();
    lisOtherIcons->setTabStops({30, 55, 80, 95});
    // In the full listing and in reordering the editable items are still put in the load panel's
    // list, since that panel's list is consulted later in both cases.
    if (mode >= 3) {
        lisIcons(0).Clear();
        lisIcons(0).setTabStops({40, 75, 115, 145});
    }
    // The depth and size of the icon now in the editor go along so that, when adding or replacing,
    // items of the same depth and size can be counted as duplicates.
    mLists = multiicon::BuildItemLists(mModel, mIsCursorFile, mode, gIconBPP, gImageWidth, gImageHeight);
    ui::ListBox &iconList = mode <= 2 ? lisIcons(mode) : lisIcons(0);
    for (const QString &l : mLists.Icons)
        iconList.AddItem(l);
    for (const QString &l : mLists.OtherIcons)
        lisOtherIcons->AddItem(l);
    if (mode >= 3)
        for (const QString &l : mLists.ModeList)
            modeList.AddItem(l);
    // An empty list is reported here only if the file was not refused, and only for adding and
    // replacing.
    const bool emptySingle = (mode == 1 || mode == 2) && modeList.ListCount() == 0 && !mLists.Refused;
    if (emptySingle)
        Msg(QStringLiteral("No icon items retrieved from file."), ui::vbInformation);
    if (mLists.Refused || emptySingle) {
        Refuse();
        // On this early way out the caller's mark is put back, not cleared, because the caller may
        // still be in the middle of its set-up.
        mBusy = busy;
        return;
    }

    const int32_t a = lisIcons(0).ListCount(), o = lisOtherIcons->ListCount();
    const bool dup = mLists.DuplicateCount > 0;
    switch (mode) {
    case 0: {
        picIconInFile(0).setVisible(a > 0);
        // PreferredLine is -1 or less when no line is preferred; the first row is then selected.
        if (a > 0)
            lisIcons(0).setListIndex(mLists.PreferredLine >= 0 ? mLists.PreferredLine : 0);
        for (ui::Control *c : std::initializer_list<ui::Control *>{
                 &cmdLoad(0), &cmdLoad(1), cboContainerRef.get(), picPanelSelect.get(), cmdSaveSingle.get()})
            c->setEnabled(a >= 1);
        // Splitting a file makes sense from two items on. Reordering below counts both lists: one
        // item above and one below are enough.
        cmdSplitSave->setEnabled(a >= 2);
        cmdConvertICOToPNG->setEnabled(!mIsCursorFile);
        cmdReposition->setEnabled(!mIsCursorFile && a + o >= 2);
        lblTotal->setCaption(QStringLiteral("Total:  ") + QString::number(a + o) + QStringLiteral("   (") +
                             QString::number(a) + QStringLiteral(" in box above and ") + QString::number(o) +
                             QStringLiteral(" in box below)"));
        break;
    }
    case 1: {
        ui::ListBox &l = lisIcons(1);
        cmdSaveAdd(0).setEnabled(true);
        cmdSaveAdd(1).setEnabled(true);
        // The last row is selected, next to the default position for the new item at the end.
        l.setListIndex(l.ListCount() - 1);
        cboAddToPosition->Clear();
        const int32_t m = l.ListCount() + o;
        // One position more than there are items, as the new one may also go last: 3 items offer 1
        // to 4, and 4 is preselected. Items in the other list count too, since they hold places in
        // the file.
        for (int32_t i = 1; i <= m + 1; ++i)
            cboAddToPosition->AddItem(QString::number(i));
        cboAddToPosition->setListIndex(cboAddToPosition->ListCount() - 1);
        cmdUp(1).setEnabled(l.ListCount() >= 2);
        cmdDown(1).setEnabled(l.ListCount() >= 2);
        lblAddNotice->setCaption(QString());
        if (!dup) {
            lblRemarksAdd(2).setVisible(l.ListCount() > 0);
            cboAddToPosition->setVisible(l.ListCount() > 0);
        } else {
            lblRemarksAdd(2).setVisible(false);
            cboAddToPosition->setVisible(false);
            cmdSaveAdd(0).setEnabled(false);
            cmdSaveAdd(1).setEnabled(false);
            cmdSaveReplace->setEnabled(false);
            // The duplicate's row is selected only if the list has it.
            if (mLists.FirstDuplicate < l.ListCount())
                l.setListIndex(mLists.FirstDuplicate);
            // Lifted so that the click handler called next really draws the duplicate's preview.
            mBusy = false;
            lisIcons_Click(1);
            lblAddNotice->setCaption(QStringLiteral("Item Ref: ") +
                                     QString::number(mLists.FirstDuplicate + 1) +
                                     QStringLiteral(" identical both in BPP and in size already exists.  "
                                                    "Addition unallowable."));
        }
        break;
    }
    // Replacing offers one position per item, without the extra one that adding has. Exactly one
    // duplicate narrows the choice to that item; two or more end the replacement, because removing
    // one would still leave another.
    case 2: {
        ui::ListBox &l = lisIcons(2);
        cmdSaveReplace->setEnabled(true);
        cboReplace->Clear();
        for (int32_t i = 1; i <= l.ListCount(); ++i)
            cboReplace->AddItem(QString::number(i));
        cboReplace->setListIndex(0);
        l.setListIndex(l.ListCount() - 1);
        cmdUp(2).setEnabled(l.ListCount() >= 2);
        cmdDown(2).setEnabled(l.ListCount() >= 2);
        if (!dup) {
            lblRemarksReplace(2).setVisible(l.ListCount() > 0);
            cboReplace->setVisible(l.ListCount() > 0);
        } else {
            if (mLists.FirstDuplicate < l.ListCount())
                l.setListIndex(mLists.FirstDuplicate);
            mBusy = false;
            lisIcons_Click(2);
            lblReplaceNotice->setCaption(QString());
            if (mLists.DuplicateCount < 2) {
                lblRemarksReplace(2).setVisible(true);
                cboReplace->setVisible(true);
                // The choice is cut to the duplicate's own number: for FirstDuplicate 2 the box
                // holds just "3". Replacing another item would leave two of the same depth and
                // size.
                cboReplace->Clear();
                cboReplace->AddItem(QString::number(mLists.FirstDuplicate + 1));
                cboReplace->setListIndex(0);
                lblReplaceNotice->setCaption(
                    QStringLiteral("Item Ref ") + QString::number(mLists.FirstDuplicate + 1) +
                    QStringLiteral(" identical both in BPP and in size.  It is allowed "
                                   "to replace this item only."));
            } else {
                lblRemarksReplace(2).setVisible(false);
                cboReplace->setVisible(false);
                cmdSaveReplace->setEnabled(false);
                Msg(QStringLiteral("More than one items identical both in BPP and in size already exist in "
                                   "incoming file.\r\n\r\nA multi-item file should not have items identical "
                                   "both in color depth and in size."));
            }
        }
        break;
    }
    case 3: {
        const int32_t n = lisFullList->ListCount();
        lblTotalCount_ForFullList->setCaption(QStringLiteral("Total: ") + QString::number(n));
        // Deleting needs at least two items, so a file cannot be emptied from this panel.
        for (ui::Control *c : std::initializer_list<ui::Control *>{cmdUpFullList.get(), cmdDownFullList.get(),
                                                                   cmdRemoveItem.get(), cmdSaveAll.get()})
            c->setEnabled(n >= 2);
        cmdAddItem->setEnabled(true);
        cmdSaveItem->setEnabled(n >= 1);
        cmdConvertItem->setEnabled(n >= 1);
        picFullList->setVisible(n >= 1);
        if (n == 0) {
            picFullList->setPicture(nullptr);
        } else {
            lisFullList->setListIndex(0);
            // The row is selected while the mark is still set and the handler is called once
            // afterwards, so the preview is drawn one time.
            mBusy = false;
            lisFullList_Click();
        }
        break;
    }
    default: {
        const int32_t n = lisReposition->ListCount();
        lblTotalCount_ForReposition->setCaption(QStringLiteral("Total: ") + QString::number(n));
        cmdUpReposition->setEnabled(false);
        cmdDownReposition->setEnabled(false);
        cmdRepositionProceed->setEnabled(n >= 2);
        picReposition->setVisible(n >= 1);
        if (n == 0) {
            picReposition->setPicture(nullptr);
            cmdShift(0).setEnabled(false);
            cmdShift(1).setEnabled(false);
        } else {
            // The first row is selected next, and it cannot move up. UpdateShiftButtons takes over
            // the two buttons with the preview that follows.
            cmdShift(0).setEnabled(false);
            cmdShift(1).setEnabled(true);
            lisReposition->setListIndex(0);
            mBusy = false;
            lisReposition_Click();
        }
        break;
    }
    }
    mBusy = false;
    // A file opened for loading that has no editable item goes on to the full listing, where other
    // sizes can still be handled. Panel 0 must be visible, so the modes that opened another panel
    // are left alone.
    if (mode <= 2 && lisIcons(0).ListCount() == 0 && picContainer(0).Visible()) {
        mBusy = false;
        cmdFullList_Click(0);
        Msg(QStringLiteral(
                "There is no icon item from 8x8 to 128x128 in file for editing.   But you may add or "
                "delete items of any size upto 256x256 pixels, in ICO or PNG format.  You may also "
                "save items to individual files or  convert 32 BPP ICO to PNG.\r\n"),
            ui::vbInformation);
    }
}

// The extra list belongs to the load panel. On another panel the request just closes the window to
// its short height and leaves the arrows as they are, whatever inShow says.
void frmQvIconMulti::ToggleOtherSizesPanel(bool inShow) {
    fraOtherIcons->setVisible(inShow && picContainer(0).Visible());
    if (picContainer(0).Visible()) {
        setHeight(inShow ? kOpenHeight : kClosedHeight);
        imgShowOtherSizes->setVisible(!inShow);
        imgHideOtherSizes->setVisible(inShow);
    } else {
        setHeight(kClosedHeight);
    }
}

void frmQvIconMulti::imgShowOtherSizes_Click() {
    ToggleOtherSizesPanel(true);
    if (lisOtherIcons->ListCount() > 0)
        lisOtherIcons->setListIndex(0);
}

void frmQvIconMulti::imgHideOtherSizes_Click() {
    ToggleOtherSizesPanel(false);
}

void frmQvIconMulti::lisOtherIcons_Click() {
    // The rows are for reading only, so a click on one is undone at once.
    for (int32_t i = 0; i < lisOtherIcons->ListCount(); ++i)
        if (lisOtherIcons->Selected(i))
            lisOtherIcons->setSelected(i, false);
}

// ---- navigation -----------------------------------------------------------------------------------

void frmQvIconMulti::Navigate(ui::ListBox &inList, bool inUp) {
    const int32_t n = inList.ListCount();
    if (mBusy || n == 0)
        return;
    const int32_t r = inList.ListIndex();
    if (inUp)
        inList.setListIndex(r <= 0 ? n - 1 : r - 1);
    else
        inList.setListIndex(r < 0 || r >= n - 1 ? 0 : r + 1);
}

void frmQvIconMulti::cmdUp_Click(int16_t Index) {
    Navigate(lisIcons(Index), true);
}
void frmQvIconMulti::cmdDown_Click(int16_t Index) {
    Navigate(lisIcons(Index), false);
}
void frmQvIconMulti::cmdUpFullList_Click() {
    Navigate(*lisFullList, true);
}
void frmQvIconMulti::cmdDownFullList_Click() {
    Navigate(*lisFullList, false);
}
void frmQvIconMulti::cmdUpReposition_Click() {
    Navigate(*lisReposition, true);
}
void frmQvIconMulti::cmdDownReposition_Click() {
    Navigate(*lisReposition, false);
}

void frmQvIconMulti::picPanelSelect_MouseUp(int16_t, int16_t, float X, float) {
    // A selected entry means the box is filled, so the division by n below cannot be by zero. When
    // no container was handed over the box is empty and the method ends here.
    if (!cboContainerRef->Enabled() || cboContainerRef->ListIndex() < 0)
        return;
    const int32_t n = cboContainerRef->ListCount();
    const int32_t cell = int32_t(std::nearbyint(picPanelSelect->ScaleWidth())) / n;
    if (cell <= 0)
        return;
    // With cells of 26, X = 60 gives 60 / 26 = 2, container 3. At X = 156 the quotient is 6 and is
    // cut to 5; a mouse released left of the strip gives a negative value, raised to 0 on the next
    // line.
    const int32_t i = std::min(int32_t(std::nearbyint(X)) / cell, n - 1);
    cboContainerRef->setListIndex(std::max(0, i));
}

// ---- previews -------------------------------------------------------------------------------------

bool frmQvIconMulti::DrawItemPreview(int32_t inIndex, ui::PictureBox &inBox, ui::Label &inLabel, int32_t inW,
                                     int32_t inH, ui::PictureBox &inImage, ui::PictureBox &inMask) {
    const int32_t w = ItemWidth(inIndex), h = ItemHeight(inIndex);
    inBox.setPicture(nullptr);
    inBox.Cls();
    inBox.setBackColor(kGrey);
    SizePictureBoxClient(inBox, inW, inH);
    // Done after the resizing, since it uses the box's new size: 128 pixels on a label of 220 at
    // left 400 start at 400 + 46 = 446.
    inBox.Move(inLabel.Left() + (inLabel.Width() - inBox.Width()) / 2,
               inLabel.Top() + (inLabel.Height() - inBox.Height()) / 2);
    ui::DoEvents();
    if (mFileExt == QLatin1String("ICO")) {
        // A PNG item cannot be drawn without GDI+. The box is hidden and the result is still true,
        // so no error message appears for it.
        if (mLists.ItemIsPNG[size_t(inIndex)] && !gGdiPlusAvailable) {
            inBox.Cls();
            inBox.setVisible(false);
            return true;
        }
        // The item is drawn at its own size on grey first and scaled afterwards; its transparent
        // parts let that grey show.
        if (mDIB.CreateBlankDIB(w, h, 32, kGrey)) {
            const int16_t k = int16_t(inIndex);
            // The last argument is true for 32-bit items, whose own alpha is then used.
            mICO.DrawIcon_To_DIB(mDIB, k, 0, 0, mICO.IconBPP(k) == 32);
            gdi::StretchBlt(inBox.hDC(), 0, 0, inW, inH, mDIB.DIBhDC(), 0, 0, w, h, gdi::SRCCOPY);
            inBox.setPicture(inBox.Image());
        }
        inBox.setVisible(true);
        return true;
    }
    ui::Screen::setMousePointer(ui::vbHourglass);
    SizePictureBoxClient(inImage, w, h);
    SizePictureBoxClient(inMask, w, h);
    PictureBoxIconPicture image(inImage), mask(inMask);
    ICONDIR hdr;
    std::vector<ICONDIRENTRY> entries;
    if (!DrawIconEntryToPictures(gFileToOpen, image, mask, hdr, entries, inIndex, true, false, 2, 1, 2, 0,
                                 0)) {
        // The hourglass is taken back on this way out as well; otherwise it would stay after the
        // message.
        ui::Screen::setMousePointer(ui::vbDefault);
        return false;
    }
    ui::PictureBox &t = *picTemp;
    t.setPicture(nullptr);
    t.setBackColor(kGrey);
    SizePictureBoxClient(t, w, h);
    t.Cls();
    // Items of 32 bits are blended by their alpha; a plain mask would turn their soft edges hard.
    if (mLists.ItemActualBPP[size_t(inIndex)] > 31) {
        PictureBoxIconPicture out(t);
        DrawAlphaPreviewOnColor(mask, image, out, kGrey);
    } else {
        // The mask is white where the item is transparent. AND keeps the grey there (C0 and FF =
        // C0) and clears the rest to 0; XOR then adds the colours (00 xor 40 = 40), while black in
        // the transparent part leaves C0. The order matters: XOR first would mix the colours with
        // the grey.
        gdi::BitBlt(t.hDC(), 0, 0, w, h, inMask.hDC(), 0, 0, gdi::SRCAND);
        gdi::BitBlt(t.hDC(), 0, 0, w, h, inImage.hDC(), 0, 0, gdi::SRCINVERT);
        t.setPicture(t.Image());
    }
    gdi::StretchBlt(inBox.hDC(), 0, 0, inW, inH, t.hDC(), 0, 0, w, h, gdi::SRCCOPY);
    inBox.setPicture(inBox.Image());
    inBox.setVisible(true);
    ui::Screen::setMousePointer(ui::vbDefault);
    return true;
}

void frmQvIconMulti::lisIcons_Click(int16_t Index) {
    ui::ListBox &l = lisIcons(Index);
    // The mark also stops a second click that arrives through DoEvents while the first preview is
    // still being drawn on the shared surfaces.
    if (l.ListIndex() < 0 || mBusy)
        return;
    mBusy = true;
    const QString line = l.List(l.ListIndex());
    const int32_t item = LineItem(line);
    if (item < 0) {
        ui::MsgBox(QStringLiteral("Error occurred in obtaining color depth."));
        mBusy = false;
        return;
    }
    // The size comes from the item's entry, never from the line's text.
    int32_t w = ItemWidth(item), h = ItemHeight(item);
    // Large items are shown at 128 x 128, which fits the label; smaller ones keep their own size.
    if (w > 128 || h > 128)
        w = h = 128;
    if (!DrawItemPreview(item, picIconInFile(Index), lblIconInFile(Index), w, h, *picImageX, *picMaskX))
        Msg(QStringLiteral("Ref ") + QString::number(item + 1) + QStringLiteral("\r\nUnable to get this one"),
            ui::vbInformation);
    mBusy = false;
}

// The counterpart of lisIcons_Click for a list, box and drawing surfaces given by the caller.
// inFullList chooses which buttons are brought up to date afterwards: the listing's arrows or the
// shift buttons.
void frmQvIconMulti::PreviewListRow(ui::ListBox &inList, ui::PictureBox &inBox, ui::Label &inLabel,
                                    ui::PictureBox &inImage, ui::PictureBox &inMask, bool inFullList) {
    if (inList.ListIndex() < 0 || mBusy)
        return;
    mBusy = true;
    const int32_t item = LineItem(inList.List(inList.ListIndex()));
    if (item >= 0) {
        // Each side is limited on its own, so an item of 256 x 64 is asked for at 128 x 64.
        const int32_t w = std::min(ItemWidth(item), 128), h = std::min(ItemHeight(item), 128);
        inBox.setVisible(true);
        if (!DrawItemPreview(item, inBox, inLabel, w, h, inImage, inMask)) {
            Msg(QStringLiteral("Ref ") + QString::number(item + 1) +
                QStringLiteral("\r\nUnable to get this one"));
            // After a failed drawing the buttons keep their state. A line with no usable item, in
            // contrast, skips the drawing and still has them updated.
            mBusy = false;
            return;
        }
    }
    if (inFullList) {
        cmdDownFullList->setEnabled(inList.ListCount() > 1);
        cmdUpFullList->setEnabled(inList.ListCount() > 1);
    } else {
        UpdateShiftButtons();
    }
    mBusy = false;
}

// ---- loading an item into the editor --------------------------------------------------------------

bool frmQvIconMulti::SaveItemToSingleFile(int32_t inIndex, const QString &inFileSpec) {
    ui::Screen::setMousePointer(ui::vbHourglass);
    const bool ok = mModel.SaveItemToSingleFile(inIndex, inFileSpec, mIsCursorFile);
    ui::Screen::setMousePointer(ui::vbDefault);
    return ok;
}

// Hands the item over through a file: it is saved alone to the temp folder, and the editor then
// loads it like any single icon. Index 0 keeps the window open for another item; index 1 closes
// it.
void frmQvIconMulti::cmdLoad_Click(int16_t Index) {
    ui::ListBox &l = lisIcons(0);
    if (l.ListIndex() < 0)
        return;
    const int32_t ref = multiicon::RefNumber(l.List(l.ListIndex()));
    // Without a container handed over the combo box has index -1, which becomes container 0.
    const int16_t container = int16_t(std::max(0, cboContainerRef->ListIndex()));
    if (gFileToOpen.size() <= 3 || !FileExists(gFileToOpen))
        return;
    // The temporary file keeps the kind of its source in its extension.
    const QString temp = ProgramTempFolder() + (gFileToOpen.right(3).toUpper() == QLatin1String("ICO")
                                                    ? QStringLiteral("tmpFromMultiItem.ico")
                                                    : QStringLiteral("tmpFromMultiItem.cur"));
    // A file left from an earlier load is removed first, so it cannot be taken for the item if
    // this save fails.
    DeleteFileIfAllowed(temp);
    // The reference is tested before the save, so a line without a number never reaches the model
    // as index -1.
    if (ref < 1 || !SaveItemToSingleFile(ref - 1, temp)) {
        ui::MsgBox(QStringLiteral("Failed to save item to a temp file."));
        return;
    }
    // The globals are set before the editor is called, so that it finds the multi-item file's own
    // path and the item's 0-based index, not the temporary file's.
    gFileToOpen = mFileSpec;
    gMultiIconEntryIndex = int16_t(ref - 1);
    if (IIconMultiTarget *t = IIconMultiTarget::Current()) {
        // The container is brought forward first and the item is then loaded into the same one.
        t->picPanelShow_Click(container);
        t->LoadFromMultiIcon(temp, container);
    } else {
        // With no editor to take it, the file would be left lying, so it is removed. After a load
        // this method leaves it in place.
        DeleteFileIfAllowed(temp);
    }
    if (Index == 1)
        Unload();
}
