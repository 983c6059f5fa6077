/*
 * Answers the menu host interface without opening a window: form, dialog and clipboard calls do
 * nothing or give false or an empty string. A test sets or reads the public fields directly, while
 * the code under test reaches the same fields through the overrides. Mode clicks are logged in
 * order and also decide which mode button counts as visible.
 */
#pragma once
// Tests: the main window's menu host as the windows below it call it, quiet but for its mode
// buttons and the frame's state and visibility.
#include "app/IMenuHost.h"

#include <QList>
#include <QString>

namespace apptest {

class MenuHostStandIn : public IMenuHost {
public:
    int16_t frameState = 0;
    bool frameVisible = true;
    bool mode1Visible = false;
    QList<int16_t> modeClicks;
    bool IsFormLoaded(const QString &) override { return false; }
    void UnloadForm(const QString &) override {}
    void ActivateForm(const QString &) override {}
    void ShowModal(const QString &) override {}
    void ShowModeless(const QString &) override {}
    void FileBrowserDoAlign() override {}
    QString ShowOpenDialog(const QString &) override { return {}; }
    void UnloadToolWindows() override {}
    void UnloadPanoramicAndColorChart() override {}
    void CheckLowMemory() override {}
    void StartFirstDocument(int32_t, const QString &, const QString &) override {}
    void MDI_LoadOpenFileIconEditor(const QString &) override {}
    void OpenGIFEditor(const QString &) override {}
    void ReportGdiplusMissing(const QString &) override {}
    // One flag stands for both buttons, so they are never visible together: index 0 hides button 0
    // and shows button 1, and another index brings button 0 back.
    void cmdMode_Click(int16_t Index) override {
        modeClicks << Index;
        mode1Visible = Index == 0;
    }
    bool ModeButtonVisible(int16_t Index) override { return Index == 1 ? mode1Visible : !mode1Visible; }
    bool ViewMagnifyVisible() override { return false; }
    bool FitInChecked() override { return false; }
    void setFitInChecked(bool) override {}
    void ckbFitIn_Click() override {}
    bool ClipboardHasPicture() override { return false; }
    void ClearClipboard() override {}
    int16_t FrameWindowState() override { return frameState; }
    void setFrameWindowState(int16_t s) override { frameState = s; }
    void setFrameVisible(bool on) override { frameVisible = on; }
    // Runs the action before returning, so a test needs no event loop; an empty function would
    // throw std::bad_function_call.
    void WhenFrameSettled(std::function<void()> act) override { act(); }
    void UnloadMainWindow() override {}
    void SetStatusPanelMode(bool) override {}
    void OpenHelpFile(const QString &) override {}
};

} // namespace apptest
