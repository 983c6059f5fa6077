#pragma once
// The icon loader for windows outside the icon editor: an .ico or .cur file into a 32-bit bitmap,
// with the user's choice of one entry when the file holds several and a chooser is registered.
//
// The chooser of one entry belongs to the multi-image icon windows, above this layer; they register
// it with SetIconEntryChooser at start-up. Until one is registered the loader takes the entry that
// its own rule picks, as it does when the caller allows no choice.
#include "codecs/icons/clsICO.h"
#include "core/basGlobals.h"
#include "core/clsDIB.h"

#include <QString>

#include <cstdint>
#include <functional>

// Program-wide variables that the loader and the chooser share (gGdiPlusAvailable, of the start-up,
// tells whether PNG-form entries can be decoded in this session).

// Shows the chooser modally for gFileToOpen, its label captioned inCaption, and leaves its result
// in gDialogString ("0/index/width/height/colours/bits/png", or empty when closed without a choice).
using IconEntryChooser = std::function<void(const QString &inCaption)>;
// Registers the chooser (an empty function removes it); returns the one registered before.
IconEntryChooser SetIconEntryChooser(IconEntryChooser inChooser);

// The index of the entry drawn into inDIB, -1 on failure, -2 when the chooser was closed without a
// choice. inICO is left holding the file (the caller clears it).
int32_t LoadIconFileToDIB(clsICO &inICO, const QString &inFileSpec, clsDIB &inDIB, int16_t inFileType,
                          bool inAllowPicker, bool inAllowPNG, int16_t inPickMode,
                          bool inAlphaInTranspAreaFrom0To255, bool inNoAlphaEffectsForPNG,
                          int32_t inBgdColor);

// 1 -> 2, 4 -> 16, 8 -> 256, any other bit count -> -1.
int32_t BPPToColorCount(int32_t inBPP);
