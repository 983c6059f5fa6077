#pragma once
// Internals of the raster layer shared by its source files: the object table, the objects
// themselves, pixel formats and the row conversions that every transfer goes through. Nothing
// above the layer includes this header; later drawing work (pens, text, regions) extends the
// objects and the context here.
#include "platform/gdi/gdi.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace gdi::detail {

// ---- pixel formats ---------------------------------------------------------------------------
// The native value of a pixel is what the bitmap stores: a palette index at 1, 4 and 8 bits, the
// 16-bit word, 0x00RRGGBB at 24 bits and the whole 32-bit word (0xAARRGGBB, blue in the low byte)
// at 32 bits. Raster operations work bitwise on native values.
enum class Fmt { Idx1, Idx4, Idx8, Rgb16, Rgb24, Argb32, Masked32 };

// Pixel memory: large bitmaps are mapped straight from the system (pages arrive zeroed, on first
// touch, in huge pages where the system has them); small ones come from the heap.
struct BitsDeleter {
    size_t mapped = 0; // bytes mapped, 0 for heap memory
    void operator()(uint8_t *p) const;
};
uint8_t *AllocBits(size_t size, bool zeroed, size_t &mapped);

struct Bitmap {
    int32_t width = 0, height = 0, bpp = 0, stride = 0;
    bool topDown = false;
    bool isSection = false;
    bool bitfields = false; // created with BI_BITFIELDS
    Fmt fmt = Fmt::Argb32;
    uint32_t masks[3] = {0, 0, 0};               // red, green, blue at 16 and 32 bits
    std::vector<RGBQUAD> colors;                 // sections of 8 bits or less: 2^bpp entries
    std::unique_ptr<uint8_t[], BitsDeleter> mem; // allocated once, zeroed; never moves
    size_t size = 0;

    uint8_t *row(int32_t y) { return mem.get() + size_t(topDown ? y : height - 1 - y) * size_t(stride); }
    const uint8_t *row(int32_t y) const {
        return mem.get() + size_t(topDown ? y : height - 1 - y) * size_t(stride);
    }
    bool isMonoDDB() const { return bpp == 1 && !isSection; }
    bool indexed() const { return bpp <= 8; }
    // The colour of an index (mono bitmaps without a table: 0 black, 1 white), as 0x00RRGGBB.
    uint32_t indexRgb(uint32_t i) const;
    unsigned tableSize() const { return bpp <= 8 ? (1u << bpp) : 0u; }
};

// Allocates a bitmap of the given layout; false when the size is impossible or memory is short.
bool AllocBitmap(Bitmap &b, int32_t width, int32_t height, int bpp, bool topDown, bool isSection,
                 const uint32_t *masks /* nullptr: the default layout */, bool zeroed = true);
// A bitmap of the same format (colour table, masks) as `like`; scratch copies skip the zeroing.
bool AllocLike(Bitmap &b, const Bitmap &like, int32_t width, int32_t height, bool zeroed = true);

// Reads n native values of image row y starting at column x (all inside the bitmap).
void ReadRow(const Bitmap &b, int32_t y, int32_t x, int32_t n, uint32_t *out);
// Writes n native values; with a mask only the columns whose mask byte is non-zero.
void WriteRow(Bitmap &b, int32_t y, int32_t x, int32_t n, const uint32_t *in, const uint8_t *mask = nullptr);
uint32_t ReadPixel(const Bitmap &b, int32_t x, int32_t y);
void WritePixel(Bitmap &b, int32_t x, int32_t y, uint32_t v);

// Native value <-> 0xAARRGGBB (palette indices through the table; 16 bits by bit replication; the
// alpha byte only from standard 32-bit pixels, 0 otherwise).
uint32_t NativeToArgb(const Bitmap &b, uint32_t v);
// 0x00RRGGBB (alpha taken from the top byte only for standard 32-bit bitmaps) to a native value;
// palette bitmaps take the nearest entry.
uint32_t ArgbToNative(const Bitmap &b, uint32_t argb);
// Nearest entry of a colour table: least squared RGB distance, the first entry on ties.
uint32_t NearestIndex(const RGBQUAD *table, unsigned n, uint32_t rgb);

// The same answer as NearestIndex, faster for many queries: the entries sorted by r + g + b, and
// the search pruned with (difference of the sums)^2 <= 3 x squared distance.
class NearestFinder {
public:
    NearestFinder() = default;
    NearestFinder(const RGBQUAD *table, unsigned n);
    uint32_t find(uint32_t rgb) const;

private:
    struct Entry {
        int sum, r, g, b;
        uint32_t index;
    };
    std::vector<Entry> sorted_;
};

