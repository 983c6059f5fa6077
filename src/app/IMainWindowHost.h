#pragma once
// What a window that edits an image asks of the main window, in one place: its status panels and
// progress strip, its tool palette and the palette's and toolbar's controls, its zoom controls and
// toolbar buttons, its colour swatches, the picture boxes that hold the program's one custom brush,
// pattern and stamp, the recent-file lists, the arranging of the document windows and its own
// commands (the reset after the last document, Exit, Help, the menu host). The main window installs
// itself at start-up; until then (and in tests that install nothing) a quiet host stands in that
// keeps what it is given, holds no pictures and no controls.
#include <QString>

#include <array>
#include <cstdint>

class IMenuHost;
struct MainWindowControls;

namespace ui {
class PictureBox;
}

// The main window's holders of the custom brush, pattern and stamp.
enum class HolderKind { CustomBrush, CustomBrushMask, CustomPattern, Stamp, StampMask };

class IMainWindowHost {
public:
    virtual ~IMainWindowHost() = default;

    // ---- status bar and progress strip ------------------------------------------------------------
    virtual QString StatusPanel(int16_t inIndex) = 0;
    virtual void setStatusPanel(int16_t inIndex, const QString &inText) = 0;
    virtual void setStatusPanelBold(int16_t inIndex, bool inBold) = 0;
    // Empties every panel but 1 ("SDI"/"MDI"); panel 2 loses its bold font.
    virtual void ClearStatusPanels() = 0;
    virtual void setProgressValue(int32_t inPercent) = 0;

    // ---- tool palette and its controls ------------------------------------------------------------
    // The palette's and toolbar's controls (nullptr while the main window has none: a document then
    // works on its canvas alone).
    virtual MainWindowControls *Controls() = 0;
    // The tool palette is shown (paint mode).
    virtual bool PaintMode() = 0;
    virtual void FlatAllToolsImages() = 0;
    // The number of tool buttons (the last clears the tool choice).
    virtual int16_t ToolButtonCount() = 0;
    virtual bool LassoOptionVisible() = 0;
    // Selects an entry of the lasso's mark-pen list; its Click runs as for any change.
    virtual void SelectLassoMarkPen(int16_t inIndex) = 0;
    // Selects the brush style "Custom" and enables the brush translucency list, under
    // gSettingControls so that the palette does not call the document back.
    virtual void SelectCustomBrushStyle() = 0;
    // Selects the fill pattern "Custom", under gSettingControls.
    virtual void SelectCustomFillPattern() = 0;
    // The list indexes of the custom brush's shape and apply manner.
    virtual int16_t CustomBrushShapeIndex() = 0;
    virtual int16_t CustomBrushApplyMannerIndex() = 0;

    // ---- toolbar and zoom ---------------------------------------------------------------------------
    // The paint-mode zoom frame is shown.
    virtual bool PaintMagnifyVisible() = 0;
    // ckbFitIn's value, 0 or 1.
    virtual int16_t FitInValue() = 0;
    // txbZoomScale shows inMagnify and cboMagnify selects entry inMagnify - 1 (under gSettingControls).
    virtual void ShowZoom(int16_t inMagnify) = 0;
    // Selects the first entry ("1") of the zoom list; its Click runs as for any change.
    virtual void SelectFirstZoomEntry() = 0;
    virtual QString ZoomListText() = 0;
    virtual QString ZoomScaleText() = 0; // the view-mode zoom text
    // Button inIndex (0 Undo All .. 10 Darken) of the edit toolbar cmdEditTB.
    virtual void setEditButtonEnabled(int16_t inIndex, bool inEnabled) = 0;
    // The four rotate buttons cmdRotate(0) to cmdRotate(3).
    virtual void setRotateButtonsEnabled(bool inEnabled) = 0;
    virtual bool FullScreenButtonVisible() = 0;
    virtual void imgFullScreenView_Click(int16_t inIndex) = 0;

    // ---- colour swatches ----------------------------------------------------------------------------
    // The back colour of a colour swatch (0 first, 1 second).
    virtual int32_t SwatchColor(int16_t inIndex) = 0;

    // ---- holders of the custom brush, pattern and stamp ---------------------------------------------
    // A holder (nullptr when the main window has none).
    virtual ui::PictureBox *Holder(HolderKind inKind) = 0;

    // ---- recent files -------------------------------------------------------------------------------
    // The three lists (0 paint program, 1 icon editor, 2 animated GIF editor), newest first.
    virtual std::array<QString, 8> FileHistory(int16_t inList) = 0;
    // Takes a list as a document window has just read it from the settings file.
    virtual void setFileHistory(int16_t inList, const std::array<QString, 8> &inEntries) = 0;
    // Puts the path at the top of [File History] (eight kept) and rebuilds the history menus.
    virtual void AddToFileHistory(const QString &inPath) = 0;

    // ---- window arrangement -------------------------------------------------------------------------
    // 0 cascade, 1 tile horizontally, 2 tile vertically, 3 arrange icons.
    virtual void Arrange(int16_t inArrangement) = 0;

