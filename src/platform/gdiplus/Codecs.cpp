// Choosing a decoder by signature, and the reduction to indexed pixels that the GIF encoder and the
// TIFF encoder at 1, 4 and 8 bits need.
#include "platform/gdiplus/Codecs.h"

#include <cstring>
#include <unordered_map>

namespace gdiplus {

namespace {

// Each opener returns null for bytes it does not take, so the first one to accept wins and the
// order decides. OpenGIF is the only one given the limit, so it is the only one that can set
// *outOverLimit here.
std::unique_ptr<Decoder> OpenAny(const Bytes &bytes, const PixelLimit &inLimit, bool *outOverLimit) {
    if (auto d = OpenPNG(bytes))
        return d;
    if (auto d = OpenJPEG(bytes))
        return d;
    bool gifOver = false;
    if (auto d = OpenGIF(bytes, inLimit, &gifOver))
        return d;
    // A GIF refused for its size also comes back as null. The flag tells it from bytes that are no
    // GIF, and ends the search instead of offering the bytes to the remaining openers.
    if (gifOver) {
        if (outOverLimit)
            *outOverLimit = true;
        return nullptr;
    }
    if (auto d = OpenBMP(bytes))
        return d;
    if (auto d = OpenTIFF(bytes))
        return d;
    if (auto d = OpenICO(bytes))
        return d;
    if (auto d = OpenEMF(bytes))
        return d;
    if (auto d = OpenWMF(bytes))
        return d;
    return nullptr;
}

} // namespace

std::unique_ptr<Decoder> OpenDecoder(const Bytes &bytes, const PixelLimit &inLimit, bool *outOverLimit) {
    // Cleared before any early return, so the caller never reads a value left from an earlier
    // call.
    if (outOverLimit)
        *outOverLimit = false;
    if (!bytes || bytes->empty())
        return nullptr;
    std::unique_ptr<Decoder> d = OpenAny(bytes, inLimit, outOverLimit);
    // Until this call the decoder holds kLayerLimit. Decode comes later and checks sizes through
    // Admits, so the caller's limit has to be in place before the decoder is handed out.
    if (d)
        d->SetLimit(inLimit);
    return d;
}

namespace {

// Any bits other than 1 or 4 gets the 256-entry table: 216 cube colours followed by 40 greys.
std::vector<ARGB> FixedPalette(int32_t bits) {
    std::vector<ARGB> p;
    if (bits == 1)
        return {0xFF000000, 0xFFFFFFFF};
    if (bits == 4) {
        static const uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                         0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                         0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        for (uint32_t c : vga)
            p.push_back(0xFF000000 | c);
        return p;
    }
    // The cube entry for steps r, g, b lies at 36r + 6g + b. For example (51, 102, 255) has steps
    // 1, 2, 5 and index 53.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p.push_back(MakeARGB(255, uint8_t(51 * r), uint8_t(51 * g), uint8_t(51 * b)));
    for (int k = 0; k < 40; ++k) {
        // Adding 19 before dividing by 39 rounds to the nearest grey: k = 0 gives 0, k = 1 gives
        // 274 / 39 = 7, and k = 39 gives 255.
        const uint8_t v = uint8_t((k * 255 + 19) / 39);
        p.push_back(MakeARGB(255, v, v, v));
    }
    return p;
}

// Compares squared RGB distance and ignores the alpha of the palette entries. The largest sum, 3 *
// 255 * 255 = 195075, fits easily in int32_t.
uint32_t Nearest(const std::vector<ARGB> &pal, size_t from, uint8_t r, uint8_t g, uint8_t b) {
    uint32_t best = uint32_t(from);
    int32_t bestD = INT32_MAX;
    for (size_t k = from; k < pal.size(); ++k) {
        const int dr = int((pal[k] >> 16) & 0xFF) - r, dg = int((pal[k] >> 8) & 0xFF) - g,
                  db = int(pal[k] & 0xFF) - b;
        const int32_t d = dr * dr + dg * dg + db * db;
        // The strict comparison leaves ties with the lowest index. Black is at 0 and again at 216
        // in the 8-bit table, and 0 is chosen.
        if (d < bestD)
            bestD = d, best = uint32_t(k);
    }
    return best;
}

// ToIndexed of an indexed image into fewer bits (dst allocated at room entries): what the pixel
// by pixel way below makes, with each palette entry looked at once, when first met.
bool IndexedToFewerBits(const PixelStore &px, size_t room, PixelStore &dst, PixelStore &out) {
    const size_t entries = size_t(1) << BitsOf(px.format());
    // A pixel may hold an index past the end of a short palette; it counts as opaque black instead
    // of reading beyond the vector.
    const auto colour = [&](uint32_t i) { return i < px.palette.size() ? px.palette[i] : MakeARGB(255, 0, 0, 0); };
    // Pass 1: the entries in the order their pixels first occur, and whether they fit.
    std::vector<int32_t> met(entries, -1);
    std::vector<uint32_t> order;
    std::unordered_map<uint32_t, uint32_t> exact;
    std::vector<ARGB> pal;
    bool clear = false, fits = true;
    for (int32_t y = 0; y < px.height() && fits; ++y)
        for (int32_t x = 0; x < px.width(); ++x) {
            const uint32_t i = px.index(x, y);
            if (met[i] >= 0)
                continue;
            met[i] = 0;
            order.push_back(i);
            const ARGB c = colour(i);
            // All fully clear entries share one slot whatever their RGB. Partly transparent ones
            // count as colours and lose their alpha.
            if ((c >> 24) == 0) {
                clear = true;
                continue;
            }
            const uint32_t rgb = c & 0xFFFFFF;
            if (exact.count(rgb))
                continue;
            // A clear entry already met reserves a slot. With room 16, fifteen colours and the
            // clear one fit, and a sixteenth colour ends the scan.
            if (exact.size() + (clear ? 1 : 0) >= room) {
                fits = false;
                break;
            }
            exact.emplace(rgb, uint32_t(pal.size()));
            pal.push_back(0xFF000000 | rgb);
        }
    size_t from = 0;
    // Tested again because a clear entry can turn up after the colours have filled the table:
    // black, white, then clear at room 2 makes 3, and the fixed palette is used.
    if (fits && exact.size() + (clear ? 1 : 0) <= room) {
        // Appended last, so the indices already stored in exact stay right.
        if (clear)
            pal.push_back(0x00000000);
    } else {
        pal = FixedPalette(int32_t(room == 2 ? 1 : room == 16 ? 4 : 8));
        // The stored indices refer to the discarded palette. With exact empty and clear false,
        // every entry goes to its nearest fixed colour, clear ones by their RGB.
        exact.clear();
        clear = false;
    }
    const uint32_t clearIndex = clear ? uint32_t(pal.size() - 1) : 0;
    std::vector<uint32_t> to(entries, 0);
    // Entries that no pixel uses are mapped too. Their result is never read, since the loop below
    // looks up only indices found in the image.
    for (uint32_t i = 0; i < entries; ++i) {
        const ARGB c = colour(i);
        if (clear && (c >> 24) == 0) {
            to[i] = clearIndex;
        } else {
            const auto it = exact.find(c & 0xFFFFFF);
            to[i] = it != exact.end() ? it->second
                                      : Nearest(pal, from, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
        }
    }
    for (int32_t y = 0; y < px.height(); ++y)
        for (int32_t x = 0; x < px.width(); ++x)
            dst.setIndex(x, y, to[px.index(x, y)]);
    dst.palette.assign(room, MakeARGB(255, 0, 0, 0));
    for (size_t k = 0; k < pal.size() && k < room; ++k)
        dst.palette[k] = pal[k];
    out = std::move(dst);
    return true;
}

} // namespace

// Works in dst and moves it to out only after the last read of px, so a false return leaves out as
// it was.
bool ToIndexed(const PixelStore &px, int32_t bits, PixelStore &out) {
    if (!px.valid() || (bits != 1 && bits != 4 && bits != 8))
        return false;
    const PixelFormat f =
        bits == 1 ? PixelFormat1bppIndexed : (bits == 4 ? PixelFormat4bppIndexed : PixelFormat8bppIndexed);
    const size_t room = size_t(1) << bits;
    PixelStore dst;
    if (!dst.allocate(px.width(), px.height(), f))
        return false;
    // The source indices fit as they are, so nothing is matched by colour, and palette entries
    // keep their order and their alpha.
    if (IsIndexed(px.format()) && BitsOf(px.format()) <= bits) {
        dst.palette.assign(room, MakeARGB(255, 0, 0, 0));
        for (size_t k = 0; k < px.palette.size() && k < room; ++k)
            dst.palette[k] = px.palette[k];
        if (BitsOf(px.format()) == bits) { // the same rows: copied whole
            // Bytes that hold pixels, rounded up: 13 pixels at 4 bits are 52 bits, so 7 bytes.
            // Rows are copied one at a time through row(), which makes no assumption about the
            // spacing between them.
            const size_t n = (size_t(px.width()) * size_t(bits) + 7) / 8;
            for (int32_t y = 0; y < px.height(); ++y)
                std::memcpy(dst.row(y), px.row(y), n);
        } else {
            for (int32_t y = 0; y < px.height(); ++y)
                for (int32_t x = 0; x < px.width(); ++x)
                    dst.setIndex(x, y, px.index(x, y));
        }
        out = std::move(dst);
        return true;
    }
    if (IsIndexed(px.format()))
        return IndexedToFewerBits(px, room, dst, out);
    // The exact colours when they fit (with one entry for transparency when some pixel is clear).
    const bool alpha = HasAlpha(px.format()) || IsIndexed(px.format());
    std::vector<uint8_t> row(size_t(px.width()) * 4);
    // Maps each RGB to its place in pal, numbered in order of first appearance from the top left.
    std::unordered_map<uint32_t, uint32_t> exact;
    std::vector<ARGB> pal;
    bool clear = false, fits = true;
    for (int32_t y = 0; y < px.height() && fits; ++y) {
        px.readStraight(y, row.data());
        for (int32_t x = 0; x < px.width(); ++x) {
            const uint8_t *p = &row[size_t(4 * x)];
            // The alpha byte counts only for formats that have alpha. Clear pixels are skipped
            // before their RGB could use up a slot.
            if (alpha && p[3] == 0) {
                clear = true;
                continue;
            }
            const uint32_t rgb = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            if (exact.count(rgb))
                continue;
            if (exact.size() + (clear ? 1 : 0) >= room) {
                // The break leaves only this row; the outer loop stops on fits.
                fits = false;
                break;
            }
            exact.emplace(rgb, uint32_t(pal.size()));
            pal.push_back(0xFF000000 | rgb);
        }
    }
    size_t from = 0;
    // The scan's own check misses a clear pixel that comes after the table is full, so the total
    // is compared once more.
    if (fits && exact.size() + (clear ? 1 : 0) <= room) {
        if (clear) {
            pal.push_back(0x00000000);
        }
    } else {
        pal = FixedPalette(bits);
        exact.clear();
        clear = false;
    }
    const uint32_t clearIndex = clear ? uint32_t(pal.size() - 1) : 0;
    // Remembers the nearest entry per colour, so the palette is searched once for each distinct
    // RGB and not for each pixel.
    std::unordered_map<uint32_t, uint32_t> cache;
    for (int32_t y = 0; y < px.height(); ++y) {
        px.readStraight(y, row.data());
        for (int32_t x = 0; x < px.width(); ++x) {
            const uint8_t *p = &row[size_t(4 * x)];
            uint32_t k;
            // No format test is needed here: clear can be true only if the first pass saw alpha in
            // the format.
            if (clear && p[3] == 0) {
                k = clearIndex;
            } else {
                const uint32_t rgb = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
                auto it = exact.find(rgb);
                if (it != exact.end()) {
                    k = it->second;
                } else {
                    auto c = cache.find(rgb);
                    if (c == cache.end())
                        c = cache.emplace(rgb, Nearest(pal, from, p[2], p[1], p[0])).first;
                    k = c->second;
                }
            }
            dst.setIndex(x, y, k);
        }
    }
    dst.palette.assign(room, MakeARGB(255, 0, 0, 0));
    for (size_t k = 0; k < pal.size() && k < room; ++k)
        dst.palette[k] = pal[k];
    // Unused entries stay opaque black; the encoders write the whole table.
    out = std::move(dst);
    return true;
}

} // namespace gdiplus