inline uint32_t ColorrefToRgb(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF RgbToColorref(uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}
inline uint32_t DistSq(uint32_t a, uint32_t b) {
    int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
    int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
    int db = int(a & 0xFF) - int(b & 0xFF);
    return uint32_t(dr * dr + dg * dg + db * db);
}
// The bits a native value of this format can hold (the ROP result is cut to them).
uint32_t NativeMask(const Bitmap &b);

// Colours of the transfer partners that the depth conversions read.
struct ConvColors {
    uint32_t srcBk = 0xFFFFFF; // the source context's background colour (0x00RRGGBB)
    uint32_t dstText = 0;      // the destination context's text colour
    uint32_t dstBk = 0xFFFFFF; // the destination context's background colour
    // Device-independent rows without a context (GetDIBits, SetDIBits, StretchDIBits): a colour
    // source goes to a 1-bit destination by the nearest entry of the destination's two colours,
    // and 1-bit rows are copied unchanged only when both tables are alike.
    bool monoByNearest = false;
};

// Converts rows of native source values to native destination values by the layer's rules:
// - between 1-bit bitmaps the bits are copied unchanged;
// - a colour source into a 1-bit destination: a pixel equal (in RGB) to the source context's
//   background colour becomes 1, every other 0;
// - a monochrome bitmap without colour table into a colour destination: 0 gives the destination
//   context's text colour, 1 its background colour;
// - a palette section source goes through its colour table; palette sources of the destination's
//   depth with an identical table copy their indices;
// - colour into a 4- or 8-bit destination: the nearest entry of its table;
// - into 32 bits: a 32-bit source keeps its alpha bytes, any other has alpha 0.
class RowConverter {
public:
    RowConverter(const Bitmap &src, const Bitmap &dst, const ConvColors &cc);
    void convert(const uint32_t *in, int32_t n, uint32_t *out);
    uint32_t one(uint32_t v);
    bool identity() const { return kind_ == Kind::Identity; }

private:
    enum class Kind { Identity, Lut, ToMono, General };
    uint32_t colorToDst(uint32_t argb);
    const Bitmap &src_;
    const Bitmap &dst_;
    Kind kind_ = Kind::General;
    uint32_t srcBk_ = 0;
    std::vector<uint32_t> lut_;
    // small direct-mapped cache of nearest-entry lookups
    std::vector<uint64_t> cache_;
    NearestFinder finder_;
};

// A colour (0xAARRGGBB) into a destination's native value for drawing with brushes and pens:
// alpha 0; 1-bit and palette destinations take the nearest entry (black/white for a monochrome
// bitmap).
uint32_t BrushColorToNative(const Bitmap &dst, COLORREF c);

// ---- objects ---------------------------------------------------------------------------------
struct Object {
    int type = 0;
    bool stock = false;
    bool pendingDelete = false; // deleted while selected: freed when the last context lets go
    int selectCount = 0;
    virtual ~Object() = default;
};

struct BitmapObj : Object {
    Bitmap bm;
    HDC selectedIn = 0;
};

struct BrushObj : Object {
    int style = BS_SOLID; // BS_SOLID, BS_NULL, BS_PATTERN (gdi.h) or a hatch
    COLORREF color = 0;
    // pattern brushes: a copy of the pattern, top row first; monochrome patterns hold 0/1 (drawn
    // with the text and background colours), colour patterns 0x00RRGGBB
    int32_t patW = 0, patH = 0;
    bool patMono = false;
    std::vector<uint32_t> pat;
};

struct PenObj : Object {
    int style = 0;
    int width = 1;
    COLORREF color = 0;
};

struct FontObj : Object {
    QString face;
    int height = 0;
};

struct PaletteObj : Object {
    std::vector<PALETTEENTRY> entries;
};

struct DCObj : Object {
    bool screen = false;
    HBITMAP bitmap = 0;
    HBRUSH brush = 0;
    HPEN pen = 0;
    HFONT font = 0;
    HPALETTE palette = 0;
    COLORREF text = 0;
    COLORREF bk = 0xFFFFFF;
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    int rop2 = R2_COPYPEN;
    POINT brushOrg;
    POINT pos;
};

// The object table (one per process; one thread).
Object *Find(uint32_t h);
template <class T> T *FindAs(uint32_t h, int type) {
    Object *o = Find(h);
    if (!o || o->type != type || o->pendingDelete)
        return nullptr;
    return static_cast<T *>(o);
}
DCObj *FindDC(HDC h);
BitmapObj *FindBitmap(HBITMAP h);
BrushObj *FindBrush(HBRUSH h); // also brushes pending deletion (still selected somewhere)
uint32_t Insert(std::unique_ptr<Object> o);
// The bitmap a context draws into (nullptr for the screen context or a deleted bitmap).
Bitmap *DCBitmap(DCObj *dc);

// ---- transfers (gdi_blit.cpp, gdi_stretch.cpp) -----------------------------------------------
struct DrawState {
    COLORREF text = 0, bk = 0xFFFFFF;
    const BrushObj *brush = nullptr;
    POINT brushOrg;
    int stretchMode = BLACKONWHITE;
    bool dibSource = false;     // the source is device-independent rows (see ConvColors::monoByNearest)
    bool transparentBk = false; // the background mode is TRANSPARENT
};
DrawState StateOf(const DCObj *dc);
bool RopUsesSource(uint32_t rop);
bool RopUsesPattern(uint32_t rop);
bool RopUsesDest(uint32_t rop);
// Evaluates the ternary table bitwise.
inline uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (code & (1u << i)) {
            uint32_t t = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
            r |= t;
        }
    }
    return r;
}

