// The metafile players: enhanced (EMF) and old-style (WMF) records drawn through the raster
// layer's own calls. Every record is read through a bounds-checked reader over exactly its own
// bytes; a record whose length does not fit ends the play.
#include "platform/gdi/gdi_metafile.h"

#include "platform/gdi/gdi_draw_internal.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Text1252.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gdi {
namespace detail {
namespace {

// ParseEmfHeader demands this value in the signature field and WriteEnhMetaFileFromDC writes it,
// so the two stay in step through this one constant.
constexpr uint32_t kEmfSignature = 0x464D4520;
// 2^26 is 67,108,864 pixels, for example 8192 x 8192. DibToBitmap and Bitmap16ToBitmap compare
// width times height with it before any pixel memory is made, because a record of a few bytes can
// name an enormous size.
constexpr int64_t kMaxDibPixels = int64_t(1) << 26;

// One object type serves both metafile handle kinds; the inherited type field tells them apart.
// SetEnhMetaFileBits and SetWinMetaFileBits make OBJ_ENHMETAFILE objects, SetMetaFileBitsEx makes
// OBJ_METAFILE ones. The object owns its bytes, so the caller's buffer may go away once a handle
// has been returned.
struct MetaObj : Object {
    // The records as they were given, cut to the length the header states when that length fits. A
    // WMF behind an enhanced handle stays a WMF here; it is not converted into EMF records.
    std::vector<uint8_t> bytes;
    bool wmf = false;     // an enhanced handle that plays a WMF
    // Set by SetWinMetaFileBits only. PlayEnhMetaFile passes it to WmfPlayer as the logical window
    // that is fitted onto the play rectangle.
    RECT wmfBounds;       // its logical window
    ENHMETAHEADER header; // read or made up
};

// FindAs compares the type, so a WMF handle given to an EMF function, or a handle of some other
// object, comes back as nullptr, and so does one that is pending deletion.
MetaObj *FindMeta(uint32_t h, int type) {
    return FindAs<MetaObj>(h, type);
}

// ---- headers ---------------------------------------------------------------------------------

RECT ReadRect(io::ByteReader &r) {
    RECT x;
    x.left = r.i32le();
    x.top = r.i32le();
    x.right = r.i32le();
    x.bottom = r.i32le();
    return x;
}

// Reads the 88 fixed bytes field by field, so the result depends neither on struct packing nor on
// the host's byte order. The output is filled even on failure, so callers must test the result
// before they use h.
bool ParseEmfHeader(std::span<const uint8_t> data, ENHMETAHEADER &h) {
    io::ByteReader r(data);
    h.iType = r.u32le();
    h.nSize = r.u32le();
    h.rclBounds = ReadRect(r);
    h.rclFrame = ReadRect(r);
    h.dSignature = r.u32le();
    h.nVersion = r.u32le();
    h.nBytes = r.u32le();
    h.nRecords = r.u32le();
    h.nHandles = r.u16le();
    r.u16le();
    h.nDescription = r.u32le();
    h.offDescription = r.u32le();
    h.nPalEntries = r.u32le();
    h.szlDevice.cx = r.i32le();
    h.szlDevice.cy = r.i32le();
    h.szlMillimeters.cx = r.i32le();
    h.szlMillimeters.cy = r.i32le();
    // One check at the end covers all the reads above, since the reader remembers a failed one. A
    // header longer than 88 bytes is accepted because later header forms only append fields; nSize
    // must still lie inside the data, as IsEmptyEnhMetaFile looks for the next record at that
    // offset.
    return r.ok() && h.iType == 1 && h.dSignature == kEmfSignature && h.nSize >= 88 && h.nSize <= data.size();
}

// The fields of the 18-byte WMF header that are needed later: sizeWords limits the record loop and
// nObjects sizes the object table. Both sizes count 16-bit words, not bytes.
struct WmfHeader {
    uint16_t type = 0, headerWords = 0, version = 0;
    uint32_t sizeWords = 0;
    uint16_t nObjects = 0;
};

bool ParseWmfHeader(std::span<const uint8_t> data, WmfHeader &h) {
    io::ByteReader r(data);
    h.type = r.u16le();
    h.headerWords = r.u16le();
    h.version = r.u16le();
    h.sizeWords = r.u32le();
    h.nObjects = r.u16le();
    r.u32le(); // largest record
    r.u16le(); // parameters (unused)
    // Type 1 or 2 and a header of exactly 9 words are required, so every caller that goes on after
    // a true result finds the first record at byte 18. A file with a placeable header in front
    // must have that header removed first.
    return r.ok() && (h.type == 1 || h.type == 2) && h.headerWords == 9 &&
           (h.version == 0x0100 || h.version == 0x0300);
}

// ---- bitmaps ---------------------------------------------------------------------------------

// A bitmap from a packed header (+ colour table, masks) and its pixel bytes, through the BMP
// loader; 0 for anything it refuses or larger than the cap.
HBITMAP DibToBitmap(std::span<const uint8_t> bmi, std::span<const uint8_t> bits) {
    // Only the size and the two dimensions are read here, to apply the pixel cap early. A 12-byte
    // header holds them as unsigned 16-bit values, the longer ones as signed 32-bit values, where
    // a negative height means rows stored top first.
    io::ByteReader r(bmi);
    const uint32_t hsize = r.u32le();
    int64_t w = 0, h = 0;
    if (hsize == 12) {
        w = r.u16le();
        h = r.u16le();
    } else if (hsize >= 40) {
        w = r.i32le();
        h = r.i32le();
    } else {
        return 0;
    }
    // INT32_MIN is turned away because it has no positive 32-bit counterpart. The product is
    // formed in 64 bits: two factors below 2^31 stay below 2^62, so the comparison with the cap
    // cannot be fooled by wrapping.
    if (!r.ok() || w <= 0 || h == 0 || h == INT32_MIN || w * std::llabs(h) > kMaxDibPixels)
        return 0;
    // The loader expects a whole BMP file, so a 14-byte file header is put in front of the
    // record's own header and bits: the letters BM, the total size, a reserved zero and the offset
    // of the pixels.
    io::ByteWriter f;
    const uint64_t total = 14 + uint64_t(bmi.size()) + bits.size();
    if (total > UINT32_MAX)
        return 0;
    f.reserve(size_t(total));
    f.u8('B');
    f.u8('M');
    f.u32le(uint32_t(total));
    f.u32le(0);
    // The pixel offset counts everything before the bits. With a 40-byte header and a full
    // 256-entry table it is 14 + 40 + 1024 = 1078. The caller must therefore pass bmi cut exactly
    // where the table or the masks end.
    f.u32le(uint32_t(14 + bmi.size()));
    f.bytes(bmi);
    f.bytes(bits);
    return LoadBitmapFromMemory(f.buffer(), PixelLimit(kLayerLimit.maxSide, kMaxDibPixels));
}

// Colour usage of device-independent bitmaps in records: a table of RGB entries, or one of 16-bit
// indices into the logical palette selected into the playing context.
constexpr uint32_t kDibPalColors = 1;

// The common view of both header kinds. The defaults planes 1 and BI_RGB matter for the 12-byte
// header, which has no compression field for ReadDibShape to fill in.
struct DibShape {
    uint32_t hsize = 0;
    int32_t width = 0, height = 0;
    uint16_t planes = 1, bpp = 0;
    uint32_t compression = BI_RGB;
    uint32_t tableEntries = 0; // entries of the colour table (8 bits or less), 0 above
};

// Returns false for a header that is too short or of an unknown size. It does not judge the
// dimensions; DibToBitmap does that when the bitmap is built.
bool ReadDibShape(std::span<const uint8_t> bmi, DibShape &d) {
    io::ByteReader r(bmi);
    d.hsize = r.u32le();
    if (d.hsize == 12) {
        d.width = r.u16le();
        d.height = r.u16le();
        d.planes = r.u16le();
        d.bpp = r.u16le();
        // The short header has no count of used colours, so the table is taken as full: 4 bits per
        // pixel means 16 entries. Depths above 8 keep a count of 0, which callers read as having
        // no indexed table.
        if (d.bpp >= 1 && d.bpp <= 8)
            d.tableEntries = 1u << d.bpp;
        return r.ok();
    }
    if (d.hsize < 40)
        return false;
    d.width = r.i32le();
    d.height = r.i32le();
    d.planes = r.u16le();
    d.bpp = r.u16le();
    d.compression = r.u32le();
    r.skip(12); // image size, resolution
    const uint32_t used = r.u32le();
    // A used count of 0 means a full table, and a count that reaches or exceeds the full size is
    // cut to it. At 8 bits, 20 gives 20 entries while 0 and 5000 both give 256. This also bounds
    // the sizes that callers compute from it.
    if (d.bpp >= 1 && d.bpp <= 8)
        d.tableEntries = used && used < (1u << d.bpp) ? used : (1u << d.bpp);
    return r.ok();
}

// The entries of a logical palette (none for 0 or a bad handle).
std::vector<PALETTEENTRY> PaletteColors(HPALETTE pal) {
    // The first call, without a buffer, asks for the count and the second fetches that many
    // entries. With no palette the result is empty, and the callers then paint their indices
    // black.
    const unsigned n = pal ? GetPaletteEntries(pal, 0, 0, nullptr) : 0;
    std::vector<PALETTEENTRY> e(n);
    if (n)
        GetPaletteEntries(pal, 0, n, e.data());
    return e;
}

// A header whose colour table holds palette indices, rewritten with the palette's colours as an
// information header followed by RGB entries; indices past the palette's end give black. False
// when the indices are not all there. `tableEnd`: the offset just after the indices.
bool PalIndexHeader(std::span<const uint8_t> bmi, const DibShape &d, HPALETTE pal, std::vector<uint8_t> &out,
                    size_t &tableEnd) {
    // Each index takes two bytes, so an 8-bit bitmap with a 40-byte header and a full table ends
    // its indices at 40 + 512 = 552. PackedDibToBitmap takes the pixels from that offset.
    tableEnd = size_t(d.hsize) + size_t(d.tableEntries) * 2;
    if (tableEnd > bmi.size())
        return false;
    io::ByteWriter w;
    // A 12-byte header is followed by three-byte colours, while this function writes four-byte
    // entries. It is therefore replaced by a 40-byte header with the same dimensions and depth;
    // the four zeros are compression, image size and the two resolutions.
    if (d.hsize == 12) {
        w.u32le(40);
        w.i32le(d.width);
        w.i32le(d.height);
        w.u16le(d.planes);
        w.u16le(d.bpp);
        for (int i = 0; i < 4; ++i)
            w.u32le(0);
        w.u32le(d.tableEntries);
        w.u32le(0);
    } else {
        w.bytes(bmi.subspan(0, d.hsize));
        // Offset 32 is the count of used colours. It is written explicitly so that the loader
        // expects exactly as many entries as the loop below appends, even where the record held 0
        // for a full table.
        if (d.hsize >= 40)
            w.patch32le(32, d.tableEntries);
    }
    const std::vector<PALETTEENTRY> colors = PaletteColors(pal);
    io::ByteReader r(bmi.subspan(d.hsize, size_t(d.tableEntries) * 2));
    for (uint32_t i = 0; i < d.tableEntries; ++i) {
        const uint16_t k = r.u16le();
        // The index is compared with the palette's real length before it is used. With a 16-colour
        // palette, index 15 finds its entry, while 16 takes the default entry and so gives black.
        const PALETTEENTRY e = k < colors.size() ? colors[k] : PALETTEENTRY{};
        w.u8(e.peBlue);
        w.u8(e.peGreen);
        w.u8(e.peRed);
        w.u8(0);
    }
    out = std::move(w.buffer());
    return r.ok();
}

// A bitmap of a record's header (+ table) and bits by the record's colour usage.
HBITMAP UsageDibToBitmap(std::span<const uint8_t> bmi, std::span<const uint8_t> bits, uint32_t usage,
                         HPALETTE pal) {
    DibShape d;
    // The palette route is taken only for depths of 8 bits or less, where a table exists. A deeper
    // bitmap marked with palette usage goes straight to the loader, since its pixels hold colours
    // and not indices.
    if (usage == kDibPalColors && ReadDibShape(bmi, d) && d.tableEntries) {
        std::vector<uint8_t> rgb;
        size_t end = 0;
        if (!PalIndexHeader(bmi, d, pal, rgb, end))
            return 0;
        return DibToBitmap(rgb, bits);
    }
    return DibToBitmap(bmi, bits);
}

// A packed DIB (header, table, bits together) as in the WMF records.
HBITMAP PackedDibToBitmap(std::span<const uint8_t> dib, uint32_t usage = 0, HPALETTE pal = 0) {
    DibShape d;
    if (!ReadDibShape(dib, d) || d.hsize > dib.size())
        return 0;
    if (usage == kDibPalColors && d.tableEntries) {
        std::vector<uint8_t> rgb;
        size_t end = 0;
        if (!PalIndexHeader(dib, d, pal, rgb, end))
            return 0;
        // The rewritten header with real colours replaces the original one, but the pixels still
        // come from the original data, starting just after the 16-bit indices.
        return DibToBitmap(rgb, dib.subspan(end));
    }
    // the colour table's size decides where the bits begin
    size_t tableBytes = size_t(d.tableEntries) * (d.hsize == 12 ? 3 : 4);
    if (d.hsize != 12) {
        io::ByteReader r(dib);
        r.skip(32);
        const uint32_t used = r.u32le();
        // Deep bitmaps may carry an optional colour table that the pixels do not use, yet its
        // bytes stand between the header and the bits and must be stepped over. A count above
        // 65536 is ignored instead of being turned into a length.
        if (!d.tableEntries && used && used <= 65536)
            tableBytes = size_t(used) * 4;
        // With a 40-byte header the three colour masks follow as 12 separate bytes. In longer
        // headers they are header fields and already counted in hsize, so adding them again would
        // shift every pixel.
        if (d.compression == BI_BITFIELDS && d.hsize == 40)
            tableBytes += 12;
    }
    if (d.hsize + tableBytes > dib.size())
        return 0;
    // Both parts are cut from the same span, so header, table and bits must lie back to back. For
    // a full 8-bit table and a 40-byte header the pixels begin at 40 + 256 * 4 = 1064.
    return DibToBitmap(dib.subspan(0, d.hsize + tableBytes), dib.subspan(d.hsize + tableBytes));
}

// The sixteen colours of the standard VGA palette (0x00RRGGBB).
constexpr uint32_t kVga16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                 0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// A device-dependent bitmap of the old WMF records: a 10-byte header (type, width, height, bytes
// per row, planes, bits per pixel), sometimes followed by a 4-byte pointer field, then the rows
// top first. One bit per pixel becomes a monochrome bitmap (drawn in the context's text and
// background colours), 4 bits take the VGA colours, 8 bits the colours of the context's palette, 24
// and 32 bits are blue, green, red (and a fourth byte). Anything else, or rows that are not all
// there, gives 0.
HBITMAP Bitmap16ToBitmap(std::span<const uint8_t> data, HPALETTE pal) {
    io::ByteReader r(data);
    r.i16le(); // type
    // The fields are signed 16-bit values, so a dimension above 32767 arrives negative and is
    // refused below. Evaluation follows the order of the declarators, which is also the order in
    // the record.
    const int16_t w = r.i16le(), h = r.i16le(), widthBytes = r.i16le();
    const uint8_t planes = r.u8(), bpp = r.u8();
    if (!r.ok() || w <= 0 || h <= 0 || planes != 1 || int64_t(w) * h > kMaxDibPixels)
        return 0;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return 0;
    // Rows of these bitmaps are padded to 16 bits. At 1 bit per pixel a width of 17 needs (17 +
    // 15) / 16 * 2 = 4 bytes. A record may state longer rows but not shorter ones, otherwise row()
    // would hand out bytes of the next row.
    const size_t minStride = (size_t(w) * bpp + 15) / 16 * 2;
    if (widthBytes <= 0 || size_t(widthBytes) < minStride)
        return 0;
    const size_t need = size_t(widthBytes) * size_t(h);
    // The pointer field is recognised by the length alone: exactly four bytes more than the rows
    // need means that it is there. For any other surplus the rows are taken to start at once and
    // the extra bytes at the end are ignored.
    if (r.remaining() == need + 4)
        r.skip(4);
    const auto rows = r.bytes(need);
    if (!r.ok())
        return 0;
    // Steps by the stated row length but returns only the minimum stride, so padding beyond it is
    // dropped. Every caller below relies on each row having exactly minStride bytes.
    auto row = [&](int y) { return rows.subspan(size_t(y) * size_t(widthBytes), minStride); };
    if (bpp == 1) {
        // The rows are packed together at the 16-bit aligned stride, which is the layout
        // CreateBitmap takes for monochrome data, so a longer stated row length cannot slant the
        // picture.
        std::vector<uint8_t> bits;
        bits.reserve(minStride * size_t(h));
        for (int y = 0; y < h; ++y) {
            const auto s = row(y);
            bits.insert(bits.end(), s.begin(), s.end());
        }
        return CreateBitmap(w, h, 1, 1, bits.data());
    }
    if (bpp == 24 || bpp == 32) {
        // Both depths are widened to four bytes per pixel, so one CreateBitmap call serves them. A
        // 24-bit source gets 0 in the fourth byte; a 32-bit source keeps the value it had.
        std::vector<uint8_t> bits(size_t(w) * 4 * size_t(h));
        for (int y = 0; y < h; ++y) {
            const auto s = row(y);
            for (int x = 0; x < w; ++x) {
                uint8_t *o = bits.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
                const size_t k = size_t(x) * (bpp / 8);
                o[0] = s[k], o[1] = s[k + 1], o[2] = s[k + 2], o[3] = bpp == 32 ? s[k + 3] : 0;
            }
        }
        return CreateBitmap(w, h, 1, 32, bits.data());
    }
    // 4 and 8 bits: a top-down section with the colours the indices stand for
    io::ByteWriter bmi;
    // The table is written at full size, 16 or 256 entries, so every value that a pixel can hold
    // has a colour. A palette with fewer entries leaves the remaining ones black.
    const uint32_t n = 1u << bpp;
    bmi.u32le(40);
    bmi.i32le(w);
    // The negative height marks the rows as top first, which is their order in the record, so they
    // can be copied below without being reversed.
    bmi.i32le(-int32_t(h));
    bmi.u16le(1);
    bmi.u16le(bpp);
    for (int i = 0; i < 4; ++i)
        bmi.u32le(0);
    bmi.u32le(n);
    bmi.u32le(0);
    const std::vector<PALETTEENTRY> colors = bpp == 8 ? PaletteColors(pal) : std::vector<PALETTEENTRY>{};
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t rgb = 0;
        if (bpp == 4)
            rgb = kVga16[i];
        else if (i < colors.size())
            rgb = (uint32_t(colors[i].peRed) << 16) | (uint32_t(colors[i].peGreen) << 8) | colors[i].peBlue;
        bmi.u32le(rgb);
    }
    // DIB rows are padded to 32 bits while the record's rows are padded to 16. One 8-bit pixel
    // takes 2 bytes in the record and 4 here; memcpy copies the 2 and the zeroed buffer supplies
    // the rest.
    const size_t stride = (size_t(w) * bpp + 31) / 32 * 4;
    std::vector<uint8_t> bits(stride * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        const auto s = row(y);
        std::memcpy(bits.data() + size_t(y) * stride, s.data(), std::min(stride, s.size()));
    }
    return DibToBitmap(bmi.buffer(), bits);
}

// A monochrome mask of a record's bitmap: 1 where a pixel is nearer to white than to black.
HBITMAP MonoMaskOf(HBITMAP b) {
    BitmapObj *o = FindBitmap(b);
    if (!o)
        return 0;
    const Bitmap &src = o->bm;
    // The mask gets the size of the source bitmap. It is a separate object that the caller must
    // delete, and the source is left as it was.
    const HBITMAP m = CreateBitmap(src.width, src.height, 1, 1, nullptr);
    BitmapObj *mo = FindBitmap(m);
    if (!mo)
        return 0;
    for (int32_t y = 0; y < src.height; ++y)
        for (int32_t x = 0; x < src.width; ++x) {
            const uint32_t rgb = NativeToArgb(src, ReadPixel(src, x, y)) & 0xFFFFFF;
            // Comparing the two squared distances comes down to whether red + green + blue exceeds
            // 382.5, so there are no ties. (128, 128, 127) adds up to 383 and gives 1; (128, 127,
            // 127) adds up to 382 and gives 0.
            WritePixel(mo->bm, x, y, DistSq(rgb, 0xFFFFFF) < DistSq(rgb, 0) ? 1u : 0u);
        }
    return m;
}

// A logical pen of the records: the line style in the low bits, end cap and join above them.
HPEN RecordPen(uint32_t style, int32_t width, COLORREF c) {
    const uint32_t line = style & PS_STYLE_MASK;
    const uint32_t capJoin = style & (PS_ENDCAP_MASK | PS_JOIN_MASK);
    // Caps and joins only show on wide lines and need a geometric pen. Thin pens, null pens and
    // styles without cap or join bits go to plain CreatePen below, as does a geometric pen that
    // could not be made.
    if (capJoin && width > 1 && line != PS_NULL) {
        LOGBRUSH lb{0, c, 0};
        const uint32_t l = line <= PS_DASHDOTDOT || line == PS_INSIDEFRAME ? line : uint32_t(PS_SOLID);
        if (HPEN p = ExtCreatePen(PS_GEOMETRIC | capJoin | l, uint32_t(width), lb, 0, nullptr))
            return p;
    }
    // Line styles beyond PS_INSIDEFRAME have no meaning for this call, so they are drawn solid.
    // The record then still gets a pen to store under its index.
    return CreatePen(line > PS_INSIDEFRAME ? PS_SOLID : int(line), width, c);
}

// Cuts a block out of a record by the offset and length stored in it. Subtracting before comparing
// avoids the wrap that off + cb could have in 32 bits: offset 0xFFFFFFF0 with length 0x20 would
// add up to 0x10. A bad range gives an empty span, the same as a length of 0.
std::span<const uint8_t> Sub(std::span<const uint8_t> rec, uint32_t off, uint32_t cb) {
    if (off > rec.size() || cb > rec.size() - off)
        return {};
    return rec.subspan(off, cb);
}

// ---- regions in records ----------------------------------------------------------------------

// Region data (RGNDATAHEADER and rectangles) mapped by a transform.
bool ReadRegionData(std::span<const uint8_t> data, const Affine &m, Region &out) {
    io::ByteReader r(data);
    const uint32_t dwSize = r.u32le();
    r.u32le(); // type
    const uint32_t n = r.u32le();
    r.u32le();
    ReadRect(r);
    // The header takes 32 bytes and each rectangle 16. Dividing the remaining size instead of
    // multiplying n keeps the test exact for huge counts: 64 bytes of data with a 32-byte header
    // allow at most 2 rectangles.
    if (!r.ok() || dwSize < 32 || dwSize > data.size() || n > (data.size() - dwSize) / 16)
        return false;
    // The rectangles start where the stored header size says, which may lie beyond the 32 bytes
    // read above.
    r.seek(dwSize);
    std::vector<Region> parts;
    for (uint32_t i = 0; i < n; ++i) {
        const RECT rc = ReadRect(r);
        if (m.axisAligned()) {
            // When the mapping keeps the axes, two opposite corners are enough and each rectangle
            // stays a rectangle. Otherwise all four corners are mapped and the slanted shape is
            // filled as a polygon.
            const PtF a = m.map(rc.left, rc.top), b = m.map(rc.right, rc.bottom);
            parts.push_back(Region::FromRect(ToDev(a.x), ToDev(a.y), ToDev(b.x), ToDev(b.y)));
        } else {
            Poly p{m.map(rc.left, rc.top), m.map(rc.right, rc.top), m.map(rc.right, rc.bottom),
                   m.map(rc.left, rc.bottom)};
            parts.push_back(FillPolygons({p}, kAlternate, RECT{-32768, -32768, 32768, 32768}));
        }
    }
    if (!r.ok())
        return false;
    // pairwise unions keep the cost near n log n
    while (parts.size() > 1) {
        // Each pass halves the number of parts: 5 become 3, then 2, then 1. Adding rectangles one
        // at a time to a growing region would walk the whole result again for every one of them.
        std::vector<Region> next;
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            next.push_back(CombineRegions(parts[i], parts[i + 1], RGN_OR));
        if (parts.size() % 2)
            next.push_back(std::move(parts.back()));
        parts.swap(next);
    }
    out = parts.empty() ? Region{} : std::move(parts[0]);
    return true;
}

// Turns a region in logical units into device units for WMF region objects, which stay stored in
// logical units. It must run at each use, because the records may change the mapping between two
// uses of the same region.
Region MapRegion(const Region &g, const Affine &m) {
    std::vector<Region> parts;
    for (const Band &b : g.bands)
        for (size_t k = 0; k + 1 < b.xs.size(); k += 2) {
            const PtF a = m.map(b.xs[k], b.y0), c = m.map(b.xs[k + 1], b.y1);
            parts.push_back(Region::FromRect(ToDev(a.x), ToDev(a.y), ToDev(c.x), ToDev(c.y)));
        }
    while (parts.size() > 1) {
        std::vector<Region> next;
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            next.push_back(CombineRegions(parts[i], parts[i + 1], RGN_OR));
        if (parts.size() % 2)
            next.push_back(std::move(parts.back()));
        parts.swap(next);
    }
    return parts.empty() ? Region{} : std::move(parts[0]);
}

// ---- the common player -----------------------------------------------------------------------

class Player {
public:
    // What both players share: the saved context, the play's outer clip, the object table and
    // drawing helpers that map logical rectangles to device pixels. A derived player saves the
    // context, sets its mapping, then loops over the records; after each one it refreshes dc_ and
    // d_, and at the end it restores the context and deletes the objects.
    explicit Player(HDC hdc) : hdc_(hdc) {}
    virtual ~Player() = default;

protected:
    // Saves the context and sets the defaults a metafile expects; the device rectangle of the
    // play (when given) becomes the outer clip.
    bool begin(const RECT *logicalRect) {
        // Both pointers are needed from here on: dc_ leads to the selected objects and the target
        // bitmap, d_ to mapping, clip, path and saved states. An unknown handle ends the play
        // before anything has been changed.
        dc_ = FindDC(hdc_);
        d_ = Draw(hdc_);
        if (!dc_ || !d_)
            return false;
        if (logicalRect) {
            // The play rectangle is given in the caller's logical units, so it must be mapped
            // before the lines below reset the mapping. The corners are not sorted: a rectangle
            // with left and right exchanged keeps its sign in dev_ and mirrors the picture.
            const Affine m = Transform(*d_);
            const PtF a = m.map(logicalRect->left, logicalRect->top),
                      b = m.map(logicalRect->right, logicalRect->bottom);
            dev_ = RECT{ToDev(a.x), ToDev(a.y), ToDev(b.x), ToDev(b.y)};
        }
        // Saved before the first change, and the level is kept, because end() and restoreDC() both
        // measure from it. Everything set below is undone by one RestoreDC to this level.
        save0_ = SaveDC(hdc_);
        if (!save0_)
            return false;
        // Advanced mode comes first because world transforms depend on it, and EMF records may set
        // one. The calls after it put mapping, objects, colours and modes to the fresh state that
        // a metafile's records assume.
        SetGraphicsMode(hdc_, GM_ADVANCED);
        ModifyWorldTransform(hdc_, nullptr, MWT_IDENTITY);
        SetMapMode(hdc_, MM_TEXT);
        SetWindowOrgEx(hdc_, 0, 0, nullptr);
        SetViewportOrgEx(hdc_, 0, 0, nullptr);
        // base is an extra mapping that the mapping records do not touch. It starts as identity;
        // EmfPlayer::play sets it to place the picture frame, while a fitted WMF leaves it alone
        // and uses window and viewport.
        d_->base = Affine{};
        SelectObject(hdc_, GetStockObject(BLACK_PEN));
        SelectObject(hdc_, GetStockObject(WHITE_BRUSH));
        SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
        SetTextColor(hdc_, 0);
        SetBkColor(hdc_, 0xFFFFFF);
        SetBkMode(hdc_, OPAQUE);
        SetROP2(hdc_, R2_COPYPEN);
        SetPolyFillMode(hdc_, ALTERNATE);
        SetTextAlign(hdc_, 0);
        MoveToEx(hdc_, 0, 0, nullptr);
        if (logicalRect) {
            // For clipping the corners are sorted, since a mirrored play has left greater than
            // right. dev_ itself stays unsorted for the mapping.
            RECT n{std::min(dev_.left, dev_.right), std::min(dev_.top, dev_.bottom),
                   std::max(dev_.left, dev_.right), std::max(dev_.top, dev_.bottom)};
            const Region rr = Region::FromRect(n.left, n.top, n.right, n.bottom);
            Bitmap *bm = DCBitmap(dc_);
            // A context without a clip region counts as clipped to its whole bitmap. If there is
            // no bitmap to draw into, the region is empty and so is the resulting clip.
            const Region whole = bm ? Region::FromRect(0, 0, bm->width, bm->height) : Region{};
            d_->clip = CombineRegions(d_->hasClip ? d_->clip : whole, rr, RGN_AND);
            d_->hasClip = true;
        }
        // The limit that no record may widen. Clip records are intersected with this copy again,
        // so a metafile that selects a huge region still draws inside the play rectangle and the
        // clip the caller had.
        metaClip_ = d_->clip;
        metaHasClip_ = d_->hasClip;
        return true;
    }

