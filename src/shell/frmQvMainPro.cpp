// The main frame window: construction, life cycle, command line and hand-over.
#include "shell/frmQvMainPro.h"

#include "core/basFreeImage.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/App.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "shell/WindowRegistry.h"
#include "shell/basQvMDIPublicPro.h"
#include "shell/basQvMainProState.h"
#include "shell/basQvMainProUI.h"
#include "shell/frmQvAboutPro.h"
#include "shell/frmQvAcknowledge.h"

#include <QApplication>
#include <QDir>
#include <QStyle>

std::array<QString, 8> gFileHistory;
std::array<QString, 8> gFileHistoryIconEditor;
std::array<QString, 8> gFileHistoryGIFani;
QString gCommandLine;

namespace {
std::unique_ptr<frmQvMainPro> &mainWindowSlot() {
    static std::unique_ptr<frmQvMainPro> w;
    return w;
}
const QString kTitle = QStringLiteral("Quillora");
} // namespace

frmQvMainPro *MainWindow() {
    return mainWindowSlot().get();
}
void SetMainWindow(std::unique_ptr<frmQvMainPro> w) {
    mainWindowSlot() = std::move(w);
}

frmQvMainPro::frmQvMainPro()
    : ui::MDIForm(QStringLiteral("frmQvMainPro")), mnuFile(*this, QStringLiteral("mnuFile")),
      mnuFileExit(mnuFile, QStringLiteral("mnuFileExit")),
      mnuIconEditor(*this, QStringLiteral("mnuIconEditor")),
      mnuAnimatedGIF(*this, QStringLiteral("mnuAnimatedGIF")),
      mnuDigitalPhoto(*this, QStringLiteral("mnuDigitalPhoto")), mnuEdit(*this, QStringLiteral("mnuEdit")),
      mnuRotate(*this, QStringLiteral("mnuRotate")), mnuText(*this, QStringLiteral("mnuText")),
      mnuEffects(*this, QStringLiteral("mnuEffects")), mnuLayer(*this, QStringLiteral("mnuLayer")),
      mnuResize(*this, QStringLiteral("mnuResize")), mnuBPP(*this, QStringLiteral("mnuBPP")),
      mnuInquiry(*this, QStringLiteral("mnuInquiry")), mnuOptions(*this, QStringLiteral("mnuOptions")),
      mnuWindows(*this, QStringLiteral("mnuWindows")), mnuHelpTop(*this, QStringLiteral("mnuHelpTop")),
      picToolbar(*this, QStringLiteral("picToolbar")),
      txbCommandHidden(picToolbar, QStringLiteral("txbCommandHidden")),
      Progress(*this, QStringLiteral("Progress")),
      picContainerLeft(*this, QStringLiteral("picContainerLeft")),
      cboBrushSize(picContainerLeft, QStringLiteral("cboBrushSize"), 2),
      picStatusBar(*this, QStringLiteral("picStatusBar")) {
    setCaption(kTitle);
    // A frame of three quarters of the screen until the layout gives it its own place.
    if (ui::Screen::Width() > 0)
        Move(ui::Screen::Width() / 8, ui::Screen::Height() / 8, ui::Screen::Width() * 3 / 4,
             ui::Screen::Height() * 3 / 4);
    buildMenus();
    buildControls();
}

frmQvMainPro::~frmQvMainPro() = default;

