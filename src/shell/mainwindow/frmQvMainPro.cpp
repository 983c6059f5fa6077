// The main frame window: construction, life cycle, command line and hand-over.
#include "shell/mainwindow/frmQvMainPro.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basFreeImage.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "gif/clsGIF.h"
#include "platform/sys/Clipboard.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/App.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/dialogs/HtmlHelp.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"
#include "shell/basStartup.h"
#include "shell/frmQvAboutPro.h"
#include "shell/frmQvAcknowledge.h"
#include "shell/mainwindow/MainLayout.h"
#include "shell/mainwindow/ScreenMode.h"
#include "shell/mainwindow/ShellPictures.h"
#include "shell/mainwindow/basSettingsText.h"

#include <QApplication>
#include <QDir>
#include <QStyle>

std::array<QString, 8> gFileHistory;
QString gCommandLine;

namespace {
std::unique_ptr<frmQvMainPro> &mainWindowSlot() {
    static std::unique_ptr<frmQvMainPro> w;
    return w;
}
} // namespace

frmQvMainPro *MainWindow() {
    return mainWindowSlot().get();
}
void SetMainWindow(std::unique_ptr<frmQvMainPro> w) {
    mainWindowSlot() = std::move(w);
}

frmQvMainPro::frmQvMainPro()
    : ui::MDIForm(QStringLiteral("frmQvMainPro")), menus(*this, *this), toolbar(*this, *this),
      txbCommandHidden(toolbar.picToolBar, QStringLiteral("txbCommandHidden")),
      Progress(*this, QStringLiteral("Progress")), picStatusBar(*this, QStringLiteral("picStatusBar")),
      picContainerLeft(*this, QStringLiteral("picContainerLeft")), palette(picContainerLeft, *this) {
    setCaption(kTitle);
    // The desktop's task list shows the window with this icon.
    setIcon(ShellPictures::ProgramIconSet());
    // A frame of three quarters of the screen, never below its minimum size.
    if (ui::Screen::Width() > 0) {
        double w = ui::Screen::Width() * 3 / 4, h = ui::Screen::Height() * 3 / 4;
        MainLayout::EnforceMinimumSize(w, h);
        Move(ui::Screen::Width() / 8, ui::Screen::Height() / 8, w, h);
    }
    buildControls();
    // At the minimum frame width every menu title stays on the bar, none behind the overflow
    // button: the bar's font is made smaller where our fonts measure the titles wider.
    ui::Menu::FitMenuBarFont(menuBar(), MenuBarRoomAtMinimumWidth());
}

int frmQvMainPro::MenuBarRoomAtMinimumWidth() {
    return ui::Twips::ToPixelsX(MainLayout::kMinFrameWidth) - MainLayout::kWindowFramePixels;
}

frmQvMainPro::~frmQvMainPro() = default;

