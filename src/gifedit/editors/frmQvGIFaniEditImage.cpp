// The frame image editor: the window, its layout and zoom, its tools, text and menu states, the
// canvas's events and the palette panel. Writing back, the undo store and the clipboard commands
// are in frmQvGIFaniEditImage_Apply.cpp.
#include "gifedit/editors/frmQvGIFaniEditImage.h"
#include "core/ProgramText.h"

#include "app/IMainWindowHost.h"
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/DrawnPictures.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "gifedit/editor/frmQvGIFani.h"
#include "gifedit/editors/basGIFaniPaletteFile.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Text1252.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/dialogs/HtmlHelp.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// White fills the blank bitmap the frame is drawn on and is the canvas's first transparent colour,
// so the two start out in agreement.
constexpr int32_t kWhite = 0xFFFFFF;

// The canvas tool of each tool button (0..13); 14 is the no-tool button.
constexpr std::array<int32_t, 14> kToolOps = {0, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 16, 17};

// Unpacks a colour held as one integer with red in the low byte, then green, then blue, the order
// used throughout this form. 0x0080FF gives "RGB(255, 128, 0)".
QString ColorText(int32_t c) {
    return QStringLiteral("RGB(") + QString::number(c & 0xFF) + QStringLiteral(", ") +
           QString::number((c >> 8) & 0xFF) + QStringLiteral(", ") + QString::number((c >> 16) & 0xFF) +
           QStringLiteral(")");
}

int32_t RoundEven(double v) {
    return int32_t(std::nearbyint(v));
}

// The 28 x 24 picture of a tool button on a clear face.
gdi::PicturePtr ToolPicture(int16_t inIndex) {
    using T = DrawnPictures::Tool;
    // Indexed by tool button, in the same order as kToolOps plus the pointer at 14. The two tables
    // must be changed together, or a button shows one tool and starts another. The index is not
    // checked here; buildControls passes 0 to 14.
    static const T kGlyphs[15] = {T::Brush,         T::Fill,      T::Polygon,         T::Line,
                                  T::Arc,           T::Rectangle, T::FilledRectangle, T::Oval,
                                  T::FilledOval,    T::Region,    T::OvalRegion,      T::Spray,
                                  T::ReplaceColour, T::Picker,    T::Pointer};
    // The index is captured by value. The glyph table is static, so the painter can reach it
    // without a capture.
    return DrawnPictures::Picture(28, 24, [inIndex](QPainter &p) {
        DrawnPictures::ToolGlyph(p, kGlyphs[inIndex], QRectF(4, 2, 20, 20));
    });
}

} // namespace

// The order of the three build calls matters: connectEvents dereferences controls, such as
// cboMagnify and picPalette, that buildControls creates. Lists, saved settings and the frame
// itself come later, in Form_Load and Form_Activate.
frmQvGIFaniEditImage::frmQvGIFaniEditImage()
    : Form(QStringLiteral("frmQvGIFaniEditImage")), mnuFile(*this, QStringLiteral("mnuFile")),
      mnuFileSaveFrame(mnuFile, QStringLiteral("mnuFileSaveFrame")),
      mnuFileSep0(mnuFile, QStringLiteral("mnuFileSep0")),
      mnuFileApplyToCurrentFrame(mnuFile, QStringLiteral("mnuFileApplyToCurrentFrame")),
      mnuFileSep1(mnuFile, QStringLiteral("mnuFileSep1")),
      mnuFileApplyToMultiFrames(mnuFile, QStringLiteral("mnuFileApplyToMultiFrames")),
      mnuFileSep2(mnuFile, QStringLiteral("mnuFileSep2")),
      mnuFileReload(mnuFile, QStringLiteral("mnuFileReload")),
      mnuFileSep3(mnuFile, QStringLiteral("mnuFileSep3")),
      mnuFileClose(mnuFile, QStringLiteral("mnuFileClose")), mnuEdit(*this, QStringLiteral("mnuEdit")),
      mnuEditUndoAll(mnuEdit, QStringLiteral("mnuEditUndoAll")),
      mnuEditUndo(mnuEdit, QStringLiteral("mnuEditUndo")),
      mnuEditRedo(mnuEdit, QStringLiteral("mnuEditRedo")),
      mnuEditSep0(mnuEdit, QStringLiteral("mnuEditSep0")), mnuEditCut(mnuEdit, QStringLiteral("mnuEditCut")),
      mnuEditCutAndCopy(mnuEdit, QStringLiteral("mnuEditCutAndCopy")),
      mnuEditCopy(mnuEdit, QStringLiteral("mnuEditCopy")),
      mnuEditPaste(mnuEdit, QStringLiteral("mnuEditPaste")),
      mnuEditPasteTransparent(mnuEdit, QStringLiteral("mnuEditPasteTransparent")),
      mnuEditSep1(mnuEdit, QStringLiteral("mnuEditSep1")),
      mnuEditCleanseAreasOutsideRegion(mnuEdit, QStringLiteral("mnuEditCleanseAreasOutsideRegion")),
      mnuRotate(*this, QStringLiteral("mnuRotate")), mnuText(*this, QStringLiteral("mnuText")),
      mnuInquiry(*this, QStringLiteral("mnuInquiry")),
      mnuInquiryColorCount(mnuInquiry, QStringLiteral("mnuInquiryColorCount")),
      mnuHelp(*this, QStringLiteral("mnuHelp")), picToolBar(*this, QStringLiteral("picToolBar")),
      fraPaintMagnify(picToolBar, QStringLiteral("fraPaintMagnify")),
      picProgressContainer(*this, QStringLiteral("picProgressContainer")),
      lblPaletteEntries(*this, QStringLiteral("lblPaletteEntries")),
      lblPaletteScope(*this, QStringLiteral("lblPaletteScope")),
      lblTranspColor(*this, QStringLiteral("lblTranspColor")),
      picTranspColor(*this, QStringLiteral("picTranspColor")), Viewport(*this, QStringLiteral("Viewport")),
      picTemp(*this, QStringLiteral("picTemp")), picTempMask(*this, QStringLiteral("picTempMask")),
      picNoAutoRedraw(*this, QStringLiteral("picNoAutoRedraw")), picAuto(*this, QStringLiteral("picAuto")),
      picStatusBar(*this, QStringLiteral("picStatusBar")) {
    setCaption(QStringLiteral("Edit Image"));
    // Direct children of the window are placed in pixels from here on, while the window's own
    // width and height stay in twips. At 15 twips to a pixel 12015 x 9000 is 801 x 600 pixels, the
    // same minimum that Form_Resize enforces.
    setScaleMode(ui::vbPixels);
    setWidth(12015);
    setHeight(9000);
    buildMenus();
    buildControls();
    connectEvents();
}

frmQvGIFaniEditImage::~frmQvGIFaniEditImage() = default;

// Looks the animation editor up on each call instead of keeping a pointer, so a closed editor
// gives null and not a dangling address. The result points into that editor's own object and must
// not be stored; callers test it first.
clsGIF *frmQvGIFaniEditImage::Animation() {
    frmQvGIFani *e = frmQvGIFani::Loaded();
    return e ? &e->cGIF : nullptr;
}

// In these captions a single ampersand marks the access key. The handlers are attached separately
// in connectEvents, which also decides which commands finish a canvas gesture first.
void frmQvGIFaniEditImage::buildMenus() {
    mnuFile.setCaption(QStringLiteral("&File"));
    mnuFileSaveFrame.setCaption(QStringLiteral("&Save Frame  (As Separate Single Frame File) ...."));
    mnuFileApplyToCurrentFrame.setCaption(
        QStringLiteral("&Apply Edit To Current Frame (To Replace Original Frame)"));
    mnuFileApplyToMultiFrames.setCaption(QStringLiteral("Apply &Edit To Multi Frames ...."));
    mnuFileReload.setCaption(QStringLiteral("&Reload"));
    mnuFileClose.setCaption(QStringLiteral("&Close"));
    // A caption of a single dash turns a menu item into a separator line.
    for (ui::Menu *m : {&mnuFileSep0, &mnuFileSep1, &mnuFileSep2, &mnuFileSep3, &mnuEditSep0, &mnuEditSep1})
        m->setCaption(QStringLiteral("-"));
    mnuEdit.setCaption(QStringLiteral("&Edit"));
    mnuEditUndoAll.setCaption(QStringLiteral("Undo &All"));
    mnuEditUndoAll.setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    mnuEditUndo.setCaption(QStringLiteral("U&ndo"));
    mnuEditUndo.setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    mnuEditRedo.setCaption(QStringLiteral("&Redo"));
    mnuEditRedo.setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    mnuEditCut.setCaption(QStringLiteral("C&ut / Erase Region"));
    mnuEditCut.setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    // The doubled ampersand shows one literal "&"; the single one before the y marks the access
    // key.
    mnuEditCutAndCopy.setCaption(QStringLiteral("Cut && Cop&y"));
    mnuEditCutAndCopy.setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
    mnuEditCopy.setCaption(QStringLiteral("&Copy"));
    mnuEditCopy.setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    mnuEditPaste.setCaption(QStringLiteral("&Paste"));
    mnuEditPaste.setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    mnuEditPasteTransparent.setCaption(QStringLiteral("Paste &Transparent Per Designated Color ...."));
    mnuEditCleanseAreasOutsideRegion.setCaption(QStringLiteral("Cleanse Areas Outside Region"));
    mnuRotate.setCaption(QStringLiteral("&Rotate"));
    const char *rotate[6] = {"Flip &Horizontal   (Region Or Whole)",
                             "Flip &Vertical  (Region Or Whole)",
                             "Turn &Left 90 Degree  (Region Or Whole)",
                             "Turn &Right 90 Degree  (Region Or Whole)",
                             "-",
                             "Rotate At Any &Angle  (Whole)  ...."};
    // The position in the table becomes the index handed to mnuRotateSub_Click, so reordering the
    // captions changes what they do. Index 4 is the separator, which mnuRotate_Click leaves out
    // when it enables the items.
    for (int16_t i = 0; i < 6; ++i)
        mnuRotateSub.Add(i, mnuRotate).setCaption(QString::fromLatin1(rotate[i]));
    mnuText.setCaption(QStringLiteral("Te&xt"));
    const char *text[6] = {
        "&Ordinary ....", "&Hollow ....",  "E&mbossed  (On Non-White) ....", "E&ngraved  (On Non-White) ....",
        "&Shadowed ....", "&Bordered ...."};
    // The index travels on as gTextWriteStyle to the text dialog, so the order of these six
    // captions is an agreement with that dialog.
    for (int16_t i = 0; i < 6; ++i)
        mnuTextSub.Add(i, mnuText).setCaption(QString::fromLatin1(text[i]));
    mnuInquiry.setCaption(QStringLiteral("I&nquiry"));
    mnuInquiryColorCount.setCaption(QStringLiteral("&Colors Count"));
    mnuHelp.setCaption(QStringLiteral("&Help"));
    mnuHelpSub.Add(0, mnuHelp).setCaption(QStringLiteral("&Help"));
}