void frmQvMainPro::buildMenus() {
    mnuFile.setCaption(QStringLiteral("&File"));
    mnuIconEditor.setCaption(QStringLiteral("&Icon Editor"));
    mnuAnimatedGIF.setCaption(QStringLiteral("&Animated GIF"));
    mnuDigitalPhoto.setCaption(QStringLiteral("Digi&Photo"));
    mnuEdit.setCaption(QStringLiteral("&Edit"));
    mnuRotate.setCaption(QStringLiteral("&Rotate"));
    mnuText.setCaption(QStringLiteral("Te&xt"));
    mnuEffects.setCaption(QStringLiteral("Effe&cts"));
    mnuLayer.setCaption(QStringLiteral("&Layer"));
    mnuResize.setCaption(QStringLiteral("Resi&ze"));
    mnuBPP.setCaption(QStringLiteral("&BPP"));
    mnuInquiry.setCaption(QStringLiteral("I&nquiry"));
    mnuInquiry.setEnabled(false);
    mnuOptions.setCaption(QStringLiteral("&Options"));
    mnuWindows.setCaption(QStringLiteral("&Windows"));
    mnuHelpTop.setCaption(QStringLiteral("&Help"));

    // The three recent-file lists: a separator and eight entries, all hidden until listed.
    auto history = [](ui::ControlArray<ui::Menu> &arr, ui::Menu &parent) {
        for (int16_t i = 0; i <= 8; ++i) {
            ui::Menu &m = arr.Add(i, parent);
            m.setCaption(i == 0 ? QStringLiteral("-") : QString::number(i));
            m.setVisible(false);
        }
    };
    history(mnuFileHistory, mnuFile);
    mnuFileExit.setCaption(QStringLiteral("E&xit"));
    mnuFileExit.placeAfter(mnuFileHistory(8));
    history(mnuFileHistoryIconEditor, mnuIconEditor);
    history(mnuFileHistoryGIFani, mnuAnimatedGIF);
    mnuFileHistory.connect(&ui::Menu::Click, [this](int16_t i) { mnuFileHistory_Click(i); });
    mnuFileHistoryIconEditor.connect(&ui::Menu::Click,
                                     [this](int16_t i) { mnuFileHistoryIconEditor_Click(i); });
    mnuFileHistoryGIFani.connect(&ui::Menu::Click, [this](int16_t i) { mnuFileHistoryGIFani_Click(i); });
    mnuFileExit.Click.connect([this] { mnuFileExit_Click(); });

    // The Options menu.
    static const char *const options[] = {
        "-",
        "Set To &SDI Only  (Default Is MDI- Multi-Document-Interface)",
        "-",
        "&Watch RAM Memory Level ",
        "Re&mind Windows Color Setting If Not At 32-Bit",
        "-",
        "&Number Of Thumbnails In Each Panel Of File Browser",
        "-",
        "Auto &Load To Icon Editor If Program Started With ICO/CUR File",
        "-",
        "&Fit-In Even If Picutre Is Smaller When Fit In Set In View Mode",
        "-",
        "&Add Back EXIF (If Any) On Save JPG File",
        "-",
        "Show &Pixel RGB When Fill / Replace Color Tool Selected",
        "&Turn On [X, Y] Axis Lines And Show Pos && Pixel RGB (With Ctrl)",
        "Canvas Resi&ze By Edge Dragging",
        "-",
        "No Background M&usic During Slide Show",
        "-",
        "&Rulers  (For Current Session Only)",
        "-",
        "&2nd Color As Bkgd Color If 32-BPP  (For Current Session Only)",
        "-",
        "&Other Options  (For Current Session Only)",
    };
    for (int16_t i = 0; i <= 24; ++i)
        mnuOptionsSub.Add(i, mnuOptions).setCaption(QString::fromUtf8(options[i]));
    mnuOptionsSub(8).setEnabled(false);
    mnuOptionsSub(15).setChecked(true);
    mnuOptionsSub(15).setEnabled(false);
    auto sub = [](ui::ControlArray<ui::Menu> &arr, ui::Menu &parent,
                  std::initializer_list<const char *> caps) {
        int16_t i = 0;
        for (const char *c : caps)
            arr.Add(i++, parent).setCaption(QString::fromUtf8(c));
    };
    sub(mnuSubMonitorRAM, mnuOptionsSub(3),
        {"Do Not Monitor", "Monitor If Free RAM Below &10 MB", "Monitor If Free RAM Below &20 MB",
         "Monitor If Free RAM Below &30 MB", "Monitor If Free RAM Below &40 MB"});
    sub(mnuSubThumbnailsInPanel, mnuOptionsSub(6), {"&32 Images", "&40 Images", "4&8 Images"});
    sub(mnuOptionsGripsForCanvasResizeSub, mnuOptionsSub(16),
        {"Show &All Grips -- At Mid Points && Corners", "Show Grips At &Mid Points Only",
         "&Don't Show Any Grip"});
    sub(mnuOptionsRulersSub, mnuOptionsSub(20),
        {"&Don't Show Rulers", "-", "Show Rulers In Units Of &Pixels", "Show Rulers In Units Of &Inches",
         "Show Rulers In Units Of &CM"});
    mnuOptionsRulersSub(0).setShortcut(QKeySequence(Qt::Key_F11));
    mnuOptionsRulersSub(2).setShortcut(QKeySequence(Qt::Key_F12));
    sub(mnuOptionsSessionOnlySub, mnuOptionsSub(24),
        {"&Use Alternative Region Marquee  (If Entire Image Is Dark Greyish)",
         "Suspend &Canvas Resize by Edge Dragging  (If Canvas Is Tiny)",
         "Suspend &Region Resize by Edge Dragging  (If Region Is Tiny)",
         "&Sharp Corners Inside Round Corner Unfilled Rectangle When Brush Size 10 Or Over"});

    // The Help menu: help, about, and the acknowledgement item after its separator.
    sub(mnuHelpSub, mnuHelpTop, {"&Help ....", "&About ....", "-", "Ac&knowledgement ...."});
    mnuHelpSub(0).setShortcut(QKeySequence(Qt::Key_F1));
    mnuHelpSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuHelpSub_Click(i); });
}