// Block transfer between two bitmaps (src may be nullptr when the code does not use it; src may
// be dst). Coordinates are image coordinates (row 0 at the top).
bool Blit(Bitmap &dst, const DrawState &ds, int32_t x, int32_t y, int32_t w, int32_t h, const Bitmap *src,
          COLORREF srcBk, int32_t sx, int32_t sy, uint32_t rop);
bool Stretch(Bitmap &dst, const DrawState &ds, int32_t x, int32_t y, int32_t w, int32_t h, const Bitmap *src,
             COLORREF srcBk, int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t rop);
// The brush of a transfer, converted once to the destination's native values and tiled from the
// brush origin. `none` for a null brush (codes that use the pattern then draw nothing).
struct Pattern {
    bool none = true;
    bool solid = true;
    uint32_t value = 0;
    int32_t pw = 0, ph = 0, orgX = 0, orgY = 0;
    std::vector<uint32_t> cells;
    // A hatched brush under the TRANSPARENT background mode draws its lines only: lineCells holds
    // 1 where a line is, and lineMask gives the row's mask.
    bool linesOnly = false;
    std::vector<uint8_t> lineCells;
    Pattern(const Bitmap &dst, const DrawState &ds);
    void row(int32_t y, int32_t x, int32_t n, uint32_t *out) const;
    void lineMask(int32_t y, int32_t x, int32_t n, uint8_t *out) const;
};

// Combines a row of converted source values (nullptr when the code does not use them) with the
// pattern and the destination by the code and writes the columns whose mask byte is set.
void CombineRow(Bitmap &dst, const Pattern &pat, int32_t y, int32_t x, int32_t n, const uint32_t *srcRow,
                uint32_t rop, const uint8_t *mask);
// A copy of the rectangle [x, x + w) x [y, y + h) of a bitmap (inside it), same format.
bool CopyRect(const Bitmap &src, int32_t x, int32_t y, int32_t w, int32_t h, Bitmap &out);
ConvColors ColorsOf(const DrawState &ds, COLORREF srcBk);

// ---- clipping of block transfers -------------------------------------------------------------
// True when the context has a clip region selected and no clipped transfer is under way on this
// thread already (a transfer run by another one is clipped by the outer one).
bool ClipPending(HDC hdc);
// Runs `fn(ctx)` and puts back every pixel of `area` (device) outside the context's clip region.
bool RunClipped(HDC hdc, const RECT &area, bool (*fn)(void *), void *ctx);
// A block transfer that writes at most the pixels of `area`, clipped to the context's clip region;
// without one it runs as it is.
template <class F> bool Clipped(HDC hdc, const RECT &area, F op) {
    if (!ClipPending(hdc))
        return op();
    return RunClipped(
        hdc, area, [](void *p) { return (*static_cast<F *>(p))(); }, &op);
}
// The device rectangle [x, x + w) x [y, y + h) of either sign of extent, one pixel wider on every
// side (mirrored transfers may reach one pixel past the origin), clamped to 32 bits.
RECT TransferArea(int64_t x, int64_t y, int64_t w, int64_t h);

} // namespace gdi::detail
