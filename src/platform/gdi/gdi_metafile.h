#pragma once
// Metafiles: enhanced (EMF) and old-style (WMF) metafiles loaded from bytes or files, their
// headers and bounds, and the players that draw their records into a device context through the
// raster layer: mapping modes and world transforms, pens, brushes, fonts and text, lines,
// polylines, polygons, rectangles, ellipses, arcs, Bezier curves, paths, regions and clipping,
// device-independent bitmaps (StretchDIBits, BitBlt and StretchBlt records with embedded bitmaps,
// masked and parallelogram transfers, pattern brushes), gradient fills, the old WMF transfers with
// a device-dependent bitmap inside the record, SaveDC and RestoreDC, object tables and the
// context's modes. Bitmaps whose colour table holds palette indices take the colours of the palette
// selected into the playing context (an index past its end gives black).
//
// Hostile input: every record's length, offset and count is checked against the bytes present; a
// record that does not fit ends the play, one that names a missing object is skipped, and no
// allocation exceeds what the bytes can describe (embedded bitmaps are capped at 64 megapixels).
// A play leaves the target context as it found it (its state is saved and restored, the objects
// the records created are deleted).
#include "platform/gdi/gdi.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace gdi {

using HENHMETAFILE = uint32_t;
using HMETAFILE = uint32_t;

// The header record of an enhanced metafile (its fixed part). Bounds are inclusive device pixels
// of the reference device, the frame inclusive hundredths of a millimetre.
struct ENHMETAHEADER {
    uint32_t iType = 1, nSize = 0;
    RECT rclBounds, rclFrame;
    uint32_t dSignature = 0x464D4520, nVersion = 0x10000, nBytes = 0, nRecords = 0;
    uint16_t nHandles = 0;
    uint32_t nDescription = 0, offDescription = 0, nPalEntries = 0;
    SIZE szlDevice, szlMillimeters;
};

// The size hint of SetWinMetaFileBits: a mapping mode and, for MM_ISOTROPIC and MM_ANISOTROPIC,
// the picture's size in hundredths of a millimetre (0: unknown).
struct METAFILEPICT {
    int32_t mm = MM_ANISOTROPIC;
    int32_t xExt = 0, yExt = 0;
};

// The 22-byte header in front of placeable WMF files: key 0x9AC6CDD7, a 16-bit handle, the
// bounding box in the metafile's logical units, the units per inch, 4 reserved bytes and the XOR
// checksum of the first ten 16-bit words.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
struct PlaceableHeader {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    uint16_t inch = 0;
    uint16_t checksum = 0;
    bool checksumOk = false;
};
// True when the bytes begin with a placeable header (read into `out`).
bool ReadPlaceableHeader(std::span<const uint8_t> data, PlaceableHeader &out);

// The logical window of a WMF (bytes without a placeable header): the first window origin and
// extent records when it has them, else the box of the coordinates its drawing records use.
// False when the bytes are no WMF or nothing gives a box.
bool GetWmfBounds(std::span<const uint8_t> wmf, RECT &bounds);

// ---- enhanced metafiles ----------------------------------------------------------------------
// A metafile from its bytes (copied); 0 unless they begin with a valid header record.
HENHMETAFILE SetEnhMetaFileBits(std::span<const uint8_t> data);
HENHMETAFILE GetEnhMetaFile(const QString &path);
bool DeleteEnhMetaFile(HENHMETAFILE emf);
// The header's size (0 on failure); fills *out when given.
uint32_t GetEnhMetaFileHeader(HENHMETAFILE emf, ENHMETAHEADER *out);
// The metafile's size in bytes; copies up to `size` bytes into buf when given.
uint32_t GetEnhMetaFileBits(HENHMETAFILE emf, uint32_t size, uint8_t *buf);
// Plays the records so that the picture frame fills `rect` (logical coordinates of hdc). False
// for a bad handle or context, or when the records end before an end-of-file record.
bool PlayEnhMetaFile(HDC hdc, HENHMETAFILE emf, const RECT &rect);
// True when the metafile holds nothing to play: its header is followed at once by its end-of-file
// record (a WMF: by that record or by nothing). Its play changes no pixel.
bool IsEmptyEnhMetaFile(HENHMETAFILE emf);
// An enhanced metafile that plays a WMF (bytes without placeable header): its logical window
// (`bounds` when given, else GetWmfBounds) is fitted to the play rectangle. The frame is the
// hint's size, else the window's size at 96 units per inch. 0 for bytes that are no WMF.
HENHMETAFILE SetWinMetaFileBits(std::span<const uint8_t> wmf, HDC ref, const METAFILEPICT *hint,
                                const RECT *bounds = nullptr);

// ---- old-style metafiles ---------------------------------------------------------------------
// A WMF from its bytes (without placeable header); 0 unless they begin with a valid header.
HMETAFILE SetMetaFileBitsEx(std::span<const uint8_t> data);
// A WMF file without placeable header (0 for placeable files and everything else).
HMETAFILE GetMetaFile(const QString &path);
bool DeleteMetaFile(HMETAFILE wmf);
uint32_t GetMetaFileBitsEx(HMETAFILE wmf, uint32_t size, uint8_t *buf);
// Plays the records with the context's own mapping.
bool PlayMetaFile(HDC hdc, HMETAFILE wmf);

// ---- writing ---------------------------------------------------------------------------------
// Writes an enhanced metafile of one StretchBlt record that copies the source rectangle of `src`
// onto `dst` (device pixels of the reference `ref`), with `frame` in hundredths of a millimetre.
// The file is written atomically. False when the source has no bitmap or the write fails.
bool WriteEnhMetaFileFromDC(const QString &path, HDC ref, const RECT &frame, const RECT &dst, HDC src,
                            const RECT &srcRect);

} // namespace gdi