void frmQvMainPro::buildControls() {
    picToolbar.setAlign(ui::vbAlignTop);
    picToolbar.setBorderStyle(0);
    picToolbar.setHeight(450);
    txbCommandHidden.setText(QStringLiteral("Text1"));
    txbCommandHidden.setVisible(false);
    txbCommandHidden.Change.connect([this] { txbCommandHidden_Change(); });

    Progress.setAlign(ui::vbAlignTop);
    Progress.setHeight(60);
    Progress.NotifyProgressMouseMove.connect([this] { Progress_NotifyProgressMouseMove(); });

    picContainerLeft.setAlign(ui::vbAlignLeft);
    picContainerLeft.setBorderStyle(0);
    picContainerLeft.setWidth(2100);
    picContainerLeft.setScaleMode(ui::vbPixels);
    cboBrushSize.Move(4, 4, 60);
    for (int i = 1; i <= 20; ++i)
        cboBrushSize.AddItem(QString::number(i));
    for (int16_t i = 0; i <= 1; ++i) {
        ui::PictureBox &p = picColorToUse.Add(i, picContainerLeft);
        p.Move(4 + i * 36, 40, 32, 32);
    }

    picStatusBar.setAlign(ui::vbAlignBottom);
    picStatusBar.setHeight(330);
    picStatusBar.setScaleMode(ui::vbTwips);
    static const char *const captions[] = {"Panel0", "MDI", "RegionInfo", "WxH", "WxH"};
    double left = 0;
    for (int16_t i = 0; i <= 5; ++i) {
        ui::PictureBox &p = picStatusPanel.Add(i, picStatusBar);
        const double w = i == 0 ? 4500 : 1500;
        p.Move(left, 0, w, 300);
        left += w;
        if (i <= 4)
            lblStatusPanel.Add(i, p).setCaption(QString::fromUtf8(captions[i]));
    }
}

QString frmQvMainPro::iniPath() const {
    return SettingsFilePath();
}

void frmQvMainPro::setStatusPanelMode() {
    if (gSDIOnly) {
        lblStatusPanel(1).setCaption(QStringLiteral("SDI"));
        lblStatusPanel(1).setForeColor(8421504);
    } else {
        lblStatusPanel(1).setCaption(QStringLiteral("MDI"));
        lblStatusPanel(1).setForeColor(0);
    }
}

// ---- life cycle ------------------------------------------------------------------------------------