// Two units are in play. Children of picture boxes set to pixel scale take plain pixel numbers,
// while children of frames, which have no scale mode of their own, take twips and are therefore
// multiplied by tx and ty.
void frmQvGIFaniEditImage::buildControls() {
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    picToolBar.setBorderStyle(0);
    picToolBar.setScaleMode(ui::vbPixels);
    picToolBar.Move(0, 0, 800, 34);
    // The file commands, the undo commands and the zoom controls.
    for (int16_t i = 0; i < 3; ++i) {
        ui::PictureBox &c = picContainer.Add(i, picToolBar);
        c.setBorderStyle(0);
        c.setScaleMode(ui::vbPixels);
    }
    // Buttons 40 wide: "Reload" in the interface face needs 39.
    picContainer(0).Move(2, 2, 5 * 41 + 4, 30);
    // The file box starts at 2 and is 5 * 41 + 4 = 209 wide, so it ends at 211; this one starts at
    // 214 and ends at 341, just before the zoom frame at 346. A wider or additional button means
    // shifting the boxes to its right.
    picContainer(2).Move(214, 2, 3 * 41 + 4, 30);
    const char *tbTips[5] = {"Save Frame (As Separate Single Frame File)",
                             "Apply Edit To Current Frame (To Replace Original Frame)",
                             "Apply Edit To Multi Frames", "Reload", "Close"};
    const char *tbCaps[5] = {"Save", "Apply", "Multi", "Reload", "Close"};
    for (int16_t i = 0; i < 5; ++i) {
        ui::CommandButton &b = cmdTB.Add(i, picContainer(0));
        // Buttons are 40 wide at a pitch of 41. The fifth starts at 2 + 164 = 166 and ends at 206,
        // inside the 209 pixel box.
        b.Move(2 + 41 * i, 1, 40, 28);
        b.setCaption(QString::fromLatin1(tbCaps[i]));
        b.setToolTipText(QString::fromLatin1(tbTips[i]));
    }
    // Esc acts as a click on Close, and so passes through cmdTB_Click to mnuFileClose_Click.
    setCancelButton(&cmdTB(4));
    const char *undoCaps[3] = {"All", "Undo", "Redo"};
    const char *undoTips[3] = {"Undo All", "Undo", "Redo"};
    for (int16_t i = 0; i < 3; ++i) {
        ui::CommandButton &b = cmdEditTB.Add(i, picContainer(2));
        b.Move(2 + 41 * i, 1, 40, 28);
        b.setCaption(QString::fromLatin1(undoCaps[i]));
        b.setToolTipText(QString::fromLatin1(undoTips[i]));
    }
    fraPaintMagnify.setBorderStyle(0);
    fraPaintMagnify.Move(346, 0, 200, 34);
    ui::PictureBox &zoomBox = picContainer.Add(1, fraPaintMagnify);
    zoomBox.setBorderStyle(0);
    zoomBox.setScaleMode(ui::vbPixels);
    // Multiplied into twips because the parent is a frame; the buttons inside this box are in
    // pixels again, since its own scale mode was set to pixels.
    zoomBox.Move(0, 2 * ty, 196 * tx, 30 * ty);
    const char *zoomCaps[3] = {"+", "-", "1:1"};
    const char *zoomTips[3] = {"Zoom in", "Zoom out", "Actual size"};
    for (int16_t i = 0; i < 3; ++i) {
        ui::CommandButton &b = cmdZoom.Add(i, zoomBox);
        b.Move(2 + 33 * i, 1, 32, 28);
        b.setCaption(QString::fromLatin1(zoomCaps[i]));
        b.setToolTipText(QString::fromLatin1(zoomTips[i]));
    }
    cboMagnify = std::make_unique<ui::ComboBox>(zoomBox, QStringLiteral("cboMagnify"), 2);
    cboMagnify->Move(104, 4, 50, 22);

    picProgressContainer.setScaleMode(ui::vbPixels);
    picProgressContainer.Move(0, 34, 800, 10);
    picProgress = std::make_unique<ui::PictureBox>(picProgressContainer, QStringLiteral("picProgress"));
    picProgress->setBorderStyle(0);
    picProgress->Move(0, 0, 5, 8);

    // The left tool panel and, laid over it later, the ticked-frames panel.
    for (int16_t i = 0; i < 2; ++i) {
        ui::PictureBox &p = picContainerLeft.Add(i, *this);
        p.setScaleMode(ui::vbPixels);
        p.setBorderStyle(0);
    }
    ui::PictureBox &left = picContainerLeft(0);
    left.Move(2, 46, 196, 540);
    ckbAllowAntialias = std::make_unique<ui::CheckBox>(left, QStringLiteral("ckbAllowAntialias"));
    ckbAllowAntialias->Move(4, 2, 180, 20);
    ckbAllowAntialias->setCaption(QStringLiteral("Allow Antialias"));
    ckbAllowAntialias->setToolTipText(
        QStringLiteral("Whether to apply antialiasing in Line, Polygon, Arc and Oval."));
    for (int16_t i = 3; i < 6; ++i) {
        ui::PictureBox &c = picContainer.Add(i, left);
        c.setBorderStyle(0);
        c.setScaleMode(ui::vbPixels);
    }
    picContainer(3).Move(4, 24, 30, 26);
    cmdPalette256 = std::make_unique<ui::CommandButton>(picContainer(3), QStringLiteral("cmdPalette256"));
    cmdPalette256->Move(0, 0, 28, 24);
    cmdPalette256->setCaption(QStringLiteral("..."));
    cmdPalette256->setToolTipText(QStringLiteral("Select from Color Dialog"));
    picContainer(5).Move(35, 24, 80, 26);
    picContainer(4).Move(116, 24, 80, 26);
    // The button indexes run against the container indexes: button 0, the frame palette, sits in
    // container 5 on the left, and button 1, the custom palette, in container 4 on the right.
    // cmdLoadPal_Click goes by the button index.
    cmdLoadPal.Add(0, picContainer(5)).setCaption(QStringLiteral("Frame Palette"));
    cmdLoadPal.Add(1, picContainer(4)).setCaption(QStringLiteral("Custom Palette"));
    cmdLoadPal(0).Move(0, 0, 80, 24);
    cmdLoadPal(1).Move(0, 0, 80, 24);
    lblWhichPalette = std::make_unique<ui::Label>(left, QStringLiteral("lblWhichPalette"));
    lblWhichPalette->Move(4, 52, 180, 16);
    lblWhichPalette->setCaption(QStringLiteral("(Frame Palette)"));
    picPalette = std::make_unique<ui::PictureBox>(left, QStringLiteral("picPalette"));
    picPalette->setBorderStyle(0);
    picPalette->setScaleMode(ui::vbPixels);
    // With AutoRedraw the cells are drawn into a lasting image, which DrawPalettePanel then takes
    // over as the box's picture.
    picPalette->setAutoRedraw(true);
    picPalette->setBackColor(0x808080);
    // Eight columns of 22 and 32 rows of 8 pixels, plus 2 spare each way: 178 x 258. Form_Load
    // derives the cell size back from this box, so changing the numbers here changes the cells
    // with them.
    picPalette->Move(4, 70, 8 * 22 + 2, 32 * 8 + 2);
    fraBrushAndColors.Add(1, left).Move(4, 332, 60, 46);
    picColorToUse = std::make_unique<ui::PictureBox>(fraBrushAndColors(1), QStringLiteral("picColorToUse"));
    picColorToUse->setScaleMode(ui::vbPixels);
    picColorToUse->Move(8 * tx, 14 * ty, 42 * tx, 26 * ty);
    // The back colour of this swatch is where the form keeps the current paint colour:
    // Form_Activate hands it to the canvas and Form_Unload saves it for the next session.
    picColorToUse->setBackColor(0);
    fraToolbox = std::make_unique<ui::Frame>(left, QStringLiteral("fraToolbox"));
    fraToolbox->setCaption(QStringLiteral("Toolbox"));
    fraToolbox->Move(4, 382, 188, 150);
    // Shapes first, so that the tool images lie above them.
    for (int16_t i = 0; i < 2; ++i) {
        // Both outlines stay hidden until imgTools_Click moves them round the selected tool.
        ui::Shape &s = shpTool.Add(i, *fraToolbox);
        s.setBorderColor(i == 0 ? 0x000000 : 0x808080);
        s.setVisible(false);
    }
    for (int16_t i = 0; i < 15; ++i) {
        ui::Image &img = imgTools.Add(i, *fraToolbox);
        img.setPicture(ToolPicture(i));
        img.setBorderStyle(1);
        // Appearance doubles as the selection state of a tool: 0 is released and 1 is pressed, as
        // ToolSelected reads it. Giving a tool a raised look for any other reason would select it.
        img.setAppearance(0);
        // Five tools to a row, by remainder and integer division. Tool 7 lands in column 2 of row
        // 1, at pixel 10 + 72 = 82 across and 20 + 34 = 54 down.
        img.Move((10 + 36 * (i % 5)) * tx, (20 + 34 * (i / 5)) * ty, 28 * tx, 24 * ty);
    }
    imgTools(14).setToolTipText(QStringLiteral("No tool"));
    fraBrushAndColors.Add(0, left).Move(70, 332, 122, 46);
    fraBrushAndColors(0).setCaption(QStringLiteral("Brush size"));
    cboBrushSize = std::make_unique<ui::ComboBox>(fraBrushAndColors(0), QStringLiteral("cboBrushSize"), 2);
    cboBrushSize->Move(10 * tx, 16 * ty, 80 * tx, 22 * ty);

    ui::PictureBox &ticks = picContainerLeft(1);
    const char *tickCaps[3] = {"Apply Edit To Frames Ticked Below", "(Toggle tick / untick all)", "?"};
    for (int16_t i = 0; i < 3; ++i)
        lblTickSelection.Add(i, ticks).setCaption(QString::fromLatin1(tickCaps[i]));
    lblTickSelection(0).Move(4, 4, 188, 18);
    lblTickSelection(1).Move(26, 26, 166, 18);
    lblTickSelection(2).Move(4, 48, 188, 18);
    ckbTickAll = std::make_unique<ui::CheckBox>(ticks, QStringLiteral("ckbTickAll"));
    ckbTickAll->Move(4, 26, 20, 18);
    ckbTickAll->setToolTipText(QStringLiteral("Toggle tick or untick all"));
    lisSelection = std::make_unique<ui::ListBox>(ticks, QStringLiteral("lisSelection"), 1);
    lisSelection->setStyle(1);
    lisSelection->Move(4, 70, 188, 390);
    // Index 0 aborts and index 1 proceeds, although Proceed is placed on the left. The handler
    // receives the index, not the position.
    cmdApplyToMultiFrames.Add(0, ticks).setCaption(QStringLiteral("Abort"));
    cmdApplyToMultiFrames.Add(1, ticks).setCaption(QStringLiteral("Proceed"));
    cmdApplyToMultiFrames(1).Move(4, 470, 90, 28);
    cmdApplyToMultiFrames(0).Move(100, 470, 90, 28);

    lblPaletteEntries.Move(204, 48, 180, 18);
    lblPaletteScope.Move(390, 48, 180, 18);
    // The transparent colour's label and swatch end inside the window's width.
    lblTranspColor.Move(572, 48, 194, 18);
    picTranspColor.setScaleMode(ui::vbPixels);
    picTranspColor.Move(768, 46, 30, 20);
    Viewport.Move(204, 78, 600, 480);
    for (ui::PictureBox *b : {&picTemp, &picTempMask, &picNoAutoRedraw, &picAuto}) {
        b->setBorderStyle(0);
        b->setScaleMode(ui::vbPixels);
        // Three of these hidden work boxes keep what is drawn in them; picNoAutoRedraw is the
        // exception. picTemp and picTempMask are the boxes in which the text dialog's picture and
        // mask are looked for.
        b->setAutoRedraw(b != &picNoAutoRedraw);
        b->setVisible(false);
    }
    picStatusBar.setScaleMode(ui::vbPixels);
    picStatusBar.Move(0, 570, 800, 24);
    const int widths[6] = {160, 110, 130, 240, 110, 18};
    const char *statusCaps[5] = {"Frame No.", "Orig WxH", "Start [left, top]", "RegionInfo", "WxH"};
    for (int16_t i = 0; i < 6; ++i) {
        ui::PictureBox &p = picStatusPanel.Add(i, picStatusBar);
        p.setScaleMode(ui::vbPixels);
        p.Move(0, 1, widths[i], 20);
        // The sixth panel gets no label, so setStatus may be called with panels 0 to 4 and not
        // with 5.
        if (i < 5) {
            ui::Label &l = lblStatusPanel.Add(i, p);
            l.Move(2, 2, widths[i] - 4, 16);
            l.setCaption(QString::fromLatin1(statusCaps[i]));
        }
    }
}