    // The restore comes before the deletions. It puts the caller's objects back into the context,
    // so the record objects are no longer selected there and can really be freed. It also drops
    // any levels the records saved and did not restore.
    void end() {
        if (save0_)
            RestoreDC(hdc_, save0_);
        for (HGDIOBJ h : objects_)
            if (h)
                DeleteObject(h);
        objects_.clear();
    }

    // The context state may have been replaced by a RestoreDC: refresh the pointers.
    void refresh() {
        dc_ = FindDC(hdc_);
        d_ = Draw(hdc_);
    }

    void saveDC() { SaveDC(hdc_); }
    void restoreDC(int n) {
        // wide arithmetic: the record's level is any 32-bit value
        const int64_t depth = int64_t(d_->saved.size());
        // Records count levels from the start of the metafile, the context from its own first
        // save. With save0_ = 1 and two saves by the records the depth is 3: level 1 becomes 2,
        // level -1 becomes 3 and level -2 becomes 2.
        const int64_t idx = n > 0 ? int64_t(n) + save0_ : depth + n + 1;
        // The level must lie above the play's own save. In the example above, -3 leads to 1 and is
        // ignored; restoring it would bring back the caller's state in the middle of the play.
        // Level 0 leads to depth + 1 and is ignored as well.
        if (idx > save0_ && idx <= depth)
            RestoreDC(hdc_, int(idx));
    }

    // A clip region (device) joined with the current clip by mode, never leaving the play's area.
    void selectClip(const Region *rgn, int mode) {
        Bitmap *bm = DCBitmap(dc_);
        const Region whole = bm ? Region::FromRect(0, 0, bm->width, bm->height) : Region{};
        const Region outer = metaHasClip_ ? metaClip_ : whole;
        if (!rgn) {
            // Copying no region means removing the records' clip, which leaves the clip the play
            // began with. The other modes have nothing to combine, so they leave the clip alone.
            if (mode == RGN_COPY) {
                d_->clip = metaClip_;
                d_->hasClip = metaHasClip_;
            }
            return;
        }
        Region r;
        if (mode == RGN_COPY)
            r = *rgn;
        else
            r = CombineRegions(d_->hasClip ? d_->clip : whole, *rgn, mode);
        // Whatever the mode produced is cut to the play's area. This matters most for RGN_COPY,
        // RGN_OR and RGN_XOR, which can all reach outside the current clip.
        d_->clip = CombineRegions(r, outer, RGN_AND);
        d_->hasClip = true;
    }

    // Device rectangle (signed extents) of a logical one.
    void devRect(double x, double y, double cx, double cy, int32_t &X, int32_t &Y, int32_t &W,
                 int32_t &H) const {
        const Affine m = Transform(*d_);
        // the corners lie within +-2^30, so their difference may just miss 32 bits
        auto extent = [](int32_t a, int32_t b) {
            // The widest difference, 2^30 - (-2^30) = 2^31, is one more than INT32_MAX. The lower
            // limit is -INT32_MAX and not INT32_MIN, so that std::abs of an extent is defined in
            // the callers.
            return int32_t(std::clamp<int64_t>(int64_t(b) - a, -INT32_MAX, INT32_MAX));
        };
        if (m.axisAligned()) {
            const PtF a = m.map(x, y), b = m.map(x + cx, y + cy);
            X = ToDev(a.x);
            Y = ToDev(a.y);
            // The extents keep their sign. Mapping x 10 to 110 and x + cx to 60 gives X = 110 and
            // W = -50, which the stretching calls take as a mirrored picture.
            W = extent(X, ToDev(b.x));
            H = extent(Y, ToDev(b.y));
            return;
        }
        // Under a turned or sheared mapping the result is the bounding box of the four mapped
        // corners, with extents that are not negative. The transfers work on upright rectangles,
        // so the picture fills that box.
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const PtF &p : {m.map(x, y), m.map(x + cx, y), m.map(x, y + cy), m.map(x + cx, y + cy)})
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        X = ToDev(x0);
        Y = ToDev(y0);
        W = extent(X, ToDev(x1));
        H = extent(Y, ToDev(y1));
    }

    // The part of the device rectangle (signed extents) that pixels may be written in: its box cut
    // by the target bitmap and the clip region's box, relative to the box's top-left corner.
    // False when nothing of it can be seen.
    bool visiblePart(int32_t X, int32_t Y, int32_t W, int32_t H, RECT &part) const {
        const RECT lim = TargetLimit(dc_, *d_);
        // The box starts at the smaller end whatever the sign. X = 100 with W = -50 covers 50 to
        // 100; cut by a limit that ends at 80, the visible columns are 50 to 80, reported as 0 to
        // 30 relative to the box.
        const int64_t bx = std::min<int64_t>(X, int64_t(X) + W), by = std::min<int64_t>(Y, int64_t(Y) + H);
        const int64_t x0 = std::max<int64_t>(lim.left, bx),
                      x1 = std::min<int64_t>(lim.right, bx + std::abs(W));
        const int64_t y0 = std::max<int64_t>(lim.top, by),
                      y1 = std::min<int64_t>(lim.bottom, by + std::abs(H));
        if (x0 >= x1 || y0 >= y1)
            return false;
        part = RECT{int32_t(x0 - bx), int32_t(y0 - by), int32_t(x1 - bx), int32_t(y1 - by)};
        return true;
    }

    // The part `part` (see visiblePart) of the rectangle (sx, sy, sw, sh) of a bitmap stretched to
    // |W| x |H| (mirrored for negative extents) with COLORONCOLOR: pixel (i, j) of the result is
    // pixel (part.left + i, part.top + j) of the whole stretch, so only what can be seen is made.
    // In the bitmap's own format, or as a 32-bit section when `argb`; 0 when it cannot be made.
    static HBITMAP stretchedPart(HBITMAP b, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t W,
                                 int32_t H, const RECT &part, bool argb) {
        const int32_t pw = part.right - part.left, ph = part.bottom - part.top;
        const HDC sdc = CreateCompatibleDC(0), tdc = CreateCompatibleDC(0);
        // Selecting the bitmap can fail, and o1 is then 0. Nothing is made in that case and both
        // contexts are simply deleted.
        const HGDIOBJ o1 = SelectObject(sdc, b);
        HBITMAP out = 0;
        if (o1 && argb) {
            BITMAPINFO bi;
            bi.bmiHeader.biWidth = pw;
            bi.bmiHeader.biHeight = -ph;
            bi.bmiHeader.biBitCount = 32;
            out = CreateDIBSection(0, bi, DIB_RGB_COLORS, nullptr);
        } else if (o1) {
            // The format must come from the context that holds the source bitmap; a new memory
            // context only offers monochrome. Keeping the format lets a mask stay monochrome, as
            // MaskBlt requires, and lets a monochrome source still pick up the text and background
            // colours.
            out = CreateCompatibleBitmap(sdc, pw, ph);
        }
        const HGDIOBJ o2 = out ? SelectObject(tdc, out) : 0;
        if (o2) {
            // the whole stretch's origin in the part's coordinates (within 32 bits: the part
            // starts inside the whole)
            const int32_t ox = (W < 0 ? std::abs(W) - 1 : 0) - part.left,
                          oy = (H < 0 ? std::abs(H) - 1 : 0) - part.top;
            // The whole stretch is asked for, but only the part falls on the small bitmap. For W =
            // -50 and part.left = 10 the origin is 49 - 10 = 39 and the picture runs leftward from
            // there to -10, so column 0 of the result is column 10 of the full stretch.
            SetStretchBltMode(tdc, COLORONCOLOR);
            StretchBlt(tdc, ox, oy, W, H, sdc, sx, sy, sw, sh, SRCCOPY);
            SelectObject(tdc, o2);
        }
        if (o1)
            SelectObject(sdc, o1);
        DeleteDC(sdc);
        DeleteDC(tdc);
        // The result was created but could not be selected, so nothing was drawn into it. It is
        // deleted here because the caller only learns about handles that it receives.
        if (out && !o2) {
            DeleteObject(out);
            return 0;
        }
        return out;
    }