void frmQvMainPro::buildControls() {
    // The recent-file lists are the frame's own.
    mnuFileHistory.connect(&ui::Menu::Click, [this](int16_t i) { mnuFileHistory_Click(i); });
    mnuFileHistoryIconEditor.connect(&ui::Menu::Click,
                                     [this](int16_t i) { mnuFileHistoryIconEditor_Click(i); });
    mnuFileHistoryGIFani.connect(&ui::Menu::Click, [this](int16_t i) { mnuFileHistoryGIFani_Click(i); });

    txbCommandHidden.setText(QStringLiteral("Text1"));
    txbCommandHidden.setVisible(false);
    txbCommandHidden.Change.connect([this] { txbCommandHidden_Change(); });

    // The progress strip lies directly under the toolbar, across the whole width.
    Progress.setHeight(MainLayout::kProgressHeight);
    Progress.NotifyProgressMouseMove.connect([this] { Progress_NotifyProgressMouseMove(); });

    picContainerLeft.MouseMove.connect([this](int16_t, int16_t, float, float) {
        if (IDocumentWindow *doc = ActiveDocument())
            doc->NotifyMDIFormMove();
    });

    picStatusBar.setBorderStyle(0);
    picStatusBar.setHeight(MainLayout::kStatusBarHeight);
    picStatusBar.setScaleMode(ui::vbTwips);
    static const char *const captions[] = {"Panel0", "MDI", "RegionInfo", "WxH", "WxH"};
    static const char *const tips[] = {"", "", "", "Net image size", "Size on screen"};
    for (int16_t i = 0; i <= 5; ++i) {
        const MainLayout::PanelRect &r = MainLayout::kPanels[size_t(i)];
        ui::PictureBox &p = picStatusPanel.Add(i, picStatusBar);
        p.setBorderStyle(i == 5 ? 0 : 1);
        p.setScaleMode(ui::vbTwips);
        p.Move(r.left, r.top, r.width, r.height);
        if (i <= 4) {
            ui::Label &l = lblStatusPanel.Add(i, p);
            l.setFontName(QStringLiteral("Tahoma"));
            l.setFontSize(8.25);
            l.Move(30, 1, r.width - 60, r.height - 30);
            l.setCaption(QString::fromUtf8(captions[i]));
            if (*tips[i])
                l.setToolTipText(QString::fromUtf8(tips[i]));
        }
    }
    // The grip: a 14 x 14 pixel picture filling panel 5.
    picStatusPanel(5).setPicture(ShellPictures::Picture(ShellPictures::Grip()));
    picStatusBar.Resize.connect([this] { picStatusBar_Resize(); });
}

bool frmQvMainPro::preparePaletteContainer() {
    // Docking order: toolbar, progress strip, status bar, then the palette in what is left.
    Progress.setAlign(ui::vbAlignTop);
    picStatusBar.setAlign(ui::vbAlignBottom);
    picContainerLeft.setAlign(ui::vbAlignLeft);
    picContainerLeft.setBorderStyle(0);
    picContainerLeft.setWidth(MainLayout::kPaletteWidth);
    picContainerLeft.setScaleMode(ui::vbPixels);
    return true;
}

// The pixel readout of the fill and replace-colour tools, in the palette container's pixels.
void frmQvMainPro::placePixelReadout() {
    ui::PictureBox &outer = palette.picGridContainer;
    const ui::Frame &above = palette.fraBrushAndColors(0);
    outer.Move(4, above.Top() + above.Height() + 15, 132, 176);
    outer.setScaleMode(ui::vbUser);
    outer.setScaleWidth(130);
    outer.setScaleHeight(174);
    outer.setVisible(false);
    ui::PictureBox &grid = palette.picGrid;
    grid.Move(0, 0, 130, 130);
    grid.setScaleMode(ui::vbUser);
    grid.setScaleWidth(128);
    grid.setScaleHeight(128);
    ui::Label &rgb = palette.lblRGB;
    rgb.Move(grid.Left() + 1, grid.Top() + grid.Height() + 4, grid.Width() - 1, rgb.Height());
    const double labelBottom = rgb.Top() + rgb.Height();
    ui::PictureBox &color = palette.picGridColor;
    color.Move(grid.Width() / 6, labelBottom + 3);
    for (int16_t i = 0; i < 3; ++i)
        palette.PicRGB(i).setTop(labelBottom + 4);
    ui::PictureBox &r0 = palette.PicRGB(0);
    r0.setLeft((grid.Width() * 4 / 5 - 3 * r0.Width()) / 2 + color.Left() + color.Width());
    for (int16_t i = 1; i < 3; ++i)
        palette.PicRGB(i).setLeft(palette.PicRGB(i - 1).Left() + palette.PicRGB(i - 1).Width() + 2);
}

QString frmQvMainPro::iniPath() const {
    return SettingsFilePath();
}