void frmQvGIFaniEditImage::connectEvents() {
    // Every command of the menus and the tool bars, chosen there or by its key, works on the picture
    // the user sees: a stroke or shape still held on the canvas is finished first, as its release
    // would finish it (its own undo step), so that Copy copies it and Undo takes it back.
    const auto command = [this](void (frmQvGIFaniEditImage::*inHandler)()) {
        return [this, inHandler] {
            Viewport.FinishGestureInFlight();
            (this->*inHandler)();
        };
    };
    // The same wrapper for control arrays, passing on the index of the item that was chosen.
    const auto indexed = [this](void (frmQvGIFaniEditImage::*inHandler)(int16_t)) {
        return [this, inHandler](int16_t i) {
            Viewport.FinishGestureInFlight();
            (this->*inHandler)(i);
        };
    };
    // Opening this menu just refreshes which items are enabled and leaves the picture alone, so it
    // is connected directly and does not end a gesture.
    mnuFile.Click.connect([this] { mnuFile_Click(); });
    mnuFileSaveFrame.Click.connect(command(&frmQvGIFaniEditImage::mnuFileSaveFrame_Click));
    mnuFileApplyToCurrentFrame.Click.connect(
        command(&frmQvGIFaniEditImage::mnuFileApplyToCurrentFrame_Click));
    mnuFileApplyToMultiFrames.Click.connect(command(&frmQvGIFaniEditImage::mnuFileApplyToMultiFrames_Click));
    mnuFileReload.Click.connect(command(&frmQvGIFaniEditImage::mnuFileReload_Click));
    mnuFileClose.Click.connect(command(&frmQvGIFaniEditImage::mnuFileClose_Click));
    mnuEdit.Click.connect([this] { mnuEdit_Click(); });
    mnuEditUndoAll.Click.connect(command(&frmQvGIFaniEditImage::mnuEditUndoAll_Click));
    mnuEditUndo.Click.connect(command(&frmQvGIFaniEditImage::mnuEditUndo_Click));
    mnuEditRedo.Click.connect(command(&frmQvGIFaniEditImage::mnuEditRedo_Click));
    mnuEditCut.Click.connect(command(&frmQvGIFaniEditImage::mnuEditCut_Click));
    mnuEditCutAndCopy.Click.connect(command(&frmQvGIFaniEditImage::mnuEditCutAndCopy_Click));
    mnuEditCopy.Click.connect(command(&frmQvGIFaniEditImage::mnuEditCopy_Click));
    mnuEditPaste.Click.connect(command(&frmQvGIFaniEditImage::mnuEditPaste_Click));
    mnuEditPasteTransparent.Click.connect(command(&frmQvGIFaniEditImage::mnuEditPasteTransparent_Click));
    mnuEditCleanseAreasOutsideRegion.Click.connect(
        command(&frmQvGIFaniEditImage::mnuEditCleanseAreasOutsideRegion_Click));
    mnuRotate.Click.connect([this] { mnuRotate_Click(); });
    mnuRotateSub.connect(&ui::Menu::Click, indexed(&frmQvGIFaniEditImage::mnuRotateSub_Click));
    mnuText.Click.connect([this] { mnuText_Click(); });
    mnuTextSub.connect(&ui::Menu::Click, indexed(&frmQvGIFaniEditImage::mnuTextSub_Click));
    mnuInquiry.Click.connect([this] { mnuInquiry_Click(); });
    mnuInquiryColorCount.Click.connect(command(&frmQvGIFaniEditImage::mnuInquiryColorCount_Click));
    // Help does not touch the picture, so a shape still being drawn may stay in progress.
    mnuHelpSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuHelpSub_Click(i); });

    cmdTB.connect(&ui::Control::Click, indexed(&frmQvGIFaniEditImage::cmdTB_Click));
    // The gesture is finished first, so that a shape in progress counts as its own step before
    // Undo or Redo acts. The buttons then call the same handlers as the Edit menu.
    cmdEditTB.connect(&ui::Control::Click, [this](int16_t i) {
        Viewport.FinishGestureInFlight();
        picToolBar.SetFocus();
        if (i == 0)
            mnuEditUndoAll_Click();
        else if (i == 1)
            mnuEditUndo_Click();
        else
            mnuEditRedo_Click();
    });
    cmdZoom.connect(&ui::Control::Click, [this](int16_t i) { cmdZoom_Click(i); });
    cboMagnify->Click.connect([this] { cboMagnify_Click(); });
    cboBrushSize->Click.connect([this] { cboBrushSize_Click(); });
    imgTools.connect(&ui::Control::Click, [this](int16_t i) { imgTools_Click(i); });
    picColorToUse->MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picColorToUse_MouseMove(b, s, x, y); });
    picColorToUse->MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picColorToUse_MouseUp(b, s, x, y); });
    cmdLoadPal.connect(&ui::Control::Click, [this](int16_t i) { cmdLoadPal_Click(i); });
    picPalette->MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picPalette_MouseMove(b, s, x, y); });
    picPalette->MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picPalette_MouseUp(b, s, x, y); });
    cmdPalette256->Click.connect([this] { cmdPalette256_Click(); });
    picTranspColor.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picTranspColor_MouseMove(b, s, x, y); });
    picTranspColor.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picTranspColor_MouseUp(b, s, x, y); });
    ckbAllowAntialias->Click.connect([this] { ckbAllowAntialias_Click(); });
    ckbTickAll->Click.connect([this] { ckbTickAll_Click(); });
    lisSelection->Click.connect([this] { lisSelection_Click(); });
    cmdApplyToMultiFrames.connect(&ui::Control::Click, [this](int16_t i) { cmdApplyToMultiFrames_Click(i); });

    // From here on the canvas reports back to the form. Positions and measurements end up in
    // status panel 3, requests for an undo step lead to PushUndoSnapshot, and changes of the
    // region adjust the tool selection.
    Viewport.MonitorXYdata.connect(
        [this](int32_t x, int32_t y, int32_t c) { Viewport_MonitorXYdata(x, y, c); });
    Viewport.NotifyViewportMouseMove.connect([this] { Viewport_NotifyViewportMouseMove(); });
    Viewport.NotifyClickData.connect(
        [this](int32_t b, int32_t x, int32_t y, int32_t c) { Viewport_NotifyClickData(b, x, y, c); });
    Viewport.NotifyRightClickOnPastedText.connect([this] { Viewport_NotifyRightClickOnPastedText(); });
    Viewport.NotifyScroll.connect([this] { Viewport_NotifyScroll(); });
    Viewport.NotifyToPrepareUndo.connect([this] { Viewport_NotifyToPrepareUndo(); });
    Viewport.NotifyDragResizeProforma.connect(
        [this](int32_t w, int32_t h) { Viewport_NotifyDragResizeProforma(w, h); });
    Viewport.NotifyDragResize.connect([this] { Viewport_NotifyDragResize(); });
    Viewport.NotifyRegionStatus.connect([this] { Viewport_NotifyRegionStatus(); });
    Viewport.DispPointOfClick.connect(
        [this](int32_t x, int32_t y, int32_t c) { Viewport_DispPointOfClick(x, y, c); });
    Viewport.DispMeasureRectangle.connect(
        [this](int32_t a, int32_t b, int32_t c, int32_t d) { Viewport_DispMeasureRectangle(a, b, c, d); });
    Viewport.DispMeasureLine.connect([this](int32_t a, int32_t b, int32_t c, int32_t d, double e) {
        Viewport_DispMeasureLine(a, b, c, d, e);
    });
    Viewport.DispMeasureArc.connect([this](int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                                           int32_t g) { Viewport_DispMeasureArc(a, b, c, d, e, f, g); });
    Viewport.DispMeasureOval.connect([this](int32_t a, int32_t b, float r, int32_t w, int32_t h) {
        Viewport_DispMeasureOval(a, b, r, w, h);
    });
    Viewport.DispMeasureClear.connect([this] { Viewport_DispMeasureClear(); });
}

