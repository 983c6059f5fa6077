#pragma once
// What the library extractor needs of the icon editor to hand it an item: make a container the
// current one, then load a one-image file into it (the editor deletes the file). The editor sets
// itself as the target while it is open; with none set, Select says the editor is not open.
#include <QString>

#include <cstdint>
#include <vector>

namespace ui {
class Form;
}

class IIconExtractTarget {
public:
    virtual ~IIconExtractTarget() = default;
    virtual void picPanelShow_Click(int16_t inIndex) = 0;
    virtual void LoadFromExtract(const QString &inFileSpec, int16_t inPanelRef) = 0;

    static IIconExtractTarget *Current();
    static void setCurrent(IIconExtractTarget *inTarget);
};

// The item side of the extractor's Select: refuses a PNG item ("PNG item unallowed in editing
// screen.") and a size outside 8 x 8 to 128 x 128, writes the item's file to the temporary name of
// the option ("tmpDLLExtractIco.ico" or "tmpDLLExtractCur.cur" in gTempFolder, atomically), and
// hands it to the target's container. Returns true when the item went to the editor; every refusal
// and failure has shown its message.
bool SendItemToEditor(const std::vector<uint8_t> &inFile, bool inIsPNG, int32_t inWidth, int32_t inHeight,
                      bool inIconsOption, int16_t inContainer);

// Places an extractor window beside the icon editor when that is loaded: 1300 twips right of the
// editor's left edge, or, when the window's frame would pass the screen's right edge there, with the
// editor moved 1300 twips left; with no room for either the editor goes to the screen's left edge.
void PlaceBesideIconEditor(ui::Form &inWindow);
// An extractor window centred on the screen as it loads comes down below the main window's menu and
// bars where it would lie over them (a main window that does not fill the screen).
void KeepBelowMainWindowsBars(ui::Form &inWindow);
