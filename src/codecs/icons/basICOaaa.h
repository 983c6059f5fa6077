#pragma once
// The icon editor family's helpers beside clsICO: the reader that decodes one bitmap entry of an
// icon or cursor file straight into an image picture and a mask picture (white transparent, black
// opaque) and leaves a true-colour entry's alpha in gAlphaPlane; the summaries that pick the entry
// to load; the entry sizes, colour counts and the alpha preview.
//
// gAlphaPlane, one byte per pixel indexed (x, y) with y = 0 the top row, is in one of three states:
// erased (not dimensioned: at start and after ClearIconWorkArrays), no alpha (one element, 0..0 by
// 0..0) and sized (the width and height of the image it belongs to). Consumers compare its size
// with the image's before they use it.
//
// Nothing here shows a message; readers answer False or a summary text that begins with "0".
#include "codecs/icons/IconPicture.h"
#include "codecs/icons/basICOaux.h"
#include "codecs/icons/clsICO.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Array2D.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

extern Array2D<uint8_t> gAlphaPlane;

// The module's work state (no other module uses it).
extern gdi::BITMAPINFOHEADER gIconEntryHeader;
extern std::vector<int32_t> gIconEntryPalette; // 0x00BBGGRR per palette index
extern Array2D<uint8_t> gIconEntryIndices;
extern Array2D<int32_t> gIconEntryColors;
extern Array2D<uint8_t> gIconEntryMask; // 1 where the AND bit is set (transparent)

// ---- the entry readers -----------------------------------------------------------------------------
bool DrawIconEntryToPictures(const QString &inFileSpec, IconPicture &inImage, IconPicture &inMask,
                             ICONDIR &ioHeader, std::vector<ICONDIRENTRY> &ioEntries, int32_t inIndex,
                             bool inUsePictureSize, bool inStandardOnly, int32_t inColorSource,
                             int32_t inFillTransparentAlpha, int32_t inSourceSelect, int32_t inAlphaCutOff,
                             int32_t inSkipAlphaPass);
bool DrawCursorEntryToPictures(const QString &inFileSpec, IconPicture &inImage, IconPicture &inMask,
                               ICONDIR &ioHeader, std::vector<ICONDIRENTRY> &ioEntries, int32_t inIndex,
                               int32_t inFillTransparentAlpha, int32_t inAlphaCutOff,
                               int32_t inSkipAlphaPass);

void ClearIconWorkArrays();
int32_t GetEntryColorCount(const std::vector<ICONDIRENTRY> &inEntries, int32_t inIndex, int32_t inBitCount);
uint8_t IsBitSet(uint8_t inByte, int32_t n);
// The painters set pixel (x, y) of the picture, rows from the top. The indexed one fails (False)
// at the first index beyond the palette, leaving the picture partly painted.
bool PaintIndexedPixelsToPicture(const Array2D<uint8_t> &inIndices, const std::vector<int32_t> &inPalette,
                                 int32_t inWidth, int32_t inHeight, IconPicture &inPic);
void PaintRGBPixelsToPicture(const Array2D<int32_t> &inColors, int32_t inWidth, int32_t inHeight,
                             IconPicture &inPic);
void PaintMaskBitsToPicture(const Array2D<uint8_t> &inMask, int32_t inWidth, int32_t inHeight,
                            IconPicture &inPic);
// Gives the transparent pixels of a decoded pair a black image pixel.
void NormalizeImageAndMask(IconPicture &inImage, IconPicture &inMask, bool inMonochrome);

// ---- summaries -------------------------------------------------------------------------------------
// Ten fields joined by "/": kind (1 one entry, 2 several, 0 nothing usable), usable count, chosen
// index, width, height, the directory's colour count and bit count, the header's colour count and
// bit count, PNG met.
QString GetIconFileSummary(const QString &inFileSpec, ICONDIR &ioHeader, std::vector<ICONDIRENTRY> &ioEntries,
                           bool inStandardOnly, bool inStopAtLater32);
// Eight fields about entry 0: entries, colours, bit count, width, height, hotspot x and y, count of
// 32 and 48 pixel entries.
QString GetCursorFileSummary(const QString &inFileSpec, ICONDIR &ioHeader,
                             std::vector<ICONDIRENTRY> &ioEntries);

// ---- sizes, colour counts, the alpha preview ---------------------------------------------------------
int32_t CalcIconEntryBytesByColors(int32_t inColorCount, int32_t inBitCount, int32_t inWidth,
                                   int32_t inHeight);
int32_t CalcIconEntryBytesByBPP(int32_t inBitCount, int32_t inWidth, int32_t inHeight);
int16_t ColorCountToBPP(int32_t inColorCount);
// The hourglass is shown through the busy-pointer hook while the pixels are counted.
int32_t CountPictureColors(gdi::DrawSurface &inPic);
void DrawAlphaPreviewOnColor(gdi::DrawSurface &inMask, gdi::DrawSurface &inImage, IconPicture &inOutput,
                             int32_t inBackColor);
// The value of a hexadecimal text of up to four digits (a 16-bit value: "FFFF" is -1); nothing for a
// text that is not hexadecimal.
std::optional<int16_t> HexTextToInteger(const QString &inText);

// The screen's mouse pointer: called with True for the hourglass and False for the default.
using BusyPointerHook = std::function<void(bool inBusy)>;
BusyPointerHook SetBusyPointerHook(BusyPointerHook inHook);
