#pragma once
// The document record of a document window and the load details of the file last opened in it.
// Sizes are 32-bit (the open dispatcher keeps every side at most 32760 pixels).
#include <QString>

#include <cstdint>

struct DocumentInfo {
    int32_t FileColorCount = 0;
    int32_t FileBPP = 0;
    int32_t ImageColorCount = 0;
    int32_t ImageBPP = 0;
    int32_t CurrentWidth = 0;
    int32_t CurrentHeight = 0;
    int32_t LoadedWidth = 0;
    int32_t LoadedHeight = 0;
    QString FileSpec; // trimmed when read
    QString FileExt;  // upper case, without its dot; empty for images not read from a file
    bool MultiImage = false;
    bool Changed = false;
};

// What the open dispatcher learned about the file it last opened (zero or empty at first).
struct LoadDetails {
    int32_t FileLength = 0;
    int32_t LoadedBPP = 0;
    int32_t GIFPaletteEntries = 0;
    QString GIFTransparent;
    QString GIFInterlaced;
    QString GIFAnimated;
    int32_t GIFTransparentColor = 0;
    QString TIFFCompressionName;
    QString TIFFColorSpaceName;
    bool TIFFMultiPage = false;
    bool TGACompressed = false;
    int32_t TGAColorType = 0;
    int32_t TGAImageType = 0;
    int32_t TGAPixelSize = 0;
    bool PCXCompressed = false;
    int32_t PCXBitsPerPixel = 0;
    int32_t PCXPlanes = 0;
    // The PNG facts of this document's own last PNG load (the chunk scanner's results are
    // program-wide and change with every scan by any window).
    bool PNGScanned = false;
    int32_t PNGBitDepth = 0;
    int32_t PNGColorType = 0;
    int32_t PNGTransparentColor = -1;
};