    // ---- main window commands -----------------------------------------------------------------------
    // The reset after the last document closed: toolbar buttons disabled, option menus, paint
    // options, the three recent-file menus, focus.
    virtual void ResetAfterLastDocument() = 0;
    virtual void mnuFileExit_Click() = 0;
    virtual void mnuHelpSub_Click(int16_t inIndex) = 0;
    // The menu host of the main window (nullptr while there is none).
    virtual IMenuHost *MenuHost() = 0;
};

// The installed host (never nullptr: the quiet stand-in until one is installed).
IMainWindowHost &MainWindowHost();
// Installs a host (nullptr puts the stand-in back).
void SetMainWindowHost(IMainWindowHost *inHost);

// The stand-in: reports paint mode, keeps the panel texts, the fit-in value, the history, the
// swatches and whatever else it is given, counts the calls; no holders, no controls unless a test
// hands it some.
class QuietMainWindowHost : public IMainWindowHost {
public:
    // status bar and progress strip
    std::array<QString, 5> panels;
    std::array<bool, 5> panelBold{};
    int32_t progress = 0;
    // tool palette
    MainWindowControls *controls = nullptr;
    bool paintMode = true, lassoVisible = false;
    int brushStyleSelections = 0, patternSelections = 0;
    int16_t lassoMarkPen = -1, brushShape = 0, brushApplyManner = 0;
    // toolbar and zoom
    bool paintMagnify = true, fullScreen = true;
    int16_t fitIn = 0;
    QString zoomList = QStringLiteral("1"), zoomScale = QStringLiteral("1");
    int firstZoomSelections = 0, fullScreenClicks = 0;
    std::array<bool, 11> editButtons{};
    bool rotateButtons = false;
    // colour swatches
    int32_t swatch[2] = {0, 0xFFFFFF};
    // recent files
    std::array<std::array<QString, 8>, 3> history;
    // window arrangement and main window commands
    int16_t arranged = -1;
    int resets = 0;
    int exits = 0;

    QString StatusPanel(int16_t i) override { return i >= 0 && i < 5 ? panels[size_t(i)] : QString(); }
    void setStatusPanel(int16_t i, const QString &t) override {
        if (i >= 0 && i < 5)
            panels[size_t(i)] = t;
    }
    void setStatusPanelBold(int16_t i, bool on) override {
        if (i >= 0 && i < 5)
            panelBold[size_t(i)] = on;
    }
    void ClearStatusPanels() override {
        for (size_t i = 0; i < panels.size(); ++i)
            if (i != 1)
                panels[i].clear();
        panelBold[2] = false;
    }
    void setProgressValue(int32_t p) override { progress = p; }

    MainWindowControls *Controls() override { return controls; }
    bool PaintMode() override { return paintMode; }
    void FlatAllToolsImages() override {}
    int16_t ToolButtonCount() override { return 0; }
    bool LassoOptionVisible() override { return lassoVisible; }
    void SelectLassoMarkPen(int16_t i) override { lassoMarkPen = i; }
    void SelectCustomBrushStyle() override { ++brushStyleSelections; }
    void SelectCustomFillPattern() override { ++patternSelections; }
    int16_t CustomBrushShapeIndex() override { return brushShape; }
    int16_t CustomBrushApplyMannerIndex() override { return brushApplyManner; }

    bool PaintMagnifyVisible() override { return paintMagnify; }
    int16_t FitInValue() override { return fitIn; }
    void ShowZoom(int16_t) override {}
    void SelectFirstZoomEntry() override {
        ++firstZoomSelections;
        zoomList = QStringLiteral("1");
    }
    QString ZoomListText() override { return zoomList; }
    QString ZoomScaleText() override { return zoomScale; }
    void setEditButtonEnabled(int16_t i, bool on) override {
        if (i >= 0 && i < 11)
            editButtons[size_t(i)] = on;
    }
    void setRotateButtonsEnabled(bool on) override { rotateButtons = on; }
    bool FullScreenButtonVisible() override { return fullScreen; }
    void imgFullScreenView_Click(int16_t) override { ++fullScreenClicks; }

    int32_t SwatchColor(int16_t i) override { return i == 0 ? swatch[0] : swatch[1]; }

    ui::PictureBox *Holder(HolderKind) override { return nullptr; }

    std::array<QString, 8> FileHistory(int16_t l) override {
        return l >= 0 && l < 3 ? history[size_t(l)] : std::array<QString, 8>{};
    }
    void setFileHistory(int16_t l, const std::array<QString, 8> &e) override {
        if (l >= 0 && l < 3)
            history[size_t(l)] = e;
    }
    void AddToFileHistory(const QString &p) override;

    void Arrange(int16_t a) override { arranged = a; }

    void ResetAfterLastDocument() override { ++resets; }
    void mnuFileExit_Click() override { ++exits; }
    void mnuHelpSub_Click(int16_t) override {}
    IMenuHost *menuHost = nullptr; // the menu host it hands out (none unless a test sets one)
    IMenuHost *MenuHost() override { return menuHost; }
};
