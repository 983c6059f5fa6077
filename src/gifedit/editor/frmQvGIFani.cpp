// The animated GIF editor window: its controls, its life cycle (load, first activation, closing),
// its layout when resized, the status bar and the settings it keeps.
#include "gifedit/editor/frmQvGIFani.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "core/basINI.h"
#include "core/basQvMainPro.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <QFileInfo>
#include <QFont>

#include <cmath>
#include <limits>

namespace {

const QString kPosSection = QStringLiteral("GIFani Screen Pos");
constexpr double kMinWidthTwips = 12000;
constexpr double kMinHeightTwips = 9030;

QString Ini() {
    return gDataFolder + QStringLiteral("Quillora.ini");
}

// A saved position value as a 32-bit number; a text that is no whole number counts as absent.
std::optional<int32_t> SavedNumber(const QString &inText) {
    bool ok = false;
    const qlonglong v = inText.trimmed().toLongLong(&ok);
    if (!ok || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(v);
}

// Pixels of the screen (the desktop).
int32_t ScreenPixelsX() {
    return int32_t(std::lround(ui::Screen::Width() / ui::Screen::TwipsPerPixelX()));
}
int32_t ScreenPixelsY() {
    return int32_t(std::lround(ui::Screen::Height() / ui::Screen::TwipsPerPixelY()));
}

} // namespace

frmQvGIFani *frmQvGIFani::Loaded() {
    return dynamic_cast<frmQvGIFani *>(ui::Forms::Find(QStringLiteral("frmQvGIFani")));
}

frmQvGIFani::frmQvGIFani()
    : Form(QStringLiteral("frmQvGIFani")), mnuAnimatedGIF(*this, QStringLiteral("mnuAnimatedGIF")),
      mnuAnimatedGIFOpen(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFOpen")),
      mnuAnimatedGIFSave(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFSave")),
      mnuAnimatedGIFsep3(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFsep3")),
      mnuAnimatedGIFExit(mnuAnimatedGIF, QStringLiteral("mnuAnimatedGIFExit")),
      mnuInquiry(*this, QStringLiteral("mnuInquiry")), mnuHelp(*this, QStringLiteral("mnuHelp")),
      picToolBar(*this, QStringLiteral("picToolBar")),
      cmdGIFaniOpen(picToolBar, QStringLiteral("cmdGIFaniOpen")),
      cmdGIFaniSave(picToolBar, QStringLiteral("cmdGIFaniSave")),
      lblInfoOrigFile(picToolBar, QStringLiteral("lblInfoOrigFile")),
      picDispBase(*this, QStringLiteral("picDispBase")), picFrame(picDispBase, QStringLiteral("picFrame")),
      picDisp(picDispBase, QStringLiteral("picDisp")), picFilm(*this, QStringLiteral("picFilm")),
      vsbFilm(*this, QStringLiteral("vsbFilm")), picFilmEdge(*this, QStringLiteral("picFilmEdge")),
      picTemp(*this, QStringLiteral("picTemp")), picPattern(*this, QStringLiteral("picPattern")),
      cboFrame(*this, QStringLiteral("cboFrame"), 2),
      lblCurrentFrameCount(*this, QStringLiteral("lblCurrentFrameCount")),
      lblBgdInfo(*this, QStringLiteral("lblBgdInfo")), cboFrameData(*this, QStringLiteral("cboFrameData"), 2),
      cmdListDataSummary(*this, QStringLiteral("cmdListDataSummary")),
      cboBgdPattern(*this, QStringLiteral("cboBgdPattern"), 2),
      picStatusBar(*this, QStringLiteral("picStatusBar")),
      picProgressContainer(picStatusBar, QStringLiteral("picProgressContainer")),
      picProgress(picProgressContainer, QStringLiteral("picProgress")),
      lblFileSpec(picProgressContainer, QStringLiteral("lblFileSpec")),
      picCorner(picStatusBar, QStringLiteral("picCorner")),
      piclblFileSize(picStatusBar, QStringLiteral("piclblFileSize")),
      lblFileSize(piclblFileSize, QStringLiteral("lblFileSize")), Timer1(*this, QStringLiteral("Timer1")) {
    buildControls();
    buildPanels();
    makeToolPictures();
    connectHandlers();
}

frmQvGIFani::~frmQvGIFani() = default;

void frmQvGIFani::buildControls() {
    setCaption(QStringLiteral("Animated GIF Main Screen"));
    setScaleMode(ui::vbPixels);
    setWidth(kMinWidthTwips);
    setHeight(kMinHeightTwips);

    // Menus.
    mnuAnimatedGIF.setCaption(QStringLiteral("&Animated GIF"));
    mnuAnimatedGIFOpen.setCaption(QStringLiteral("Open Animated &GIF ...."));
    mnuAnimatedGIFOpen.setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    mnuAnimatedGIFSave.setCaption(QStringLiteral("Sa&ve Animated GIF ...."));
    for (int16_t i = 0; i <= 8; ++i) {
        ui::Menu &m = mnuFileHistoryGIFani.Add(i, mnuAnimatedGIF);
        m.setCaption(i == 0 ? QStringLiteral("-") : QString());
        m.setVisible(false);
        m.setEnabled(false);
    }
    mnuFileHistoryGIFani(0).placeAfter(mnuAnimatedGIFSave);
    for (int16_t i = 1; i <= 8; ++i)
        mnuFileHistoryGIFani(i).placeAfter(mnuFileHistoryGIFani(int16_t(i - 1)));
    mnuAnimatedGIFsep3.setCaption(QStringLiteral("-"));
    mnuAnimatedGIFsep3.placeAfter(mnuFileHistoryGIFani(8));
    mnuAnimatedGIFExit.setCaption(QStringLiteral("E&xit"));
    mnuAnimatedGIFExit.placeAfter(mnuAnimatedGIFsep3);
    mnuInquiry.setCaption(QStringLiteral("&Inquiry"));
    const char *inquiry[7] = {"&Color Count Of Current Frame",
                              "-",
                              "&Report If Any Duplicate Palette Entries (All Frames) ....",
                              "Report If Any &Discrepancy ....",
                              "-",
                              "&Version",
                              "&Pixel Aspect Ratio"};
    for (int16_t i = 0; i < 7; ++i)
        mnuInquirySub.Add(i, mnuInquiry).setCaption(QString::fromLatin1(inquiry[i]));
    mnuHelp.setCaption(QStringLiteral("&Help"));
    mnuHelpSub.Add(0, mnuHelp).setCaption(QStringLiteral("&Help"));
    mnuHelpSub.Add(1, mnuHelp).setCaption(QStringLiteral("&About"));

    // Tool bar.
    picToolBar.setAlign(ui::vbAlignTop);
    picToolBar.setHeight(34);
    picToolBar.setBorderStyle(0);
    picToolBar.setScaleMode(ui::vbPixels);
    cmdGIFaniOpen.Move(4, 3, 28, 28);
    cmdGIFaniOpen.setStyle(1);
    cmdGIFaniOpen.setToolTipText(QStringLiteral("Open animated GIF file"));
    cmdGIFaniSave.Move(34, 3, 28, 28);
    cmdGIFaniSave.setStyle(1);
    cmdGIFaniSave.setToolTipText(QStringLiteral("Save current animated GIF file"));
    const char *paletteTips[3] = {"Brighten palette", "Darken palette", "Undo brighten/darken"};
    for (int16_t i = 0; i < 3; ++i) {
        ui::CommandButton &b = cmdPaletteBrightenDarken.Add(i, picToolBar);
        b.Move(74 + 30 * i, 3, 28, 28);
        b.setStyle(1);
        b.setToolTipText(QString::fromLatin1(paletteTips[i]));
    }
    lblInfoOrigFile.Move(184, 9, 600, 16);
    lblInfoOrigFile.setAlignment(1);

    // Frame list, stepping buttons, background choice.
    cboBgdPattern.Move(214, 40, 190, 22);
    lblCurrentFrameCount.Move(444, 38, 230, 14);
    lblBgdInfo.Move(444, 52, 230, 14);
    cboFrame.Move(650, 40, 80, 22);
    cmdUpDown.Add(0, *this).Move(731, 40, 26, 22);
    cmdUpDown(0).setCaption(QString(QChar(0x25B2)));
    cmdUpDown.Add(1, *this).Move(758, 40, 26, 22);
    cmdUpDown(1).setCaption(QString(QChar(0x25BC)));

    // Display.
    picDispBase.Move(214, 68, 570, 268);
    picDispBase.setScaleMode(ui::vbPixels);
    picDispBase.setBackColor(0x808080);
    picFrame.setBorderStyle(0);
    picFrame.setBackColor(kGIFaniGrey);
    picFrame.setScaleMode(ui::vbPixels);
    picFrame.setAutoRedraw(true);
    picFrame.setVisible(false);
    picDisp.setBorderStyle(0);
    picDisp.setScaleMode(ui::vbPixels);
    picDisp.setAutoRedraw(true);
    picDisp.setBackColor(kGIFaniGrey);
    picDisp.Move(0, 0, 1, 1);

    cboFrameData.Move(214, 339, 538, 22);
    cmdListDataSummary.Move(754, 339, 30, 22);
    cmdListDataSummary.setCaption(QStringLiteral("..."));

    // Film strip.
    picFilm.Move(4, 38, 188, 470);
    picFilm.setScaleMode(ui::vbPixels);
    picFilm.setAutoRedraw(true);
    picFilm.setBackColor(kGIFaniGrey);
    picFilm.setFont(QFont(QStringLiteral("Tahoma"), 8));
    picFilm.setFontSize(8.25);
    vsbFilm.Move(193, 38, 17, 470);
    picFilmEdge.setBorderStyle(0);
    picFilmEdge.setScaleMode(ui::vbPixels);
    picFilmEdge.setAutoRedraw(true);
    picFilmEdge.Move(0, 0, kFilmEdgeWidth, kFilmEdgeHeight);
    picFilmEdge.setVisible(false);
    DrawSprocketTile(picFilmEdge.hDC());
    picTemp.setBorderStyle(0);
    picTemp.setScaleMode(ui::vbPixels);
    picTemp.setAutoRedraw(true);
    picTemp.setBackColor(0xFFFFFF);
    picTemp.setVisible(false);
    picPattern.setBorderStyle(0);
    picPattern.setScaleMode(ui::vbPixels);
    picPattern.setAutoRedraw(true);
    picPattern.Move(0, 0, 16, 16);
    picPattern.setVisible(false);
    DrawGIFaniPatternTile(picPattern.hDC());

    // Status bar.
    picStatusBar.setAlign(ui::vbAlignBottom);
    picStatusBar.setHeight(22);
    picStatusBar.setScaleMode(ui::vbPixels);
    picProgressContainer.setScaleMode(ui::vbPixels);
    picProgressContainer.setBorderStyle(0);
    picProgressContainer.Move(2, 1, 560, 18);
    picProgress.setBorderStyle(0);
    picProgress.setBackColor(0xC08000);
    picProgress.Move(0, 2, 5, 14);
    picProgress.setVisible(false);
    lblFileSpec.Move(2, 2, 556, 14);
    picCorner.setBorderStyle(0);
    picCorner.Move(770, 1, 16, 18);
    piclblFileSize.setBorderStyle(0);
    piclblFileSize.setScaleMode(ui::vbPixels);
    piclblFileSize.Move(566, 1, 200, 18);
    lblFileSize.Move(2, 2, 196, 14);

    Timer1.setEnabled(false);
    Timer1.setInterval(50);
}

void frmQvGIFani::buildPanels() {
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    auto inFrame = [&](ui::Control &c, int x, int y, int w, int h) {
        c.Move(x * tx, y * ty, w * tx, h * ty);
    };
    const char *captions[6] = {"",
                               "Minimize file size   (If to process selected frames only, please run "
                               "\"Optimize//Change BPP\" instead)",
                               "Modify settings",
                               "Edit frame series  (add/delete/replace/clone/swap/shift/edit frames)",
                               "Resize ",
                               "Rebuild frames per frame differences"};
    std::unique_ptr<ui::PictureBox> *inner[6] = {&picMain,       &picBuildMinimize, &picModifySettings,
                                                 &picEditSeries, &picResize,        &picFrameDiff};
    const char *innerNames[6] = {"picMain",       "picBuildMinimize", "picModifySettings",
                                 "picEditSeries", "picResize",        "picFrameDiff"};
    for (int16_t i = 0; i < 6; ++i) {
        ui::Frame &f = fraOperation.Add(i, *this);
        f.Move(214, 367, 571, 140);
        f.setCaption(QString::fromLatin1(captions[i]));
        f.setVisible(i == 0);
        *inner[i] = std::make_unique<ui::PictureBox>(f, QString::fromLatin1(innerNames[i]));
        ui::PictureBox &p = **inner[i];
        p.setBorderStyle(0);
        p.setScaleMode(ui::vbPixels);
        inFrame(p, 5, 16, 560, 120);
    }

    // Panel 0: twenty command buttons in two rows and the two check boxes.
    const char *mainTips[20] = {
        "Select current frame and exit animated GIF screen",
        "Extract and save selected frame",
        "Extract and save all frames to individual files (with options)",
        "Superimpose image (at selected position on frames)",
        "Add background to frames",
        "Edit image of current frame (if to avail Undo on return, run Edit Image Series instead)",
        "Resize all frame series and/or background screen sizes",
        "Reduce file size by chanigng from local to global palette  etc",
        "Optimize, change BPP or set max No. of colors used",
        "Change frame settings",
        "View / edit palette",
        "Edit/add/duplicate/delete/copy/move/swap.... frame images",
        "Copy frame image  to clipboard (at current background setting)",
        "Rebuild frames per frame differences",
        "Animate in Internet Exploer",
        "Animate in larger screen / browse animation of files in folder",
        "Animate in program window  (loop continuously)",
        "Stop animation",
        "Save to file",
        "Exit (end animated GIF session)"};
    const char *mainCaptions[20] = {"To paint", "Extract", "Extract all", "Superimp.", "Add bgd",
                                    "Edit img", "Resize",  "Minimize",    "Colors",    "Settings",
                                    "Palette",  "Series",  "Copy",        "Diff",      "Browser",
                                    "Large",    "Animate", "Stop",        "Save",      "Exit"};
    for (int16_t i = 0; i < 20; ++i) {
        ui::CommandButton &b = cmdGIFaniMain.Add(i, *picMain);
        const int16_t slot = i == 17 ? 16 : (i > 17 ? int16_t(i - 1) : i);
        b.Move(4 + 56 * (slot % 10), 2 + 42 * (slot / 10), 54, 40);
        b.setCaption(QString::fromLatin1(mainCaptions[i]));
        b.setToolTipText(QString::fromLatin1(mainTips[i]));
    }
    cmdGIFaniMain(17).setVisible(false);
    // Escape ends the session as the main panel's Exit does; with an operation panel open the main
    // panel and its Exit are hidden, and Escape leaves that panel alone.
    setCancelButton(&cmdGIFaniMain(19));
    ckbSaveAsTransparent = std::make_unique<ui::CheckBox>(*picMain, QStringLiteral("ckbSaveAsTransparent"));
    ckbSaveAsTransparent->Move(4, 92, 120, 20);
    ckbSaveAsTransparent->setCaption(QStringLiteral("Transparent"));
    ckbAtFullFrameSize = std::make_unique<ui::CheckBox>(*picMain, QStringLiteral("ckbAtFullFrameSize"));
    ckbAtFullFrameSize->Move(130, 92, 120, 20);
    ckbAtFullFrameSize->setCaption(QStringLiteral("Uniform size"));

    // Panel 1: the playback and undo buttons the openers reach; the size report.
    const char *minimize[5] = {"Proceed", "Animate", "Stop", "Undo", "Close"};
    for (int16_t i = 0; i < 5; ++i) {
        ui::CommandButton &b = cmdMinimize.Add(i, *picBuildMinimize);
        const int16_t slot = i == 2 ? 1 : (i > 2 ? int16_t(i - 1) : i);
        b.Move(470, 2 + 28 * slot, 84, 26);
        b.setCaption(QString::fromLatin1(minimize[i]));
    }
    cmdMinimize(2).setVisible(false);
    lblMinimizedFileSize =
        std::make_unique<ui::Label>(*picBuildMinimize, QStringLiteral("lblMinimizedFileSize"));
    lblMinimizedFileSize->Move(4, 96, 460, 18);
    lblMinimizedFileSize->setCaption(QStringLiteral("?"));

    // Panel 2: Modify settings.
    ui::PictureBox &ms = *picModifySettings;
    auto combo = [&](std::unique_ptr<ui::ComboBox> &c, const char *name, int x, int y, int w) {
        c = std::make_unique<ui::ComboBox>(ms, QString::fromLatin1(name), int16_t(2));
        c->Move(x, y, w, 22);
    };
    auto label = [&](int16_t i, const char *text, int x, int y, int w) {
        ui::Label &l = lblSettings.Add(i, ms);
        l.Move(x, y + 3, w, 16);
        l.setCaption(QString::fromLatin1(text));
    };
    combo(cboScopeModifySettings, "cboScopeModifySettings", 2, 2, 196);
    combo(cboScopeModifySettingsSpecificItem, "cboScopeModifySettingsSpecificItem", 202, 2, 280);
    label(0, "Delay", 2, 28, 34);
    combo(cboDelay, "cboDelay", 38, 28, 56);
    label(1, "Disposal", 100, 28, 50);
    combo(cboDisposal, "cboDisposal", 152, 28, 110);
    label(2, "[Left,Top] ", 268, 28, 62);
    combo(cboPosLeft, "cboPosLeft", 332, 28, 60);
    combo(cboPosTop, "cboPosTop", 394, 28, 60);
    cboPosLeft->setToolTipText(QStringLiteral("If first frame, should be 0"));
    cboPosTop->setToolTipText(QStringLiteral("If first frame, should be 0"));
    label(3, "Palette scope", 2, 54, 84);
    combo(cboPaletteScope, "cboPaletteScope", 88, 54, 66);
    label(6, "Palette sorted", 160, 54, 86);
    combo(cboPaletteSorted, "cboPaletteSorted", 248, 54, 52);
    cboPaletteSorted->setToolTipText(QStringLiteral("Usually set to No"));
    ckbInterlaced = std::make_unique<ui::CheckBox>(ms, QStringLiteral("ckbInterlaced"));
    ckbInterlaced->Move(306, 56, 84, 20);
    ckbInterlaced->setCaption(QStringLiteral("Interlaced"));
    label(7, "Loops", 392, 54, 36);
    txbLoops = std::make_unique<ui::TextBox>(ms, QStringLiteral("txbLoops"));
    txbLoops->Move(430, 54, 36, 22);
    txbLoops->setMaxLength(4);
    txbLoops->setText(QStringLiteral("0"));
    txbLoops->setToolTipText(QStringLiteral("Usually just leave the value to 0 (infinite)"));
    txbModifyComment = std::make_unique<ui::TextBox>(ms, QStringLiteral("txbModifyComment"), true);
    txbModifyComment->Move(2, 80, 240, 38);
    txbModifyComment->setMaxLength(250);
    label(4, "Transparent:   N", 246, 82, 106);
    picFrameTransparentColor =
        std::make_unique<ui::PictureBox>(ms, QStringLiteral("picFrameTransparentColor"));
    picFrameTransparentColor->Move(354, 82, 20, 18);
    picFrameTransparentColor->setToolTipText(QStringLiteral("Transparent color"));
    picFrameTransparentColor->setVisible(false);
    label(5, "(Run Edit Palette)", 378, 82, 108);
    const char *modify[6] = {"Set", "Undo", "<", "Animate", "Stop", "Close"};
    for (int16_t i = 0; i < 6; ++i) {
        ui::CommandButton &b = cmdModifySettings.Add(i, ms);
        const int16_t slot = i == 4 ? 3 : (i > 4 ? int16_t(i - 1) : i);
        b.Move(488, 2 + 23 * slot, 68, 22);
        b.setCaption(QString::fromLatin1(modify[i]));
    }
    cmdModifySettings(0).setToolTipText(
        QStringLiteral("Proceed to modify settings (either Undo or Close afterwards)"));
    cmdModifySettings(2).setToolTipText(QStringLiteral("Show current  settings of current frame"));
    cmdModifySettings(4).setVisible(false);

    // Panel 3: ten series buttons in three columns, the four copy / move / swap rows, the two shift
    // buttons and Undo, Animate, Stop and Close.
    const char *series[14] = {"+ Blk Before", "+ Blk After", "+ Dup Before", "+ Dup After", "Edit Setting",
                              "Edit Image",   "+ Ld Before", "+ Ld After",   "Delete",      "Replace",
                              "Undo",         "Animate",     "Stop",         "Close"};
    const char *seriesTips[10] = {
        "Insert a blank frame before current frame",
        "Insert a blank frame after current frame",
        "Duplicate current frame and insert it before current frame",
        "Duplicate current frame and insert it after current frame",
        "Edit settings of current frame (to edit all/other frames, run Modify Settings)",
        "Edit image of current frame",
        "Load from file a frame before current frame",
        "Load from file a frame after current frame",
        "Delete current frame",
        "Replace current frame with another compatible image"};
    for (int16_t i = 0; i <= 13; ++i) {
        ui::CommandButton &b = cmdEditImageSeries.Add(i, *picEditSeries);
        b.setCaption(QString::fromLatin1(series[i]));
        if (i < 10)
            b.setToolTipText(QString::fromLatin1(seriesTips[i]));
        if (i <= 3)
            b.Move(2, 2 + 28 * i, 84, 26);
        else if (i <= 5)
            b.Move(174, 2 + 28 * (i - 4), 84, 26);
        else if (i <= 9)
            b.Move(88, 2 + 28 * (i - 6), 84, 26);
        else
            b.Move(470, 2 + 28 * (i == 12 ? 1 : i == 13 ? 3 : i - 10), 84, 26);
    }
    cmdEditImageSeries(12).setVisible(false);
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdShift.Add(i, *picEditSeries);
        b.Move(430, 2 + 28 * i, 30, 26);
        b.setCaption(QString(QChar(i == 0 ? 0x25B2 : 0x25BC)));
        b.setToolTipText(i == 0 ? QStringLiteral("Shift position up")
                                : QStringLiteral("Shift position down"));
    }
    const char *rowLabels[4] = {"Copy to", "Copy from", "Move to", "Swap with"};
    const char *rowTips[4] = {"Copy current frame to replace ......",
                              "Copy to (replace) current frame from (by) ....", "Move current frame to",
                              "Swap current frame with"};
    for (int16_t i = 0; i < 4; ++i) {
        ui::Label &l = lblEditSeries.Add(i, *picEditSeries);
        l.Move(261, 6 + 28 * i, 62, 18);
        l.setCaption(QString::fromLatin1(rowLabels[i]));
        ui::ComboBox &c = cboEditSeries.Add(i, *picEditSeries, int16_t(2));
        c.Move(324, 2 + 28 * i, 52, 22);
        if (i < 2)
            c.setToolTipText(QString::fromLatin1(rowTips[i]));
        ui::CommandButton &b = cmdEditImageSeriesCopy.Add(i, *picEditSeries);
        b.Move(380, 2 + 28 * i, 30, 24);
        b.setCaption(QString(QChar(0x25BA)));
        b.setToolTipText(QString::fromLatin1(rowTips[i]));
    }

    // Panels 1, 4 and 5: the rest of Minimize, Resize and frame differences.
    buildMinimizeControls();
    buildResizeControls();
    buildFrameDiffControls();
}

void frmQvGIFani::connectHandlers() {
    mnuAnimatedGIFOpen.Click.connect([this] { mnuAnimatedGIFOpen_Click(); });
    mnuAnimatedGIFSave.Click.connect([this] { mnuAnimatedGIFSave_Click(); });
    mnuAnimatedGIFExit.Click.connect([this] { mnuAnimatedGIFExit_Click(); });
    mnuFileHistoryGIFani.connect(&ui::Menu::Click, [this](int16_t i) {
        if (i > 0)
            mnuFileHistoryGIFani_Click(i);
    });
    mnuInquiry.Click.connect([this] { mnuInquiry_Click(); });
    mnuInquirySub.connect(&ui::Menu::Click, [this](int16_t i) { mnuInquirySub_Click(i); });
    mnuHelpSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuHelpSub_Click(i); });

    cmdGIFaniOpen.Click.connect([this] { cmdGIFaniOpen_Click(); });
    cmdGIFaniSave.Click.connect([this] { cmdGIFaniSave_Click(); });
    cmdPaletteBrightenDarken.connect(&ui::Control::Click,
                                     [this](int16_t i) { cmdPaletteBrightenDarken_Click(i); });
    cmdGIFaniOpen.MouseMove.connect([this](int16_t, int16_t, float, float) { HighlightToolButton(0); });
    cmdGIFaniSave.MouseMove.connect([this](int16_t, int16_t, float, float) { HighlightToolButton(1); });
    cmdPaletteBrightenDarken.connect(
        &ui::Control::MouseMove,
        [this](int16_t i, int16_t, int16_t, float, float) { HighlightToolButton(int16_t(2 + i)); });
    picToolBar.MouseMove.connect([this](int16_t, int16_t, float, float) { HighlightToolButton(-1); });

    cboFrame.Click.connect([this] { cboFrame_Click(); });
    cboFrameData.Click.connect([this] { cboFrameData_Click(); });
    cmdUpDown.connect(&ui::Control::Click, [this](int16_t i) { cmdUpDown_Click(i); });
    picDispBase.Click.connect([this] { picDispBase_Click(); });
    picDisp.Click.connect([this] { picDisp_Click(); });
    cmdListDataSummary.Click.connect([this] { cmdListDataSummary_Click(); });
    cboBgdPattern.Click.connect([this] { cboBgdPattern_Click(); });
    vsbFilm.Change.connect([this] { vsbFilm_Change(); });
    vsbFilm.Scroll.connect([this] { vsbFilm_Scroll(); });
    picFilm.MouseUp.connect([this](int16_t b, int16_t s, float x, float y) { picFilm_MouseUp(b, s, x, y); });
    picStatusBar.Resize.connect([this] { picStatusBar_Resize(); });
    Timer1.Tick.connect([this] { Timer1_Timer(); });

    cmdGIFaniMain.connect(&ui::Control::Click, [this](int16_t i) { cmdGIFaniMain_Click(i); });
    cmdMinimize.connect(&ui::Control::Click, [this](int16_t i) { cmdMinimize_Click(i); });
    cmdModifySettings.connect(&ui::Control::Click, [this](int16_t i) { cmdModifySettings_Click(i); });
    cmdEditImageSeries.connect(&ui::Control::Click, [this](int16_t i) { cmdEditImageSeries_Click(i); });
    cmdEditImageSeriesCopy.connect(&ui::Control::Click,
                                   [this](int16_t i) { cmdEditImageSeriesCopy_Click(i); });
    cmdShift.connect(&ui::Control::Click, [this](int16_t i) { cmdShift_Click(i); });
    cmdResize.connect(&ui::Control::Click, [this](int16_t i) { cmdResize_Click(i); });
    cmdFrameDiff.connect(&ui::Control::Click, [this](int16_t i) { cmdFrameDiff_Click(i); });
    txbLoops->Change.connect([this] { txbLoops_Change(); });
    txbLoops->KeyPress.connect([this](int16_t &k) { txbLoops_KeyPress(k); });
    picFrameTransparentColor->Click.connect([this] { picFrameTransparentColor_Click(); });
}

// ---- life cycle ------------------------------------------------------------------------------------

void frmQvGIFani::Form_Load() {
    mFirstActivation = true;
    mBusy = true;
    ui::DoEvents();
    cGIF.ClearUp();

    QString left, top, width, height, state;
    ReadWindowPosition(left, top, width, height, state);
    mSavedMaximized = state == QLatin1String("-1");
    const int32_t sw = ScreenPixelsX(), sh = ScreenPixelsY();
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    int32_t l = 0, t = 0;
    if (!PositionFromSaved(left, top, width, height, sw, sh, tx, ty, l, t)) {
        l = int32_t((sw * tx - kMinWidthTwips) / 2);
        t = int32_t((sh * ty - kMinHeightTwips) / 2);
    }
    Move(l, t, kMinWidthTwips, kMinHeightTwips);

    cboBgdPattern.Clear();
    for (const char *s : {"Orignal Setting", "Show Transparent Color", "Add Pattern To Transparent Area",
                          "At Actual Frame Sizes"})
        cboBgdPattern.AddItem(QString::fromLatin1(s));
    cboBgdPattern.setListIndex(0);
    cboScopeModifySettings->Clear();
    cboScopeModifySettings->AddItem(QStringLiteral("Apply to all frames"));
    cboScopeModifySettings->AddItem(QStringLiteral("Apply to current frame only"));
    cboScopeModifySettings->setListIndex(1);
    cboScopeModifySettingsSpecificItem->Clear();
    for (const char *s :
         {"All items", "Delay only", "Disposal only", "[Left,Top] only", "Palette Scope only",
          "Interlace only", "Palette Sorted only", "Loops only  (Irrespective of Apply selected)",
          "Comment only  (Irrespective of Apply selected)"})
        cboScopeModifySettingsSpecificItem->AddItem(QString::fromLatin1(s));
    cboScopeModifySettingsSpecificItem->setListIndex(0);
    cboResizePercent(0).Clear();
    for (int i = 10; i <= 300; ++i)
        cboResizePercent(0).AddItem(QString::number(i));
    cboResizePercent(0).setListIndex(90);
    cboResizePercent(1).Clear();
    cboResizePercent(1).AddItem(QStringLiteral("Width/Height"));
    cboResizePercent(1).AddItem(QStringLiteral("Area"));
    cboResizePercent(1).setListIndex(0);

    ClearAnimation();
    mFilmCells = 4;
    mFilmBackColor = picFilm.BackColor();
    cmdPaletteBrightenDarken(2).setEnabled(false);
    mRestoreFile = gTempFolder + QStringLiteral("tmpRestore.tmp");
    mBrowserPageFile = gTempFolder + QStringLiteral("tmpAnimateInBrs.htm");
    mBrowserImageFile = gTempFolder + QStringLiteral("tmpIEBrsShow.gif");
    FillSettingCombos();
    mBusy = false;
    mFileSpec = gDialogString;
    mDisplayName = gDialogString2.isEmpty() ? gDialogString : gDialogString2;
    if (!FileExists(mFileSpec))
        mCloseAtActivation = true;
}

void frmQvGIFani::Form_Activate() {
    if (mCloseAtActivation) {
        Unload();
        return;
    }
    if (!mFirstActivation)
        return;
    mFirstActivation = false;
    ui::DoEvents();
    lblFileSpec.setLeft(1);
    lblFileSpec.setVisible(true);
    ResetProgressBar(picProgressContainer, picProgress, false, true);
    ResetEditFlags();
    mDesignFilmHeight = int32_t(picFilm.Height());
    mDesignDispWidth = int32_t(picDispBase.Width());
    mDesignDispHeight = int32_t(picDispBase.Height());

    const int16_t code = cGIF.LoadFromGIFFile(mFileSpec);
    if (code == 0) {
        const int32_t W = cGIF.BgdWidth(), H = cGIF.BgdHeight();
        if (W < 1 || H < 1 || int64_t(W) * H > 3000000) {
            cGIF.ClearUp();
            mFrameCount = 0;
            ui::Screen::setMousePointer(ui::vbDefault);
            ui::MsgBox(
                mFileSpec + QStringLiteral("\r\n\r\nFor animated GIF, incoming size unacceptable at ") +
                    QString::number(W) + QStringLiteral(" x ") + QString::number(H) + QStringLiteral("."),
                ui::vbExclamation, kTitle);
        } else {
            mFrameCount = cGIF.FramesCount();
            mFileSizeText = QString::number(QFileInfo(mFileSpec).size());
            lblFileSpec.setCaption(mDisplayName);
            ShowFileInfo();
            lblFileSize.setCaption(QStringLiteral("File size:   ") + GroupedNumber(mFileSizeText) +
                                   QStringLiteral(" bytes"));
            lblInfoOrigFile.setCaption(InfoOrigFileText(QStringLiteral(" bytes.  ")));
            SnapshotPalettes();
            FillFrameCombo();
            PrepareDisplayBuffers();
            LayoutFilmStrip();
            FitThumbnailSize();
            FitDisplayPicture();
            ResetFilmStripScroll();
            DrawFilmStrip(1);
            if (gDialogMode == 1)
                ResetMinimizeOptions();
            else
                cboFrame_Click();
            if (gDialogString2.isEmpty()) {
                mDisplayName = mFileSpec;
                AddToGIFaniHistory(mFileSpec);
            } else {
                mDisplayName = QStringLiteral("Untitled");
            }
        }
    } else {
        mFrameCount = 0;
        ui::Screen::setMousePointer(ui::vbDefault);
        cGIF.FlagErrMessage(code, mFileSpec + QStringLiteral("\r\n"), QString());
    }
    mnuHelpSub(1).setEnabled(false);
    LoadGIFaniHistoryMenu();
    if (WindowState() != ui::vbMinimized && mSavedMaximized)
        setWindowState(ui::vbMaximized);
    ShowOperationPanel(0);
    mExtractFolder = UserStartFolder(ReadExtractFolder());
    if (WindowState() == ui::vbNormal)
        Move(Left(), Top(), kMinWidthTwips, kMinHeightTwips);
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvGIFani::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    StopAnimation();
    if (HasUnsavedChanges()) {
        if (ui::MsgBox(QStringLiteral("You have not saved changes yet.  Proceed still?\r\n"),
                       ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
            Cancel = 1;
        return;
    }
    if (UnloadMode == ui::vbFormControlMenu) {
        if (ui::MsgBox(QStringLiteral("Exit the Animated GIF Main Screen?"), ui::vbQuestion | ui::vbYesNo,
                       kTitle) == ui::vbNo)
            Cancel = 1;
        else
            gDialogString.clear();
    }
}

void frmQvGIFani::Form_Unload(int16_t &Cancel) {
    (void)Cancel;
    Timer1.setEnabled(false);
    DiscardAnimation();
    for (clsDIB *d : {&DIBview, &DIBgreyBgd, &DIBpatternBgd, &DIBplay, &DIBplayBgd, &DIBwork, &DIBwork2})
        d->ClearUp();
    mPal.ClearUp();
    if (WindowState() != ui::vbMinimized) {
        const int32_t sw = int32_t(ScreenPixelsX() * ui::Screen::TwipsPerPixelX());
        const int32_t sh = int32_t(ScreenPixelsY() * ui::Screen::TwipsPerPixelY());
        SaveWindowPosition(SavedEdge(int32_t(Left()), sw), SavedEdge(int32_t(Top()), sh), int32_t(Width()),
                           int32_t(Height()));
    }
    mGlobalPaletteSnapshot.clear();
    mLocalPaletteSnapshot.clear();
    for (const QString &f : {mRestoreFile, mBrowserPageFile, mBrowserImageFile})
        if (!f.isEmpty() && FileExists(f))
            DeleteFileIfAllowed(f);
    SaveExtractFolder(mExtractFolder);
}

// ---- layout ---------------------------------------------------------------------------------------

void frmQvGIFani::Form_Resize() {
    if (mBusy || WindowState() == ui::vbMinimized || mFirstActivation || mDesignDispWidth <= 0)
        return;
    StopAnimation();
    if (WindowState() == ui::vbNormal && (Width() < kMinWidthTwips || Height() < kMinHeightTwips)) {
        Move(Left(), Top(), std::max(Width(), kMinWidthTwips), std::max(Height(), kMinHeightTwips));
        return; // the new size comes back through Form_Resize
    }
    const int32_t dx = int32_t(std::floor((Width() - kMinWidthTwips) / ui::Screen::TwipsPerPixelX()));
    const int32_t dy = int32_t(std::floor((Height() - kMinHeightTwips) / ui::Screen::TwipsPerPixelY()));
    picDispBase.setWidth(mDesignDispWidth + dx);
    picDispBase.setHeight(mDesignDispHeight + dy);
    const double R = picDispBase.Left() + picDispBase.Width();
    lblInfoOrigFile.setLeft(R - lblInfoOrigFile.Width());
    cmdUpDown(1).setLeft(R - cmdUpDown(1).Width());
    cmdUpDown(0).setLeft(R - cmdUpDown(1).Width() - cmdUpDown(0).Width() - 1);
    cboFrame.setLeft(cmdUpDown(0).Left() - cboFrame.Width() - 1);
    lblCurrentFrameCount.setLeft(cboFrame.Left() - lblCurrentFrameCount.Width() - 15);
    lblBgdInfo.setLeft(lblCurrentFrameCount.Left());
    lblBgdInfo.setWidth(lblCurrentFrameCount.Width());
    const double dispBottom = picDispBase.Top() + picDispBase.Height();
    cboFrameData.setTop(dispBottom + 3);
    cboFrameData.setWidth(picDispBase.Width() - cmdListDataSummary.Width() - 2);
    cmdListDataSummary.setTop(cboFrameData.Top());
    cmdListDataSummary.setLeft(cboFrameData.Left() + cboFrameData.Width() + 2);
    ui::Frame &f0 = fraOperation(0);
    f0.setTop(cboFrameData.Top() + cboFrameData.Height() + 6);
    f0.setWidth(picDispBase.Width() + 1);
    ui::PictureBox *inner[6] = {picMain.get(),       picBuildMinimize.get(), picModifySettings.get(),
                                picEditSeries.get(), picResize.get(),        picFrameDiff.get()};
    const double tx = ui::Screen::TwipsPerPixelX();
    for (int16_t i = 0; i < 6; ++i) {
        ui::Frame &f = fraOperation(i);
        if (i > 0)
            f.Move(f0.Left(), f0.Top(), f0.Width(), f0.Height());
        inner[i]->setLeft((f.Width() * tx - inner[i]->Width()) / 2);
    }
    picFilm.setHeight(mDesignFilmHeight + dy);
    vsbFilm.setHeight(picFilm.Height());
    LayoutFilmStrip();
    ResetFilmStripScroll();
    FitThumbnailSize();
    if (cboFrame.ListCount() > 0) {
        FitDisplayPicture();
        DrawFilmStrip(mFilmFirstFrame);
    }
}

void frmQvGIFani::picStatusBar_Resize() {
    const double bw = picStatusBar.ScaleWidth();
    picProgressContainer.setLeft(2);
    if (WindowState() == ui::vbMaximized) {
        picCorner.setVisible(false);
        piclblFileSize.setLeft(bw - piclblFileSize.Width() - 2);
        picProgressContainer.setWidth(std::max(1.0, bw - piclblFileSize.Width() - 6));
    } else {
        picCorner.setVisible(true);
        picCorner.setLeft(bw - picCorner.Width() - 1);
        piclblFileSize.setLeft(bw - piclblFileSize.Width() - picCorner.Width() - 2);
        picProgressContainer.setWidth(std::max(1.0, bw - piclblFileSize.Width() - picCorner.Width() - 6));
        picStatusBar.Refresh();
    }
    lblFileSpec.setLeft(2);
    lblFileSpec.setWidth(std::max(1.0, picProgressContainer.Width() - 2));
}

void frmQvGIFani::ShowOperationPanel(int16_t inIndex) {
    for (int16_t i = 0; i < 6; ++i)
        fraOperation(i).setVisible(i == inIndex);
    ui::DoEvents();
}

void frmQvGIFani::FillSettingCombos() {
    cboDelay->Clear();
    for (int i = 0; i <= 180; ++i)
        cboDelay->AddItem(QString::number(i));
    cboDelay->setListIndex(35);
    cboDisposal->Clear();
    for (const char *s : {"Unspecified", "Don't dispose", "To background", "To previous"})
        cboDisposal->AddItem(QString::fromLatin1(s));
    cboDisposal->setListIndex(2);
    cboPaletteScope->Clear();
    cboPaletteScope->AddItem(QStringLiteral("Global"));
    cboPaletteScope->AddItem(QStringLiteral("Local"));
    cboPaletteScope->setListIndex(0);
    for (ui::ComboBox *c : {cboPosLeft.get(), cboPosTop.get()}) {
        c->Clear();
        c->AddItem(QStringLiteral("0"));
        c->setListIndex(0);
    }
    cboPaletteSorted->Clear();
    cboPaletteSorted->AddItem(QStringLiteral("No"));
    cboPaletteSorted->AddItem(QStringLiteral("Yes"));
    cboPaletteSorted->setListIndex(0);
}

void frmQvGIFani::ResetEditFlags() {
    mPanelChanged = mPaletteChanged = mChangesCommitted = false;
    cmdPaletteBrightenDarken(2).setEnabled(false);
    ShowOperationPanel(0);
    Timer1.setEnabled(false);
    cmdGIFaniMain(16).setVisible(true);
    cmdGIFaniMain(17).setVisible(false);
}

void frmQvGIFani::CommitChanges() {
    mChangesCommitted = true;
    mPanelChanged = mPaletteChanged = false;
    cmdPaletteBrightenDarken(2).setEnabled(false);
}

// ---- settings --------------------------------------------------------------------------------------

void frmQvGIFani::ReadWindowPosition(QString &ioLeft, QString &ioTop, QString &ioWidth, QString &ioHeight,
                                     QString &ioWinState) {
    const QString ini = Ini();
    const char *keys[5] = {"Left", "Top", "Width", "Height", "WinState"};
    QString *outs[5] = {&ioLeft, &ioTop, &ioWidth, &ioHeight, &ioWinState};
    for (int i = 0; i < 5; ++i) {
        const QString v = ReadIniString(kPosSection, QString::fromLatin1(keys[i]), QString(), ini);
        if (!v.isEmpty())
            *outs[i] = v;
    }
}

void frmQvGIFani::SaveWindowPosition(int32_t inLeft, int32_t inTop, int32_t inWidth, int32_t inHeight) {
    const QString ini = Ini();
    WriteIniString(kPosSection, QStringLiteral("Left"), QString::number(inLeft), ini);
    WriteIniString(kPosSection, QStringLiteral("Top"), QString::number(inTop), ini);
    WriteIniString(kPosSection, QStringLiteral("Width"), QString::number(inWidth), ini);
    WriteIniString(kPosSection, QStringLiteral("Height"), QString::number(inHeight), ini);
    WriteIniString(kPosSection, QStringLiteral("WinState"),
                   WindowState() == ui::vbMaximized ? QStringLiteral("-1") : QStringLiteral("0"), ini);
}

bool frmQvGIFani::PositionFromSaved(const QString &inLeft, const QString &inTop, const QString &inWidth,
                                    const QString &inHeight, int32_t inScreenW, int32_t inScreenH,
                                    double inTwipsX, double inTwipsY, int32_t &outLeft, int32_t &outTop) {
    const auto l = SavedNumber(inLeft), t = SavedNumber(inTop), w = SavedNumber(inWidth),
               h = SavedNumber(inHeight);
    if (!l || !t || !w || !h)
        return false;
    outLeft = std::max(0, *l);
    outTop = std::max(0, *t);
    if (outLeft > inScreenW * inTwipsX * 0.75)
        outLeft = 0;
    if (outTop > inScreenH * inTwipsY * 0.75)
        outTop = 0;
    if (inScreenW < 640 || inScreenH < 480)
        outLeft = outTop = 0;
    return true;
}

int32_t frmQvGIFani::SavedEdge(int32_t inValue, int32_t inScreenTwips) {
    if (inValue < -(inScreenTwips / 2) || inValue > inScreenTwips / 2)
        return 0;
    return inValue;
}

QString frmQvGIFani::ReadExtractFolder() {
    const QString v =
        ReadIniString(QStringLiteral("Last Folder"), QStringLiteral("GIFaniExtractFolder"), QString(), Ini());
    if (v.isEmpty() || !DirExists(v))
        return QString();
    return v;
}

void frmQvGIFani::SaveExtractFolder(const QString &inFolder) {
    WriteIniString(QStringLiteral("Last Folder"), QStringLiteral("GIFaniExtractFolder"), inFolder, Ini());
}