void frmQvMainPro::setStatusPanelMode() {
    SetStatusPanelMode(gSDIOnly != 0);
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

    // The palette placed its highlight shapes and swatch frame, flattened the tools and filled its
    // lists when it was built; the opacity lists follow the GDI+ start just made.
    for (ui::ComboBox *c : {&palette.cboLineOpacity, &palette.cboRectangleOpacity, &palette.cboOvalOpacity,
                            &palette.cboPolygonOpacity, &palette.cboBezierOpacity, &palette.cboArcOpacity})
        c->setEnabled(gGdiPlusAvailable);
    palette.FlatAllToolsImages();

    // Paint mode.
    gScreenModeFlag = 0;
    toolbar.cmdMode(0).setVisible(true);
    toolbar.cmdMode(1).setVisible(false);
    toolbar.fraPaintMagnify.setVisible(true);
    toolbar.fraViewMagnify.setVisible(false);

    double panels = 0;
    for (int16_t i = 1; i <= 4; ++i)
        panels += picStatusPanel(i).Width();
    mStatusPanelsWidth = int16_t(num::CLng(panels));

    // The navigation pictures and their disabled twins.
    toolbar.imgUpperLeft(0).setLeft(toolbar.imgLowerRight(0).Left() - 20);
    for (auto *arr :
         {&toolbar.imgUpperLeft, &toolbar.imgLowerRight, &toolbar.imgPanoramic, &toolbar.imgFullScreenView})
        (*arr)(1).Move((*arr)(0).Left(), (*arr)(0).Top());

    placePixelReadout();
    MDI_disableAllButtonsOnToolBar();

    for (int16_t i = 0; i <= 4; ++i) {
        lblStatusPanel(i).setTop(1);
        lblStatusPanel(i).setCaption(QString());
    }
    ui::PictureBox &last = picStatusPanel(4);
    last.Move(picStatusBar.ScaleWidth() - last.Width(), picStatusBar.ScaleHeight() - last.Height());
    picStatusBar_Resize();

    ReadColorChartPos(gColorChartLeft, gColorChartTop);
    ClampColorChartPos(gColorChartLeft, gColorChartTop);
    gPaletteFolder = UserStartFolder(ReadPaletteFolder());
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

    menus.SetAcknowledgeVisibility();

    gSettingControls = 0;
}

void frmQvMainPro::RemindColorDepth() {
    RemindColorDepthFor(GetScreenBitsPerPixel());
}

void frmQvMainPro::RemindColorDepthFor(int32_t inBitsPerPixel) {
    if (inBitsPerPixel < 32 && gRemindColorSetting)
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
    } else {
        RemindColorDepth();
    }
    Progress.setToNotifyProgressMouseMove(true);

    const double tx = ui::Twips::PerPixelX(), ty = ui::Twips::PerPixelY();
    const QStyle *st = QApplication::style();
    // A document window's sizing border and caption bar, as the toolkit frames it.
    const QMargins childFrame = ChildFrame();
    const int menuPx = st ? st->pixelMetric(QStyle::PM_MenuBarItemSpacing) + 20 : 20;
    gFrameWidthTwips = num::CLng(tx * childFrame.left());
    gFrameHeightTwips = num::CLng(ty * childFrame.bottom());
    const double captionTwips = ty * (childFrame.top() - childFrame.bottom()), menuTwips = ty * menuPx;
    int32_t W = 0, H = 0;
    GetWorkAreaSize(W, H);
    gMaxChildWidth = num::CLng(tx * (W - 2) - 2.0 * gFrameWidthTwips);
    gMaxChildHeight = num::CLng(ty * (H - 2) - picToolBar.Height() - Progress.Height() -
                                picStatusBar.Height() - 2.0 * gFrameHeightTwips - captionTwips - menuTwips);
}

void frmQvMainPro::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    (void)UnloadMode;
    if (gClosingAll == -1)
        return;
    // A stroke still being drawn in a document counts (the document finishes it first).
    if (AnyDocumentUnsaved() &&
        ui::MsgBox(QStringLiteral("Changes to one or more files have not been saved yet.\r\n"
                                  "Proceed to close all windows?"),
                   ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo) {
        Cancel = -1;
        return;
    }
    gClosingAll = -1;
}