// Panels 0 to 2 describe the frame and are filled in Form_Activate. Panel 3 is shared by all the
// pointer and measuring readouts, so the latest event replaces the previous text, and panel 4
// shows a size.
void frmQvGIFaniEditImage::setStatus(int16_t inPanel, const QString &inText) {
    lblStatusPanel(inPanel).setCaption(inText);
}

// ---- load, activation, closing ------------------------------------------------------------------

void frmQvGIFaniEditImage::Form_Load() {
    // Filling and selecting in the combo boxes below can raise their Click events. While this flag
    // is set cboMagnify_Click, cboBrushSize_Click and Form_Resize do nothing, so none of them
    // reaches a canvas that is not yet set up. It is cleared as the last step.
    SuppressEvents = true;
    // Starts in the cancelled state; the text commands of this form go on only when the flag has
    // become 0.
    gCancelFlag = -1;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    ui::PictureBox &left = picContainerLeft(0), &ticks = picContainerLeft(1);
    // The ticked-frames panel gets exactly the place of the tool panel, so that showing it covers
    // the tools. Its visibility also tells Form_QueryUnload that a selection is in progress.
    ticks.Move(left.Left(), left.Top(), left.Width(), left.Height());
    ticks.setVisible(false);
    SnapshotPrefix = gTempFolder + QStringLiteral("Framexxx");
    ResetUndoStore();
    picStatusBar.setLeft(1);
    left.setLeft(2);
    // The tool bar's 34, the progress strip's 10 and a gap of 2 put the left panel at 46.
    left.setTop(picToolBar.Top() + picToolBar.Height() + picProgressContainer.Height() + 2);
    ticks.setTop(left.Top());
    ui::DoEvents();
    // The items 1 to 8 make the list index one less than the magnification, a relation that both
    // zoom handlers rely on.
    cboMagnify->Clear();
    for (int i = 1; i <= 8; ++i)
        cboMagnify->AddItem(QString::number(i));
    cboMagnify->setListIndex(0);
    cboBrushSize->Clear();
    for (int i = 1; i <= 20; ++i)
        cboBrushSize->AddItem(QString::number(i));
    // The remembered value is a list index, not a size: 4 selects brush size 5. Anything outside 0
    // to 19 falls back to index 0, size 1, and the cleaned value is written back at once.
    cboBrushSize->setListIndex(
        gGIFEditLastBrushSize >= 0 && gGIFEditLastBrushSize <= 19 ? gGIFEditLastBrushSize : 0);
    gGIFEditLastBrushSize = int16_t(cboBrushSize->ListIndex());
    // A remembered palette folder wins; when there is none the user's start folder is offered in
    // its place.
    PaletteFolder = ReadPaletteFolder();
    if (PaletteFolder.isEmpty())
        PaletteFolder = UserStartFolder(QString());
    PaletteColumns = 8;
    PaletteRows = 32;
    // The division is truncated to whole pixels, 178 / 8 giving 22 and 258 / 32 giving 8. The box
    // is then resized to fit those cells exactly, so drawing and hit testing work on the same
    // grid.
    PaletteCellWidth = int16_t(int32_t(picPalette->ScaleWidth()) / 8);
    PaletteCellHeight = int16_t(int32_t(picPalette->ScaleHeight()) / 32);
    picPalette->Move(picPalette->Left(), picPalette->Top(), 8 * PaletteCellWidth + 2,
                     32 * PaletteCellHeight + 2);
    const double iw = imgTools(0).Width(), ih = imgTools(0).Height();
    // In twips, like the tool images in their frame. Together with the offsets in imgTools_Click
    // this outline stands 10 beyond the image at the left and top and 15 at the right and bottom;
    // the outer one stands 25 and 35 beyond.
    shpTool(0).Move(0, 0, iw + 25, ih + 25);
    shpTool(1).Move(0, 0, iw + 60, ih + 60);
    shpTool(0).setVisible(false);
    shpTool(1).setVisible(false);
    ui::DoEvents();
    // Both Apply buttons stay off until an edit has been made; EnableApply turns them on.
    cmdTB(1).setEnabled(false);
    cmdTB(2).setEnabled(false);
    picStatusBar.ZOrder(0);
    ui::Screen::setMousePointer(ui::vbDefault);
    // Arms the one-time setup in Form_Activate, which does the work that needs the chosen frame.
    FirstActivation = true;
    SuppressEvents = false;
}

// A window is activated again whenever it regains the focus, for instance after a modal dialog.
// The flag lets the setup run once per load; running it again would reset the canvas and reload
// the frame over the user's edits.
void frmQvGIFaniEditImage::Form_Activate() {
    if (!FirstActivation)
        return;
    FirstActivation = false;
    // The swatch at 46, its height of 20 and a gap of 12 put the canvas at 78. The value is kept
    // because Form_Resize places the canvas by it on every later change of size.
    ViewportTop = int32_t(std::lround(picTranspColor.Top() + picTranspColor.Height() + 12));
    Viewport.setTop(ViewportTop);
    ResetProgressBar(picProgressContainer, *picProgress, false, true);
    picProgress->setWidth(5);
    Viewport.setTransparentColor(kWhite);
    Viewport.setMagnify(1);
    // 20 is the canvas state this form uses whenever no tool is selected.
    Viewport.setCanvasOp(20);
    Viewport.setHandScrollEnabled(true);
    Viewport.setViewportScreenMode(1);
    Viewport.setTurnOnXYlines(true);
    Viewport.setToNotifyViewportMouseMove(true);
    Viewport.setSuspendRegionResizeByEdgeDragging(true);
    Viewport.setSuspendCanvasResizeByEdgeDragging(true);
    Viewport.setFormIsActive(true);
    Viewport.setColorToUse(picColorToUse->BackColor());
    // The list counts from 0 and the brush size from 1.
    Viewport.setBrushSize(cboBrushSize->ListIndex() + 1);
    Viewport.setBrushStyle(0);
    Viewport.setRectangleType(0);
    Viewport.setLineType(0);
    Viewport.setOvalType(0);
    Viewport.setAllowAntialiasing(false);
    Viewport.setOvalEnhancement(false);
    Viewport.setOvalOverEdgeAllowed(true);
    Viewport.setFillPattern(0);
    Viewport.setUseAlternativeRegionMarquee(false);
    Viewport.setMagnifyGlassFactor(1);
    picStatusPanel(5).setLeft(picStatusBar.ScaleWidth() - picStatusPanel(5).Width());

    clsGIF *gif = Animation();
    // The caller passes the frame number as text in a global. Text that is not a number converts
    // to 0 and is refused by the range test below, since frames count from 1.
    EditFrameNumber = int16_t(gFrameNumberText.toInt());
    AnimationFileTitle = gDialogString2;
    // Checked before any frame property is read, so the calls below always get an existing
    // animation and a frame number from 1 to its count.
    if (!gif || EditFrameNumber < 1 || EditFrameNumber > gif->FramesCount()) {
        // Nothing to edit: the canvas stays empty and every image command does nothing.
        Form_Resize();
        return;
    }
    const int16_t f = EditFrameNumber;
    AnimFramesCount = gif->FramesCount();
    ScreenWidth = gif->BgdWidth();
    ScreenHeight = gif->BgdHeight();
    EditFrameWidth = gif->FrameWidth(f);
    EditFrameHeight = gif->FrameHeight(f);
    EditFrameLeft = gif->FrameLeft(f);
    EditFrameTop = gif->FrameTop(f);
    if (gif->FrameUseTransparentColor(f)) {
        lblTranspColor.setCaption(QStringLiteral("Transparent color (at index ") +
                                  QString::number(gif->FrameTransparentColorIndex(f)) + QStringLiteral(")"));
        int16_t r = 0, g = 0, b = 0;
        gif->LocalPaletteR_G_B_Get(f, gif->FrameTransparentColorIndex(f), r, g, b);
        // Packs the three components with red in the low byte, the order that ColorText takes
        // apart.
        picTranspColor.setBackColor(int32_t(r) | (int32_t(g) << 8) | (int32_t(b) << 16));
        picTranspColor.setVisible(true);
    } else {
        lblTranspColor.setCaption(QStringLiteral("(No transparent color)"));
        picTranspColor.setVisible(false);
    }
    for (int16_t i = 0; i < 5; ++i)
        setStatus(i, QString());
    setStatus(0, QStringLiteral("Frame  ") + QString::number(f));
    setStatus(1, QStringLiteral("Size:  ") + QString::number(EditFrameWidth) + QStringLiteral(" x ") +
                     QString::number(EditFrameHeight));
    setStatus(2, QStringLiteral("Start:  [") + QString::number(EditFrameLeft) + QStringLiteral(", ") +
                     QString::number(EditFrameTop) + QStringLiteral("]"));
    // The frame's own palette counts when it is in use, and also when the animation has no global
    // one. LoadFramePalette applies the same rule, so the label and the loaded colours agree.
    const bool local = !gif->GlobalPaletteExists() || gif->LocalPaletteUsed(f);
    lblPaletteEntries.setCaption(
        QStringLiteral("Palette entries:  ") +
        QString::number(local ? gif->LocalPaletteEntries(f) : gif->GlobalPaletteEntries()));
    lblPaletteScope.setCaption(local ? QStringLiteral("Orig:  Local palette")
                                     : QStringLiteral("Orig:  Global palette"));
    // The bitmap has the size of the frame, not of the whole animation. The negative offsets
    // cancel the frame's start position: a frame that starts at [12, 8] is drawn with -12 and -8,
    // and so begins at the bitmap's corner. If the bitmap cannot be created nothing is drawn.
    if (EditFrameWidth > 0 && EditFrameHeight > 0 &&
        DIBframe.CreateBlankDIB(EditFrameWidth, EditFrameHeight, 32, kWhite))
        gif->FrameDraw(DIBframe.DIBhDC(), f, int16_t(-EditFrameLeft), int16_t(-EditFrameTop), true, true);
    // Has to come before the palette panel and the paint colour below. Both read FramePalette, and
    // this method does not fill that table itself.
    mnuFileReload_Click();
    DrawPalettePanel(false, 256);
    lblWhichPalette->setCaption(QStringLiteral("Frame Palette"));
    // The button for the palette already on show is disabled; cmdLoadPal_Click turns it on again
    // once a custom palette has been loaded.
    cmdLoadPal(0).setEnabled(false);
    CustomPaletteShown = false;
    // The paint colour: the last one when it is in the frame's palette, else entry 0.
    const int16_t count = local ? gif->LocalPaletteEntries(f) : gif->GlobalPaletteEntries();
    int32_t colour = FramePalette[0][0] | (FramePalette[0][1] << 8) | (FramePalette[0][2] << 16);
    // A remembered value outside the 24-bit range, such as a negative one, is no colour and leaves
    // entry 0 in force.
    if (gGIFEditLastColor >= 0 && gGIFEditLastColor <= 0xFFFFFF) {
        const int16_t r = int16_t(gGIFEditLastColor & 0xFF), g = int16_t((gGIFEditLastColor >> 8) & 0xFF),
                      b = int16_t((gGIFEditLastColor >> 16) & 0xFF);
        // The search stops at the palette's real length. LoadFramePalette leaves the unused rest
        // of the table at 0, 0, 0, so searching all 256 entries would find black in a palette that
        // does not contain it.
        for (int16_t k = 0; k < std::min<int16_t>(count, 256); ++k)
            if (FramePalette[k][0] == r && FramePalette[k][1] == g && FramePalette[k][2] == b) {
                colour = gGIFEditLastColor;
                break;
            }
    }
    SetPaintColor(colour);
    gGIFEditLastColor = colour;
    Form_Resize();
}

