#pragma once
// What a document window needs of the main window beyond the menu host: its status panels, the
// tool palette's flat look, the zoom controls and the fit-in box, the progress strip, the second
// colour swatch, the recent-file lists and the reset the last closing document asks for. The
// main window installs itself at start-up; until then (and in tests that install nothing) a quiet
// host that keeps the panel texts stands in.
#include <QString>

#include <array>
#include <cstdint>

class IMenuHost;

class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;

    // ---- status bar ------------------------------------------------------------------------------
    virtual QString StatusPanel(int16_t inIndex) = 0;
    virtual void setStatusPanel(int16_t inIndex, const QString &inText) = 0;
    // Empties every panel but 1 ("SDI"/"MDI"); panel 2 loses its bold font.
    virtual void ClearStatusPanels() = 0;

    // ---- tool palette, zoom controls, progress --------------------------------------------------
    virtual void FlatAllToolsImages() = 0;
    // The number of tool buttons (the last clears the tool choice).
    virtual int16_t ToolButtonCount() = 0;
    // ckbFitIn's value, 0 or 1.
    virtual int16_t FitInValue() = 0;
    // txbZoomScale shows inMagnify and cboMagnify selects entry inMagnify - 1 (under gSettingControls).
    virtual void ShowZoom(int16_t inMagnify) = 0;
    virtual void setProgressValue(int32_t inPercent) = 0;
    // The back colour of the second colour swatch (picColorToUse(1)).
    virtual int32_t SecondColor() = 0;

    // ---- recent files -----------------------------------------------------------------------------
    // The three lists (0 paint program, 1 icon editor, 2 animated GIF editor), newest first.
    virtual std::array<QString, 8> FileHistory(int16_t inList) = 0;
    // Takes a list as a document window has just read it from the settings file.
    virtual void setFileHistory(int16_t inList, const std::array<QString, 8> &inEntries) {
        (void)inList;
        (void)inEntries;
    }
    // Puts the path at the top of [File History] (eight kept) and rebuilds the history menus.
    virtual void AddToFileHistory(const QString &inPath) = 0;

    // ---- main window commands ---------------------------------------------------------------------
    // The reset after the last document closed: toolbar buttons disabled, option menus, paint
    // options, the three recent-file menus, focus.
    virtual void ResetAfterLastDocument() = 0;
    virtual void mnuFileExit_Click() = 0;
    virtual void mnuHelpSub_Click(int16_t inIndex) = 0;
    // The menu host of the main window (nullptr while there is none).
    virtual IMenuHost *MenuHost() = 0;

    // ---- edit toolbar, rotate buttons, bold status text ---------------------------------------------
    // Button inIndex (0 Undo All .. 10 Darken) of the edit toolbar cmdEditTB.
    virtual void setEditButtonEnabled(int16_t inIndex, bool inEnabled) {
        (void)inIndex;
        (void)inEnabled;
    }
    // The four rotate buttons cmdRotate(0) to cmdRotate(3).
    virtual void setRotateButtonsEnabled(bool inEnabled) { (void)inEnabled; }
    virtual void setStatusPanelBold(int16_t inIndex, bool inBold) {
        (void)inIndex;
        (void)inBold;
    }
};

// The installed host (never nullptr: the quiet stand-in until one is installed).
IDocumentHost &DocumentHost();
// Installs a host (nullptr puts the stand-in back).
void SetDocumentHost(IDocumentHost *inHost);

// The stand-in: keeps the panel texts, the fit-in value and the history it is given; does nothing else.
class QuietDocumentHost : public IDocumentHost {
public:
    std::array<QString, 5> panels;
    int16_t fitIn = 0;
    int32_t progress = 0;
    int32_t secondColor = 0xFFFFFF;
    std::array<std::array<QString, 8>, 3> history;
    int resets = 0;
    int exits = 0;

    QString StatusPanel(int16_t i) override { return i >= 0 && i < 5 ? panels[size_t(i)] : QString(); }
    void setStatusPanel(int16_t i, const QString &t) override {
        if (i >= 0 && i < 5)
            panels[size_t(i)] = t;
    }
    void ClearStatusPanels() override {
        for (size_t i = 0; i < panels.size(); ++i)
            if (i != 1)
                panels[i].clear();
        panelBold[2] = false;
    }
    void FlatAllToolsImages() override {}
    int16_t ToolButtonCount() override { return 0; }
    int16_t FitInValue() override { return fitIn; }
    void ShowZoom(int16_t) override {}
    void setProgressValue(int32_t p) override { progress = p; }
    int32_t SecondColor() override { return secondColor; }
    std::array<QString, 8> FileHistory(int16_t l) override {
        return l >= 0 && l < 3 ? history[size_t(l)] : std::array<QString, 8>{};
    }
    void setFileHistory(int16_t l, const std::array<QString, 8> &e) override {
        if (l >= 0 && l < 3)
            history[size_t(l)] = e;
    }
    void AddToFileHistory(const QString &p) override;
    void ResetAfterLastDocument() override { ++resets; }
    void mnuFileExit_Click() override { ++exits; }
    void mnuHelpSub_Click(int16_t) override {}
    IMenuHost *MenuHost() override { return nullptr; }

    std::array<bool, 11> editButtons{};
    bool rotateButtons = false;
    std::array<bool, 5> panelBold{};
    void setEditButtonEnabled(int16_t i, bool on) override {
        if (i >= 0 && i < 11)
            editButtons[size_t(i)] = on;
    }
    void setRotateButtonsEnabled(bool on) override { rotateButtons = on; }
    void setStatusPanelBold(int16_t i, bool on) override {
        if (i >= 0 && i < 5)
            panelBold[size_t(i)] = on;
    }
};