bool frmQvMainPro::UnloadWith(int16_t unloadMode) {
    if (mUnloadRunning)
        return ui::MDIForm::UnloadWith(unloadMode);
    mUnloadRunning = true;
    const bool ok = ui::MDIForm::UnloadWith(unloadMode);
    mUnloadRunning = false;
    if (!ok && IsLoaded())
        gClosingAll = 0;
    return ok;
}

void frmQvMainPro::Form_Unload(int16_t &Cancel) {
    (void)Cancel;
    // The program ends from here: a command that still waits (chosen while the work the close
    // waited for yielded) makes no window after the registry has let the documents go.
    ui::App::BeginEnd();
    UnloadToolWindows();
    UnloadAllDocuments();
    // The document windows go now, while the graphics session and the object tables they release
    // into still exist (left to the end of the program they were destroyed after them).
    ClearDocumentRegistry();
    if (mGdiPlusStarted) {
        GdiplusStop(mGdiPlusToken);
        mGdiPlusStarted = false;
    }
    if (mFreeImagePreloaded) {
        FreeImageFreeModule();
        mFreeImagePreloaded = false;
    }
    WindowRegistry::ReleaseCommonDialog();
    mGIFTest.reset();

    ClampColorChartPos(gColorChartLeft, gColorChartTop);
    WriteColorChartPos(gColorChartLeft, gColorChartTop);
    WritePreviewFlags(gShowPreview, gShowPreviewTransparency);
    WritePaletteFolder(gPaletteFolder);
    WriteHalftoneFlag(gHalftoneFullView);
    SaveOptionsToIni();
    WriteBrowseFolder(gBrowseFolder);
    WriteSlideShowSettings(gSlideSize, gSlideStyle, gSlidePace);

    UnloadAllFormsExcept(Name());
    // Every way out of the main window ends here: File > Exit, the close box, Alt+F4, a close
    // during the start-up's splash.
    RequestProgramEnd();
}

void frmQvMainPro::MDI_ResetPaintOptions() {
    // Brush style 0; its Click handler does the rest.
    palette.optBrushStyle(0).setValue(true);
}

void frmQvMainPro::MDI_DivertFocus() {
    toolbar.picContainer(2).SetFocus();
}

void frmQvMainPro::Progress_NotifyProgressMouseMove() {
    if (IDocumentWindow *doc = ActiveDocument())
        doc->NotifyMDIFormMove();
}

void frmQvMainPro::mnuFileExit_Click() {
    menus.mnuFileExit_Click();
}

void frmQvMainPro::mnuHelpSub_Click(int16_t Index) {
    menus.mnuHelpSub_Click(Index);
}

// ---- layout --------------------------------------------------------------------------------------

void frmQvMainPro::Form_Resize() {
    if (WindowState() == ui::vbMinimized) {
        ::UnloadToolWindows();
        if (IDocumentWindow *doc = ActiveDocument())
            doc->Do_imgToolsClick(int16_t(palette.imgTools.Count() - 1));
        return;
    }
    if (WindowState() == ui::vbNormal) {
        double w = Width(), h = Height();
        MainLayout::EnforceMinimumSize(w, h);
        if (w != Width())
            setWidth(w);
        if (h != Height())
            setHeight(h);
    }
    toolbar.picContainer(8).setLeft(MainLayout::kRotateContainerLeft);
    toolbar.picContainer(8).setVisible(MainLayout::RotateButtonsVisible(Width()));
}