// The question is asked only when the window's own close box is used while the ticked-frames panel
// is open. Setting Cancel to a nonzero value keeps the window open; any answer but No lets it
// close.
void frmQvGIFaniEditImage::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    if (UnloadMode == ui::vbFormControlMenu && picContainerLeft(1).Visible()) {
        if (ui::MsgBox(QStringLiteral("Abort selection and close Image Edit screen?") + kCrLf,
                       ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
            Cancel = 1;
    }
}

// Releases the bitmaps and palettes, deletes the undo files and saves what the next session starts
// from. The brush is saved as a list index, as Form_Load expects it, and the colour is taken from
// the swatch.
void frmQvGIFaniEditImage::Form_Unload(int16_t &) {
    Viewport.DIB.ClearUp();
    cGIFframe.ClearUp();
    cPAL.ClearUp();
    cPalDither.ClearUp();
    for (clsDIB *d : {&DIBframe, &DIBtemp, &DIBindexed, &DIBchange, &DIBchangeMask, &DIBtempMask})
        d->ClearUp();
    DeleteSnapshotFiles();
    FramePalette = {};
    CustomPalette = {};
    WritePaletteFolder(PaletteFolder);
    gGIFEditLastBrushSize = int16_t(cboBrushSize->ListIndex());
    gGIFEditLastColor = picColorToUse->BackColor();
}

// Marks the session as cancelled before closing, so that code looking at the flag afterwards does
// not take it for an accepted edit.
void frmQvGIFaniEditImage::mnuFileClose_Click() {
    gCancelFlag = -1;
    Unload();
}

void frmQvGIFaniEditImage::mnuHelpSub_Click(int16_t Index) {
    if (Index != 0)
        return;
    const QString file = gProgramFolder + QStringLiteral("Quillora.chm");
    if (!FileExists(file)) {
        ui::MsgBox(QStringLiteral("Quillora.chm missing in current folder."), ui::vbExclamation, kTitle);
        return;
    }
    // A result of 0 means that no help window was opened; the main window's own help command is
    // then used.
    if (ui::HtmlHelpA(hWnd(), file, ui::HH_HELP_CONTEXT, 1003) == 0)
        MainWindowHost().mnuHelpSub_Click(0);
}

void frmQvGIFaniEditImage::RepaintViewport() {
    Viewport.ViewportPicPaint();
}

// File numbers start at 1. Testing for each file first lets this run after any number of edits,
// including none.
void frmQvGIFaniEditImage::DeleteSnapshotFiles() {
    for (int16_t n = 1; n <= 11; ++n)
        if (FileExists(SnapshotFile(n)))
            DeleteFileIfAllowed(SnapshotFile(n));
}

// ---- layout and zoom ------------------------------------------------------------------------------

void frmQvGIFaniEditImage::Form_Resize() {
    // Skipped while Form_Load is still building the window, and when the window is minimised,
    // where there is no useful area to lay out.
    if (SuppressEvents || WindowState() == ui::vbMinimized)
        return;
    ui::DoEvents();
    // The panels on the left and the labels above the canvas have fixed places, so a smaller
    // window is pushed back up to the size they were laid out for.
    if (Width() < 12015)
        setWidth(12015);
    if (Height() < 9000)
        setHeight(9000);
    const double innerW = ScaleWidth(), innerH = ScaleHeight();
    picStatusBar.setTop(innerH - picStatusBar.Height());
    picStatusBar.setWidth(innerW - 1);
    ui::DoEvents();
    // The status panels are placed from right to left with gaps of 2, and panel 0 takes what
    // remains. With B = 1000 and the fixed widths 110, 130, 240, 110 and 18, panel 1 starts at
    // 1000 - 608 - 10 = 382 and panel 0 is 1000 - 608 - 12 = 380 wide.
    const double B = picStatusBar.ScaleWidth();
    auto w = [&](int16_t i) { return picStatusPanel(i).Width(); };
    if (WindowState() == ui::vbMaximized) {
        // Maximised, the last panel is hidden and its 18 pixels and gap of 2 go to panel 0. The
        // offsets in this branch are therefore the other branch's without that panel.
        picStatusPanel(5).setVisible(false);
        picStatusPanel(4).setLeft(B - w(4) - 2);
        picStatusPanel(3).setLeft(B - w(4) - w(3) - 4);
        picStatusPanel(2).setLeft(B - w(4) - w(3) - w(2) - 6);
        picStatusPanel(1).setLeft(B - w(4) - w(3) - w(2) - w(1) - 8);
        // The lower limit of 1 keeps a very narrow bar from giving a negative width.
        picStatusPanel(0).setWidth(std::max(1.0, B - (w(1) + w(2) + w(3) + w(4)) - 10));
    } else {
        picStatusPanel(5).setVisible(true);
        picStatusPanel(5).setLeft(B - w(5) - 2);
        picStatusPanel(4).setLeft(B - w(5) - w(4) - 4);
        picStatusPanel(3).setLeft(B - w(5) - w(4) - w(3) - 6);
        picStatusPanel(2).setLeft(B - w(5) - w(4) - w(3) - w(2) - 8);
        picStatusPanel(1).setLeft(B - w(5) - w(4) - w(3) - w(2) - w(1) - 10);
        picStatusPanel(0).setWidth(std::max(1.0, B - (w(1) + w(2) + w(3) + w(4) + w(5)) - 12));
    }
    lblStatusPanel(0).setWidth(picStatusPanel(0).Width());
    ui::DoEvents();
    picStatusBar.Refresh();
    // The canvas starts 4 pixels right of the tool panel and takes the rest of the window down to
    // the status bar, again never less than 1 pixel either way.
    const double vl = picContainerLeft(0).Left() + picContainerLeft(0).Width() + 4;
    Viewport.Move(vl, ViewportTop, std::max(1.0, innerW - vl),
                  std::max(1.0, innerH - ViewportTop - picStatusBar.Height() - 4));
    // The canvas has just been moved and resized, so a floating region, or the nodes of a curve in
    // state 6, must have their display positions worked out again.
    if (WindowState() == ui::vbMaximized && hasImage()) {
        if (Viewport.RegionMoveReady() || Viewport.CanvasOp() == 18)
            Viewport.AdjRegionDispPos_After_FormMax();
        else if (Viewport.CanvasOp() == 6)
            Viewport.updateBezierNodePositions();
    }
}

// Applies the magnification chosen in the list, provided both sides stay within 32760 pixels and
// the area within 25,000,000. A refused choice is put back in the list and reported. cmdZoom_Click
// sets the same list with SuppressEvents on, so its zoom does not run a second time here.
void frmQvGIFaniEditImage::cboMagnify_Click() {
    if (SuppressEvents || !hasImage())
        return;
    const int32_t old = Viewport.Magnify(), chosen = cboMagnify->ListIndex() + 1;
    int32_t x = 0, y = 0;
    Viewport.GetScrollValues(x, y);
    // Worked out in 64 bits so that the limits are tested on the true products and not on an
    // overflowed value.
    const int64_t W = int64_t(Viewport.DIB.DIBWidth()) * chosen,
                  H = int64_t(Viewport.DIB.DIBHeight()) * chosen;
    // Returns to the magnification in force when that is smaller than the refused one, otherwise
    // to 1. A refused 5 with 2 in force selects index 1, which is 2 again.
    auto setBack = [&] { cboMagnify->setListIndex(old - 1 < chosen - 1 ? old - 1 : 0); };
    if (W > 32760 || H > 32760) {
        ui::MsgBox(QStringLiteral("Will result in W or H exceeding the max 32760"), ui::vbOKOnly, kTitle);
        setBack();
        return;
    }
    // The area can be too large while both sides are allowed: 800 x 500 at 8 is 6400 x 4000, or
    // 25,600,000 pixels, and is refused, while 700 x 500 at 8 gives 22,400,000 and passes.
    if (W * H <= 25000000) {
        ui::Screen::setMousePointer(ui::vbHourglass);
        Viewport.setMagnify(int16_t(chosen));
        Viewport.ViewportResize();
        // Scales the scroll position so that the same picture point stays at the corner: 120 at
        // magnification 2 becomes 5 * 120 / 2 = 300 at 5, point 60 in both. Multiplying before
        // dividing keeps the precision, and the canvas gets its new size before it is scrolled.
        Viewport.SetScrollValues(chosen * x / old, chosen * y / old);
        UpdateZoomButtons();
        ui::Screen::setMousePointer(ui::vbDefault);
        return;
    }
    setBack();
    ui::MsgBox(QStringLiteral("Will result in W x H exceeding the max set (25,000,000 pixels)."),
               ui::vbOKOnly, kTitle);
}

void frmQvGIFaniEditImage::cmdZoom_Click(int16_t Index) {
    // Takes the focus off the button just clicked, so that a later press of the space bar does not
    // push it again.
    picToolBar.SetFocus();
    if (!hasImage())
        return;
    const int32_t W = Viewport.DIB.DIBWidth(), H = Viewport.DIB.DIBHeight(), M = Viewport.Magnify();
    int32_t x = 0, y = 0;
    Viewport.GetScrollValues(x, y);
    // Plus stops at 8 and minus at 1. The 1:1 button passes even when the magnification is 1
    // already, and then still releases the current tool.
    if ((Index == 0 && M >= 8) || (Index == 1 && M <= 1))
        return;
    const int32_t target = Index == 0 ? M + 1 : (Index == 1 ? M - 1 : 1);
    const int64_t nw = int64_t(target) * W, nh = int64_t(target) * H;
    // Tests the sides alone; the area limit for zooming in is applied by UpdateZoomButtons, which
    // disables the plus button beforehand.
    if (nw > 32760 || nh > 32760 || nw < 1 || nh < 1)
        return;
    Viewport.setMagnify(int16_t(target));
    // Keeps the list in step with the new magnification without letting cboMagnify_Click zoom
    // again.
    SuppressEvents = true;
    cboMagnify->setListIndex(target - 1);
    SuppressEvents = false;
    // A region still floating is recorded as an undo step while it is there, before the next line
    // takes the canvas out of its tool.
    if (Viewport.RegionMoveReady())
        PushUndoSnapshot();
    Viewport.setCanvasOp(20);
    Viewport.ViewportResize();
    Viewport.SetScrollValues(target * x / M, target * y / M);
    ClearToolSelection();
    UpdateZoomButtons();
    // Shows the zoomed size: a picture of 300 x 200 at 3 gives "900 x 600".
    setStatus(4, QString::number(nw) + QStringLiteral(" x ") + QString::number(nh));
    setStatus(3, QString());
}

// Must follow each change of picture or magnification. Without an image all three buttons are off.
void frmQvGIFaniEditImage::UpdateZoomButtons() {
    if (!hasImage()) {
        for (int16_t i = 0; i < 3; ++i)
            cmdZoom(i).setEnabled(false);
        return;
    }
    const int32_t M = Viewport.Magnify();
    // Tests the next step up, not the present one. A 700 x 600 picture at 7 covers 20,580,000
    // pixels and is allowed, but 8 would make 26,880,000, so plus is already disabled at 7.
    const int64_t w = int64_t(M + 1) * Viewport.DIB.DIBWidth(), h = int64_t(M + 1) * Viewport.DIB.DIBHeight();
    cmdZoom(0).setEnabled(!(M >= 8 || w > 32760 || h > 32760 || w * h > 25000000));
    cmdZoom(1).setEnabled(M > 1);
    cmdZoom(2).setEnabled(M > 1);
}

// ---- tools, brush, paint colour, tool bar ------------------------------------------------------------

bool frmQvGIFaniEditImage::ToolSelected(int16_t Index) const {
    // The pressed look of the image is the only record of which tool is selected; there is no
    // separate variable to keep in step.
    return imgTools(Index).Appearance() == 1;
}

// Releases the tools, hides the outlines and puts the canvas in its idle state. Button 14 is left
// out because it is never shown as pressed.
void frmQvGIFaniEditImage::ClearToolSelection() {
    for (int16_t i = 0; i <= 13; ++i)
        imgTools(i).setAppearance(0);
    shpTool(0).setVisible(false);
    shpTool(1).setVisible(false);
    Viewport.setCanvasOp(20);
}

// Takes the first pressed tool, which is enough because imgTools_Click releases the others before
// it presses one. Button 9, for example, sets canvas state 11; with none pressed the canvas goes
// idle.
void frmQvGIFaniEditImage::SetCanvasOpFromTool() {
    for (int16_t i = 0; i <= 13; ++i)
        if (ToolSelected(i)) {
            Viewport.setCanvasOp(kToolOps[size_t(i)]);
            return;
        }
    Viewport.setCanvasOp(20);
}

// Works as a switch: the first click selects a tool and a second click on it releases it. The
// canvas is made idle and repainted first, so that the previous tool has ended before a new one
// starts. Without an image no tool can be selected.
void frmQvGIFaniEditImage::imgTools_Click(int16_t Index) {
    Viewport.setCanvasOp(20);
    Viewport.ViewportPicPaint();
    if (Index == 14) {
        ClearToolSelection();
        Viewport.ViewportPicPaint();
    } else if (!hasImage()) {
        ClearToolSelection();
    } else {
        if (ToolSelected(Index)) {
            imgTools(Index).setAppearance(0);
        } else {
            // Releases everything before pressing the new one, which keeps at most one tool
            // selected.
            ClearToolSelection();
            imgTools(Index).setAppearance(1);
        }
        UpdateUndoButtons();
        SetCanvasOpFromTool();
        if (ToolSelected(Index)) {
            const double l = imgTools(Index).Left(), t = imgTools(Index).Top();
            // Only the position changes; the outlines keep the sizes set in Form_Load, to which
            // these offsets belong.
            shpTool(0).Move(l - 10, t - 10, shpTool(0).Width(), shpTool(0).Height());
            shpTool(1).Move(l - 25, t - 25, shpTool(1).Width(), shpTool(1).Height());
            shpTool(0).setVisible(true);
            shpTool(1).setVisible(true);
        } else {
            shpTool(0).setVisible(false);
            shpTool(1).setVisible(false);
        }
    }
    setStatus(3, QString());
    UpdateZoomButtons();
}

// Passes each button on to the handler of the matching menu item, so both behave alike. The
// wrapper in connectEvents has already finished any canvas gesture by the time this runs.
void frmQvGIFaniEditImage::cmdTB_Click(int16_t Index) {
    picToolBar.SetFocus();
    switch (Index) {
    case 0:
        mnuFileSaveFrame_Click();
        break;
    case 1:
        mnuFileApplyToCurrentFrame_Click();
        break;
    case 2:
        mnuFileApplyToMultiFrames_Click();
        break;
    case 3:
        mnuFileReload_Click();
        break;
    case 4:
        mnuFileClose_Click();
        break;
    default:
        break;
    }
}

void frmQvGIFaniEditImage::cboBrushSize_Click() {
    if (!SuppressEvents)
        Viewport.setBrushSize(cboBrushSize->ListIndex() + 1);
}

void frmQvGIFaniEditImage::picColorToUse_MouseMove(int16_t, int16_t, float, float) {
    picColorToUse->setToolTipText(ColorText(picColorToUse->BackColor()));
}

void frmQvGIFaniEditImage::picColorToUse_MouseUp(int16_t, int16_t, float, float) {
    ui::MsgBox(ColorText(picColorToUse->BackColor()), ui::vbInformation);
}

// The two buttons hold the enabled state and the menu copies it on opening, so code that enables
// applying needs to change the buttons alone.
void frmQvGIFaniEditImage::mnuFile_Click() {
    mnuFileApplyToCurrentFrame.setEnabled(cmdTB(1).Enabled());
    mnuFileApplyToMultiFrames.setEnabled(cmdTB(2).Enabled());
}

// Sets the swatch and the canvas together. Colour choices should go through here, since a change
// to one alone would show a colour other than the one painted with, and the swatch's colour is the
// one saved on closing.
void frmQvGIFaniEditImage::SetPaintColor(int32_t inColor) {
    picColorToUse->setBackColor(inColor);
    Viewport.setColorToUse(inColor);
}

void frmQvGIFaniEditImage::EnableApply() {
    cmdTB(1).setEnabled(true);
    cmdTB(2).setEnabled(true);
}

// ---- text, inquiry, menu states ---------------------------------------------------------------------

void frmQvGIFaniEditImage::FloatTextPicture(int32_t inViewX, int32_t inViewY) {
    // Turns the picture and mask in picTemp and picTempMask into the canvas's floating region. The
    // position is in view pixels, already multiplied by the magnification, and both pictures must
    // be present, which the two callers check.
    const int32_t M = Viewport.Magnify();
    const int32_t w = int32_t(picTemp.ScaleWidth()), h = int32_t(picTemp.ScaleHeight());
    Viewport.DIBregion.CreateDIBFromPic(picTemp.Picture().get(), true);
    Viewport.DIBmask.CreateDIBFromPic(picTempMask.Picture().get(), true);
    // The pixel in the top left corner of the text picture is taken as its background, so this
    // must come after the region bitmap has been made. The mask removes everything above the 24
    // colour bits.
    Viewport.setTransparentColor(int32_t(gdi::GetPixel(Viewport.DIBregion.DIBhDC(), 0, 0)) & 0xFFFFFF);
    // The far corner is scaled from picture to view pixels: a text 100 wide at magnification 3
    // reaches 3 * 98 = 294 to the right of its start.
    Viewport.PrepareRegionDragging(inViewX, inViewY, inViewX + M * (w - 2), inViewY + M * (h - 2));
    // At 100 and above a plain repaint is enough; below that the region is drawn by the
    // translucent route.
    if (gTextTranslucency >= 100)
        Viewport.ViewportPicPaint();
    else
        Viewport.UpdateRegionDragging_Process_Translucent();
}

// Hands the picture size and the text style to the modal text dialog through globals, then floats
// the result over the picture as a region that can be moved. The dialog reports success in two
// ways, both tested: the cancel flag becomes 0 and both picture boxes are filled.
void frmQvGIFaniEditImage::mnuTextSub_Click(int16_t Index) {
    if (!hasImage())
        return;
    // A text is still floating, and starting another would commit it, so the user is asked first.
    // Answering No leaves everything as it was.
    if (Viewport.PasteOnText()) {
        const QString q =
            QStringLiteral("Enter a new text?") + kCrLf + kCrLf +
            QStringLiteral("(Will commit current text if you select Yes.  If you are to modify") + kCrLf +
            QStringLiteral("current text, select No, and then right click on text region.)") + kCrLf + kCrLf;
        if (ui::MsgBox(q, ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
            return;
    }
    ui::Screen::setMousePointer(ui::vbHourglass);
    ClearToolSelection();
    // Emptied so that a picture found here afterwards was put there during this run of the dialog
    // and is not the previous text.
    picTemp.setPicture(nullptr);
    gImageWidth = Viewport.DIB.DIBWidth();
    gImageHeight = Viewport.DIB.DIBHeight();
    gTextWriteStyle = Index;
    gTextAllowTranslucency = -1;
    gDialogMode = 1;
    // Set to cancelled beforehand, so a dialog that closes without setting it to 0 ends the
    // command.
    gCancelFlag = -1;
    WindowRegistry::ShowModal(QStringLiteral("frmQvTextPro"));
    ui::Screen::setMousePointer(ui::vbDefault);
    if (gCancelFlag != 0)
        return;
    ui::DoEvents();
    if (picTemp.Picture() && picTempMask.Picture()) {
        Viewport.setCanvasOp(11);
        // Presses tool 9, which sets canvas state 11 and shows its outline. This depends on the
        // ClearToolSelection call above: a click on a tool already pressed would release it
        // instead.
        imgTools_Click(9);
        Viewport.setRegionTransparent(false);
        Viewport.setRegionTranslucent(true);
        Viewport.setTranslucentTransparent(true);
        Viewport.setTranslucentPercent(gTextTranslucency);
        Viewport.setPasteOnText(true);
        // Recorded before the text floats, so that the undo step holds the picture without it.
        PushUndoSnapshot();
        FloatTextPicture(0, 0);
        EnableApply();
    } else {
        DIBtemp.ClearUp();
        ui::MsgBox(QStringLiteral("Text writing has been unsuccessful."), ui::vbOKOnly, kTitle);
    }
}

void frmQvGIFaniEditImage::mnuText_Click() {
    for (int16_t i = 0; i < 6; ++i)
        mnuTextSub(i).setEnabled(hasImage());
}

void frmQvGIFaniEditImage::mnuRotate_Click() {
    // Index 4 is the separator and is passed over.
    for (int16_t i : {0, 1, 2, 3, 5})
        mnuRotateSub(i).setEnabled(hasImage());
}

void frmQvGIFaniEditImage::mnuInquiry_Click() {
    mnuInquiryColorCount.setEnabled(hasImage());
}

void frmQvGIFaniEditImage::mnuInquiryColorCount_Click() {
    if (!hasImage())
        return;
    const int32_t n = Viewport.DIB.CountColorsDIB(Viewport.DIB);
    ui::MsgBox(QStringLiteral("Color Count: ") + QString::number(n) + QStringLiteral("    ") + kCrLf,
               ui::vbInformation, kTitle);
}

// ---- canvas events ----------------------------------------------------------------------------------

void frmQvGIFaniEditImage::Viewport_MonitorXYdata(int32_t X, int32_t Y, int32_t Color) {
    setStatus(3, QStringLiteral("x = ") + QString::number(X) + QStringLiteral("   y = ") +
                     QString::number(Y) + QStringLiteral("   ") + ColorText(Color));
}

void frmQvGIFaniEditImage::Viewport_NotifyViewportMouseMove() {
    setStatus(3, QString());
}

void frmQvGIFaniEditImage::Viewport_DispPointOfClick(int32_t X, int32_t Y, int32_t Color) {
    if (SuppressEvents)
        return;
    setStatus(3, QStringLiteral("Click:  [") + QString::number(X) + QStringLiteral(", ") +
                     QString::number(Y) + QStringLiteral("]   ") + ColorText(Color));
}

// Both corners belong to the rectangle, hence the 1 added to each side, and they may come in any
// order. From (10, 5) to (3, 9) the panel shows start [3, 5], W=8 and H=5.
void frmQvGIFaniEditImage::Viewport_DispMeasureRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    const int32_t W = std::abs(X2 - X1) + 1, H = std::abs(Y2 - Y1) + 1;
    // A single pixel is a click and not yet a drag, so the readout is emptied.
    if (W < 2 && H < 2) {
        setStatus(3, QString());
        return;
    }
    setStatus(3, QStringLiteral("Start [") + QString::number(std::min(X1, X2)) + QStringLiteral(", ") +
                     QString::number(std::min(Y1, Y2)) + QStringLiteral("]   W=") + QString::number(W) +
                     QStringLiteral(" H=") + QString::number(H));
}

void frmQvGIFaniEditImage::Viewport_DispMeasureLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                                    double Angle) {
    // The distance between the two end points, without the extra 1 that the rectangle has: (0, 0)
    // to (3, 4) gives 5. The squares are taken as doubles so that long lines do not overflow, and
    // a length that rounds to 0 clears the readout.
    const int32_t L = RoundEven(std::sqrt(double(X2 - X1) * (X2 - X1) + double(Y2 - Y1) * (Y2 - Y1)));
    if (L <= 0) {
        setStatus(3, QString());
        return;
    }
    setStatus(3, QStringLiteral("[") + QString::number(X1) + QStringLiteral(",") + QString::number(Y1) +
                     QStringLiteral("]  [") + QString::number(X2) + QStringLiteral(",") +
                     QString::number(Y2) + QStringLiteral("]   L=") + QString::number(L) +
                     QStringLiteral("   A=") + QString::number(RoundEven(Angle)));
}

void frmQvGIFaniEditImage::Viewport_DispMeasureArc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Xc,
                                                   int32_t Yc, int32_t R) {
    setStatus(3, QStringLiteral("[") + QString::number(X1) + QStringLiteral(",") + QString::number(Y1) +
                     QStringLiteral("]  [") + QString::number(X2) + QStringLiteral(",") +
                     QString::number(Y2) + QStringLiteral("]  C=[") + QString::number(Xc) +
                     QStringLiteral(",") + QString::number(Yc) + QStringLiteral("]  R=") +
                     QString::number(R));
}

