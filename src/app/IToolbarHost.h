#pragma once
// What the main window's toolbar needs of the window that holds it: the active document (nullptr
// while no document is open), the frame's own menu commands that the file buttons run when no
// document is open, the screen-mode switch, the palette's "putting back a rejected option" flag and
// the closing of the panoramic view and colour chart.
#include <cstdint>

class IDocumentWindow;

class IToolbarHost {
public:
    // The frame's own menu commands behind the file buttons (used while no document is open).
    enum class FrameCommand {
        FileNew,        // File > "&New ...."
        FileOpen,       // File > "&Open ...."
        BrowseFitIn,    // File > Browse > "At &Fit-In View Mode"
        BrowsePaint,    // File > Browse > "At &Paint Mode"
        IconEditor,     // Icon Editor > "Invoke Icon &Editor ...."
        GIFaniAssemble, // Animated GIF > New > "&Assemble Frames From Files ...."
        GIFaniOpen,     // Animated GIF > "Open Animated &GIF File ...."
    };

    virtual ~IToolbarHost() = default;
    virtual IDocumentWindow *ActiveDocument() = 0;
    virtual void RunFrameCommand(FrameCommand inCommand) = 0;
    // Index 0 switches to view mode, 1 to paint mode.
    virtual void cmdMode_Click(int16_t Index) = 0;
    // True while the tool palette puts back an option choice it refused.
    virtual bool RevertingOption() = 0;
    virtual void UnloadPanoramicAndColorChart() = 0;
};