void frmQvMainPro::picStatusBar_Resize() {
    std::array<double, 6> widths{};
    for (int16_t i = 0; i <= 5; ++i)
        widths[size_t(i)] = picStatusPanel(i).Width();
    // The frame's width with its border (a maximised frame on a screen of the minimum width is
    // a wide one).
    const MainLayout::StatusBar bar =
        MainLayout::LayoutStatusBar(OuterWidth(), picStatusBar.ScaleWidth(), WindowState() == ui::vbMaximized,
                                    mStatusPanelsWidth, widths);
    for (int16_t i = 1; i <= 5; ++i)
        picStatusPanel(i).setVisible(bar.visible[size_t(i)]);
    const bool wide = bar.label0WidthSet;
    if (wide)
        for (int16_t i = 1; i <= 5; ++i)
            if (bar.visible[size_t(i)])
                picStatusPanel(i).setLeft(bar.left[size_t(i)]);
    if (bar.panel0Width > 0) {
        picStatusPanel(0).setWidth(bar.panel0Width);
        if (wide)
            lblStatusPanel(0).setWidth(bar.label0Width);
    }
}

// ---- screen mode ---------------------------------------------------------------------------------

void frmQvMainPro::cmdMode_Click(int16_t Index) {
    const bool paint = Index == 1;
    const ScreenMode::Layout mode = ScreenMode::ForIndex(Index);
    picToolBar.SetFocus();
    ::UnloadPanoramicAndColorChart();
    const bool browser = ::IsFormLoaded(QStringLiteral("frmQvFileBrowser"));
    if (browser)
        UnderSettingControls([&] { WindowRegistry::FileBrowserShowModeButton(paint ? 0 : 1); });

    toolbar.cmdMode(0).setVisible(mode.cmdMode0Visible);
    toolbar.cmdMode(1).setVisible(mode.cmdMode1Visible);
    gScreenModeFlag = mode.screenModeFlag;
    picContainerLeft.setVisible(mode.paletteVisible);
    // Docked again, so that the work area takes the palette's strip in view mode and gives it back
    // in paint mode.
    picContainerLeft.setAlign(ui::vbAlignLeft);

    IDocumentWindow *doc = ActiveDocument();
    if (paint && doc)
        if (const auto left = ScreenMode::DocumentLeftInPaintMode(doc->DocumentLeft(), Width()))
            doc->setDocumentLeft(*left);

    toolbar.fraPaintMagnify.setVisible(mode.paintMagnifyVisible);
    toolbar.fraViewMagnify.setVisible(mode.viewMagnifyVisible);

    UnderSettingControls([&] {
        if (paint) {
            const double v = ValOf(toolbar.txbZoomScale.Text());
            toolbar.cboMagnify.setListIndex(
                int16_t(ScreenMode::MagnifyIndexFromZoom(v, toolbar.cboMagnify.ListCount())));
            if (toolbar.ckbFitIn.Value() != 0)
                toolbar.ckbFitIn.setValue(0);
        } else {
            toolbar.txbZoomScale.setText(
                QString::number(ScreenMode::ZoomFromMagnifyIndex(toolbar.cboMagnify.ListIndex())));
            if (toolbar.ckbFitIn.Value() == 0)
                toolbar.ckbFitIn.setValue(1);
        }
    });

    if (!doc) {
        MDI_disableAllButtonsOnToolBar();
    } else {
        doc->Do_ckbFitInClick();
        if (!paint && doc->RegionPastedOrMoved()) {
            doc->MarkDirty(true);
            doc->prepareRedo();
        }
        if (!paint)
            palette.FlatAllToolsImages();
        doc->updateEditButtons();
        doc->UpdateAllowableMenusForScreenMode();
        doc->Do_UpdateGlassButton();
        doc->Do_UpdateModeChange();

        const auto zoom =
            ScreenMode::ZoomButtons(paint, toolbar.cboMagnify.ListIndex(), toolbar.cboMagnify.ListCount(),
                                    toolbar.ckbFitIn.Value() != 0, ValOf(toolbar.txbZoomScale.Text()));
        for (int16_t k = 0; k < 6; ++k)
            if (zoom[size_t(k)])
                toolbar.cmdZoom(k).setEnabled(*zoom[size_t(k)]);

        if (paint) {
            const bool fit = toolbar.ckbFitIn.Value() != 0;
            for (size_t i = 0; i < gDocSlots.size() && i < gDocWindows.size(); ++i) {
                if (gDocSlots[i].Free != 0 || !gDocWindows[i])
                    continue;
                IDocumentWindow &d = *gDocWindows[i];
                if (d.FitInView() != fit) {
                    d.setFitInView(fit);
                    d.ViewportResize();
                }
            }
        }
    }

    if (::IsFormLoaded(QStringLiteral("frmQvFileBrowser"))) {
        UnderSettingControls([&] {
            if (ui::Form *f = ui::Forms::Find(QStringLiteral("frmQvFileBrowser")))
                if (f->WindowState() == ui::vbMinimized)
                    f->setWindowState(ui::vbNormal);
            WindowRegistry::FileBrowserShowModeButton(paint ? 0 : 1);
        });
        WindowRegistry::FileBrowserDoAlign();
    }
}