void frmQvMainPro::Form_Load() {
    gSettingControls = -1;
    mFirstActivation = true;

    if (gGdiPlusAvailable) {
        uintptr_t token = 0;
        if (GdiplusStart(token)) {
            mGdiPlusToken = token;
            mGdiPlusStarted = true;
        } else {
            gGdiPlusStartFailed = true;
            gGdiPlusAvailable = false;
        }
    }
    if (gFreeImageAvailable)
        mFreeImagePreloaded = FreeImagePreload();

    gScreenModeFlag = 0;

    double panels = 0;
    for (int16_t i = 1; i <= 4; ++i)
        panels += picStatusPanel(i).Width();
    mStatusPanelsWidth = int16_t(num::CLng(panels));

    for (int16_t i = 0; i <= 4; ++i) {
        lblStatusPanel(i).setTop(1);
        lblStatusPanel(i).setCaption(QString());
    }
    ui::PictureBox &last = picStatusPanel(4);
    last.Move(picStatusBar.ScaleWidth() - last.Width(), picStatusBar.ScaleHeight() - last.Height());

    ReadColorChartPos(gColorChartLeft, gColorChartTop);
    ClampColorChartPos(gColorChartLeft, gColorChartTop);
    gPaletteFolder = ReadPaletteFolder();
    if (gPaletteFolder.isEmpty() || !DirExists(gPaletteFolder))
        gPaletteFolder = ui::App::Path();
    ReadPreviewFlags(gShowPreview, gShowPreviewTransparency);
    gBrowseFolder = ReadBrowseFolder();
    ReadSlideShowSettings(gSlideSize, gSlideStyle, gSlidePace);
    ReadHalftoneFlag(gHalftoneFullView);
    LoadOptionsFromIni();

    gNewSwatchColor = picColorToUse(0).BackColor();
    OptionsMenusToGlobals();

    gShowRulers = 0;
    mnuOptionsRulersSub.forEach([](ui::Menu &m) { m.setChecked(false); });
    mnuOptionsRulersSub(0).setChecked(true);
    gSecondColorAsBkgd = 0;
    mnuOptionsSub(22).setChecked(false);

    setStatusPanelMode();

    MDI_List_File_History();
    MDI_List_File_History_IconEditor();
    MDI_List_File_History_GIFani();

    for (ui::Menu *m : {&mnuRotate, &mnuText, &mnuEffects, &mnuLayer, &mnuBPP})
        m->setEnabled(false);

    mnuHelpSub(2).setVisible(gFreeImageAvailable);
    mnuHelpSub(kHelpAcknowledgeIndex).setVisible(gFreeImageAvailable);

    gSettingControls = 0;
}

void frmQvMainPro::RemindColorDepth() {
    if (GetScreenBitsPerPixel() < 32 && gRemindColorSetting)
        ui::MsgBox(QStringLiteral("Your current display setting in Windows is below 32-bit True Color.\r\n"
                                  "(To stop this reminder, uncheck Options submenu)"),
                   ui::vbInformation | ui::vbOKOnly, kTitle);
}

void frmQvMainPro::Form_Activate() {
    if (!mFirstActivation)
        return;
    mFirstActivation = false;
    const QString cmd = gCommandLine;
    if (!cmd.isEmpty() && IsFormLoaded(QStringLiteral("frmQvAboutPro")))
        if (ui::Form *about = ui::Forms::Find(QStringLiteral("frmQvAboutPro")))
            about->Unload();
    if (!cmd.isEmpty()) {
        OpenFileFromCommand(cmd);
        RemindColorDepth();
        QDir::setCurrent(ui::App::Path());
    } else {
        RemindColorDepth();
    }
    Progress.setToNotifyProgressMouseMove(true);

    const double tx = ui::Twips::PerPixelX(), ty = ui::Twips::PerPixelY();
    const QStyle *st = QApplication::style();
    const int frame = st ? st->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) : 4;
    const int captionPx = st ? st->pixelMetric(QStyle::PM_TitleBarHeight) : 20;
    const int menuPx = st ? st->pixelMetric(QStyle::PM_MenuBarItemSpacing) + 20 : 20;
    gFrameWidthTwips = num::CLng(tx * frame);
    gFrameHeightTwips = num::CLng(ty * frame);
    const double captionTwips = ty * captionPx, menuTwips = ty * menuPx;
    int32_t W = 0, H = 0;
    GetWorkAreaSize(W, H);
    gMaxChildWidth = num::CLng(tx * (W - 2) - 2.0 * gFrameWidthTwips);
    gMaxChildHeight = num::CLng(ty * (H - 2) - picToolbar.Height() - Progress.Height() -
                                picStatusBar.Height() - 2.0 * gFrameHeightTwips - captionTwips - menuTwips);
}

void frmQvMainPro::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    (void)UnloadMode;
    if (gClosingAll == -1)
        return;
    bool dirty = false;
    for (const DocSlot &s : gDocSlots)
        if (s.Free == 0 && s.Dirty == -1)
            dirty = true;
    if (dirty && ui::MsgBox(QStringLiteral("Changes to one or more files have not been saved yet.\r\n"
                                           "Proceed to close all windows?"),
                            ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo) {
        Cancel = -1;
        return;
    }
    gClosingAll = -1;
}

