#pragma once
// The graphics-library adapter module: the PNG chunk scanner that runs before a PNG file is decoded.
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// Results of the last successful scan (colours 0x00BBGGRR, -1 for none).
extern int32_t gPNGWidth;
extern int32_t gPNGHeight;
extern int32_t gPNGColorType;
extern int32_t gPNGBitDepth;
extern int32_t gPNGBitsPerPixel;
extern int32_t gPNGTransparentColor;
extern int32_t gPNGBackgroundColor;
extern bool gPNGPaletteAlpha;
extern std::vector<uint8_t> gPNGTransparency; // the PLTE data cut to whole entries

// Reads a PNG file's chunks up to its image data, without decoding pixels, and leaves the size,
// colour type, depth, bits per pixel, transparent and background colours in the results above.
bool ScanPNGChunks(const QString &inFileSpec);
// The same over bytes in memory (the file's whole contents or its first part).
bool ScanPNGChunksInMemory(std::span<const uint8_t> data);

// The steps of the scan, each on its own.
int32_t ColorFromTRNS(std::span<const uint8_t> inData, const std::vector<uint8_t> &inPalette, int32_t inColorType,
                      int32_t inBitDepth);
bool PNGPaletteIsUniform();
int32_t ColorFromBKGD(std::span<const uint8_t> inData);
uint32_t SwapLongBytes(uint32_t v);
uint16_t SwapIntegerBytes(uint16_t v);
int32_t UnsignedIntegerValue(int16_t v);
