// The paletted BMP writer and the conversion of a true-colour bitmap into an 8-bit one.
#include "core/DIBViews.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <vector>

namespace {

// The bytes of a 1-, 4- or 8-bit BMP file: headers, the colour table from the palette and the
// index rows as they are (first row first: the bottom row, as the positive height declares).
// Empty when the palette has fewer entries than the depth needs, when the index buffer does not
// hold exactly height rows of the stride for the width and depth, or when the file would be too
// large for its size field.
std::vector<uint8_t> PalettedBMPBytes(int32_t w, int32_t h, int32_t bpp, clsPal &inPal,
                                      const Array2D<uint8_t> &rows) {
    if (w <= 0 || h <= 0)
        return {};
    const int32_t entries = 1 << bpp;
    if (inPal.TableEntries() < entries)
        return {};
    const int32_t stride = num::StrideFor(w, bpp);
    if (!rows.dimensioned() || rows.count(1) != stride || rows.count(2) != h)
        return {};
    const int64_t offBits = int64_t(4) * entries + 54;
    const int64_t fileSize = offBits + int64_t(h) * stride;
    if (fileSize > std::numeric_limits<int32_t>::max())
        return {};

    io::ByteWriter out;
    out.reserve(size_t(fileSize));
    out.u8('B'), out.u8('M');
    out.u32le(uint32_t(fileSize));
    out.u16le(0), out.u16le(0);
    out.u32le(uint32_t(offBits));
    out.u32le(40);
    out.i32le(w);
    out.i32le(h);
    out.u16le(1);
    out.u16le(uint16_t(bpp));
    for (int i = 0; i < 6; ++i)
        out.u32le(0); // compression, image size, resolutions, colour counts
    for (int32_t i = 0; i < entries; ++i) {
        out.u8(inPal.rgbB(uint8_t(i)));
        out.u8(inPal.rgbG(uint8_t(i)));
        out.u8(inPal.rgbR(uint8_t(i)));
        out.u8(0);
    }
    out.bytes(rows.data(), rows.size());
    return std::move(out.buffer());
}

// True when a 32-bit bitmap holds no more than inLimit colours (the alpha byte not counted).
bool HasAtMostColours(const clsDIB &inDIB, size_t inLimit) {
    PixelArrayView view;
    MapDIBToPixelArray(view, inDIB);
    if (!view.attached())
        return false;
    std::unordered_set<uint32_t> seen;
    seen.reserve(inLimit + 1);
    uint32_t last = 0xFFFFFFFF;
    bool few = true;
    for (int32_t y = 0; y < view.height() && few; ++y)
        for (int32_t x = 0; x < view.width(); ++x) {
            const uint32_t c = view.value(x, y) & 0xFFFFFF;
            if (c == last)
                continue;
            last = c;
            if (seen.insert(c).second && seen.size() > inLimit) {
                few = false;
                break;
            }
        }
    view.detach();
    return few;
}

} // namespace

bool clsDIB::Save_DIB_To_File_Paletted(const QString &inFileSpec, clsDIB &inDIB, clsPal &inPal,
                                       clsPalDither &inPalDither, int32_t inBPP) {
    if (inDIB.DIBhDIB() == 0 || (inBPP != 1 && inBPP != 4 && inBPP != 8))
        return false;
    const std::vector<uint8_t> bytes =
        PalettedBMPBytes(inDIB.DIBWidth(), inDIB.DIBHeight(), inBPP, inPal, inPalDither.DataPalettized());
    if (bytes.empty())
        return false;
    // A temporary file beside the target, renamed over it once complete: a failure leaves the old file.
    return sys::WriteFileAtomic(inFileSpec, bytes);
}

bool clsDIB::ConvertDIB_To_DIB8BPP(clsDIB &inDIB, clsDIB &inDIB8BPP, clsPal &inPal,
                                   clsPalDither &inPalDither) {
    if (inDIB.DIBhDIB() == 0 || inDIB.DIBbpp() <= 8)
        return false;
    const int32_t w = inDIB.DIBWidth(), h = inDIB.DIBHeight();

    // A 32-bit copy on white, its optimal palette and its reduction with error diffusion. An image of
    // 256 colours or fewer gets exactly its own colours: the octree's splits put the values 0 and 1
    // of a channel into one leaf, which keeps only the first of them, so such an image would lose
    // colours it has room for (its palette order, the order the colours are met in, is the octree's
    // whenever no two colours share a leaf).
    clsDIB copy;
    if (!copy.CreateBlankDIB(w, h, 32, 0xFFFFFF))
        return false;
    PaintFromDIBtoDIB(inDIB, copy);
    inPal.ClearUp();
    if (HasAtMostColours(copy, 256))
        inPal.CreatePalette256(copy);
    else
        inPal.CreateOptimal(copy, 256, 8, -1);
    if (!inPalDither.DitherToPalette256(copy, inPal, true))
        return false;

    // The 8-bit bitmap is made in memory, equal to what writing the paletted file and reading it
    // back gives: the file's rows (the index rows, bottom row first) loaded and then put in reverse
    // order, so that memory row 0 holds the first image row; the colour table is the file's.
    const Array2D<uint8_t> rows = inPalDither.DataPalettized();
    const std::vector<uint8_t> file = PalettedBMPBytes(w, h, 8, inPal, rows);
    if (file.empty())
        return false;
    const size_t stride = size_t(rows.count(1));
    std::vector<uint8_t> pixels(rows.size());
    for (size_t y = 0; y < size_t(h); ++y)
        std::copy_n(rows.data() + y * stride, stride, pixels.data() + (size_t(h) - 1 - y) * stride);
    const std::vector<uint8_t> table(file.begin() + 54, file.begin() + 54 + 1024);

    inDIB8BPP.ClearUp();
    return inDIB8BPP.CreateDIBFromArray(w, h, 8, pixels, table, false, false);
}
