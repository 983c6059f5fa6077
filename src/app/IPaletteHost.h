#pragma once
// What the tool palette needs of the window that holds it: the active document (nullptr while no
// document is open), the focus diversion away from a just-used list, and the windows the colour
// buttons open (the colour chart, modeless, and the colour-values window, modal), which other
// parts of the program provide.
#include <QString>

#include <array>
#include <cstdint>

class IDocumentWindow;

// What the colour-values window is filled with before it is shown.
struct ColorValuesRequest {
    int32_t color = 0;
    int32_t red = 0, green = 0, blue = 0;
    std::array<QString, 6> lines;
    bool copyMode = false; // false: only the OK button, centred
};

class IPaletteHost {
public:
    virtual ~IPaletteHost() = default;
    virtual IDocumentWindow *ActiveDocument() = 0;
    virtual void MDI_DivertFocus() = 0;
    virtual void UnloadToolWindows() = 0;
    virtual bool IsColorChartLoaded() = 0;
    virtual void UnloadColorChart() = 0;
    virtual void ActivateColorChart() = 0;
    // Shows the colour chart modeless; its mode and palette file are in gDialogMode and gFileToOpen.
    virtual void ShowColorChart() = 0;
    virtual void ShowColorValues(const ColorValuesRequest &inRequest) = 0;
};