void frmQvMainPro::Form_Unload(int16_t &Cancel) {
    (void)Cancel;
    UnloadToolWindows();
    UnloadAllDocuments();
    if (mGdiPlusStarted) {
        GdiplusStop(mGdiPlusToken);
        mGdiPlusStarted = false;
    }
    if (mFreeImagePreloaded) {
        FreeImageFreeModule();
        mFreeImagePreloaded = false;
    }
    WindowRegistry::ReleaseCommonDialog();

    ClampColorChartPos(gColorChartLeft, gColorChartTop);
    WriteColorChartPos(gColorChartLeft, gColorChartTop);
    WritePreviewFlags(gShowPreview, gShowPreviewTransparency);
    WritePaletteFolder(gPaletteFolder);
    WriteHalftoneFlag(gHalftoneFullView);
    SaveOptionsToIni();
    WriteBrowseFolder(gBrowseFolder);
    WriteSlideShowSettings(gSlideSize, gSlideStyle, gSlidePace);

    UnloadAllFormsExcept(Name());
    QCoreApplication::quit();
}

void frmQvMainPro::MDI_ResetPaintOptions() {
    // The brush style buttons belong to the tool palette; choosing style 0 runs its own handler.
}

void frmQvMainPro::Progress_NotifyProgressMouseMove() {
    if (!AnyDocumentOpen())
        return;
    if (auto *doc = dynamic_cast<DocumentWindow *>(ActiveForm()))
        doc->NotifyMDIFormMove();
}

void frmQvMainPro::mnuFileExit_Click() {
    Unload();
}

void frmQvMainPro::mnuHelpSub_Click(int16_t Index) {
    if (Index == 1) {
        if (!IsFormLoaded(QStringLiteral("frmQvAboutPro"))) {
            gSplashMode = 0;
            frmQvAboutPro about;
            about.Show(ui::vbModal);
            if (about.IsLoaded())
                about.Unload();
        }
    } else if (Index == kHelpAcknowledgeIndex) {
        frmQvAcknowledge ack;
        ack.Show(ui::vbModal);
        if (ack.IsLoaded())
            ack.Unload();
    }
}

// ---- command line and hand-over ----------------------------------------------------------------

void frmQvMainPro::txbCommandHidden_Change() {
    const QString text = txbCommandHidden.Text();
    if (text.isEmpty())
        return;
    UnloadToolWindows();
    txbCommandHidden.setText(QString());
    OpenFileFromCommand(text);
}

void frmQvMainPro::OpenFileFromCommand(const QString &inPath) {
    QString path = inPath;
    path.remove(QLatin1Char('"'));
    if (!FileExists(path) || path.size() <= 4)
        return;
    const QString ext = ParseFilePath(path, 6).toUpper();
    if (!gPatternAllFormats.toUpper().contains(ext))
        return;
    if (AnyDocumentOpen() && gSDIOnly) {
        if (auto *doc = dynamic_cast<DocumentWindow *>(ActiveForm()))
            doc->LoadOpenFile(path, 2);
        return;
    }
    gOpenMode = 3;
    gFileToOpen = path;
    const int16_t slot = AllocDocumentSlot();
    ShowDocumentInSlot(slot, ShortenPathForDisplay(path, 80));
}

void frmQvMainPro::MDI_LoadOpenFileIconEditor(const QString &inFileSpec) {
    gFileToOpen = inFileSpec;
    ui::Screen::setMousePointer(ui::vbHourglass);
    UnloadToolWindows();
    WindowRegistry::ShowModal(QStringLiteral("frmQvIconEdit"));
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::DoEvents();
    MDI_List_File_History_IconEditor();
    if (!gFileToOpen.isEmpty() && gDialogFlag == -1 && FileExists(gFileToOpen) && gOpenMode == 9) {
        const int16_t slot = AllocDocumentSlot();
        ShowDocumentInSlot(slot, ShortenPathForDisplay(gFileToOpen, 80));
    }
}

void frmQvMainPro::OpenGIFEditor(const QString &inFileSpec) {
    UnloadToolWindows();
    WindowRegistry::OpenGIFEditor(inFileSpec);
    MDI_List_File_History_GIFani();
}