    RECT area(int32_t X, int32_t Y, int32_t W, int32_t H) const {
        const int64_t x0 = std::min<int64_t>(X, int64_t(X) + W), x1 = std::max<int64_t>(X, int64_t(X) + W);
        const int64_t y0 = std::min<int64_t>(Y, int64_t(Y) + H), y1 = std::max<int64_t>(Y, int64_t(Y) + H);
        auto c = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
        return RECT{c(x0 - 1), c(y0 - 1), c(x1 + 1), c(y1 + 1)};
    }

    // A bitmap onto the logical rectangle with a raster operation (clipped).
    void blitBitmap(HBITMAP bmp, double x, double y, double cx, double cy, int sx, int sy, int sw, int sh,
                    uint32_t rop, COLORREF srcBk) {
        int32_t X, Y, W, H;
        devRect(x, y, cx, cy, X, Y, W, H);
        // A rectangle that shrinks to nothing on the device draws nothing. This check comes before
        // the temporary context is made.
        if (W == 0 || H == 0)
            return;
        const HDC tmp = CreateCompatibleDC(0);
        const HGDIOBJ old = SelectObject(tmp, bmp);
        if (old) {
            // The background colour of the source context decides which pixels of a colour bitmap
            // become 1 in a monochrome target, so it must be set before the transfer.
            SetBkColor(tmp, srcBk);
            StretchBlt(hdc_, X, Y, W, H, tmp, sx, sy, sw, sh, rop); // the transfer clips itself
            SelectObject(tmp, old);
        }
        DeleteDC(tmp);
    }

    void patBlt(double x, double y, double cx, double cy, uint32_t rop) {
        int32_t X, Y, W, H;
        devRect(x, y, cx, cy, X, Y, W, H);
        if (W == 0 || H == 0)
            return;
        PatBlt(hdc_, X, Y, W, H, rop); // the transfer clips itself
    }

    // Blends a bitmap onto the logical rectangle: by its alpha bytes and a constant alpha
    // (alpha blending), or leaving out one colour (transparent transfer). The source is stretched
    // to the destination's device size in 32 bits, only as far as the destination can be seen.
    void blendBitmap(HBITMAP bmp, double x, double y, double cx, double cy, int sx, int sy, int sw, int sh,
                     bool transparent, uint32_t key, uint8_t constAlpha, bool srcAlpha) {
        int32_t X, Y, W, H;
        devRect(x, y, cx, cy, X, Y, W, H);
        RECT part;
        // Fully hidden pictures end here, before any scratch bitmap exists. For the others, part
        // limits both the memory and the per-pixel loop to what can be seen, however large the
        // record scales the picture.
        if (W == 0 || H == 0 || !visiblePart(X, Y, W, H, part))
            return;
        const HBITMAP scratch = stretchedPart(bmp, sx, sy, sw, sh, W, H, part, true);
        BitmapObj *so = scratch ? FindBitmap(scratch) : nullptr;
        Bitmap *dst = DCBitmap(dc_);
        if (so && dst) {
            const Bitmap &src = so->bm;
            // device coordinates of the part's first pixel
            const int64_t ox = std::min<int64_t>(X, int64_t(X) + W) + part.left,
                          oy = std::min<int64_t>(Y, int64_t(Y) + H) + part.top;
            for (int32_t j = 0; j < src.height; ++j)
                for (int32_t i = 0; i < src.width; ++i) {
                    // These coordinates lie inside the target bitmap because visiblePart cut the
                    // rectangle to it. ReadPixel and WritePixel take coordinates inside the
                    // bitmap, so this cut has to stay in front of the loop.
                    const int32_t xx = int32_t(ox + i), yy = int32_t(oy + j);
                    // visiblePart only used the box around the clip region. A region with holes or
                    // steps still needs this test for each pixel.
                    if (d_->hasClip && !d_->clip.contains(xx, yy))
                        continue;
                    const uint32_t s = ReadPixel(src, i, j);
                    if (transparent) {
                        // Only the 24 colour bits are compared, so the alpha byte of the source
                        // plays no part. The key is a COLORREF with red in the low byte and is
                        // turned round to match the bitmap's order.
                        if ((s & 0xFFFFFF) != (ColorrefToRgb(key) & 0xFFFFFF))
                            WritePixel(*dst, xx, yy, ArgbToNative(*dst, s & 0xFFFFFF));
                        continue;
                    }
                    const uint32_t dv = NativeToArgb(*dst, ReadPixel(*dst, xx, yy));
                    // The weight combines both alphas. A pixel alpha of 128 with a constant of 255
                    // stays 128; with a constant of 128 it falls to 128 * 128 / 255 = 64.
                    const int a = srcAlpha ? int((s >> 24) & 0xFF) * constAlpha / 255 : constAlpha;
                    auto ch = [&](int shift) {
                        // Example with source alpha: value 128, alpha 128, constant 255 over 200
                        // gives 128 + 200 * 127 / 255 = 128 + 99 = 227. Without it, 200 over 100
                        // at constant 128 gives (25600 + 12700) / 255 = 150. The clamp catches
                        // pixels whose colour exceeds their alpha.
                        const int sv = int((s >> shift) & 0xFF), dv8 = int((dv >> shift) & 0xFF);
                        // a source with alpha is premultiplied
                        const int v = srcAlpha ? sv * constAlpha / 255 + dv8 * (255 - a) / 255
                                               : (sv * a + dv8 * (255 - a)) / 255;
                        return uint32_t(std::clamp(v, 0, 255));
                    };
                    // The colour is assembled without an alpha byte, so a 32-bit target holds
                    // alpha 0 in the blended pixels.
                    WritePixel(*dst, xx, yy, ArgbToNative(*dst, (ch(16) << 16) | (ch(8) << 8) | ch(0)));
                }
        }
        if (scratch)
            DeleteObject(scratch);
    }

    void setPixel(int x, int y, COLORREF c) {
        // The point is mapped here and handed on in device coordinates. The clip test uses the
        // same device point, so it has to come after the mapping.
        const PtF p = Transform(*d_).map(x, y);
        const int32_t X = ToDev(p.x), Y = ToDev(p.y);
        if (d_->hasClip && !d_->clip.contains(X, Y))
            return;
        SetPixelV(hdc_, X, Y, c);
    }

    HDC hdc_;
    DCObj *dc_ = nullptr;
    DrawDC *d_ = nullptr;
    // The play rectangle in device pixels with its orientation kept: left may be greater than
    // right. Only begin() fills it, and only when a rectangle was given.
    RECT dev_;
    // The level returned by the play's own SaveDC. It is the floor for restoreDC(); 0 means that
    // nothing was saved, and the context is then not restored at the end.
    int save0_ = 0;
    // Clip of the context at the start of the play, in device pixels. It is meaningful only
    // together with metaHasClip_.
    Region metaClip_;
    bool metaHasClip_ = false;
    // Objects the records created, owned by the player, with 0 for a free slot. EMF records name
    // the slot themselves; WMF records take the first free one, see WmfPlayer::add.
    std::vector<HGDIOBJ> objects_;
};

// ---- EMF -------------------------------------------------------------------------------------

enum : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_SETBRUSHORGEX = 13,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_OFFSETCLIPRGN = 26,
    EMR_MOVETOEX = 27,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SCALEVIEWPORTEXTEX = 31,
    EMR_SCALEWINDOWEXTEX = 32,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ANGLEARC = 41,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_SELECTPALETTE = 48,
    EMR_CREATEPALETTE = 49,
    EMR_EXTFLOODFILL = 53,
    EMR_LINETO = 54,
    EMR_ARCTO = 55,
    EMR_POLYDRAW = 56,
    EMR_SETARCDIRECTION = 57,
    EMR_SETMITERLIMIT = 58,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_FLATTENPATH = 65,
    EMR_WIDENPATH = 66,
    EMR_SELECTCLIPPATH = 67,
    EMR_ABORTPATH = 68,
    EMR_FILLRGN = 71,
    EMR_FRAMERGN = 72,
    EMR_INVERTRGN = 73,
    EMR_PAINTRGN = 74,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_MASKBLT = 78,
    EMR_PLGBLT = 79,
    EMR_SETDIBITSTODEVICE = 80,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    // The records with 16-bit points from here to EMR_POLYLINETO16 follow the order of
    // EMR_POLYBEZIER to EMR_POLYLINETO at a fixed distance of 83. polyRecord subtracts that
    // distance, so these values must keep their order.
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_POLYDRAW16 = 92,
    EMR_CREATEMONOBRUSH = 93,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
    EMR_SETTEXTCHAREXTRA = 0xFFFF, // no EMF record; kept out of the way
    EMR_ALPHABLEND = 114,
    EMR_TRANSPARENTBLT = 116,
    EMR_GRADIENTFILL = 118,
};

// The bits are copied into a float through memcpy, which is the defined way to reinterpret them.
// The result may be infinite or not a number, so matrix readers follow up with FiniteXform.
float ReadFloat(io::ByteReader &r) {
    const uint32_t u = r.u32le();
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

XFORM ReadXform(io::ByteReader &r) {
    XFORM x;
    x.eM11 = ReadFloat(r);
    x.eM12 = ReadFloat(r);
    x.eM21 = ReadFloat(r);
    x.eM22 = ReadFloat(r);
    x.eDx = ReadFloat(r);
    x.eDy = ReadFloat(r);
    return x;
}

// A single infinite or undefined coefficient would spread into every coordinate mapped afterwards,
// so such a transform is dropped and the previous one stays in force.
bool FiniteXform(const XFORM &x) {
    return std::isfinite(x.eM11) && std::isfinite(x.eM12) && std::isfinite(x.eM21) && std::isfinite(x.eM22) &&
           std::isfinite(x.eDx) && std::isfinite(x.eDy);
}

// Points of a record: 16-bit (two shorts) or 32-bit (two longs) pairs.
bool ReadPoints(io::ByteReader &r, uint32_t n, bool small, std::vector<POINT> &out) {
    const size_t each = small ? 4 : 8;
    // The count is compared with the bytes that are really there before the vector is resized. A
    // record that claims four thousand million points therefore fails here instead of asking for
    // the memory.
    if (n > r.remaining() / each)
        return false;
    out.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        out[i].x = small ? r.i16le() : r.i32le();
        out[i].y = small ? r.i16le() : r.i32le();
    }
    return r.ok();
}

// Plays EMF records. play() runs begin(), lays the picture frame onto the play rectangle through
// d_->base, then gives each record to record(), which draws it directly or through one of the
// helpers. The data span must outlive the player; the header is copied. One instance is meant for
// one play.
class EmfPlayer : public Player {
public:
    EmfPlayer(HDC hdc, std::span<const uint8_t> data, const ENHMETAHEADER &h)
        : Player(hdc), data_(data), h_(h) {}

    bool play(const RECT &rect) {
        if (!begin(&rect))
            return false;
        // the picture frame, in reference-device pixels, onto the play rectangle
        double devCx = h_.szlDevice.cx, devCy = h_.szlDevice.cy, mmCx = h_.szlMillimeters.cx,
               mmCy = h_.szlMillimeters.cy;
        // Without usable device measures the picture is read as 96 pixels per 25.4 mm, that is 96
        // dpi. Both pairs are replaced together, since the divisions below need four positive
        // numbers that belong together.
        if (devCx <= 0 || devCy <= 0 || mmCx <= 0 || mmCy <= 0) {
            devCx = devCy = 96;
            mmCx = mmCy = 25.4;
        }
        // The frame is stored in hundredths of a millimetre, hence the factor 100. An edge at 2540
        // on a device of 1920 pixels and 508 mm lies at 2540 * 1920 / 50800 = pixel 96.
        double fx0 = h_.rclFrame.left * devCx / (mmCx * 100), fy0 = h_.rclFrame.top * devCy / (mmCy * 100);
        double fx1 = h_.rclFrame.right * devCx / (mmCx * 100),
               fy1 = h_.rclFrame.bottom * devCy / (mmCy * 100);
        // An empty or reversed frame falls back to the bounds. Those name the last pixel that is
        // included, so 1 is added to get the far edge. The negated comparisons also catch values
        // that are not numbers.
        if (!(fx1 - fx0 > 0) || !(fy1 - fy0 > 0)) {
            fx0 = h_.rclBounds.left, fy0 = h_.rclBounds.top;
            fx1 = double(h_.rclBounds.right) + 1, fy1 = double(h_.rclBounds.bottom) + 1;
        }
        if (fx1 - fx0 > 0 && fy1 - fy0 > 0) {
            Affine b;
            // Scale and shift take the frame's corners to the corners of dev_. A frame from 0 to
            // 96 on a play rectangle from 10 to 202 gives scale 2 and shift 10, so reference pixel
            // 48 lands on 106. Exchanged corners give a negative scale.
            b.m11 = (dev_.right - dev_.left) / (fx1 - fx0);
            b.m22 = (dev_.bottom - dev_.top) / (fy1 - fy0);
            b.dx = dev_.left - fx0 * b.m11;
            b.dy = dev_.top - fy0 * b.m22;
            d_->base = b;
        }
        // The table has the size the header announces and does not grow; put() refuses indices
        // beyond it. Entry 0 belongs to the metafile itself and stays unused, hence at least one
        // slot.
        objects_.assign(std::max<size_t>(1, h_.nHandles), 0);
        bool sawEof = false;
        io::ByteReader all(data_);
        size_t pos = 0;
        while (pos + 8 <= data_.size()) {
            all.seek(pos);
            const uint32_t type = all.u32le(), size = all.u32le();
            // A size below 8 cannot hold its own type and size fields, and a size of 0 would keep
            // the loop on the same record for ever. Subtracting pos avoids an overflow and is
            // valid because pos does not pass the end.
            if (size < 8 || size > data_.size() - pos)
                break;
            // The record is cut to its own length, so its reader cannot run into the next one.
            // Offsets to bitmaps and strings inside a record count from the start of this span,
            // including the 8 bytes that are skipped below.
            const auto rec = data_.subspan(pos, size);
            pos += size;
            if (type == EMR_EOF) {
                sawEof = true;
                break;
            }
            io::ByteReader r(rec);
            r.skip(8);
            record(type, r, rec);
            refresh();
            if (!dc_ || !d_)
                return false;
        }
        end();
        // True only when the end record was reached. Data that stops early has still drawn
        // everything up to that point, and the context is restored either way.
        return sawEof;
    }

private:
    // Turns a record's object index into a handle. The top bit marks a stock object, so 0x80000005
    // is stock object 5; other values index the table. Indices outside the table and empty slots
    // give 0, which the callers treat as nothing to select.
    HGDIOBJ object(uint32_t ih) const {
        if (ih & 0x80000000u) {
            const uint32_t s = ih & 0x7FFFFFFF;
            // All stock fonts are answered with SYSTEM_FONT. Number 15 lies in the same range but
            // is the default palette, so it is passed on as it is.
            if (s >= 10 && s <= 16 && s != 15)
                return GetStockObject(SYSTEM_FONT);
            return s < 20 ? GetStockObject(int(s)) : 0;
        }
        return ih < objects_.size() ? objects_[ih] : 0;
    }

    // Stores a new object and takes over its ownership. Slot 0 and indices past the table cannot
    // hold one, so the object is deleted at once instead of leaking. An object already in the slot
    // is deleted first, and a 0 for o leaves the slot empty.
    void put(uint32_t ih, HGDIOBJ o) {
        if (ih == 0 || ih >= objects_.size()) {
            if (o)
                DeleteObject(o);
            return;
        }
        if (objects_[ih])
            DeleteObject(objects_[ih]);
        objects_[ih] = o;
    }

    HBITMAP dib(std::span<const uint8_t> rec, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
                uint32_t cbBits, uint32_t usage = 0) {
        const auto bmi = Sub(rec, offBmi, cbBmi), bits = Sub(rec, offBits, cbBits);
        // Only a missing header ends the attempt here. Pixels that are missing or out of range
        // arrive as an empty span and are left to the loader to judge.
        if (bmi.empty())
            return 0;
        return UsageDibToBitmap(bmi, bits, usage, dc_->palette);
    }

    // The height as stored, with its sign: positive for rows stored from the bottom up, negative
    // for rows stored top first. The short header has an unsigned height and so counts as
    // bottom-up.
    static int32_t DibHeight(std::span<const uint8_t> bmi) {
        io::ByteReader r(bmi);
        const uint32_t hs = r.u32le();
        if (hs == 12) {
            r.u16le();
            return r.u16le();
        }
        r.i32le();
        return r.i32le();
    }