void frmQvGIFaniEditImage::Viewport_DispMeasureOval(int32_t Xc, int32_t Yc, float Radius, int32_t W,
                                                    int32_t H) {
    // Below a radius of 1 there is no oval to measure yet.
    if (Radius < 1.0f) {
        setStatus(3, QString());
        return;
    }
    setStatus(3, QStringLiteral("[") + QString::number(Xc) + QStringLiteral(", ") + QString::number(Yc) +
                     QStringLiteral("]  Radius ") + QString::number(RoundEven(Radius)) +
                     QStringLiteral("   w=") + QString::number(W) + QStringLiteral("  h=") +
                     QString::number(H));
}

void frmQvGIFaniEditImage::Viewport_DispMeasureClear() {
    setStatus(3, QString());
}

// A left click reported by the canvas makes the colour under it the paint colour; other buttons
// are ignored.
void frmQvGIFaniEditImage::Viewport_NotifyClickData(int32_t Button, int32_t, int32_t, int32_t Color) {
    if (SuppressEvents || Button != 1)
        return;
    SetPaintColor(Color);
}

// Called by the canvas around a change to the picture. It records an undo step, and the first
// change also makes the Apply commands available.
void frmQvGIFaniEditImage::Viewport_NotifyToPrepareUndo() {
    if (!hasImage())
        return;
    if (!cmdTB(1).Enabled())
        EnableApply();
    PushUndoSnapshot();
}

