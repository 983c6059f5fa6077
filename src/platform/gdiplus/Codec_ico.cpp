// Icons and cursors (.ico, .cur): one entry of the directory decoded into 32-bit straight ARGB.
// The entry shown is the largest (width x height) of those that decode, the deepest of equal
// size, the first of equal size and depth. Bitmap entries of 1, 4, 8, 16 (5-5-5), 24 and 32 bits
// take their alpha from the AND mask (a set bit is transparent); a 32-bit entry keeps its own
// alpha unless every alpha byte is 0, when the mask decides as for the others. PNG-compressed
// entries go through the PNG decoder.
//
// Every count, offset and size is checked against the bytes present: an entry's size is cut to
// the bytes that follow its offset, bitmap entries are at most 256 x 256 pixels and PNG entries
// at most 1024 x 1024 (their header is read before anything is decoded).
#include "platform/gdiplus/Codecs.h"
#include "platform/sys/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace gdiplus {

namespace {

constexpr int32_t kMaxBitmapSide = 256;
constexpr int32_t kMaxPngSide = 1024;
constexpr uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

struct Entry {
    std::span<const uint8_t> data; // the entry's bytes, within the file
    int32_t width = 0, height = 0, bits = 0;
    bool png = false;
};

// The fixed part of a bitmap entry's header and where its pieces lie.
struct BitmapLayout {
    int32_t width = 0, height = 0, bits = 0;
    size_t paletteAt = 0, paletteCount = 0;
    size_t xorAt = 0, xorStride = 0, andAt = 0, andStride = 0;
    bool hasMask = false;
};

bool ReadBitmapLayout(std::span<const uint8_t> d, BitmapLayout &l) {
    io::ByteReader r(d);
    const uint32_t headerSize = r.u32le();
    const int32_t w = r.i32le(), h2 = r.i32le();
    r.u16le(); // planes
    const uint16_t bits = r.u16le();
    const uint32_t compression = r.u32le();
    r.skip(12); // image size, resolutions
    const uint32_t used = r.u32le();
    if (!r.ok() || headerSize < 40 || headerSize > d.size() || compression != 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // the height counts the colour rows and the mask rows
    if (w < 1 || w > kMaxBitmapSide || h2 < 2 || h2 / 2 > kMaxBitmapSide)
        return false;
    l.width = w, l.height = h2 / 2, l.bits = bits;
    l.paletteAt = headerSize;
    if (bits <= 8) {
        const size_t room = size_t(1) << bits;
        l.paletteCount = used ? size_t(used) : room;
        if (l.paletteCount > room)
            return false;
    }
    l.xorAt = l.paletteAt + l.paletteCount * 4;
    l.xorStride = ((size_t(w) * bits + 31) / 32) * 4;
    l.andAt = l.xorAt + l.xorStride * size_t(l.height);
    l.andStride = ((size_t(w) + 31) / 32) * 4;
    if (l.andAt > d.size())
        return false; // the colour rows must all be there
    // a missing mask leaves every pixel opaque
    l.hasMask = l.andStride * size_t(l.height) <= d.size() - l.andAt;
    return true;
}

// Width, height and depth of a PNG entry from its header chunk.
bool ReadPngHeader(std::span<const uint8_t> d, int32_t &w, int32_t &h, int32_t &bits) {
    io::ByteReader r(d);
    r.skip(8);
    const uint32_t len = r.u32be(), type = r.u32be();
    const uint32_t pw = r.u32be(), ph = r.u32be();
    const uint8_t depth = r.u8(), colour = r.u8();
    if (!r.ok() || len != 13 || type != 0x49484452) // "IHDR"
        return false;
    if (pw < 1 || ph < 1 || pw > uint32_t(kMaxPngSide) || ph > uint32_t(kMaxPngSide))
        return false;
    w = int32_t(pw), h = int32_t(ph);
    switch (colour) {
    case 0: // grey
    case 3: // palette
        bits = depth;
        break;
    case 2:
        bits = 3 * depth;
        break;
    case 4:
        bits = 2 * depth;
        break;
    case 6:
        bits = 4 * depth;
        break;
    default:
        return false;
    }
    bits = std::min<int32_t>(bits, 32);
    return true;
}

bool DecodeBitmapEntry(std::span<const uint8_t> d, PixelStore &out) {
    BitmapLayout l;
    if (!ReadBitmapLayout(d, l))
        return false;
    io::ByteReader r(d);
    std::vector<ARGB> pal(l.paletteCount);
    if (l.paletteCount) {
        const auto p = r.at(l.paletteAt, l.paletteCount * 4);
        if (p.empty())
            return false;
        for (size_t k = 0; k < l.paletteCount; ++k)
            pal[k] = MakeARGB(255, p[4 * k + 2], p[4 * k + 1], p[4 * k]);
    }
    PixelStore px;
    if (!px.allocate(l.width, l.height, PixelFormat32bppARGB))
        return false;
    bool anyAlpha = false;
    for (int32_t y = 0; y < l.height; ++y) {
        // rows are stored bottom-up
        const auto src = r.at(l.xorAt + size_t(l.height - 1 - y) * l.xorStride, l.xorStride);
        if (src.empty())
            return false;
        uint8_t *dst = px.row(y);
        for (int32_t x = 0; x < l.width; ++x) {
            uint8_t *o = dst + 4 * x;
            ARGB c = 0xFF000000;
            switch (l.bits) {
            case 1:
            case 4:
            case 8: {
                const size_t bit = size_t(x) * size_t(l.bits);
                const uint32_t i = (src[bit / 8] >> (8 - l.bits - int(bit % 8))) & ((1u << l.bits) - 1);
                c = i < pal.size() ? pal[i] : 0xFF000000; // an index past the table is black
                break;
            }
            case 16: {
                const uint32_t v = uint32_t(src[2 * x]) | uint32_t(src[2 * x + 1]) << 8;
                const auto widen = [](uint32_t f) { return uint8_t((f << 3) | (f >> 2)); };
                c = MakeARGB(255, widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31));
                break;
            }
            case 24:
                c = MakeARGB(255, src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            default:
                c = MakeARGB(src[4 * x + 3], src[4 * x + 2], src[4 * x + 1], src[4 * x]);
                anyAlpha = anyAlpha || src[4 * x + 3] != 0;
                break;
            }
            o[0] = uint8_t(c), o[1] = uint8_t(c >> 8), o[2] = uint8_t(c >> 16), o[3] = uint8_t(c >> 24);
        }
    }
    if (l.bits == 32 && anyAlpha) {
        out = std::move(px);
        return true;
    }
    for (int32_t y = 0; y < l.height; ++y) {
        uint8_t *dst = px.row(y);
        const auto mask = l.hasMask ? r.at(l.andAt + size_t(l.height - 1 - y) * l.andStride, l.andStride)
                                    : std::span<const uint8_t>();
        for (int32_t x = 0; x < l.width; ++x) {
            const bool clear = !mask.empty() && ((mask[size_t(x) / 8] >> (7 - x % 8)) & 1);
            dst[4 * x + 3] = clear ? 0 : 255;
        }
    }
    out = std::move(px);
    return true;
}

bool DecodePngEntry(std::span<const uint8_t> d, PixelStore &out) {
    int32_t w, h, bits;
    if (!ReadPngHeader(d, w, h, bits))
        return false;
    auto dec = OpenPNG(std::make_shared<const std::vector<uint8_t>>(d.begin(), d.end()));
    PixelStore src;
    if (!dec || !dec->Decode(0, src) || src.width() != w || src.height() != h)
        return false;
    PixelStore px;
    if (!px.allocate(w, h, PixelFormat32bppARGB))
        return false;
    for (int32_t y = 0; y < h; ++y)
        src.readStraight(y, px.row(y));
    out = std::move(px);
    return true;
}

class ICODecoder : public Decoder {
public:
    ICODecoder(Bytes b, std::vector<Entry> entries) : bytes_(std::move(b)), entries_(std::move(entries)) {}
    GUID RawFormat() const override { return ImageFormatIcon; }
    bool Decode(uint32_t index, PixelStore &out) override {
        if (index != 0)
            return false;
        // the preferred entry first; one that does not decode, or is beyond the limit, gives way
        // to the next (the limit is told when it refused an entry and none decoded)
        bool over = false;
        for (const Entry &e : entries_) {
            if (!Admits(e.width, e.height)) {
                over = over || OverLimit();
                continue;
            }
            if (e.png ? DecodePngEntry(e.data, out) : DecodeBitmapEntry(e.data, out))
                return true;
        }
        NoteOverLimit(over);
        return false;
    }

private:
    Bytes bytes_; // keeps the entries' bytes alive
    std::vector<Entry> entries_;
};

} // namespace

std::unique_ptr<Decoder> OpenICO(const Bytes &bytes) {
    const std::span<const uint8_t> file(*bytes);
    io::ByteReader r(file);
    const uint16_t reserved = r.u16le(), type = r.u16le(), count = r.u16le();
    if (!r.ok() || reserved != 0 || (type != 1 && type != 2) || count == 0)
        return nullptr;
    const size_t dirEnd = 6 + size_t(count) * 16;
    if (dirEnd > file.size())
        return nullptr;
    std::vector<Entry> entries;
    for (size_t i = 0; i < count; ++i) {
        r.seek(6 + i * 16 + 8);
        const uint32_t size = r.u32le(), offset = r.u32le();
        if (!r.ok() || offset < dirEnd || offset >= file.size())
            continue;
        Entry e;
        e.data = file.subspan(offset, std::min<size_t>(size, file.size() - offset));
        if (e.data.size() >= 8 && std::memcmp(e.data.data(), kPngSignature, 8) == 0) {
            e.png = true;
            if (!ReadPngHeader(e.data, e.width, e.height, e.bits))
                continue;
        } else {
            BitmapLayout l;
            if (!ReadBitmapLayout(e.data, l))
                continue;
            e.width = l.width, e.height = l.height, e.bits = l.bits;
        }
        entries.push_back(e);
    }
    if (entries.empty())
        return nullptr;
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int64_t sa = int64_t(a.width) * a.height, sb = int64_t(b.width) * b.height;
        if (sa != sb)
            return sa > sb;
        return a.bits > b.bits;
    });
    return std::make_unique<ICODecoder>(bytes, std::move(entries));
}

} // namespace gdiplus