    void polyRecord(uint32_t type, io::ByteReader &r) {
        ReadRect(r);
        // Every 16-bit variant sent to this method is numbered from EMR_POLYBEZIER16 upward and
        // every 32-bit one lies below, so one comparison decides the point size.
        const bool small = type >= EMR_POLYBEZIER16;
        const uint32_t n = r.u32le();
        std::vector<POINT> p;
        if (!r.ok() || !ReadPoints(r, n, small, p))
            return;
        const int count = int(std::min<uint32_t>(n, INT32_MAX));
        // Taking 85 - 2 = 83 off a 16-bit type gives its 32-bit twin, for example 86 becomes 3 for
        // polygons. One switch then serves both forms.
        switch (small ? type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER) : type) {
        case EMR_POLYBEZIER:
            PolyBezier(hdc_, p.data(), count);
            break;
        case EMR_POLYGON:
            Polygon(hdc_, p.data(), count);
            break;
        case EMR_POLYLINE:
            Polyline(hdc_, p.data(), count);
            break;
        case EMR_POLYBEZIERTO:
            PolyBezierTo(hdc_, p.data(), count);
            break;
        case EMR_POLYLINETO:
            PolylineTo(hdc_, p.data(), count);
            break;
        default:
            break;
        }
    }

    void polyPolyRecord(uint32_t type, io::ByteReader &r) {
        ReadRect(r);
        const bool small = type == EMR_POLYPOLYLINE16 || type == EMR_POLYPOLYGON16;
        const uint32_t nPolys = r.u32le(), total = r.u32le();
        // Each count takes four bytes, so the number of polygons is checked against the record's
        // length before the count vector is made.
        if (!r.ok() || nPolys > r.remaining() / 4)
            return;
        std::vector<uint32_t> counts(nPolys);
        uint64_t sum = 0;
        // The sum runs in 64 bits so that large counts cannot wrap round to match the total.
        // Counts 3 and 4 must come with a total of 7; once ReadPoints has found 7 points, the
        // offsets into p below stay inside the vector.
        for (uint32_t &c : counts)
            sum += (c = r.u32le());
        std::vector<POINT> p;
        if (!r.ok() || sum != total || !ReadPoints(r, total, small, p))
            return;
        if (type == EMR_POLYPOLYLINE || type == EMR_POLYPOLYLINE16) {
            size_t k = 0;
            for (uint32_t c : counts) {
                // A polyline with fewer than two points is left out on its own while the others
                // are drawn. k still advances by its count, so the following lines start at the
                // right point.
                if (c >= 2)
                    Polyline(hdc_, p.data() + k, int(c));
                k += c;
            }
        } else {
            std::vector<int> ic;
            for (uint32_t c : counts)
                ic.push_back(int(c));
            // The polygons are filled together as one shape, so a single one with fewer than two
            // points makes the whole record drop out.
            if (std::all_of(ic.begin(), ic.end(), [](int c) { return c >= 2; }))
                PolyPolygon(hdc_, p.data(), ic.data(), int(ic.size()));
        }
    }

    void polyDraw(uint32_t type, io::ByteReader &r) {
        ReadRect(r);
        const uint32_t n = r.u32le();
        std::vector<POINT> p;
        if (!r.ok() || !ReadPoints(r, n, type == EMR_POLYDRAW16, p) || n > r.remaining())
            return;
        auto types = r.bytes(n);
        for (uint32_t i = 0; i < n; ++i) {
            // Bits 1 and 2 tell the kind of the point, bit 0 asks to close the figure after it.
            // The kind is isolated here and the close bit is tested at the end of the loop body.
            const uint8_t t = types[i] & 0x06;
            if (t == 6) { // move to
                MoveToEx(hdc_, p[i].x, p[i].y, nullptr);
            } else if (t == 2) { // line to
                LineTo(hdc_, p[i].x, p[i].y);
            } else if (t == 4 && i + 2 < n) { // Bezier to
                // A curve uses three points in one step, so i moves on by two more and the close
                // bit is then read from the third point. With types 6, 4, 4, 5 the first point
                // moves, the other three form one curve, and the final 5 closes the figure.
                PolyBezierTo(hdc_, p.data() + i, 3);
                i += 2;
            }
            // Closing only makes sense while a path is being recorded, so the bit is ignored
            // otherwise.
            if ((types[std::min(i, n - 1)] & 1) && d_->path.open)
                CloseFigure(hdc_);
        }
    }

    void text(uint32_t type, io::ByteReader &r, std::span<const uint8_t> rec) {
        ReadRect(r);
        r.u32le(); // graphics mode
        ReadFloat(r);
        ReadFloat(r);
        const int32_t x = r.i32le(), y = r.i32le();
        const uint32_t n = r.u32le(), offString = r.u32le(), options = r.u32le();
        const RECT rc = ReadRect(r);
        const uint32_t offDx = r.u32le();
        // The limit of 2^20 characters keeps the byte counts below, at most n * 8, well within 32
        // bits.
        if (!r.ok() || n > (1u << 20))
            return;
        const bool wide = type == EMR_EXTTEXTOUTW;
        // The string's offset counts from the start of the record. Sub returns an empty span for a
        // bad range, and the length comparison that follows then drops the record.
        const auto s = Sub(rec, offString, n * (wide ? 2 : 1));
        if (s.size() != size_t(n) * (wide ? 2 : 1))
            return;
        QString str;
        if (wide) {
            std::vector<char16_t> u(n);
            for (uint32_t i = 0; i < n; ++i)
                u[i] = char16_t(s[2 * i] | (s[2 * i + 1] << 8));
            str = QString::fromUtf16(u.data(), qsizetype(n));
        } else {
            str = sys::FromCp1252(QByteArray(reinterpret_cast<const char *>(s.data()), qsizetype(n)));
        }
        std::vector<int> dx;
        // With this option each character has a horizontal and a vertical advance, eight bytes
        // instead of four. Only the horizontal one is kept, since the text call takes one value
        // per character.
        const bool pdy = options & 0x2000;
        const auto dxs = offDx ? Sub(rec, offDx, n * (pdy ? 8 : 4)) : std::span<const uint8_t>{};
        // Spacing is optional. A missing or cut-off array leaves dx empty, and the text is drawn
        // with the font's own advances instead of being dropped.
        if (dxs.size() == size_t(n) * (pdy ? 8 : 4) && n > 0) {
            io::ByteReader dr(dxs);
            for (uint32_t i = 0; i < n; ++i) {
                dx.push_back(dr.i32le());
                if (pdy)
                    dr.i32le();
            }
        }
        // a string of surrogate pairs has fewer characters than units: advances per unit then
        if (!dx.empty() && qsizetype(dx.size()) != str.size())
            dx.clear();
        ExtTextOut(hdc_, x, y, options & (ETO_OPAQUE | ETO_CLIPPED), &rc, str,
                   dx.empty() ? nullptr : dx.data());
    }

    void blit(uint32_t type, io::ByteReader &r, std::span<const uint8_t> rec) {
        ReadRect(r);
        if (type == EMR_BITBLT || type == EMR_STRETCHBLT || type == EMR_ALPHABLEND ||
            type == EMR_TRANSPARENTBLT) {
            const int32_t xd = r.i32le(), yd = r.i32le(), cxd = r.i32le(), cyd = r.i32le();
            const uint32_t rop = r.u32le();
            const int32_t xs = r.i32le(), ys = r.i32le();
            ReadXform(r);
            const COLORREF bk = r.u32le();
            const uint32_t usage = r.u32le();
            const uint32_t offBmi = r.u32le(), cbBmi = r.u32le(), offBits = r.u32le(), cbBits = r.u32le();
            // Plain block copies have no source extents in the record, so they take over the
            // destination's. The other three kinds store their own after the bitmap offsets.
            int32_t cxs = cxd, cys = cyd;
            if (type != EMR_BITBLT) {
                cxs = r.i32le();
                cys = r.i32le();
            }
            if (!r.ok())
                return;
            // Without a bitmap the two plain transfers are pattern fills and still draw with the
            // current brush. Blending has nothing to work on and is skipped.
            if (cbBmi == 0) {
                if (type == EMR_BITBLT || type == EMR_STRETCHBLT)
                    patBlt(xd, yd, cxd, cyd, rop);
                return;
            }
            const HBITMAP b = dib(rec, offBmi, cbBmi, offBits, cbBits, usage);
            if (!b)
                return;
            // The field read as rop carries the blend settings here: bits 16 to 23 the constant
            // alpha and bit 24 the use of the source's alpha. 0x01800000 means a constant of 128
            // with source alpha. For a transparent transfer the same field holds the colour to
            // leave out.
            if (type == EMR_ALPHABLEND)
                blendBitmap(b, xd, yd, cxd, cyd, xs, ys, cxs, cys, false, 0, uint8_t(rop >> 16),
                            ((rop >> 24) & 1) != 0);
            else if (type == EMR_TRANSPARENTBLT)
                blendBitmap(b, xd, yd, cxd, cyd, xs, ys, cxs, cys, true, rop, 255, false);
            else
                blitBitmap(b, xd, yd, cxd, cyd, xs, ys, cxs, cys, rop, bk);
            DeleteObject(b);
            return;
        }
        // StretchDIBits and SetDIBitsToDevice
        const int32_t xd = r.i32le(), yd = r.i32le(), xs = r.i32le(), ys = r.i32le(), cxs = r.i32le(),
                      cys = r.i32le();
        const uint32_t offBmi = r.u32le(), cbBmi = r.u32le(), offBits = r.u32le(), cbBits = r.u32le();
        const uint32_t usage = r.u32le();
        uint32_t rop = SRCCOPY;
        // SetDIBitsToDevice has one size for source and destination and copies plainly. Only the
        // stretching record stores an operation and a destination size of its own, which replace
        // these values.
        int32_t cxd = cxs, cyd = cys;
        if (type == EMR_STRETCHDIBITS) {
            rop = r.u32le();
            cxd = r.i32le();
            cyd = r.i32le();
        }
        if (!r.ok())
            return;
        if (cbBmi == 0) {
            patBlt(xd, yd, cxd, cyd, rop);
            return;
        }
        const HBITMAP b = dib(rec, offBmi, cbBmi, offBits, cbBits, usage);
        if (!b)
            return;
        // bottom-up rows count the source origin from the lower-left corner
        const int32_t h = DibHeight(Sub(rec, offBmi, cbBmi));
        // A bitmap 100 rows high with ys = 10 and cys = 20 starts at row 100 - 10 - 20 = 70 from
        // the top. Top-down bitmaps already count from the top. The arithmetic is 64 bits wide,
        // and a result outside 32 bits skips the transfer.
        const int64_t top = h > 0 ? int64_t(h) - ys - cys : ys;
        if (top >= INT32_MIN && top <= INT32_MAX)
            blitBitmap(b, xd, yd, cxd, cyd, xs, int32_t(top), cxs, cys, rop, 0xFFFFFF);
        DeleteObject(b);
    }

    // The source and mask parts shared by the masked and parallelogram transfers.
    struct SrcPart {
        int32_t xs = 0, ys = 0;
        COLORREF bk = 0xFFFFFF;
        uint32_t usage = 0, offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
    };
    struct MaskPart {
        int32_t xm = 0, ym = 0;
        uint32_t usage = 0, offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
    };
    // The masked transfer stores the origin directly before the transform, so it is read here. The
    // parallelogram record has its source extents in between and reads origin and extents itself,
    // hence the flag. The transform is read only to move past it.
    static void ReadSrc(io::ByteReader &r, SrcPart &s, bool withOrigin) {
        if (withOrigin) {
            s.xs = r.i32le();
            s.ys = r.i32le();
        }
        ReadXform(r);
        s.bk = r.u32le();
        s.usage = r.u32le();
        s.offBmi = r.u32le();
        s.cbBmi = r.u32le();
        s.offBits = r.u32le();
        s.cbBits = r.u32le();
    }
    static void ReadMask(io::ByteReader &r, MaskPart &m) {
        m.xm = r.i32le();
        m.ym = r.i32le();
        m.usage = r.u32le();
        m.offBmi = r.u32le();
        m.cbBmi = r.u32le();
        m.offBits = r.u32le();
        m.cbBits = r.u32le();
    }
    // The record's mask as a monochrome bitmap (0 when it has none or it cannot be read).
    HBITMAP maskOf(std::span<const uint8_t> rec, const MaskPart &m) {
        // No mask and an unreadable mask both give 0. Callers tell them apart by m.cbBmi: 0 means
        // that the record has none, anything else means that the bitmap failed.
        if (!m.cbBmi)
            return 0;
        const HBITMAP b = dib(rec, m.offBmi, m.cbBmi, m.offBits, m.cbBits, m.usage);
        const HBITMAP mono = b ? MonoMaskOf(b) : 0;
        if (b)
            DeleteObject(b);
        return mono;
    }

    void maskBlt(io::ByteReader &r, std::span<const uint8_t> rec) {
        ReadRect(r);
        const int32_t xd = r.i32le(), yd = r.i32le(), cxd = r.i32le(), cyd = r.i32le();
        const uint32_t rop = r.u32le();
        SrcPart s;
        MaskPart m;
        ReadSrc(r, s, true);
        ReadMask(r, m);
        if (!r.ok())
            return;
        // Two raster operations share one value: the low three bytes hold the foreground code, the
        // top byte the background's. 0x55CC0020 splits into 0x00CC0020, the plain source copy, and
        // 0x00550000, whose table byte 0x55 inverts the destination.
        const uint32_t fore = rop & 0x00FFFFFFu, back = (rop >> 8) & 0x00FF0000u;
        // Either code may need the source, so both are asked. A pair that only uses brush and
        // destination may come without a source bitmap.
        const bool needSrc = RopUsesSource(fore) || RopUsesSource(back);
        const HBITMAP src = s.cbBmi ? dib(rec, s.offBmi, s.cbBmi, s.offBits, s.cbBits, s.usage) : 0;
        // The mask is decoded only when the transfer can go ahead. If a needed source is missing,
        // the first branch below gives up anyway.
        const HBITMAP mask = src || !needSrc ? maskOf(rec, m) : 0;
        if ((needSrc && !src) || (m.cbBmi && !mask)) {
            // a bitmap the record promises but does not hold: the record is skipped
        } else if (!mask) {
            if (src)
                blitBitmap(src, xd, yd, cxd, cyd, s.xs, s.ys, cxd, cyd, fore, s.bk);
            else
                patBlt(xd, yd, cxd, cyd, fore);
        } else {
            maskedTransfer(src, mask, xd, yd, cxd, cyd, s, m, rop);
        }
        if (src)
            DeleteObject(src);
        if (mask)
            DeleteObject(mask);
    }

    // The source and the mask stretched to the device size of the destination (mirrored for
    // negative extents), then combined 1:1; only the part of the destination that can be seen is
    // stretched and combined.
    void maskedTransfer(HBITMAP src, HBITMAP mask, int32_t xd, int32_t yd, int32_t cxd, int32_t cyd,
                        const SrcPart &s, const MaskPart &m, uint32_t rop) {
        int32_t X, Y, W, H;
        devRect(xd, yd, cxd, cyd, X, Y, W, H);
        RECT part;
        if (W == 0 || H == 0 || !visiblePart(X, Y, W, H, part))
            return;
        // Source and mask are brought to the same visible size, so they can be combined pixel by
        // pixel. Both take the record's destination extents as their source extents, since the
        // record stores no others.
        const HBITMAP ss = src ? stretchedPart(src, s.xs, s.ys, cxd, cyd, W, H, part, false) : 0;
        const HBITMAP ms = stretchedPart(mask, m.xm, m.ym, cxd, cyd, W, H, part, false);
        // Without a source bitmap the mask alone is enough, but a source that exists and could not
        // be stretched stops the transfer.
        if (ms && (ss || !src)) {
            const HDC tmp = CreateCompatibleDC(0);
            const HGDIOBJ old = ss ? SelectObject(tmp, ss) : 0;
            SetBkColor(tmp, s.bk);
            // The destination is the first visible device pixel and the source and mask origins
            // are 0, because stretchedPart already moved both to that pixel. The full four-byte
            // operation is passed on, as MaskBlt splits it itself.
            MaskBlt(hdc_, int32_t(std::min<int64_t>(X, int64_t(X) + W) + part.left),
                    int32_t(std::min<int64_t>(Y, int64_t(Y) + H) + part.top), part.right - part.left,
                    part.bottom - part.top, ss ? tmp : 0, 0, 0, ms, 0, 0, rop);
            if (old)
                SelectObject(tmp, old);
            DeleteDC(tmp);
        }
        if (ss)
            DeleteObject(ss);
        if (ms)
            DeleteObject(ms);
    }

    void plgBlt(io::ByteReader &r, std::span<const uint8_t> rec) {
        ReadRect(r);
        POINT p[3];
        // Three corners in logical units: where the source's upper left, upper right and lower
        // left corners go. The fourth follows from them.
        for (POINT &q : p) {
            q.x = r.i32le();
            q.y = r.i32le();
        }
        SrcPart s;
        s.xs = r.i32le();
        s.ys = r.i32le();
        const int32_t cxs = r.i32le(), cys = r.i32le();
        ReadSrc(r, s, false);
        MaskPart m;
        ReadMask(r, m);
        if (!r.ok() || !s.cbBmi)
            return;
        const HBITMAP src = dib(rec, s.offBmi, s.cbBmi, s.offBits, s.cbBits, s.usage);
        const HBITMAP mask = src ? maskOf(rec, m) : 0;
        // A mask that the record announces but that could not be read stops the transfer. Drawing
        // without it would paint pixels that the mask was meant to keep out.
        if (src && (mask || !m.cbBmi)) {
            // the corners through the whole mapping, so that turned and mirrored mappings hold
            const Affine t = Transform(*d_);
            POINT dp[3];
            for (int i = 0; i < 3; ++i) {
                const PtF q = t.map(p[i].x, p[i].y);
                dp[i] = POINT{ToDev(q.x), ToDev(q.y)};
            }
            const HDC tmp = CreateCompatibleDC(0);
            const HGDIOBJ old = SelectObject(tmp, src);
            if (old) {
                SetBkColor(tmp, s.bk);
                PlgBlt(hdc_, dp, tmp, s.xs, s.ys, cxs, cys, mask, m.xm, m.ym);
                SelectObject(tmp, old);
            }
            DeleteDC(tmp);
        }
        if (src)
            DeleteObject(src);
        if (mask)
            DeleteObject(mask);
    }

    void gradientFill(io::ByteReader &r) {
        ReadRect(r);
        // Vertices come before the mesh in the record, so the vertices must be read completely
        // before the reader stands at the indices.
        const uint32_t nVer = r.u32le(), nTri = r.u32le(), mode = r.u32le();
        if (!r.ok() || mode > GRADIENT_FILL_TRIANGLE)
            return;
        // the counts cannot exceed what the record's bytes hold
        if (nVer > r.remaining() / 16)
            return;
        std::vector<TRIVERTEX> v(nVer);
        for (TRIVERTEX &t : v) {
            t.x = r.i32le();
            t.y = r.i32le();
            t.Red = r.u16le();
            t.Green = r.u16le();
            t.Blue = r.u16le();
            t.Alpha = r.u16le();
        }
        const bool tri = mode == GRADIENT_FILL_TRIANGLE;
        // A triangle takes three 32-bit indices, a rectangle two. Checking nTri against the
        // remaining bytes bounds the vector below: 24 bytes allow 2 triangles or 3 rectangles.
        if (!r.ok() || nTri > r.remaining() / (tri ? 12 : 8))
            return;
        std::vector<uint32_t> idx(size_t(nTri) * (tri ? 3 : 2));
        for (uint32_t &i : idx)
            i = r.u32le();
        // Only the number of indices has been checked at this point, not their values.
        // GradientFill itself refuses a mesh that names a vertex which does not exist.
        if (!r.ok() || idx.empty())
            return;
        if (tri) {
            std::vector<GRADIENT_TRIANGLE> g(nTri);
            for (size_t i = 0; i < g.size(); ++i)
                g[i] = GRADIENT_TRIANGLE{idx[3 * i], idx[3 * i + 1], idx[3 * i + 2]};
            GradientFill(hdc_, v.data(), nVer, g.data(), nTri, mode);
        } else {
            std::vector<GRADIENT_RECT> g(nTri);
            for (size_t i = 0; i < g.size(); ++i)
                g[i] = GRADIENT_RECT{idx[2 * i], idx[2 * i + 1]};
            GradientFill(hdc_, v.data(), nVer, g.data(), nTri, mode);
        }
    }

    void region(uint32_t type, io::ByteReader &r) {
        ReadRect(r);
        const uint32_t cb = r.u32le();
        uint32_t ih = 0;
        int32_t w = 1, h = 1;
        // The brush index and the frame's sizes are present only in some of the four record types.
        // They have to be read in this order before the region data, whose length cb was read
        // earlier.
        if (type == EMR_FILLRGN || type == EMR_FRAMERGN)
            ih = r.u32le();
        if (type == EMR_FRAMERGN) {
            w = r.i32le();
            h = r.i32le();
        }
        if (!r.ok() || cb > r.remaining())
            return;
        Region g;
        // The region arrives in logical units and goes through the full current mapping, so g and
        // the temporary handle made from it are in device units.
        if (!ReadRegionData(r.bytes(cb), Transform(*d_), g))
            return;
        const HRGN tmp = NewRegion(std::move(g));
        switch (type) {
        case EMR_FILLRGN:
            FillRgn(hdc_, tmp, object(ih));
            break;
        case EMR_FRAMERGN: {
            const Affine m = Transform(*d_);
            // The region is already in device units, so the frame's thickness must be scaled to
            // match. The absolute value is taken because a mirrored mapping has a negative scale.
            FrameRgn(hdc_, tmp, object(ih), std::abs(ToDev(w * m.m11)), std::abs(ToDev(h * m.m22)));
            break;
        }
        case EMR_INVERTRGN:
            InvertRgn(hdc_, tmp);
            break;
        default:
            PaintRgn(hdc_, tmp);
            break;
        }
        DeleteObject(tmp);
    }

    // Carries out one record. r stands just behind the type and size fields, while rec is the
    // whole record for offsets counted from its start. Each case reads its fields first and acts
    // only if all of them were there, so a short record changes nothing.
    void record(uint32_t type, io::ByteReader &r, std::span<const uint8_t> rec) {
        switch (type) {
        case EMR_HEADER:
            return;
        case EMR_POLYBEZIER:
        case EMR_POLYGON:
        case EMR_POLYLINE:
        case EMR_POLYBEZIERTO:
        case EMR_POLYLINETO:
        case EMR_POLYBEZIER16:
        case EMR_POLYGON16:
        case EMR_POLYLINE16:
        case EMR_POLYBEZIERTO16:
        case EMR_POLYLINETO16:
            polyRecord(type, r);
            return;
        case EMR_POLYPOLYLINE:
        case EMR_POLYPOLYGON:
        case EMR_POLYPOLYLINE16:
        case EMR_POLYPOLYGON16:
            polyPolyRecord(type, r);
            return;
        case EMR_POLYDRAW:
        case EMR_POLYDRAW16:
            polyDraw(type, r);
            return;
        case EMR_SETWINDOWEXTEX:
        case EMR_SETWINDOWORGEX:
        case EMR_SETVIEWPORTEXTEX:
        case EMR_SETVIEWPORTORGEX:
        case EMR_SETBRUSHORGEX:
        case EMR_MOVETOEX:
        case EMR_LINETO:
        case EMR_OFFSETCLIPRGN: {
            const int32_t x = r.i32le(), y = r.i32le();
            if (!r.ok())
                return;
            switch (type) {
            case EMR_SETWINDOWEXTEX:
                SetWindowExtEx(hdc_, x, y, nullptr);
                break;
            case EMR_SETWINDOWORGEX:
                SetWindowOrgEx(hdc_, x, y, nullptr);
                break;
            case EMR_SETVIEWPORTEXTEX:
                SetViewportExtEx(hdc_, x, y, nullptr);
                break;
            case EMR_SETVIEWPORTORGEX:
                SetViewportOrgEx(hdc_, x, y, nullptr);
                break;
            case EMR_SETBRUSHORGEX: {
                // The brush origin is a point of the reference device, not a logical one. It goes
                // through base alone and ignores the window, viewport and world settings of the
                // records.
                const PtF p = d_->base.map(x, y);
                SetBrushOrgEx(hdc_, ToDev(p.x), ToDev(p.y), nullptr);
                break;
            }
            case EMR_MOVETOEX:
                MoveToEx(hdc_, x, y, nullptr);
                break;
            case EMR_LINETO:
                LineTo(hdc_, x, y);
                break;
            default: {
                OffsetClipRgn(hdc_, x, y);
                // Moving the clip could push it out of the play's area, so it is cut again. For an
                // EMF play, begin() has set a clip, so metaClip_ is in force here.
                d_->clip = CombineRegions(d_->clip, metaClip_, RGN_AND);
                break;
            }
            }
            return;
        }
        case EMR_SETPIXELV: {
            const int32_t x = r.i32le(), y = r.i32le();
            const COLORREF c = r.u32le();
            if (r.ok())
                setPixel(x, y, c);
            return;
        }
        case EMR_SETMAPMODE:
        case EMR_SETBKMODE:
        case EMR_SETPOLYFILLMODE:
        case EMR_SETROP2:
        case EMR_SETSTRETCHBLTMODE:
        case EMR_SETTEXTALIGN:
        case EMR_SETTEXTCOLOR:
        case EMR_SETBKCOLOR:
        case EMR_SETARCDIRECTION:
        case EMR_RESTOREDC:
        case EMR_SELECTOBJECT:
        case EMR_DELETEOBJECT:
        case EMR_SELECTCLIPPATH:
        case EMR_SETMITERLIMIT:
        case EMR_SELECTPALETTE: {
            const uint32_t v = r.u32le();
            if (!r.ok())
                return;
            switch (type) {
            case EMR_SETMAPMODE:
                SetMapMode(hdc_, int(v));
                break;
            case EMR_SETBKMODE:
                SetBkMode(hdc_, int(v));
                break;
            case EMR_SETPOLYFILLMODE:
                SetPolyFillMode(hdc_, int(v));
                break;
            case EMR_SETROP2:
                SetROP2(hdc_, int(v));
                break;
            case EMR_SETSTRETCHBLTMODE:
                SetStretchBltMode(hdc_, int(v));
                break;
            case EMR_SETTEXTALIGN:
                SetTextAlign(hdc_, v);
                break;
            case EMR_SETTEXTCOLOR:
                // The top byte is cut off the colour because it can carry palette flags in a
                // COLORREF; the drawing calls here get plain RGB values. The other colour records
                // below do the same.
                SetTextColor(hdc_, v & 0xFFFFFF);
                break;
            case EMR_SETBKCOLOR:
                SetBkColor(hdc_, v & 0xFFFFFF);
                break;
            case EMR_SETARCDIRECTION:
                SetArcDirection(hdc_, int(v));
                break;
            case EMR_RESTOREDC:
                restoreDC(int32_t(v));
                break;
            case EMR_SELECTOBJECT:
                if (HGDIOBJ o = object(v))
                    SelectObject(hdc_, o);
                break;
            case EMR_DELETEOBJECT:
                // Stock objects are not the table's to delete and are passed over. The slot is
                // cleared so that end() does not delete the handle a second time and later
                // selections find nothing.
                if (!(v & 0x80000000u) && v < objects_.size() && objects_[v]) {
                    DeleteObject(objects_[v]);
                    objects_[v] = 0;
                }
                break;
            case EMR_SELECTCLIPPATH: {
                // the path's area (device) joined with the clip, within the play's area
                SelectClipPath(hdc_, int(v));
                d_->clip = CombineRegions(d_->clip, metaClip_, RGN_AND);
                break;
            }
            case EMR_SETMITERLIMIT: {
                float f;
                std::memcpy(&f, &v, 4);
                // The limit is found both as an integer and as the bits of a float. 10 is below
                // 1000 and taken as it is; 10.0f has the bits 0x41200000, far above 1000, and is
                // taken as a float. Infinite or undefined values become 10.
                SetMiterLimit(hdc_, v < 1000 ? float(v) : (std::isfinite(f) ? f : 10.0f), nullptr);
                break;
            }
            default:
                // The type is checked because the index can name any object in the table; a pen or
                // brush given as a palette is ignored.
                if (HGDIOBJ o = object(v); GetObjectType(o) == OBJ_PAL)
                    SelectPalette(hdc_, o, false);
                break;
            }
            return;
        }
        case EMR_SAVEDC:
            saveDC();
            return;
        case EMR_EXCLUDECLIPRECT:
        case EMR_INTERSECTCLIPRECT: {
            const RECT c = ReadRect(r);
            if (!r.ok())
                return;
            if (type == EMR_EXCLUDECLIPRECT)
                ExcludeClipRect(hdc_, c.left, c.top, c.right, c.bottom);
            else
                IntersectClipRect(hdc_, c.left, c.top, c.right, c.bottom);
            return;
        }
        case EMR_SCALEVIEWPORTEXTEX:
        case EMR_SCALEWINDOWEXTEX: {
            const int32_t xn = r.i32le(), xd = r.i32le(), yn = r.i32le(), yd = r.i32le();
            if (!r.ok())
                return;
            if (type == EMR_SCALEVIEWPORTEXTEX)
                ScaleViewportExtEx(hdc_, xn, xd, yn, yd, nullptr);
            else
                ScaleWindowExtEx(hdc_, xn, xd, yn, yd, nullptr);
            return;
        }
        case EMR_SETWORLDTRANSFORM:
        case EMR_MODIFYWORLDTRANSFORM: {
            const XFORM x = ReadXform(r);
            // The plain set record has no mode field, so MWT_SET is supplied and both records go
            // through the same call.
            const uint32_t mode = type == EMR_MODIFYWORLDTRANSFORM ? r.u32le() : uint32_t(MWT_SET);
            if (!r.ok() || !FiniteXform(x))
                return;
            ModifyWorldTransform(hdc_, &x, int(mode));
            return;
        }
        case EMR_CREATEPEN: {
            const uint32_t ih = r.u32le(), style = r.u32le();
            const int32_t w = r.i32le();
            // The pen width is stored as a point, of which only the x part counts; the y part is
            // read to reach the colour behind it.
            r.i32le();
            const COLORREF c = r.u32le();
            if (!r.ok())
                return;
            put(ih, RecordPen(style, w, c & 0xFFFFFF));
            return;
        }
        case EMR_EXTCREATEPEN: {
            const uint32_t ih = r.u32le(), offBmi = r.u32le(), cbBmi = r.u32le(), offBits = r.u32le(),
                           cbBits = r.u32le();
            const uint32_t style = r.u32le(), width = r.u32le(), bstyle = r.u32le();
            const COLORREF c = r.u32le();
            const uint32_t hatch = r.u32le(), nEntries = r.u32le();
            // The number of dash entries is checked against what is left of the record before the
            // vector is sized.
            if (!r.ok() || nEntries > r.remaining() / 4)
                return;
            std::vector<uint32_t> entries(nEntries);
            for (uint32_t &e : entries)
                e = r.u32le();
            LOGBRUSH lb{bstyle, c & 0xFFFFFF, hatch};
            HBITMAP pat = 0;
            // These three styles take the brush from a bitmap inside the record. Whatever the
            // stored style, the pen is then made with BS_PATTERN and the bitmap's handle, or with
            // a solid brush if the bitmap cannot be read.
            if (bstyle == 5 || bstyle == 6 || bstyle == BS_PATTERN) {
                pat = dib(rec, offBmi, cbBmi, offBits, cbBits);
                lb.lbStyle = pat ? uint32_t(BS_PATTERN) : 0u;
                lb.lbHatch = pat;
            } else if (bstyle > BS_HATCHED) {
                lb.lbStyle = 0;
            }
            // Dash lengths only belong to user styles; for every other style the count is passed
            // as 0, even when the record carries entries.
            HPEN p = ExtCreatePen(style, width, lb, (style & PS_STYLE_MASK) == PS_USERSTYLE ? nEntries : 0,
                                  entries.empty() ? nullptr : entries.data());
            // If the extended pen is refused, a simple one with the same colour takes its place,
            // so the index does not stay empty. The width is capped at 2^20 before it becomes an
            // int, since the record holds any unsigned 32-bit value.
            if (!p)
                p = CreatePen(int(style & PS_STYLE_MASK) > PS_INSIDEFRAME ? PS_SOLID
                                                                          : int(style & PS_STYLE_MASK),
                              int(std::min<uint32_t>(width, 1u << 20)), c & 0xFFFFFF);
            if (pat)
                DeleteObject(pat);
            put(ih, p);
            return;
        }
        case EMR_CREATEBRUSHINDIRECT: {
            const uint32_t ih = r.u32le(), style = r.u32le();
            const COLORREF c = r.u32le();
            const uint32_t hatch = r.u32le();
            if (!r.ok())
                return;
            HBRUSH b = 0;
            if (style == 1)
                b = 0; // the null brush is a stock object: select through the table as none
            else if (style == BS_HATCHED && hatch <= 5)
                b = CreateHatchBrush(int(hatch), c & 0xFFFFFF);
            else
                b = CreateSolidBrush(c & 0xFFFFFF);
            if (style == 1) {
                // a private null brush keeps the table's slot owned
                LOGBRUSH lb{BS_HOLLOW, 0, 0};
                b = CreateBrushIndirect(lb);
                if (ih > 0 && ih < objects_.size()) {
                    if (objects_[ih])
                        DeleteObject(objects_[ih]);
                    objects_[ih] = b; // stock: DeleteObject refuses it, harmlessly
                }
                return;
            }
            put(ih, b);
            return;
        }
        case EMR_CREATEMONOBRUSH:
        case EMR_CREATEDIBPATTERNBRUSHPT: {
            const uint32_t ih = r.u32le();
            const uint32_t usage = r.u32le();
            const uint32_t offBmi = r.u32le(), cbBmi = r.u32le(), offBits = r.u32le(), cbBits = r.u32le();
            if (!r.ok())
                return;
            const HBITMAP b =
                dib(rec, offBmi, cbBmi, offBits, cbBits, type == EMR_CREATEDIBPATTERNBRUSHPT ? usage : 0);
            // A pattern that cannot be read becomes a plain mid-grey brush. Shapes that select
            // this index are then still filled, instead of using whatever brush was selected
            // before.
            HBRUSH br = b ? CreatePatternBrush(b) : CreateSolidBrush(0x808080);
            if (b)
                DeleteObject(b);
            put(ih, br);
            return;
        }
        case EMR_EXTCREATEFONTINDIRECTW: {
            const uint32_t ih = r.u32le();
            LOGFONT lf;
            lf.lfHeight = r.i32le();
            lf.lfWidth = r.i32le();
            lf.lfEscapement = r.i32le();
            lf.lfOrientation = r.i32le();
            lf.lfWeight = r.i32le();
            lf.lfItalic = r.u8();
            lf.lfUnderline = r.u8();
            lf.lfStrikeOut = r.u8();
            lf.lfCharSet = r.u8();
            lf.lfOutPrecision = r.u8();
            lf.lfClipPrecision = r.u8();
            lf.lfQuality = r.u8();
            lf.lfPitchAndFamily = r.u8();
            std::vector<char16_t> face;
            // The name field holds up to 32 characters and may fill it without a terminating zero,
            // so the loop ends at whichever comes first.
            for (int i = 0; i < 32; ++i) {
                const char16_t ch = char16_t(r.u16le());
                if (ch == 0)
                    break;
                face.push_back(ch);
            }
            if (!r.ok())
                return;
            lf.lfFaceName = QString::fromUtf16(face.data(), qsizetype(face.size()));
            // Very large heights are limited to 2^20 in both directions. The sign is kept, as it
            // tells whether the character height or the cell height is meant.
            lf.lfHeight = std::clamp(lf.lfHeight, -(1 << 20), 1 << 20);
            put(ih, CreateFontIndirect(lf));
            return;
        }
        case EMR_CREATEPALETTE: {
            const uint32_t ih = r.u32le();
            r.u16le();
            const uint16_t n = r.u16le();
            // The entry count comes from the record and each entry takes four bytes, so the length
            // is checked before the vector is made.
            if (!r.ok() || n > r.remaining() / 4)
                return;
            std::vector<PALETTEENTRY> e(n);
            for (auto &p : e) {
                p.peRed = r.u8();
                p.peGreen = r.u8();
                p.peBlue = r.u8();
                p.peFlags = r.u8();
            }
            put(ih, CreatePalette(e));
            return;
        }
        case EMR_ANGLEARC: {
            const int32_t x = r.i32le(), y = r.i32le();
            const uint32_t rad = r.u32le();
            const float a = ReadFloat(r), s = ReadFloat(r);
            if (r.ok())
                AngleArc(hdc_, x, y, rad, a, s);
            return;
        }
        case EMR_ELLIPSE:
        case EMR_RECTANGLE: {
            const RECT b = ReadRect(r);
            if (!r.ok())
                return;
            if (type == EMR_ELLIPSE)
                Ellipse(hdc_, b.left, b.top, b.right, b.bottom);
            else
                Rectangle(hdc_, b.left, b.top, b.right, b.bottom);
            return;
        }
        case EMR_ROUNDRECT: {
            const RECT b = ReadRect(r);
            const int32_t cw = r.i32le(), ch = r.i32le();
            if (r.ok())
                RoundRect(hdc_, b.left, b.top, b.right, b.bottom, cw, ch);
            return;
        }
        case EMR_ARC:
        case EMR_CHORD:
        case EMR_PIE:
        case EMR_ARCTO: {
            const RECT b = ReadRect(r);
            const int32_t xs = r.i32le(), ys = r.i32le(), xe = r.i32le(), ye = r.i32le();
            if (!r.ok())
                return;
            if (type == EMR_ARC)
                Arc(hdc_, b.left, b.top, b.right, b.bottom, xs, ys, xe, ye);
            else if (type == EMR_CHORD)
                Chord(hdc_, b.left, b.top, b.right, b.bottom, xs, ys, xe, ye);
            else if (type == EMR_PIE)
                Pie(hdc_, b.left, b.top, b.right, b.bottom, xs, ys, xe, ye);
            else
                ArcTo(hdc_, b.left, b.top, b.right, b.bottom, xs, ys, xe, ye);
            return;
        }
        case EMR_EXTFLOODFILL: {
            const int32_t x = r.i32le(), y = r.i32le();
            const COLORREF c = r.u32le();
            const uint32_t mode = r.u32le();
            if (r.ok())
                ExtFloodFill(hdc_, x, y, c & 0xFFFFFF, mode);
            return;
        }
        case EMR_BEGINPATH:
            BeginPath(hdc_);
            return;
        case EMR_ENDPATH:
            EndPath(hdc_);
            return;
        case EMR_CLOSEFIGURE:
            CloseFigure(hdc_);
            return;
        case EMR_FILLPATH:
            FillPath(hdc_);
            return;
        case EMR_STROKEANDFILLPATH:
            StrokeAndFillPath(hdc_);
            return;
        case EMR_STROKEPATH:
            StrokePath(hdc_);
            return;
        case EMR_FLATTENPATH:
            FlattenPath(hdc_);
            return;
        case EMR_WIDENPATH:
            WidenPath(hdc_);
            return;
        case EMR_ABORTPATH:
            AbortPath(hdc_);
            return;
        case EMR_FILLRGN:
        case EMR_FRAMERGN:
        case EMR_INVERTRGN:
        case EMR_PAINTRGN:
            region(type, r);
            return;
        case EMR_EXTSELECTCLIPRGN: {
            const uint32_t cb = r.u32le(), mode = r.u32le();
            // A mode outside the known range skips the record. The value is used as a combine mode
            // further on, where an unknown number would have no meaning.
            if (!r.ok() || mode < RGN_AND || mode > RGN_COPY)
                return;
            // No region data is the record's way of saying no clip region. selectClip turns that
            // into the play's own clip for RGN_COPY and does nothing for the other modes.
            if (cb == 0) {
                selectClip(nullptr, int(mode));
                return;
            }
            if (cb > r.remaining())
                return;
            Region g;
            // Clip regions are stored in pixels of the reference device, so only base is applied.
            // Using the full transform, as region() does for its logical regions, would scale them
            // twice.
            if (ReadRegionData(r.bytes(cb), d_->base, g))
                selectClip(&g, int(mode));
            return;
        }
        case EMR_BITBLT:
        case EMR_STRETCHBLT:
        case EMR_STRETCHDIBITS:
        case EMR_SETDIBITSTODEVICE:
        case EMR_ALPHABLEND:
        case EMR_TRANSPARENTBLT:
            blit(type, r, rec);
            return;
        case EMR_MASKBLT:
            maskBlt(r, rec);
            return;
        case EMR_PLGBLT:
            plgBlt(r, rec);
            return;
        case EMR_GRADIENTFILL:
            gradientFill(r);
            return;
        case EMR_EXTTEXTOUTA:
        case EMR_EXTTEXTOUTW:
            text(type, r, rec);
            return;
        default:
            return; // comments, colour management, palettes' animation, layout: nothing to draw
        }
    }

    std::span<const uint8_t> data_;
    ENHMETAHEADER h_;
};