void frmQvGIFaniEditImage::Viewport_NotifyRegionStatus() {
    if (!hasImage())
        return;
    // The paste flags are still set but the region can no longer be moved, so the pasted piece has
    // been settled. The region tools, one of which mnuTextSub_Click pressed by itself, are
    // released and the canvas goes idle.
    if (!Viewport.RegionMoveReady() && (Viewport.PasteOnText() || Viewport.PasteOn())) {
        imgTools(9).setAppearance(0);
        imgTools(10).setAppearance(0);
        shpTool(0).setVisible(false);
        shpTool(1).setVisible(false);
        Viewport.setCanvasOp(20);
    }
    UpdateUndoButtons();
}

void frmQvGIFaniEditImage::Viewport_NotifyScroll() {
    if (Viewport.RegionMoveReady())
        return;
    shpTool(0).setVisible(false);
    shpTool(1).setVisible(false);
    UpdateZoomButtons();
}

// Shows the size while the edge is still being dragged. No undo step is made until
// Viewport_NotifyDragResize reports the finished size.
void frmQvGIFaniEditImage::Viewport_NotifyDragResizeProforma(int32_t W, int32_t H) {
    if (hasImage())
        setStatus(3, QString::number(W) + QStringLiteral(" x ") + QString::number(H));
}

void frmQvGIFaniEditImage::Viewport_NotifyDragResize() {
    if (SuppressEvents || !hasImage())
        return;
    PushUndoSnapshot();
    if (!cmdTB(1).Enabled())
        EnableApply();
    setStatus(4, QString::number(Viewport.DIB.DIBWidth()) + QStringLiteral(" x ") +
                     QString::number(Viewport.DIB.DIBHeight()));
    setStatus(3, QString());
    RepaintViewport();
}

// Opens the text dialog again for a text that is still floating and puts the new version in the
// same place. Unlike mnuTextSub_Click it leaves gTextWriteStyle alone, so the style chosen last
// stays in force.
void frmQvGIFaniEditImage::Viewport_NotifyRightClickOnPastedText() {
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    Viewport.GetDIBRegionData(X1, Y1, X2, Y2);
    // The corners are inclusive, so X2 - X1 + 1 is the width; a region narrower or lower than 2
    // pixels is not treated as text.
    if (X2 - X1 + 1 < 2 || Y2 - Y1 + 1 < 2)
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    gImageWidth = Viewport.DIB.DIBWidth();
    gImageHeight = Viewport.DIB.DIBHeight();
    gDialogMode = 1;
    gCancelFlag = -1;
    WindowRegistry::ShowModal(QStringLiteral("frmQvTextPro"));
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::DoEvents();
    // Cancelling returns before the picture or the region is touched, so the present text goes on
    // floating.
    if (gCancelFlag != 0)
        return;
    if (!picTemp.Picture() || !picTempMask.Picture()) {
        DIBtemp.ClearUp();
        ui::MsgBox(QStringLiteral("Text writing has been unsuccessful."), ui::vbOKOnly, kTitle);
        return;
    }
    Viewport.DIB.PaintFromDIBtoDIB(Viewport.DIBsnap, Viewport.DIB);
    Viewport.setRegionTransparent(false);
    Viewport.setRegionTranslucent(true);
    Viewport.setTranslucentTransparent(true);
    Viewport.setTranslucentPercent(gTextTranslucency);
    const int32_t M = Viewport.Magnify();
    // The region's corner is in picture pixels while FloatTextPicture expects view pixels: 20 at
    // magnification 3 becomes 60.
    FloatTextPicture(M * X1, M * Y1);
}

// ---- palette panel -------------------------------------------------------------------------------