// ---- what the menus, the palette and the toolbar ask of the frame ----------------------------------

IDocumentWindow *frmQvMainPro::ActiveDocument() {
    if (!AnyDocumentOpen())
        return nullptr;
    return dynamic_cast<DocumentWindow *>(ActiveForm());
}

bool frmQvMainPro::IsFormLoaded(const QString &inName) {
    return ::IsFormLoaded(inName);
}

void frmQvMainPro::UnloadForm(const QString &inName) {
    UnloadFormByName(inName);
}

void frmQvMainPro::ActivateForm(const QString &inName) {
    ActivateFormByName(inName);
}

void frmQvMainPro::ShowModal(const QString &inName) {
    // The about and acknowledgement windows are the shell's own.
    if (inName == QLatin1String("frmQvAboutPro")) {
        frmQvAboutPro about;
        about.Show(ui::vbModal);
        if (about.IsLoaded())
            about.Unload();
    } else if (inName == QLatin1String("frmQvAcknowledge")) {
        frmQvAcknowledge ack;
        ack.Show(ui::vbModal);
        if (ack.IsLoaded())
            ack.Unload();
    } else {
        WindowRegistry::ShowModal(inName);
    }
}

void frmQvMainPro::ShowModeless(const QString &inName) {
    WindowRegistry::ShowModeless(inName);
}

void frmQvMainPro::FileBrowserDoAlign() {
    WindowRegistry::FileBrowserDoAlign();
}

QString frmQvMainPro::ShowOpenDialog(const QString &inFilter) {
    return WindowRegistry::ShowOpenDialog(inFilter);
}

void frmQvMainPro::UnloadToolWindows() {
    ::UnloadToolWindows();
}

void frmQvMainPro::UnloadPanoramicAndColorChart() {
    ::UnloadPanoramicAndColorChart();
}

void frmQvMainPro::CheckLowMemory() {
    ::CheckLowMemory();
}

void frmQvMainPro::StartFirstDocument(int32_t inOpenMode, const QString &inFile, const QString &inCaption) {
    ResetDocumentRegistry();
    gOpenMode = int16_t(inOpenMode);
    gFileToOpen = inFile;
    ShowDocumentInSlot(0, inCaption);
}

void frmQvMainPro::ReportGdiplusMissing(const QString &inLead) {
    ::ReportGdiplusMissing(inLead);
}

bool frmQvMainPro::ModeButtonVisible(int16_t Index) {
    return toolbar.cmdMode(Index).Visible();
}

bool frmQvMainPro::ViewMagnifyVisible() {
    return toolbar.fraViewMagnify.Visible();
}

bool frmQvMainPro::FitInChecked() {
    return toolbar.ckbFitIn.Value() != 0;
}

void frmQvMainPro::setFitInChecked(bool inChecked) {
    toolbar.ckbFitIn.setValue(inChecked ? 1 : 0);
}

void frmQvMainPro::ckbFitIn_Click() {
    toolbar.ckbFitIn_Click();
}

bool frmQvMainPro::ClipboardHasPicture() {
    return ::ClipboardHasPicture();
}

void frmQvMainPro::ClearClipboard() {
    if (sys::OpenClipboard(hWnd())) {
        sys::EmptyClipboard();
        sys::CloseClipboard();
    }
}