// ---- WMF -------------------------------------------------------------------------------------

enum : uint16_t {
    // In these codes the high byte is the nominal count of parameter words. dibBlit and record()
    // use it to recognise transfers without a bitmap: META_DIBBITBLT, 0x0940, then has 9 + 3 = 12
    // words, the 3 being the size field and the code itself.
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_REALIZEPALETTE = 0x0035,
    META_SETPALENTRIES = 0x0037,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETRELABS = 0x0105,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107,
    META_SETTEXTCHAREXTRA = 0x0108,
    META_RESTOREDC = 0x0127,
    META_INVERTREGION = 0x012A,
    META_PAINTREGION = 0x012B,
    META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_RESIZEPALETTE = 0x0139,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_SETLAYOUT = 0x0149,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETTEXTJUSTIFICATION = 0x020A,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_OFFSETCLIPRGN = 0x0220,
    META_FILLREGION = 0x0228,
    META_SETMAPPERFLAGS = 0x0231,
    META_SELECTPALETTE = 0x0234,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410,
    META_SCALEVIEWPORTEXT = 0x0412,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_FLOODFILL = 0x0419,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_FRAMEREGION = 0x0429,
    META_ANIMATEPALETTE = 0x0436,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_EXTFLOODFILL = 0x0548,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_ESCAPE = 0x0626,
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_BITBLT = 0x0922,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHBLT = 0x0B23,
    META_DIBSTRETCHBLT = 0x0B41,
    META_SETDIBTODEV = 0x0D33,
    META_STRETCHDIB = 0x0F43,
    META_CREATEPALETTE = 0x00F7,
};

