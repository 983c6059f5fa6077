#pragma once
// Palette operations on an open animation: deleting and appending palette entries, the palette
// clean-up that runs before every save and minimising run, reducing the global palette to fewer
// colours, remapping frames to a new palette and moving the transparent entry to another index.
// The module keeps no state and shows no messages; each operation changes the document in place
// and answers with a flag. None of them rebuilds the frames' masks and colour tables unless it says
// so: the caller runs Remask_All_Frames afterwards.
//
// The pixel loops address the images through the byte view of DIBViews.h (MapDIBBitsToByteArray).
#include <array>
#include <cstdint>
#include <memory>

class clsDIB;
class clsGIF;
class clsPal;

using GIFIndexMap = std::array<uint8_t, 256>; // entry s: the new index for old index s

// ---- entry edits -------------------------------------------------------------------------------
// Entries above the deleted one move down one place; the last becomes black; the count stays.
// Pixels of the deleted index take the replacement (numbered as before the deletion).
bool DeleteGlobalPaletteEntry(clsGIF &inGIF, int16_t inIndex, int16_t inReplacement);
bool DeleteLocalPaletteEntry(clsGIF &inGIF, int16_t inFrame, int16_t inIndex, int16_t inReplacement);
void RemapPixelsForDeletedEntry(clsDIB &inDIB8BPP, int16_t inDeleted, int16_t inReplacement);
// Entry n takes the colour and the count becomes PaletteSizeForCount(n + 1).
bool AppendGlobalPaletteEntry(clsGIF &inGIF, uint8_t inR, uint8_t inG, uint8_t inB);
bool AppendLocalPaletteEntry(clsGIF &inGIF, int16_t inFrame, uint8_t inR, uint8_t inG, uint8_t inB);
// 2, 4, 8, 16, 32, 64, 128 or 256.
int16_t PaletteSizeForCount(int16_t inCount);

// ---- consistency -------------------------------------------------------------------------------
void NormalizeGlobalPaletteUse(clsGIF &inGIF);
bool RepairPaletteConsistency(clsGIF &inGIF);

// ---- reduction and remapping ---------------------------------------------------------------------
bool ReduceGlobalPaletteColors(clsGIF &inGIF, int16_t inColors);
bool RemapGlobalFramesToPalette(clsGIF &inGIF, clsPal &inPal);
bool RemapLocalFrameToPalette(clsGIF &inGIF, int16_t inFrame, clsPal &inPal);
// Optimal palettes of inColors colours; one entry of them is kept for a transparent colour (the
// last, behind the chosen colours) when any frame of the set is transparent.
std::unique_ptr<clsPal> BuildOptimalPaletteForGlobalFrames(clsGIF &inGIF, int16_t inColors);
std::unique_ptr<clsPal> BuildOptimalPaletteForLocalFrame(clsGIF &inGIF, int16_t inColors, int16_t inFrame);
void BuildNearestIndexMap(clsPal &inOld, clsPal &inNew, GIFIndexMap &inMap);
void RemapDIBIndices(clsDIB &inDIB8BPP, const GIFIndexMap &inMap);

// ---- moving the transparent entry -------------------------------------------------------------------
// Acts only when every transparent frame on the global palette has the same transparent index.
bool MoveGlobalTransparentEntry(clsGIF &inGIF, int16_t inTarget);
bool MoveLocalTransparentEntry(clsGIF &inGIF, int16_t inFrame, int16_t inTarget);
void RemapPixelsForMovedEntry(clsDIB &inDIB8BPP, int16_t inFrom, int16_t inTo);