int16_t frmQvMainPro::FrameWindowState() {
    return WindowState();
}

void frmQvMainPro::setFrameWindowState(int16_t inState) {
    setWindowState(inState);
}

void frmQvMainPro::setFrameVisible(bool inVisible) {
    setVisible(inVisible);
}

void frmQvMainPro::WhenFrameSettled(std::function<void()> act) {
    WhenSettled(std::move(act));
}

void frmQvMainPro::UnloadMainWindow() {
    // File > Exit chosen while work yields: the windows are asked, and go, once it has returned.
    if (AfterWorkBeneath([this] { UnloadMainWindow(); }))
        return;
    Unload();
}

void frmQvMainPro::SetStatusPanelMode(bool inSDI) {
    lblStatusPanel(1).setCaption(inSDI ? QStringLiteral("SDI") : QStringLiteral("MDI"));
    lblStatusPanel(1).setForeColor(inSDI ? 8421504 : 0);
}

void frmQvMainPro::OpenHelpFile(const QString &inPath) {
    ui::HtmlHelpA(hWnd(), inPath, ui::HH_DISPLAY_TOPIC, 0);
}

bool frmQvMainPro::IsColorChartLoaded() {
    return ::IsFormLoaded(QStringLiteral("frmQvColorChart"));
}

void frmQvMainPro::UnloadColorChart() {
    UnloadForm(QStringLiteral("frmQvColorChart"));
}

void frmQvMainPro::ActivateColorChart() {
    ActivateFormByName(QStringLiteral("frmQvColorChart"));
}

void frmQvMainPro::ShowColorChart() {
    WindowRegistry::ShowModeless(QStringLiteral("frmQvColorChart"));
}

void frmQvMainPro::ShowColorValues(const ColorValuesRequest &inRequest) {
    WindowRegistry::ShowColorValues(inRequest);
}

void frmQvMainPro::RunFrameCommand(FrameCommand inCommand) {
    switch (inCommand) {
    case FrameCommand::FileNew:
        menus.mnuFileSub_Click(0);
        break;
    case FrameCommand::FileOpen:
        menus.mnuFileSub_Click(1);
        break;
    case FrameCommand::BrowseFitIn:
        menus.mnuFileBrowseSub_Click(0);
        break;
    case FrameCommand::BrowsePaint:
        menus.mnuFileBrowseSub_Click(1);
        break;
    case FrameCommand::IconEditor:
        menus.mnuIconEditorSub_Click(0);
        break;
    case FrameCommand::GIFaniAssemble:
        menus.mnuAnimatedGIFNewSub_Click(0);
        break;
    case FrameCommand::GIFaniOpen:
        menus.mnuAnimatedGIFOpen_Click();
        break;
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
        // The one document's unsaved picture is not replaced without asking.
        if (auto *doc = dynamic_cast<DocumentWindow *>(ActiveForm()); doc && doc->ConfirmReplaceImage())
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

int16_t frmQvMainPro::OpenGIFEditorOn(const QString &inFileSpec) {
    if (!mGIFTest)
        mGIFTest = std::make_unique<clsGIF>();
    if (const int16_t code = mGIFTest->PreliminaryTest(inFileSpec); code != 0) {
        mGIFTest->FlagErrMessage(code, inFileSpec, kTitle);
        return 0;
    }
    mGIFTest->ClearUp();
    gDialogString = inFileSpec;
    gDialogString2.clear();
    ui::Screen::setMousePointer(ui::vbHourglass);
    ::UnloadToolWindows();
    WindowRegistry::OpenGIFEditor(inFileSpec);
    ui::Screen::setMousePointer(ui::vbDefault);
    MDI_List_File_History_GIFani();
    if (gDialogString == QLatin1String("2") && !gFileToOpen.isEmpty() && FileExists(gFileToOpen))
        StartFirstDocument(8, gFileToOpen, QStringLiteral("Untitled1_GIFFrame"));
    return 0;
}