// A WMF region object: its scans as rectangles (logical units).
bool ReadWmfRegion(io::ByteReader &r, Region &out) {
    r.u16le(); // next in chain
    r.i16le(); // object type
    r.i32le(); // object count
    r.i16le(); // region size
    const int16_t scans = r.i16le();
    r.i16le(); // largest scan
    r.i16le();
    r.i16le();
    r.i16le();
    r.i16le(); // bounding box
    if (!r.ok() || scans < 0)
        return false;
    std::vector<Region> parts;
    for (int s = 0; s < scans; ++s) {
        const uint16_t count = r.u16le();
        const int16_t top = r.i16le(), bottom = r.i16le();
        // The two bytes added are the repeated count that closes each scan. Edges come in pairs,
        // so an odd count is refused. A damaged region fails as a whole and out stays untouched.
        if (!r.ok() || count % 2 || size_t(count) * 2 + 2 > r.remaining())
            return false;
        for (int k = 0; k < count / 2; ++k) {
            // Each pair of edges becomes one rectangle over the scan's height. Four edges 0, 10,
            // 20, 30 with top 5 and bottom 8 make two rectangles of 10 x 3.
            const int16_t left = r.i16le(), right = r.i16le();
            parts.push_back(Region::FromRect(left, top, right, bottom));
        }
        // The count stands at both ends of a scan; this second copy is read only to reach the next
        // scan.
        r.u16le();
    }
    if (!r.ok())
        return false;
    while (parts.size() > 1) {
        std::vector<Region> next;
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            next.push_back(CombineRegions(parts[i], parts[i + 1], RGN_OR));
        if (parts.size() % 2)
            next.push_back(std::move(parts.back()));
        parts.swap(next);
    }
    out = parts.empty() ? Region{} : std::move(parts[0]);
    return true;
}

// Plays WMF records. With a play rectangle, begin() resets the context and window and viewport
// then lay the logical window onto dev_; without one, the records draw in the context's own
// mapping. Objects have no index in their creating records, so add() assigns slots in order and
// the whole table depends on that.
class WmfPlayer : public Player {
public:
    WmfPlayer(HDC hdc, std::span<const uint8_t> data) : Player(hdc), data_(data) {}

    // fit: the logical window `bounds` onto the play rectangle; otherwise the context's own mapping
    bool play(const RECT *rect, const RECT *bounds) {
        WmfHeader h;
        if (!ParseWmfHeader(data_, h))
            return false;
        if (rect) {
            if (!begin(rect))
                return false;
            // While this is set, the records' viewport settings and most map modes are ignored.
            // Window settings still apply: the file may choose its logical coordinates, but not
            // where on the device the picture lands.
            fit_ = true;
            SetMapMode(hdc_, MM_ANISOTROPIC);
            const RECT b = bounds ? *bounds : RECT{0, 0, 1, 1};
            SetWindowOrgEx(hdc_, b.left, b.top, nullptr);
            // An extent of 0 would mean a division by zero in the mapping, so 1 takes its place.
            // Negative extents are kept and mirror the picture.
            SetWindowExtEx(hdc_, b.right - b.left ? b.right - b.left : 1,
                           b.bottom - b.top ? b.bottom - b.top : 1, nullptr);
            // the play rectangle in device pixels, as the begin() computed it
            SetViewportOrgEx(hdc_, dev_.left, dev_.top, nullptr);
            SetViewportExtEx(hdc_, dev_.right - dev_.left ? dev_.right - dev_.left : 1,
                             dev_.bottom - dev_.top ? dev_.bottom - dev_.top : 1, nullptr);
        } else {
            // begin() is not used here because it would reset the caller's mapping, objects and
            // modes. The save and the copy of the clip that the rest of the player relies on are
            // therefore made by hand.
            dc_ = FindDC(hdc_);
            d_ = Draw(hdc_);
            if (!dc_ || !d_)
                return false;
            save0_ = SaveDC(hdc_);
            metaClip_ = d_->clip;
            metaHasClip_ = d_->hasClip;
            // the objects and modes of the context are the records' starting point, its mapping
            // stays; only the objects the records create are undone at the end
        }
        objects_.assign(h.nObjects, 0);
        // Parallel to objects_: true where the slot holds a region. The flag is not cleared when
        // an object is deleted, so it may only be read after checking that the slot is in use;
        // add() sets it anew.
        regions_.assign(h.nObjects, false);
        // The header's size, counted in words, ends the play when it is plausible. Below 18 bytes,
        // the header's own length, it is ignored and all the data is used; a size beyond the data
        // is cut. 50 words in 300 bytes of data end the records at byte 100.
        const size_t end =
            std::min(data_.size(), size_t(h.sizeWords) * 2 >= 18 ? size_t(h.sizeWords) * 2 : data_.size());
        size_t pos = size_t(h.headerWords) * 2;
        bool sawEof = false;
        io::ByteReader all(data_.subspan(0, end));
        while (pos + 6 <= end) {
            all.seek(pos);
            const uint32_t words = all.u32le();
            const uint16_t fn = all.u16le();
            // Three words are the smallest record: two for the size and one for the function.
            // Smaller values would keep the loop from advancing properly, larger ones must fit
            // between pos and end.
            if (words < 3 || words > (end - pos) / 2)
                break;
            const auto rec = data_.subspan(pos, size_t(words) * 2);
            pos += size_t(words) * 2;
            if (fn == META_EOF) {
                sawEof = true;
                break;
            }
            io::ByteReader r(rec);
            r.skip(6);
            record(fn, words, r, rec);
            refresh();
            if (!dc_ || !d_)
                return false;
        }
        end_();
        // Besides an end record, records that fill the data exactly to its end count as a complete
        // play. Stopping at a damaged record returns false, though what came before it has been
        // drawn.
        return sawEof || pos >= end;
    }

private:
    void end_() {
        // Restoring first releases the selected objects, so that the deletions below can take
        // effect.
        if (save0_)
            RestoreDC(hdc_, save0_);
        for (HGDIOBJ h : objects_)
            if (h)
                DeleteObject(h);
        objects_.clear();
    }

    // Puts an object into the lowest free slot, which is how WMF files number their objects. With
    // slots 0 to 2 in use and 1 deleted, the next object becomes number 1 again. If the table is
    // full the object is deleted, since no record could name it.
    void add(HGDIOBJ o, bool isRegion = false) {
        for (size_t i = 0; i < objects_.size(); ++i)
            if (!objects_[i]) {
                objects_[i] = o ? o : GetStockObject(NULL_PEN);
                regions_[i] = isRegion;
                return;
            }
        if (o)
            DeleteObject(o);
    }

    // Gives 0 both for an index beyond the table and for an empty slot. A non-zero result
    // therefore also proves that regions_[i] may be read.
    HGDIOBJ at(uint16_t i) const { return i < objects_.size() ? objects_[i] : 0; }

    // Reads n bytes of Windows-1252 text and ends it at the first zero byte. If the bytes are not
    // all there it returns an empty string, and the reader keeps its failed state for the caller
    // to check.
    QString str(io::ByteReader &r, int n) {
        auto s = r.bytes(size_t(std::max(0, n)));
        if (!r.ok())
            return {};
        QByteArray b(reinterpret_cast<const char *>(s.data()), qsizetype(s.size()));
        const qsizetype z = b.indexOf('\0');
        if (z >= 0)
            b.truncate(z);
        return sys::FromCp1252(b);
    }

    void dibBlit(uint16_t fn, uint32_t words, io::ByteReader &r, std::span<const uint8_t> rec) {
        // A transfer without a bitmap is exactly as long as its code announces.
        // META_DIBSTRETCHBLT, 0x0B41, then has 11 + 3 = 14 words: 3 of record header, 2 for the
        // operation, 2 for the source size and 7 for the rest, one of them reserved.
        const bool noBitmap = words == uint32_t(fn >> 8) + 3;
        uint32_t rop = r.u32le();
        int16_t sh = 0, sw = 0, sy, sx, dh, dw, dy, dx;
        uint16_t usage = 0;
        if (fn == META_STRETCHDIB)
            usage = r.u16le();
        if (fn == META_DIBSTRETCHBLT || fn == META_STRETCHDIB) {
            sh = r.i16le();
            sw = r.i16le();
        }
        // WMF stores parameters from last to first, so y comes before x and height before width.
        // The reads have to stay in this order.
        sy = r.i16le();
        sx = r.i16le();
        if (noBitmap)
            r.i16le(); // reserved
        dh = r.i16le();
        dw = r.i16le();
        dy = r.i16le();
        dx = r.i16le();
        if (!r.ok())
            return;
        // The unstretched form has no source size of its own; source and destination are equally
        // large.
        if (fn == META_DIBBITBLT)
            sw = dw, sh = dh;
        if (noBitmap) {
            patBlt(dx, dy, dw, dh, rop);
            return;
        }
        // The bitmap follows the parameters directly and runs to the end of the record, so it
        // begins where the reader stands now.
        const auto dib = rec.subspan(r.pos());
        const HBITMAP b = PackedDibToBitmap(dib, usage, dc_->palette);
        if (!b)
            return;
        // For the two block transfers the source origin already counts from the top. Only
        // META_STRETCHDIB is turned round below.
        int32_t top = sy;
        if (fn == META_STRETCHDIB) {
            // bottom-up rows count the source origin from the lower-left corner
            io::ByteReader hr(dib);
            const uint32_t hs = hr.u32le();
            int32_t h = 0;
            if (hs == 12) {
                hr.u16le();
                h = hr.u16le();
            } else {
                hr.i32le();
                h = hr.i32le();
            }
            // With a height of 64, sy = 8 and sh = 16, the first row from the top is 64 - 8 - 16 =
            // 40. A negative height means that the rows are stored top first and sy is used as it
            // is.
            if (h > 0)
                top = h - sy - sh;
        }
        blitBitmap(b, dx, dy, dw, dh, sx, top, sw, sh, rop, 0xFFFFFF);
        DeleteObject(b);
    }

    // The old form of the transfers with a device-dependent bitmap inside the record.
    void ddbBlit(uint16_t fn, io::ByteReader &r, std::span<const uint8_t> rec) {
        const uint32_t rop = r.u32le();
        int16_t sh = 0, sw = 0;
        if (fn == META_STRETCHBLT) {
            sh = r.i16le();
            sw = r.i16le();
        }
        // Declarators are evaluated from left to right, so this one declaration reads the words in
        // the record's reversed order.
        const int16_t sy = r.i16le(), sx = r.i16le(), dh = r.i16le(), dw = r.i16le(), dy = r.i16le(),
                      dx = r.i16le();
        if (!r.ok())
            return;
        if (fn == META_BITBLT)
            sw = dw, sh = dh;
        const HBITMAP b = Bitmap16ToBitmap(rec.subspan(r.pos()), dc_->palette);
        if (!b)
            return;
        // The record has no source background colour, so the playing context's own is used. It
        // matters when a colour bitmap goes to a monochrome target.
        blitBitmap(b, dx, dy, dw, dh, sx, sy, sw, sh, rop, GetBkColor(hdc_));
        DeleteObject(b);
    }