void frmQvGIFaniEditImage::LoadFramePalette(int16_t inFrame) {
    // Fills FramePalette from the frame's own palette or the global one. An unknown frame number,
    // or no animation, leaves the whole table black.
    clsGIF *gif = Animation();
    FramePalette = {};
    if (gif && inFrame >= 1 && inFrame <= gif->FramesCount()) {
        const bool local = !gif->GlobalPaletteExists() || gif->LocalPaletteUsed(inFrame);
        // Limited to 256, the number of cells on the panel, whatever count the animation reports.
        const int16_t n =
            std::min<int16_t>(local ? gif->LocalPaletteEntries(inFrame) : gif->GlobalPaletteEntries(), 256);
        for (int16_t k = 0; k < n; ++k) {
            auto &e = FramePalette[size_t(k)];
            if (local)
                gif->LocalPaletteR_G_B_Get(inFrame, k, e[0], e[1], e[2]);
            else
                gif->GlobalPaletteR_G_B_Get(k, e[0], e[1], e[2]);
        }
    }
    // Acts as a left click near the corner of the panel, which selects entry 0 of the palette on
    // show as the paint colour. Before the panel has first been drawn the handler returns at once,
    // so nothing is selected.
    picPalette_MouseUp(1, 0, 1, 1);
}

// Draws the 256 cells row by row and records which table they came from. The cell number is row *
// 8 + column, the same rule by which PaletteCellAt finds a cell again.
void frmQvGIFaniEditImage::DrawPalettePanel(bool inCustom, int16_t inCount) {
    const auto &pal = inCustom ? CustomPalette : FramePalette;
    picPalette->Cls();
    const gdi::HDC dc = picPalette->hDC();
    int16_t k = 0;
    for (int16_t row = 0; row < 32; ++row)
        for (int16_t col = 0; col < 8; ++col, ++k) {
            int32_t c = 0;
            // Cells from inCount on are drawn black instead of being read from the table.
            if (k < inCount) {
                const auto &e = pal[size_t(k)];
                c = std::clamp<int32_t>(e[0], 0, 255) | (std::clamp<int32_t>(e[1], 0, 255) << 8) |
                    (std::clamp<int32_t>(e[2], 0, 255) << 16);
            }
            const int32_t x = col * PaletteCellWidth, y = row * PaletteCellHeight;
            // Drawn one pixel in from the cell's bounds, so the grey back colour shows between the
            // cells as a grid.
            FillRectRGB(dc, x + 1, y + 1, x + PaletteCellWidth - 1, y + PaletteCellHeight - 1, c);
        }
    picPalette->setPicture(picPalette->Image());
    picPalette->Refresh();
    PaletteDrawn = true;
    // PaletteCellAt picks its table by this flag, so it has to change together with the drawing or
    // a click would return a colour other than the one shown.
    CustomPaletteShown = inCustom;
}

// Gives the colour of the cell under a point, or -1 outside the cells. Real colours lie between 0
// and 0xFFFFFF, so a negative result cannot be mistaken for one. outCell is written only on a hit.
int32_t frmQvGIFaniEditImage::PaletteCellAt(float X, float Y, int16_t &outCell) const {
    // Guards the divisions below until Form_Load has set the cell size.
    if (PaletteCellWidth <= 0 || PaletteCellHeight <= 0)
        return -1;
    const int32_t x = int32_t(std::nearbyint(X)), y = int32_t(std::nearbyint(Y));
    if (x < 0 || y < 0)
        return -1;
    const int32_t k = (y / PaletteCellHeight) * 8 + x / PaletteCellWidth;
    // The box is 2 pixels larger than its cells, so the column needs its own test. At x = 177, y =
    // 0 the column is 177 / 22 = 8 and k is 8, a valid number that belongs to the next row. At y =
    // 257 the row is 32 and k is at least 256.
    if (k < 0 || k > 255 || x / PaletteCellWidth > 7)
        return -1;
    outCell = int16_t(k);
    const auto &e = (CustomPaletteShown ? CustomPalette : FramePalette)[size_t(k)];
    return std::clamp<int32_t>(e[0], 0, 255) | (std::clamp<int32_t>(e[1], 0, 255) << 8) |
           (std::clamp<int32_t>(e[2], 0, 255) << 16);
}

void frmQvGIFaniEditImage::picPalette_MouseMove(int16_t, int16_t, float X, float Y) {
    if (SuppressEvents || !PaletteDrawn)
        return;
    ui::DoEvents();
    int16_t k = 0;
    const int32_t c = PaletteCellAt(X, Y, k);
    if (c < 0)
        return;
    // The hexadecimal value is the packed integer with red lowest and without leading zeros, so
    // pure red appears as hFF and pure blue as hFF0000.
    picPalette->setToolTipText(QStringLiteral("Pos  ") + QString::number(k) + QStringLiteral("    h") +
                               QString::number(c, 16).toUpper() + QStringLiteral("     ") + ColorText(c));
}

// Also called directly, with the point (1, 1), to select the first entry after a palette has been
// loaded.
void frmQvGIFaniEditImage::picPalette_MouseUp(int16_t Button, int16_t, float X, float Y) {
    if (SuppressEvents || !PaletteDrawn || Button != 1)
        return;
    int16_t k = 0;
    const int32_t c = PaletteCellAt(X, Y, k);
    if (c >= 0)
        SetPaintColor(c);
}

// Switches the panel between the frame's palette, which is already in memory, and one read from a
// file. Both ways end by selecting the first entry as the paint colour.
void frmQvGIFaniEditImage::cmdLoadPal_Click(int16_t Index) {
    picToolBar.SetFocus();
    if (Index == 0) {
        DrawPalettePanel(false, 256);
        lblWhichPalette->setCaption(QStringLiteral("Frame Palette"));
        cmdLoadPal(0).setEnabled(false);
    } else {
        clsQvDialog own;
        // Uses the shared dialog object when there is one, otherwise a local one that lasts until
        // this method returns.
        clsQvDialog &dlg = gDialog ? *gDialog : own;
        QString init = PaletteFolder;
        // A remembered folder that begins with A or B, the floppy drive letters on Windows, is not
        // offered as the start. The test for an empty string comes first because its first
        // character is read.
        if (!init.isEmpty() &&
            (init[0].toUpper() == QLatin1Char('A') || init[0].toUpper() == QLatin1Char('B')))
            init.clear();
        const QString file =
            dlg.ShowOpen(int32_t(hWnd()), QString(), QStringLiteral("Palette file (*.pal)|*.pal|"), false,
                         true, false, false, 1, init);
        // A cancelled dialog or an unreadable file leaves the panel, the label and the remembered
        // folder as they were.
        if (file.isEmpty() || !LoadJascPalette(file))
            return;
        PaletteFolder = ParseFilePath(file, 3);
        // Trailing slashes are cut but one character always remains, so "/pal/" becomes "/pal"
        // while the root "/" survives.
        while (PaletteFolder.size() > 1 && PaletteFolder.endsWith(QLatin1Char('/')))
            PaletteFolder.chop(1);
        DrawPalettePanel(true, 256);
        lblWhichPalette->setCaption(QStringLiteral("Custom Palette"));
        cmdLoadPal(0).setEnabled(true);
    }
    picPalette_MouseUp(1, 0, 1, 1);
}

void frmQvGIFaniEditImage::cmdPalette256_Click() {
    picToolBar.SetFocus();
    clsQvDialog own;
    clsQvDialog &dlg = gDialog ? *gDialog : own;
    int32_t colour = 0;
    const int32_t c = dlg.ShowColor(int32_t(hWnd()), colour, true, 0);
    // -1 means that no colour was chosen, and the present one stays.
    if (c != -1)
        SetPaintColor(c);
}

void frmQvGIFaniEditImage::picTranspColor_MouseMove(int16_t, int16_t, float, float) {
    picTranspColor.setToolTipText(ColorText(picTranspColor.BackColor()) +
                                  QStringLiteral("    Click as selected color for Paint/Fill...."));
}

// The swatch is hidden for a frame without a transparent colour, so a click here always refers to
// a real one.
void frmQvGIFaniEditImage::picTranspColor_MouseUp(int16_t, int16_t, float, float) {
    SetPaintColor(picTranspColor.BackColor());
}

// One tick box drives four canvas settings, which have to change together so that lines, arcs and
// ovals agree. Unticking puts the line and arc types back to 0.
void frmQvGIFaniEditImage::ckbAllowAntialias_Click() {
    const bool f = ckbAllowAntialias->Value() == 1;
    Viewport.setAllowAntialiasing(f);
    Viewport.setOvalEnhancement(f);
    Viewport.setArcType(f ? 1 : 0);
    Viewport.setLineType(f ? 8 : 0);
}

// PendingCR is a member so that it carries over from one block to the next: a carriage return at
// the end of a block and the line feed that opens the next belong to one line break.
int32_t frmQvGIFaniEditImage::CountLineBreaks(const QString &inBlock) {
    return CountJascLineBreaks(inBlock, PendingCR);
}

// Counts line breaks in blocks of 10240 bytes, so the file is never held in memory as a whole. A
// file that cannot be opened counts as one line; LoadJascPalette then finds out when it opens the
// file itself.
int32_t frmQvGIFaniEditImage::lineCount(const QString &inFileSpec) {
    QFile f(inFileSpec);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    // Cleared for each file, since the member may still hold the state left by the previous one.
    PendingCR = false;
    int32_t n = 0;
    while (!f.atEnd()) {
        const QByteArray block = f.read(10240);
        // An empty block before the end of the file means that reading failed; without this exit
        // the loop would not end.
        if (block.isEmpty())
            break;
        n += CountLineBreaks(sys::FromCp1252(block));
    }
    // The last line needs no break after it, so two breaks make three lines. A file that ends in a
    // break counts one further, empty line.
    return n + 1;
}

// Goes through the file twice, once to count its lines and once to read that many. The result is
// true only when the palette was read in full, and cmdLoadPal_Click redraws the panel on that
// alone.
bool frmQvGIFaniEditImage::LoadJascPalette(const QString &inPath) {
    const int32_t n = lineCount(inPath);
    QFile f(inPath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = JascPaletteLines(f, n);
    f.close();
    // A new table, taken over only when every line was read.
    const JascPaletteRead read = ParseJascPaletteLines(lines, CustomPalette);
    // Only a file of another format is reported here; any other failure returns false without a
    // message.
    if (read == JascPaletteRead::NotRecognized)
        ui::MsgBox(QStringLiteral("File format not recognized."), ui::vbOKOnly, kTitle);
    return read == JascPaletteRead::Read;
}

QString frmQvGIFaniEditImage::ReadPaletteFolder() {
    return ReadPaletteFolderSetting();
}

void frmQvGIFaniEditImage::WritePaletteFolder(const QString &inFolder) {
    WritePaletteFolderSetting(inFolder);
}
