#pragma once
// What the main menu's commands need of the main window and of the windows that other parts of
// the program build. The main window implements it; windows are named as the program names them
// ("frmQvSizeOfNew", "frmQvFileBrowser", ...) and opened through the window registry.
#include <QString>

#include <cstdint>
#include <functional>

class IMenuHost {
public:
    virtual ~IMenuHost() = default;

    // ---- windows of other parts ----------------------------------------------------------------
    virtual bool IsFormLoaded(const QString &inName) = 0;
    virtual void UnloadForm(const QString &inName) = 0;
    virtual void ActivateForm(const QString &inName) = 0;
    // Shows a window modally and returns when it closes (does nothing when none is registered).
    virtual void ShowModal(const QString &inName) = 0;
    virtual void ShowModeless(const QString &inName) = 0;
    // The file browser re-docks itself beside the main window.
    virtual void FileBrowserDoAlign() = 0;
    // The open dialog with preview for a filter; "" when cancelled (or when it failed).
    virtual QString ShowOpenDialog(const QString &inFilter) = 0;

    // ---- the main window -------------------------------------------------------------------------
    virtual void UnloadToolWindows() = 0;
    virtual void UnloadPanoramicAndColorChart() = 0;
    virtual void CheckLowMemory() = 0;
    // Replaces the document registry by slot 0 and shows a new document window in it.
    virtual void StartFirstDocument(int32_t inOpenMode, const QString &inFile, const QString &inCaption) = 0;
    virtual void MDI_LoadOpenFileIconEditor(const QString &inFileSpec) = 0;
    virtual void OpenGIFEditor(const QString &inFileSpec) = 0;
    virtual void ReportGdiplusMissing(const QString &inLead) = 0;
    virtual void cmdMode_Click(int16_t Index) = 0;
    virtual bool ModeButtonVisible(int16_t Index) = 0;
    virtual bool ViewMagnifyVisible() = 0;
    virtual bool FitInChecked() = 0;
    // Sets the Fit-In box (its Click then runs as for any change).
    virtual void setFitInChecked(bool inChecked) = 0;
    virtual void ckbFitIn_Click() = 0;
    virtual bool ClipboardHasPicture() = 0;
    virtual void ClearClipboard() = 0;
    virtual int16_t FrameWindowState() = 0;
    // A state asked is read back at once; the window manager shows it later.
    virtual void setFrameWindowState(int16_t inState) = 0;
    virtual void setFrameVisible(bool inVisible) = 0;
    // Runs ACT once the main window shows the state asked of it (at once when it does).
    virtual void WhenFrameSettled(std::function<void()> act) = 0;
    virtual void UnloadMainWindow() = 0;
    // Status panel 1: "SDI" in grey while single-document mode is on, else "MDI" in black.
    virtual void SetStatusPanelMode(bool inSDI) = 0;
    // Shows the help file's default topic, owned by the main window.
    virtual void OpenHelpFile(const QString &inPath) = 0;
};