    // Carries out one record; r stands behind the size and function words. words is passed along
    // because the bitmap transfers tell their two forms apart by the record's length.
    void record(uint16_t fn, uint32_t words, io::ByteReader &r, std::span<const uint8_t> rec) {
        switch (fn) {
        case META_SAVEDC:
            saveDC();
            return;
        case META_RESTOREDC: {
            const int16_t n = r.i16le();
            if (r.ok())
                restoreDC(n);
            return;
        }
        case META_SETBKMODE:
        case META_SETMAPMODE:
        case META_SETROP2:
        case META_SETPOLYFILLMODE:
        case META_SETSTRETCHBLTMODE:
        case META_SETTEXTCHAREXTRA:
        case META_SETTEXTALIGN:
        case META_SELECTOBJECT:
        case META_DELETEOBJECT:
        case META_SELECTCLIPREGION:
        case META_SELECTPALETTE:
        case META_INVERTREGION:
        case META_PAINTREGION: {
            const uint16_t v = r.u16le();
            if (!r.ok())
                return;
            switch (fn) {
            case META_SETBKMODE:
                SetBkMode(hdc_, v);
                break;
            case META_SETMAPMODE:
                // A fitted play only works with the two modes that use free extents. A fixed mode
                // such as MM_TEXT would cancel the fit and draw the picture at its logical size.
                if (!fit_ || v == MM_ANISOTROPIC || v == MM_ISOTROPIC)
                    SetMapMode(hdc_, v);
                break;
            case META_SETROP2:
                SetROP2(hdc_, v);
                break;
            case META_SETPOLYFILLMODE:
                SetPolyFillMode(hdc_, v);
                break;
            case META_SETSTRETCHBLTMODE:
                SetStretchBltMode(hdc_, v);
                break;
            case META_SETTEXTCHAREXTRA:
                // The value was read unsigned for the whole group, so the cast brings the sign
                // back: 0xFFFF means a spacing of -1.
                SetTextCharacterExtra(hdc_, int16_t(v));
                break;
            case META_SETTEXTALIGN:
                SetTextAlign(hdc_, v);
                break;
            case META_SELECTOBJECT:
                // One index space covers all object kinds, so selection depends on what the slot
                // holds: a region becomes the clip, a palette has its own call and everything else
                // goes to SelectObject.
                if (HGDIOBJ o = at(v); o && !regions_[v]) {
                    if (GetObjectType(o) == OBJ_PAL)
                        SelectPalette(hdc_, o, false);
                    else
                        SelectObject(hdc_, o);
                } else if (o && regions_[v]) {
                    selectRegion(o);
                }
                break;
            case META_DELETEOBJECT:
                if (v < objects_.size() && objects_[v]) {
                    DeleteObject(objects_[v]);
                    objects_[v] = 0;
                }
                break;
            case META_SELECTCLIPREGION:
                // An index that names no region removes the records' clip. The play's own clip
                // stays, as selectClip goes back to it.
                if (HGDIOBJ o = at(v); o && regions_[v])
                    selectRegion(o);
                else
                    selectClip(nullptr, RGN_COPY);
                break;
            case META_SELECTPALETTE:
                if (HGDIOBJ o = at(v); GetObjectType(o) == OBJ_PAL)
                    SelectPalette(hdc_, o, false);
                break;
            case META_INVERTREGION:
            case META_PAINTREGION:
                if (HGDIOBJ o = at(v); o && regions_[v]) {
                    // The stored region is in logical units and is left unchanged; a temporary
                    // copy in device units is drawn and then deleted.
                    const HRGN dev = NewRegion(MapRegion(FindRegion(o)->rgn, Transform(*d_)));
                    if (fn == META_INVERTREGION)
                        InvertRgn(hdc_, dev);
                    else
                        PaintRgn(hdc_, dev);
                    DeleteObject(dev);
                }
                break;
            }
            return;
        }
        case META_SETBKCOLOR:
        case META_SETTEXTCOLOR: {
            const uint32_t c = r.u32le();
            if (!r.ok())
                return;
            if (fn == META_SETBKCOLOR)
                SetBkColor(hdc_, c & 0xFFFFFF);
            else
                SetTextColor(hdc_, c & 0xFFFFFF);
            return;
        }
        case META_SETWINDOWORG:
        case META_SETWINDOWEXT:
        case META_SETVIEWPORTORG:
        case META_SETVIEWPORTEXT:
        case META_OFFSETWINDOWORG:
        case META_OFFSETVIEWPORTORG:
        case META_LINETO:
        case META_MOVETO:
        case META_OFFSETCLIPRGN: {
            // The y value comes first, as in all the records of this group.
            const int16_t y = r.i16le(), x = r.i16le();
            if (!r.ok())
                return;
            switch (fn) {
            case META_SETWINDOWORG:
                SetWindowOrgEx(hdc_, x, y, nullptr);
                break;
            case META_SETWINDOWEXT:
                SetWindowExtEx(hdc_, x, y, nullptr);
                break;
            case META_SETVIEWPORTORG:
                // The viewport was set from the play rectangle. Letting the file replace it would
                // move the picture away from where the caller wants it.
                if (!fit_)
                    SetViewportOrgEx(hdc_, x, y, nullptr);
                break;
            case META_SETVIEWPORTEXT:
                if (!fit_)
                    SetViewportExtEx(hdc_, x, y, nullptr);
                break;
            case META_OFFSETWINDOWORG:
                OffsetWindowOrgEx(hdc_, x, y, nullptr);
                break;
            case META_OFFSETVIEWPORTORG:
                if (!fit_)
                    OffsetViewportOrgEx(hdc_, x, y, nullptr);
                break;
            case META_LINETO:
                LineTo(hdc_, x, y);
                break;
            case META_MOVETO:
                MoveToEx(hdc_, x, y, nullptr);
                break;
            default:
                OffsetClipRgn(hdc_, x, y);
                // Unlike in an EMF play, there may be no outer clip here. metaClip_ is then empty,
                // and intersecting with it would hide everything that follows.
                if (metaHasClip_)
                    d_->clip = CombineRegions(d_->clip, metaClip_, RGN_AND);
                break;
            }
            return;
        }
        case META_SCALEWINDOWEXT:
        case META_SCALEVIEWPORTEXT: {
            const int16_t yd = r.i16le(), yn = r.i16le(), xd = r.i16le(), xn = r.i16le();
            if (!r.ok())
                return;
            if (fn == META_SCALEWINDOWEXT)
                ScaleWindowExtEx(hdc_, xn, xd, yn, yd, nullptr);
            else if (!fit_)
                ScaleViewportExtEx(hdc_, xn, xd, yn, yd, nullptr);
            return;
        }
        case META_EXCLUDECLIPRECT:
        case META_INTERSECTCLIPRECT:
        case META_ELLIPSE:
        case META_RECTANGLE: {
            // Stored from last to first: bottom, right, top, left. The calls below take them in
            // the usual order.
            const int16_t b = r.i16le(), rt = r.i16le(), t = r.i16le(), l = r.i16le();
            if (!r.ok())
                return;
            if (fn == META_EXCLUDECLIPRECT)
                ExcludeClipRect(hdc_, l, t, rt, b);
            else if (fn == META_INTERSECTCLIPRECT)
                IntersectClipRect(hdc_, l, t, rt, b);
            else if (fn == META_ELLIPSE)
                Ellipse(hdc_, l, t, rt, b);
            else
                Rectangle(hdc_, l, t, rt, b);
            return;
        }
        case META_ROUNDRECT: {
            const int16_t h = r.i16le(), w = r.i16le(), b = r.i16le(), rt = r.i16le(), t = r.i16le(),
                          l = r.i16le();
            if (r.ok())
                RoundRect(hdc_, l, t, rt, b, w, h);
            return;
        }
        case META_ARC:
        case META_PIE:
        case META_CHORD: {
            const int16_t ye = r.i16le(), xe = r.i16le(), ys = r.i16le(), xs = r.i16le(), b = r.i16le(),
                          rt = r.i16le(), t = r.i16le(), l = r.i16le();
            if (!r.ok())
                return;
            if (fn == META_ARC)
                Arc(hdc_, l, t, rt, b, xs, ys, xe, ye);
            else if (fn == META_PIE)
                Pie(hdc_, l, t, rt, b, xs, ys, xe, ye);
            else
                Chord(hdc_, l, t, rt, b, xs, ys, xe, ye);
            return;
        }
        case META_SETPIXEL: {
            const uint32_t c = r.u32le();
            const int16_t y = r.i16le(), x = r.i16le();
            if (r.ok())
                setPixel(x, y, c & 0xFFFFFF);
            return;
        }
        case META_FLOODFILL:
        case META_EXTFLOODFILL: {
            // The older record has no mode field. Its mode 0 fills up to a border of the given
            // colour, while the extended record states its own.
            const uint16_t mode = fn == META_EXTFLOODFILL ? r.u16le() : 0;
            const uint32_t c = r.u32le();
            const int16_t y = r.i16le(), x = r.i16le();
            if (r.ok())
                ExtFloodFill(hdc_, x, y, c & 0xFFFFFF, mode);
            return;
        }
        case META_PATBLT: {
            const uint32_t rop = r.u32le();
            const int16_t h = r.i16le(), w = r.i16le(), y = r.i16le(), x = r.i16le();
            if (r.ok())
                patBlt(x, y, w, h, rop);
            return;
        }
        case META_POLYGON:
        case META_POLYLINE: {
            const int16_t n = r.i16le();
            std::vector<POINT> p;
            // A negative count is refused before the cast, which would turn -1 into more than four
            // thousand million points.
            if (!r.ok() || n < 0 || !ReadPoints(r, uint32_t(n), true, p))
                return;
            if (fn == META_POLYGON)
                Polygon(hdc_, p.data(), n);
            else
                Polyline(hdc_, p.data(), n);
            return;
        }
        case META_POLYPOLYGON: {
            const uint16_t n = r.u16le();
            if (!r.ok() || size_t(n) * 2 > r.remaining())
                return;
            std::vector<int> counts(n);
            uint64_t total = 0;
            // Counts are unsigned 16-bit values summed in 64 bits. ReadPoints then makes sure that
            // all the points exist before PolyPolygon walks them by these counts.
            for (int &c : counts)
                total += uint64_t(c = r.u16le());
            std::vector<POINT> p;
            if (!r.ok() || total > UINT32_MAX || !ReadPoints(r, uint32_t(total), true, p) || n == 0)
                return;
            if (std::all_of(counts.begin(), counts.end(), [](int c) { return c >= 2; }))
                PolyPolygon(hdc_, p.data(), counts.data(), n);
            return;
        }
        case META_TEXTOUT: {
            const int16_t n = r.i16le();
            if (!r.ok() || n < 0)
                return;
            const QString s = str(r, n);
            // Strings are padded to a whole word, so an odd length is followed by one filler byte.
            // Without this step y and x would be read one byte too early.
            if (n % 2)
                r.u8();
            const int16_t y = r.i16le(), x = r.i16le();
            if (r.ok())
                TextOut(hdc_, x, y, s);
            return;
        }
        case META_EXTTEXTOUT: {
            const int16_t y = r.i16le(), x = r.i16le(), n = r.i16le();
            const uint16_t opts = r.u16le();
            RECT rc;
            bool hasRect = false;
            // The rectangle is in the record only when one of these options is set. Reading it
            // without them would take the first eight bytes of the string.
            if (opts & (ETO_OPAQUE | ETO_CLIPPED)) {
                rc.left = r.i16le();
                rc.top = r.i16le();
                rc.right = r.i16le();
                rc.bottom = r.i16le();
                hasRect = true;
            }
            if (!r.ok() || n < 0)
                return;
            auto raw = r.bytes(size_t(n));
            if (!r.ok())
                return;
            if (n % 2)
                r.u8();
            std::vector<int> dx;
            // The advances are optional and recognised by the bytes that remain after the string.
            // A record that is too short for all of them is drawn with the font's own spacing.
            if (r.remaining() >= size_t(n) * 2) {
                for (int i = 0; i < n; ++i)
                    dx.push_back(r.i16le());
            }
            const QString s = sys::FromCp1252(
                QByteArray(reinterpret_cast<const char *>(raw.data()), qsizetype(raw.size())));
            if (qsizetype(dx.size()) != s.size())
                dx.clear();
            ExtTextOut(hdc_, x, y, opts & (ETO_OPAQUE | ETO_CLIPPED), hasRect ? &rc : nullptr, s,
                       dx.empty() ? nullptr : dx.data());
            return;
        }
        case META_CREATEPENINDIRECT: {
            const uint16_t style = r.u16le();
            const int16_t w = r.i16le();
            r.i16le();
            const uint32_t c = r.u32le();
            if (!r.ok())
                return;
            add(RecordPen(style, w, c & 0xFFFFFF));
            return;
        }
        case META_CREATEBRUSHINDIRECT: {
            const uint16_t style = r.u16le();
            const uint32_t c = r.u32le();
            const uint16_t hatch = r.u16le();
            if (!r.ok())
                return;
            // The null brush comes from the stock objects and still takes a slot, so the numbering
            // of later objects holds. Unknown styles and hatches fall through to a solid brush.
            if (style == BS_HOLLOW)
                add(GetStockObject(NULL_BRUSH));
            else if (style == BS_HATCHED && hatch <= 5)
                add(CreateHatchBrush(hatch, c & 0xFFFFFF));
            else
                add(CreateSolidBrush(c & 0xFFFFFF));
            return;
        }
        case META_DIBCREATEPATTERNBRUSH:
        case META_CREATEPATTERNBRUSH: {
            HBRUSH br = 0;
            if (fn == META_DIBCREATEPATTERNBRUSH) {
                r.u16le(); // style
                const uint16_t usage = r.u16le();
                if (r.ok())
                    if (const HBITMAP b = PackedDibToBitmap(rec.subspan(r.pos()), usage, dc_->palette)) {
                        br = CreatePatternBrush(b);
                        DeleteObject(b);
                    }
            } else {
                // the old form: a bitmap header of 14 bytes (its pointer field unused), 18 reserved
                // bytes, then the pattern's rows
                const std::span<const uint8_t> params = rec.subspan(r.pos());
                // 32 bytes is the fixed part in front of the rows. Anything not longer than that
                // holds no pattern, and the grey brush below takes the slot.
                if (params.size() > 32) {
                    // The first 10 bytes are the header that Bitmap16ToBitmap reads; the 22 bytes
                    // after them are left out. The copy then has the rows directly behind the
                    // header, the plain layout which that function expects.
                    std::vector<uint8_t> bm(params.begin(), params.begin() + 10);
                    bm.insert(bm.end(), params.begin() + 32, params.end());
                    if (const HBITMAP b = Bitmap16ToBitmap(bm, dc_->palette)) {
                        br = CreatePatternBrush(b);
                        DeleteObject(b);
                    }
                }
            }
            add(br ? br : CreateSolidBrush(0x808080));
            return;
        }
        case META_CREATEFONTINDIRECT: {
            LOGFONT lf;
            lf.lfHeight = r.i16le();
            lf.lfWidth = r.i16le();
            lf.lfEscapement = r.i16le();
            lf.lfOrientation = r.i16le();
            lf.lfWeight = r.i16le();
            lf.lfItalic = r.u8();
            lf.lfUnderline = r.u8();
            lf.lfStrikeOut = r.u8();
            lf.lfCharSet = r.u8();
            lf.lfOutPrecision = r.u8();
            lf.lfClipPrecision = r.u8();
            lf.lfQuality = r.u8();
            lf.lfPitchAndFamily = r.u8();
            if (!r.ok())
                return;
            // The name takes whatever is left of the record, at most 32 bytes, because writers
            // often store it shortened. str() ends it at the first zero.
            lf.lfFaceName = str(r, int(std::min<size_t>(32, r.remaining())));
            add(CreateFontIndirect(lf));
            return;
        }
        case META_CREATEPALETTE: {
            r.u16le();
            const uint16_t n = r.u16le();
            if (!r.ok() || size_t(n) * 4 > r.remaining()) {
                add(0);
                return;
            }
            std::vector<PALETTEENTRY> e(n);
            for (auto &p : e) {
                p.peRed = r.u8();
                p.peGreen = r.u8();
                p.peBlue = r.u8();
                p.peFlags = r.u8();
            }
            add(CreatePalette(e));
            return;
        }
        case META_CREATEREGION: {
            Region g;
            if (!ReadWmfRegion(r, g)) {
                // A damaged region becomes an empty one in its slot. Records that use it then draw
                // nothing, and selecting it as the clip hides the drawing after it.
                add(NewRegion(Region{}), true);
                return;
            }
            add(NewRegion(std::move(g)), true);
            return;
        }
        case META_FILLREGION:
        case META_FRAMEREGION: {
            const uint16_t rg = r.u16le(), br = r.u16le();
            int16_t h = 1, w = 1;
            if (fn == META_FRAMEREGION) {
                h = r.i16le();
                w = r.i16le();
            }
            if (!r.ok())
                return;
            HGDIOBJ o = at(rg);
            // The index must name a slot in use that holds a region. The brush index is not
            // checked here; at() turns a bad one into 0.
            if (!o || !regions_[rg] || !FindRegion(o))
                return;
            const Affine m = Transform(*d_);
            // Region and frame thickness are both brought to device units with the same transform
            // m, so that they fit together. The temporary region is deleted after the drawing.
            const HRGN dev = NewRegion(MapRegion(FindRegion(o)->rgn, m));
            if (fn == META_FILLREGION)
                FillRgn(hdc_, dev, at(br));
            else
                FrameRgn(hdc_, dev, at(br), std::abs(ToDev(w * m.m11)), std::abs(ToDev(h * m.m22)));
            DeleteObject(dev);
            return;
        }
        case META_DIBBITBLT:
        case META_DIBSTRETCHBLT:
        case META_STRETCHDIB:
            dibBlit(fn, words, r, rec);
            return;
        case META_BITBLT:
        case META_STRETCHBLT:
            // The old and the DIB codes share their high bytes, 0x09 and 0x0B, so dibBlit reaches
            // the same conclusion about the missing bitmap when it gets the exchanged code. A
            // longer record holds a device-dependent bitmap instead.
            if (words == uint32_t(fn >> 8) + 3)
                dibBlit(fn == META_BITBLT ? META_DIBBITBLT : META_DIBSTRETCHBLT, words, r,
                        rec); // a pattern fill
            else
                ddbBlit(fn, r, rec);
            return;
        case META_SETDIBTODEV: {
            const uint16_t usage = r.u16le();
            const uint16_t scans = r.u16le(), start = r.u16le();
            const int16_t ySrc = r.i16le(), xSrc = r.i16le(), h = r.i16le(), w = r.i16le(), yd = r.i16le(),
                          xd = r.i16le();
            (void)scans;
            (void)start;
            if (!r.ok())
                return;
            const auto dib = rec.subspan(r.pos());
            if (const HBITMAP b = PackedDibToBitmap(dib, usage, dc_->palette)) {
                // The height is taken from the finished bitmap. ySrc counts from the lower-left
                // corner: 50 rows with ySrc = 10 and h = 20 start at row 50 - 10 - 20 = 20 from
                // the top.
                BITMAP bm;
                GetObject(b, bm);
                blitBitmap(b, xd, yd, w, h, xSrc, bm.bmHeight - ySrc - h, w, h, SRCCOPY, 0xFFFFFF);
                DeleteObject(b);
            }
            return;
        }
        default:
            return; // escapes, palettes' animation, mapper flags, layout: nothing to draw
        }
    }

    void selectRegion(HGDIOBJ o) {
        // The region is mapped with the transform in force now. As with the system's own clip
        // regions, a later change of the mapping does not move a clip that has been selected.
        if (RegionObj *g = FindRegion(o)) {
            const Region dev = MapRegion(g->rgn, Transform(*d_));
            selectClip(&dev, RGN_COPY);
        }
    }

    // Only a view: the caller must keep the bytes alive during play(). The two functions that
    // create a WmfPlayer hold a copy of their own for this.
    std::span<const uint8_t> data_;
    bool fit_ = false;
    std::vector<bool> regions_;
};

// The box of the coordinates a WMF's drawing records use (when it sets no window).
bool ScanWmf(std::span<const uint8_t> data, RECT &bounds) {
    WmfHeader h;
    if (!ParseWmfHeader(data, h))
        return false;
    // The first window origin and the first usable extent win. Later ones usually belong to parts
    // of the drawing and would not describe the whole picture.
    bool haveOrg = false, haveExt = false;
    POINT org, ext;
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    // The box starts inside out, with the minimum above the maximum, so the first point sets all
    // four sides. If no point comes, x0 stays greater than x1 and the test at the end fails.
    auto addPt = [&](int x, int y) {
        x0 = std::min<int64_t>(x0, x), y0 = std::min<int64_t>(y0, y);
        x1 = std::max<int64_t>(x1, x), y1 = std::max<int64_t>(y1, y);
    };
    const size_t end = data.size();
    size_t pos = size_t(h.headerWords) * 2;
    io::ByteReader all(data);
    while (pos + 6 <= end) {
        all.seek(pos);
        const uint32_t words = all.u32le();
        const uint16_t fn = all.u16le();
        if (words < 3 || words > (end - pos) / 2 || fn == META_EOF)
            break;
        // This reader already begins behind the six header bytes, so the cases read their
        // parameters at once. The size check above guarantees at least six bytes.
        io::ByteReader r(data.subspan(pos + 6, size_t(words) * 2 - 6));
        pos += size_t(words) * 2;
        switch (fn) {
        case META_SETWINDOWORG:
            if (!haveOrg) {
                org.y = r.i16le();
                org.x = r.i16le();
                haveOrg = r.ok();
            }
            break;
        case META_SETWINDOWEXT:
            if (!haveExt) {
                ext.y = r.i16le();
                ext.x = r.i16le();
                // An extent with a zero side describes no area. It is not accepted, and a later
                // record may still supply one.
                haveExt = r.ok() && ext.x && ext.y;
            }
            break;
        case META_LINETO:
        case META_MOVETO: {
            const int16_t y = r.i16le(), x = r.i16le();
            if (r.ok())
                addPt(x, y);
            break;
        }
        case META_RECTANGLE:
        case META_ELLIPSE: {
            const int16_t b = r.i16le(), rt = r.i16le(), t = r.i16le(), l = r.i16le();
            if (r.ok())
                addPt(l, t), addPt(rt, b);
            break;
        }
        case META_POLYGON:
        case META_POLYLINE: {
            const int16_t n = r.i16le();
            // Reads as many points as are there, up to n. The box is only an estimate, so a
            // shortened record still contributes what it has.
            for (int i = 0; i < n && r.remaining() >= 4; ++i) {
                const int16_t x = r.i16le(), y = r.i16le();
                addPt(x, y);
            }
            break;
        }
        default:
            break;
        }
    }
    // A stated window takes precedence over the box of the points. Origin (10, 20) with extent
    // (100, -50) gives left 10, top 20, right 110, bottom -30; the negative side is kept, so the
    // picture is played upside down as the file intends.
    if (haveExt) {
        const POINT o = haveOrg ? org : POINT{};
        bounds = RECT{o.x, o.y, int32_t(int64_t(o.x) + ext.x), int32_t(int64_t(o.y) + ext.y)};
        return true;
    }
    // Both sides must be longer than zero. A single point or one straight upright or level line
    // gives no usable window, and the caller chooses its own.
    if (x0 < x1 && y0 < y1) {
        bounds = RECT{int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1)};
        return true;
    }
    return false;
}

} // namespace
} // namespace detail

using namespace detail;

// Reads the 22 bytes that may stand in front of a WMF. False means that the key is not there or
// the data is too short, so the data may still be a plain WMF. The fields of out can have been
// written even then.
bool ReadPlaceableHeader(std::span<const uint8_t> data, PlaceableHeader &out) {
    io::ByteReader r(data);
    const uint32_t key = r.u32le();
    r.u16le(); // handle
    out.left = r.i16le();
    out.top = r.i16le();
    out.right = r.i16le();
    out.bottom = r.i16le();
    out.inch = r.u16le();
    r.u32le(); // reserved
    out.checksum = r.u16le();
    if (!r.ok() || key != kPlaceableKey)
        return false;
    uint16_t x = 0;
    // The checksum is the exclusive or of the ten words before it, 20 bytes in all. A wrong sum is
    // only reported in checksumOk and does not make the call fail; the caller decides what to do
    // about it.
    io::ByteReader w(data);
    for (int i = 0; i < 10; ++i)
        x ^= w.u16le();
    out.checksumOk = x == out.checksum;
    return true;
}

// Expects the WMF header at the very start, so a placeable header must have been removed. On
// false, bounds is left as it was.
bool GetWmfBounds(std::span<const uint8_t> wmf, RECT &bounds) {
    return ScanWmf(wmf, bounds);
}

HENHMETAFILE SetEnhMetaFileBits(std::span<const uint8_t> data) {
    ENHMETAHEADER h;
    if (!ParseEmfHeader(data, h))
        return 0;
    auto o = std::make_unique<MetaObj>();
    o->type = OBJ_ENHMETAFILE;
    // the records end where the header says, when the bytes reach that far
    const size_t n = h.nBytes >= h.nSize && h.nBytes <= data.size() ? h.nBytes : data.size();
    o->bytes.assign(data.begin(), data.begin() + std::ptrdiff_t(n));
    // The parsed header is kept beside the bytes, so that queries and plays need not parse it
    // again.
    o->header = h;
    // The object table takes over the object. The handle stays valid until DeleteEnhMetaFile or
    // DeleteObject is called on it.
    return Insert(std::move(o));
}

HENHMETAFILE GetEnhMetaFile(const QString &path) {
    auto bytes = sys::ReadFileBytes(path);
    return bytes ? SetEnhMetaFileBits(*bytes) : 0;
}

bool DeleteEnhMetaFile(HENHMETAFILE emf) {
    // The type is tested first, so a handle of another kind, even a WMF handle, is refused and not
    // deleted.
    return FindMeta(emf, OBJ_ENHMETAFILE) && DeleteObject(emf);
}

// With a null out it only reports the header's size. A handle made from a WMF answers with the
// header that SetWinMetaFileBits made up.
uint32_t GetEnhMetaFileHeader(HENHMETAFILE emf, ENHMETAHEADER *out) {
    MetaObj *m = FindMeta(emf, OBJ_ENHMETAFILE);
    if (!m)
        return 0;
    if (out)
        *out = m->header;
    return m->header.nSize ? m->header.nSize : 88;
}

uint32_t GetEnhMetaFileBits(HENHMETAFILE emf, uint32_t size, uint8_t *buf) {
    MetaObj *m = FindMeta(emf, OBJ_ENHMETAFILE);
    if (!m)
        return 0;
    // Copies at most size bytes but returns the full length, so a caller can first ask with a null
    // buffer and then allocate. For a handle made from a WMF these are the WMF's bytes.
    if (buf)
        std::memcpy(buf, m->bytes.data(), std::min<size_t>(size, m->bytes.size()));
    return uint32_t(m->bytes.size());
}

bool PlayEnhMetaFile(HDC hdc, HENHMETAFILE emf, const RECT &rect) {
    MetaObj *m = FindMeta(emf, OBJ_ENHMETAFILE);
    if (!m || !FindDC(hdc))
        return false;
    // a play may delete objects; keep the bytes alive on our own copy of the handle's data
    const std::vector<uint8_t> bytes = m->bytes;
    // Enhanced handles made from a WMF keep their original records, so the choice of player
    // happens here. The stored window b is fitted onto rect in the same way as an EMF's frame.
    if (m->wmf) {
        const RECT b = m->wmfBounds;
        WmfPlayer p(hdc, bytes);
        return p.play(&rect, &b);
    }
    const ENHMETAHEADER h = m->header;
    // The player only holds a view of bytes, so the copy has to live in this function until play()
    // returns.
    EmfPlayer p(hdc, bytes, h);
    return p.play(rect);
}

bool IsEmptyEnhMetaFile(HENHMETAFILE emf) {
    MetaObj *m = FindMeta(emf, OBJ_ENHMETAFILE);
    if (!m)
        return false;
    // Empty means that the first record after the header is a complete end record. Damaged data
    // gives false, as does a handle that is not an enhanced metafile, so false does not promise
    // that something will be drawn.
    const std::span<const uint8_t> b(m->bytes);
    io::ByteReader r(b);
    if (m->wmf) {
        // as the player reads it: the records after the header, up to the size it gives
        WmfHeader h;
        if (!ParseWmfHeader(b, h))
            return false;
        const size_t end =
            std::min(b.size(), size_t(h.sizeWords) * 2 >= 18 ? size_t(h.sizeWords) * 2 : b.size());
        const size_t pos = size_t(h.headerWords) * 2;
        if (pos >= end)
            return true; // no record at all
        if (pos + 6 > end || !r.seek(pos))
            return false;
        const uint32_t words = r.u32le();
        const uint16_t fn = r.u16le();
        return r.ok() && fn == META_EOF && words >= 3 && words <= (end - pos) / 2;
    }
    const size_t pos = m->header.nSize; // the header record's end
    // Eight bytes are needed to read the type and size of the next record. The header's own length
    // was checked when the handle was made.
    if (pos + 8 > b.size() || !r.seek(pos))
        return false;
    const uint32_t type = r.u32le(), size = r.u32le();
    return r.ok() && type == EMR_EOF && size >= 8 && size <= b.size() - pos;
}

HENHMETAFILE SetWinMetaFileBits(std::span<const uint8_t> wmf, HDC, const METAFILEPICT *hint,
                                const RECT *bounds) {
    WmfHeader wh;
    if (!ParseWmfHeader(wmf, wh))
        return 0;
    // The window is chosen in three steps: the caller's, then what the file states or its drawing
    // covers, and last a window of 1 x 1, so that a handle is made even for a file without any
    // coordinates.
    RECT b;
    if (bounds)
        b = *bounds;
    else if (!ScanWmf(wmf, b))
        b = RECT{0, 0, 1, 1};
    auto o = std::make_unique<MetaObj>();
    o->type = OBJ_ENHMETAFILE;
    // Marks the bytes as WMF records. PlayEnhMetaFile and IsEmptyEnhMetaFile both look at this
    // flag before they read them.
    o->wmf = true;
    o->wmfBounds = b;
    o->bytes.assign(wmf.begin(), wmf.end());
    ENHMETAHEADER &h = o->header;
    h.nSize = 88;
    h.nBytes = uint32_t(wmf.size());
    // A made-up reference device of 1920 x 1080 pixels on 508 x 286 mm. Across, that is 1920 / 508
    // * 25.4 = 96 pixels per inch, the same measure that the frame below uses.
    h.szlDevice = SIZE{1920, 1080};
    h.szlMillimeters = SIZE{508, 286};
    const int64_t w = std::llabs(int64_t(b.right) - b.left), ht = std::llabs(int64_t(b.bottom) - b.top);
    // One logical unit counts as a pixel at 96 dpi, and the frame is in hundredths of a
    // millimetre. A window 192 units wide gives 192 * 2540 / 96 = 5080, that is 50.8 mm. The
    // 64-bit type keeps the product from overflowing.
    int64_t fw = w * 2540 / 96, fh = ht * 2540 / 96;
    // The caller's picture size replaces the estimate, but only for the two free map modes and
    // with both sides positive. In the other modes or with zero or negative extents the estimate
    // stays.
    if (hint && (hint->mm == MM_ANISOTROPIC || hint->mm == MM_ISOTROPIC) && hint->xExt > 0 && hint->yExt > 0)
        fw = hint->xExt, fh = hint->yExt;
    h.rclFrame =
        RECT{0, 0, int32_t(std::min<int64_t>(fw, INT32_MAX)), int32_t(std::min<int64_t>(fh, INT32_MAX))};
    // Bounds name the last pixel that is included, so a width of 192 gives a right edge of 191.
    h.rclBounds = RECT{0, 0, int32_t(std::min<int64_t>(w, INT32_MAX)) - 1,
                       int32_t(std::min<int64_t>(ht, INT32_MAX)) - 1};
    return Insert(std::move(o));
}

HMETAFILE SetMetaFileBitsEx(std::span<const uint8_t> data) {
    WmfHeader h;
    if (!ParseWmfHeader(data, h))
        return 0;
    auto o = std::make_unique<MetaObj>();
    o->type = OBJ_METAFILE;
    // The size in the header is used when it covers at least the header and fits the data; bytes
    // after it are dropped. Otherwise everything is kept and the player finds the end itself.
    const size_t n = size_t(h.sizeWords) * 2 >= 18 && size_t(h.sizeWords) * 2 <= data.size()
                         ? size_t(h.sizeWords) * 2
                         : data.size();
    o->bytes.assign(data.begin(), data.begin() + std::ptrdiff_t(n));
    return Insert(std::move(o));
}

HMETAFILE GetMetaFile(const QString &path) {
    auto bytes = sys::ReadFileBytes(path);
    if (!bytes)
        return 0;
    PlaceableHeader ph;
    // A file that begins with a placeable header is turned away. Callers that want to accept one
    // read the header with ReadPlaceableHeader and pass the rest to SetMetaFileBitsEx.
    if (ReadPlaceableHeader(*bytes, ph))
        return 0;
    return SetMetaFileBitsEx(*bytes);
}

bool DeleteMetaFile(HMETAFILE wmf) {
    return FindMeta(wmf, OBJ_METAFILE) && DeleteObject(wmf);
}

uint32_t GetMetaFileBitsEx(HMETAFILE wmf, uint32_t size, uint8_t *buf) {
    MetaObj *m = FindMeta(wmf, OBJ_METAFILE);
    if (!m)
        return 0;
    // As with the enhanced form, the full length is returned even when fewer bytes were copied,
    // and a null buffer only asks for it.
    if (buf)
        std::memcpy(buf, m->bytes.data(), std::min<size_t>(size, m->bytes.size()));
    return uint32_t(m->bytes.size());
}

bool PlayMetaFile(HDC hdc, HMETAFILE wmf) {
    MetaObj *m = FindMeta(wmf, OBJ_METAFILE);
    if (!m || !FindDC(hdc))
        return false;
    // Records can delete objects while they are played, so the player reads from a copy that does
    // not depend on the handle.
    const std::vector<uint8_t> bytes = m->bytes;
    WmfPlayer p(hdc, bytes);
    // Without a rectangle the player neither resets the context nor fits the picture. The caller
    // sets map mode, window and viewport beforehand.
    return p.play(nullptr, nullptr);
}

bool WriteEnhMetaFileFromDC(const QString &path, HDC ref, const RECT &frame, const RECT &dst, HDC src,
                            const RECT &srcRect) {
    // Writes the bitmap selected in src as an EMF file of three records: header, one stretched
    // copy and end. The whole bitmap is embedded as 32-bit rows and srcRect only selects the part
    // to show. False is returned when no bitmap is selected, its pixels cannot be read or the file
    // cannot be written.
    const HBITMAP sb = GetSelectedBitmap(src);
    BITMAP bm;
    if (!sb || !GetObject(sb, bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return false;
    BITMAPINFO bi;
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = bm.bmHeight; // bottom-up rows
    bi.bmiHeader.biBitCount = 32;
    const size_t stride = size_t(bm.bmWidth) * 4;
    std::vector<uint8_t> bits(stride * size_t(bm.bmHeight));
    // All rows must arrive; a smaller count would leave part of the embedded picture blank, so
    // nothing is written then.
    if (GetDIBits(src, sb, 0, unsigned(bm.bmHeight), bits.data(), bi, DIB_RGB_COLORS) != bm.bmHeight)
        return false;
    io::ByteWriter w;
    // The copy record has 108 fixed bytes, then a 40-byte bitmap header, then the pixels. A 10 x
    // 10 bitmap has 400 bytes of pixels, so the record takes 548 bytes and the file 88 + 548 + 20
    // = 656. These sizes must change together with the fields written below.
    const uint32_t hdrSize = 88, sbSize = 108 + 40 + uint32_t(bits.size()), eofSize = 20;
    const uint32_t total = hdrSize + sbSize + eofSize;
    // header
    w.u32le(1);
    w.u32le(hdrSize);
    // The bounds include their last pixel, hence the 1 taken from right and bottom. dst itself
    // excludes its right and bottom edges.
    for (int32_t v : {dst.left, dst.top, dst.right - 1, dst.bottom - 1})
        w.i32le(v);
    for (int32_t v : {frame.left, frame.top, frame.right, frame.bottom})
        w.i32le(v);
    w.u32le(kEmfSignature);
    w.u32le(0x10000);
    w.u32le(total);
    // Three records follow from the fixed layout, and the one handle counted next is the reserved
    // entry 0, since no objects are created.
    w.u32le(3);
    w.u16le(1);
    w.u16le(0);
    w.u32le(0);
    w.u32le(0);
    w.u32le(0);
    // The reference device's pixels and millimetres let a reader turn the frame into pixels. If
    // the device does not report its size, 1920 x 1080 on 508 x 286 mm is written, with each
    // direction decided on its own.
    const int hr = GetDeviceCaps(ref, HORZRES), vr = GetDeviceCaps(ref, VERTRES);
    w.i32le(hr > 0 ? hr : 1920);
    w.i32le(vr > 0 ? vr : 1080);
    w.i32le(hr > 0 ? GetDeviceCaps(ref, HORZSIZE) : 508);
    w.i32le(vr > 0 ? GetDeviceCaps(ref, VERTSIZE) : 286);
    // the stretched copy
    w.u32le(EMR_STRETCHBLT);
    w.u32le(sbSize);
    for (int32_t v : {dst.left, dst.top, dst.right - 1, dst.bottom - 1})
        w.i32le(v);
    w.i32le(dst.left);
    w.i32le(dst.top);
    w.i32le(dst.right - dst.left);
    w.i32le(dst.bottom - dst.top);
    w.u32le(SRCCOPY);
    // The source origin is written as it is, counted from the top. Although the embedded rows run
    // from the bottom up, stretched copies are not turned round on playing; see EmfPlayer::blit.
    w.i32le(srcRect.left);
    w.i32le(srcRect.top);
    // The identity matrix as the source transform, written as the raw bits of six floats.
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        w.u32le(u);
    }
    w.u32le(0xFFFFFF);
    w.u32le(DIB_RGB_COLORS);
    // Offset and size of the bitmap header, then of the pixels, all counted from the start of the
    // record: the header lies at 108 and the pixels follow at 108 + 40 = 148.
    w.u32le(108);
    w.u32le(40);
    w.u32le(148);
    w.u32le(uint32_t(bits.size()));
    w.i32le(srcRect.right - srcRect.left);
    w.i32le(srcRect.bottom - srcRect.top);
    w.u32le(40);
    w.i32le(bm.bmWidth);
    w.i32le(bm.bmHeight);
    w.u16le(1);
    w.u16le(32);
    w.u32le(BI_RGB);
    w.u32le(uint32_t(bits.size()));
    // 3780 pixels per metre is about 96 dpi. It only informs readers of the bitmap; the size on
    // playing comes from the destination rectangle.
    w.i32le(3780);
    w.i32le(3780);
    w.u32le(0);
    w.u32le(0);
    w.bytes(bits);
    // end of file
    w.u32le(EMR_EOF);
    w.u32le(eofSize);
    // The end record has no palette entries, the offset where they would begin and its own size
    // once more as the last field, which lets a reader find the record from the end of the file.
    w.u32le(0);
    w.u32le(16);
    w.u32le(eofSize);
    return sys::WriteFileAtomic(path, w.buffer());
}

} // namespace gdi
