// Block transfers with ternary raster operations, pattern fills and single pixels.
//
// A raster operation code carries its truth table in bits 16..23: the result bit for pattern bit
// P, source bit S and destination bit D is bit ((P << 2) | (S << 1) | D) of that byte. It is
// evaluated bitwise on the destination's native pixel values: palette indices at 1, 4 and 8 bits,
// the 16-bit word, the 24-bit value, and the whole 32-bit value (alpha included) at 32 bits. The
// source is first converted to the destination's format (see RowConverter), the brush too (with
// alpha 0 at 32 bits). Transfers are clipped at both bitmaps' edges: destination pixels whose
// source pixel lies outside the source bitmap stay as they are. Source and destination may be the
// same bitmap, overlapping or not: the source rectangle is copied aside first.
#include "platform/gdi/gdi_draw_internal.h"

#include <algorithm>

namespace gdi {
namespace detail {

// Compares each table entry for S = 0 with its partner for S = 1, two bits higher; 0x33 keeps the
// S = 0 positions. PATCOPY (0xF0) gives 0x3C ^ 0xF0 = 0xCC, and 0xCC & 0x33 is 0, so no source is
// needed.
bool RopUsesSource(uint32_t rop) {
    uint32_t c = (rop >> 16) & 0xFF;
    return ((c >> 2) ^ c) & 0x33;
}
// P has weight 4, so this compares the two halves of the table. PATINVERT (0x5A) gives 0x05 ^ 0x5A
// = 0x5F, whose low half is not zero, so it needs a brush.
bool RopUsesPattern(uint32_t rop) {
    uint32_t c = (rop >> 16) & 0xFF;
    return ((c >> 4) ^ c) & 0x0F;
}
// D has weight 1, so neighbouring bits are compared. SRCCOPY (0xCC) gives 0x66 ^ 0xCC = 0xAA, and
// 0xAA & 0x55 is 0, so the old pixels need not be read.
bool RopUsesDest(uint32_t rop) {
    uint32_t c = (rop >> 16) & 0xFF;
    return ((c >> 1) ^ c) & 0x55;
}

// The source background is a separate argument because it belongs to the source DC, while ds
// describes the destination.
ConvColors ColorsOf(const DrawState &ds, COLORREF srcBk) {
    ConvColors cc;
    cc.srcBk = ColorrefToRgb(ResolveColor(srcBk));
    cc.dstText = ColorrefToRgb(ResolveColor(ds.text));
    cc.dstBk = ColorrefToRgb(ResolveColor(ds.bk));
    cc.monoByNearest = ds.dibSource;
    return cc;
}

// Converts the brush to native destination values once, so that row() only has to copy. With no
// brush or a null one it returns before clearing none, and Blit then skips operations that need a
// pattern.
Pattern::Pattern(const Bitmap &dst, const DrawState &ds) {
    const BrushObj *b = ds.brush;
    if (!b || b->style == BS_NULL)
        return;
    none = false;
    // A brush without usable pattern dimensions is drawn as a solid colour. This also keeps pw and
    // ph above zero for the modulo in row() and lineMask().
    if (b->style == BS_SOLID || b->patW <= 0 || b->patH <= 0) {
        solid = true;
        value = BrushColorToNative(dst, b->color);
        return;
    }
    solid = false;
    pw = b->patW, ph = b->patH;
    orgX = ds.brushOrg.x, orgY = ds.brushOrg.y;
    cells.resize(b->pat.size());
    if (b->style == BS_HATCHED_STYLE) {
        const uint32_t line = BrushColorToNative(dst, b->color), gap = BrushColorToNative(dst, ds.bk);
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = b->pat[i] ? line : gap;
        // With a transparent background only the hatch lines may be drawn, so a parallel mask
        // marks them with 1 and the gaps with 0.
        if (ds.transparentBk) {
            linesOnly = true;
            lineCells.resize(b->pat.size());
            for (size_t i = 0; i < lineCells.size(); ++i)
                lineCells[i] = b->pat[i] ? 1 : 0;
        }
    } else if (b->patMono) {
        // a monochrome pattern draws its 0 bits in the text colour, its 1 bits in the background colour
        const uint32_t v0 = BrushColorToNative(dst, ds.text), v1 = BrushColorToNative(dst, ds.bk);
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = (b->pat[i] & 1) ? v1 : v0;
    } else {
        // A cell equal to the one before it reuses that conversion, so a run of one colour is
        // converted once.
        uint32_t lastIn = 0xFFFFFFFF, lastOut = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (b->pat[i] != lastIn)
                lastIn = b->pat[i], lastOut = ArgbToNative(dst, lastIn & 0xFFFFFF);
            cells[i] = lastOut;
        }
    }
}

// Writes n pattern values for row y from column x, tiled from the brush origin and not from the
// rectangle, so adjoining fills line up.
void Pattern::row(int32_t y, int32_t x, int32_t n, uint32_t *out) const {
    if (solid) {
        std::fill(out, out + n, value);
        return;
    }
    int64_t py = (int64_t(y) - orgY) % ph;
    if (py < 0)
        py += ph;
    const uint32_t *r = cells.data() + size_t(py) * size_t(pw);
    // The remainder keeps the sign of a negative offset and has to be lifted: with pw = 8, an
    // offset of -3 gives -3 and then 5. The subtraction is done in 64 bits so it cannot overflow.
    int64_t px = (int64_t(x) - orgX) % pw;
    if (px < 0)
        px += pw;
    for (int32_t i = 0; i < n; ++i) {
        out[i] = r[px];
        if (++px == pw)
            px = 0;
    }
}

// Uses the same phase as row(), so mask and colours stay aligned. Call it only when linesOnly is
// set, since lineCells is empty otherwise.
void Pattern::lineMask(int32_t y, int32_t x, int32_t n, uint8_t *out) const {
    int64_t py = (int64_t(y) - orgY) % ph;
    if (py < 0)
        py += ph;
    const uint8_t *r = lineCells.data() + size_t(py) * size_t(pw);
    int64_t px = (int64_t(x) - orgX) % pw;
    if (px < 0)
        px += pw;
    for (int32_t i = 0; i < n; ++i) {
        out[i] = r[px];
        if (++px == pw)
            px = 0;
    }
}

// Applies the operation to one row that the caller has already clipped. srcRow must already be in
// the destination's format, and may be null only when the operation does not use the source.
void CombineRow(Bitmap &dst, const Pattern &pat, int32_t y, int32_t x, int32_t n, const uint32_t *srcRow,
                uint32_t rop, const uint8_t *mask) {
    const uint8_t code = uint8_t(rop >> 16);
    const uint32_t m = NativeMask(dst);
    // The buffers are kept per thread and only grow, which saves allocations between rows. They
    // are resized together, so the size of out stands for all three.
    thread_local std::vector<uint32_t> pbuf, dbuf, out;
    if (out.size() < size_t(n))
        out.resize(size_t(n)), pbuf.resize(size_t(n)), dbuf.resize(size_t(n));
    // An operand that is not needed is not loaded, and its buffer may still hold values from an
    // earlier row.
    const bool needP = RopUsesPattern(rop), needD = RopUsesDest(rop);
    if (needP)
        pat.row(y, x, n, pbuf.data());
    if (needD)
        ReadRow(dst, y, x, n, dbuf.data());
    const uint32_t *P = pbuf.data(), *S = srcRow, *D = dbuf.data();
    uint32_t *O = out.data();
    switch (code) {
    case 0xCC: // SRCCOPY
        WriteRow(dst, y, x, n, S, mask);
        return;
    case 0xF0: // PATCOPY
        WriteRow(dst, y, x, n, P, mask);
        return;
    case 0x00: // BLACKNESS
        std::fill(O, O + n, 0u);
        break;
    case 0xFF: // WHITENESS
        std::fill(O, O + n, m);
        break;
    case 0x88: // SRCAND
        for (int32_t i = 0; i < n; ++i)
            O[i] = S[i] & D[i];
        break;
    case 0xEE: // SRCPAINT
        for (int32_t i = 0; i < n; ++i)
            O[i] = S[i] | D[i];
        break;
    case 0x66: // SRCINVERT
        for (int32_t i = 0; i < n; ++i)
            O[i] = S[i] ^ D[i];
        break;
    // The complement also sets bits above the pixel's width, and m removes them: at 8 bits, 0x0F
    // becomes 0xFFFFFFF0 and then 0xF0.
    case 0x55: // DSTINVERT
        for (int32_t i = 0; i < n; ++i)
            O[i] = ~D[i] & m;
        break;
    case 0x5A: // PATINVERT
        for (int32_t i = 0; i < n; ++i)
            O[i] = P[i] ^ D[i];
        break;
    // Zero stands in for an unused pattern or destination. That cannot change the result, because
    // the table gives the same answer for either value of such an operand.
    default: {
        static const uint32_t kZero = 0;
        for (int32_t i = 0; i < n; ++i)
            O[i] = Rop3(code, needP ? P[i] : kZero, S ? S[i] : kZero, needD ? D[i] : kZero) & m;
        break;
    }
    }
    WriteRow(dst, y, x, n, O, mask);
}

// Copies a rectangle into a new bitmap laid out like src. The caller must clip it to src first, as
// the edges are not checked here.
bool CopyRect(const Bitmap &src, int32_t x, int32_t y, int32_t w, int32_t h, Bitmap &out) {
    if (!AllocLike(out, src, w, h, false))
        return false;
    if (src.bpp >= 8) {
        const size_t bytes = size_t(src.bpp / 8);
        for (int32_t r = 0; r < h; ++r) {
            uint8_t *o = out.row(r);
            std::memcpy(o, src.row(y + r) + size_t(x) * bytes, size_t(w) * bytes);
            std::memset(o + size_t(w) * bytes, 0, size_t(out.stride) - size_t(w) * bytes);
        }
        return true;
    }
    // Below 8 bits a row can start in the middle of a byte, so pixels are unpacked and packed
    // again. Clearing first leaves the unused bits at the end of each row zero.
    std::memset(out.mem.get(), 0, out.size);
    std::vector<uint32_t> buf(static_cast<size_t>(w));
    for (int32_t r = 0; r < h; ++r) {
        ReadRow(src, y + r, x, w, buf.data());
        WriteRow(out, r, 0, w, buf.data());
    }
    return true;
}

// Nothing to draw counts as success: an empty size, a fully clipped area or a missing brush. It
// fails when a needed source is absent or the copy of an overlapping source cannot be made.
bool Blit(Bitmap &dst, const DrawState &ds, int32_t x, int32_t y, int32_t w, int32_t h, const Bitmap *src,
          COLORREF srcBk, int32_t sx, int32_t sy, uint32_t rop) {
    if (w <= 0 || h <= 0)
        return true;
    const bool useS = RopUsesSource(rop);
    if (useS && !src)
        return false;
    // The edges are 64-bit because x + w can exceed the 32-bit range.
    int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    int64_t x1 = std::min<int64_t>(int64_t(x) + w, dst.width),
            y1 = std::min<int64_t>(int64_t(y) + h, dst.height);
    // With x = 10, w = 20, sx = -5 and a source 12 wide, columns 10 to 30 shrink to 15 to 27 (end
    // excluded).
    if (useS) {
        // destination column c reads source column sx + (c - x)
        x0 = std::max<int64_t>(x0, int64_t(x) - sx);
        x1 = std::min<int64_t>(x1, int64_t(x) - sx + src->width);
        y0 = std::max<int64_t>(y0, int64_t(y) - sy);
        y1 = std::min<int64_t>(y1, int64_t(y) - sy + src->height);
    }
    if (x0 >= x1 || y0 >= y1)
        return true;
    Pattern pat(dst, ds);
    if (RopUsesPattern(rop) && pat.none)
        return true;
    const int32_t n = int32_t(x1 - x0);
    if (!useS) {
        std::vector<uint8_t> mask;
        const bool masked = pat.linesOnly && RopUsesPattern(rop);
        if (masked)
            mask.resize(size_t(n));
        // The mask is rebuilt for each row because the pattern row changes with r.
        for (int64_t r = y0; r < y1; ++r) {
            if (masked)
                pat.lineMask(int32_t(r), int32_t(x0), n, mask.data());
            CombineRow(dst, pat, int32_t(r), int32_t(x0), n, nullptr, rop, masked ? mask.data() : nullptr);
        }
        return true;
    }
    // The source start moves by as much as clipping cut off: in the example above, -5 + (15 - 10)
    // = 0.
    int64_t scol = int64_t(sx) + (x0 - x), srow0 = int64_t(sy) + (y0 - y);
    Bitmap tmp;
    const Bitmap *s = src;
    // Only the clipped part is copied aside. The copy starts at its own origin, so both source
    // offsets return to 0.
    if (src == &dst) {
        if (!CopyRect(*src, int32_t(scol), int32_t(srow0), n, int32_t(y1 - y0), tmp))
            return false;
        s = &tmp;
        scol = 0, srow0 = 0;
    }
    RowConverter conv(*s, dst, ColorsOf(ds, srcBk));
    const uint8_t code = uint8_t(rop >> 16);
    // When no conversion is needed, a plain copy can move whole bytes. Smaller formats share a
    // byte between pixels and take the general path below.
    if (code == 0xCC && conv.identity() && dst.bpp >= 8) {
        const size_t bytes = size_t(dst.bpp / 8);
        for (int64_t r = y0; r < y1; ++r)
            std::memmove(dst.row(int32_t(r)) + size_t(x0) * bytes,
                         s->row(int32_t(srow0 + (r - y0))) + size_t(scol) * bytes, size_t(n) * bytes);
        return true;
    }
    std::vector<uint32_t> raw(static_cast<size_t>(n)), conv_row(static_cast<size_t>(n));
    for (int64_t r = y0; r < y1; ++r) {
        ReadRow(*s, int32_t(srow0 + (r - y0)), int32_t(scol), n, raw.data());
        conv.convert(raw.data(), n, conv_row.data());
        CombineRow(dst, pat, int32_t(r), int32_t(x0), n, conv_row.data(), rop, nullptr);
    }
    return true;
}

// A rectangle [a0, a1) of any 32-bit edges as an origin and a size that fit 32 bits; the parts
// cut away lie outside every bitmap.
static void ClampSpan(int64_t a0, int64_t a1, int32_t &origin, int32_t &size) {
    // Moving the origin does not shift a pattern, whose phase comes from absolute coordinates.
    // Edges -10 and 5 become origin -1 and size 6; a reversed span gets size 0, which Blit treats
    // as nothing to draw.
    a0 = std::max<int64_t>(a0, -1);
    a1 = std::min<int64_t>(a1, INT32_MAX);
    origin = int32_t(a0);
    size = a1 > a0 ? int32_t(a1 - a0) : 0;
}

namespace {
thread_local int tClipDepth = 0; // clipped transfers under way on this thread
} // namespace

// Inside RunClipped this answers false, so a transfer made by the callback draws directly and does
// not start clipping again.
bool ClipPending(HDC hdc) {
    if (tClipDepth > 0)
        return false;
    const DrawDC *d = Draw(hdc);
    return d && d->hasClip;
}

bool RunClipped(HDC hdc, const RECT &area, bool (*fn)(void *), void *ctx) {
    DCObj *dc = FindDC(hdc);
    DrawDC *d = Draw(hdc);
    if (!dc || !d)
        return fn(ctx);
    // The destructor lowers the count on every way out, including an exception; otherwise this
    // thread would go on ignoring clip regions.
    struct Depth {
        Depth() { ++tClipDepth; }
        ~Depth() { --tClipDepth; }
    } depth;
    return WithClip(dc, *d, area, [&] { return fn(ctx); });
}

// Bounds of a transfer with a margin of one pixel, for extents of either sign: x = 10 and w = -4
// give left 5 and right 11. Clamping to half the 32-bit range keeps right - left within 32 bits.
RECT TransferArea(int64_t x, int64_t y, int64_t w, int64_t h) {
    auto c = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    return RECT{c(std::min(x, x + w) - 1), c(std::min(y, y + h) - 1), c(std::max(x, x + w) + 1),
                c(std::max(y, y + h) + 1)};
}

} // namespace detail

using namespace detail;

bool SetRect(RECT &r, int left, int top, int right, int bottom) {
    r.left = left, r.top = top, r.right = right, r.bottom = bottom;
    return true;
}

// The brush replaces the DC's own only in the local state, so the DC's selection is unchanged.
// Both handles are checked before the screen case, where there are no pixels to fill.
int FillRect(HDC hdc, const RECT &r, HBRUSH brush) {
    DCObj *dc = FindDC(hdc);
    BrushObj *b = FindAs<BrushObj>(brush, OBJ_BRUSH);
    if (!dc || !b)
        return 0;
    if (dc->screen)
        return 1;
    Bitmap *bm = DCBitmap(dc);
    if (!bm)
        return 0;
    DrawState ds = StateOf(dc);
    ds.brush = b;
    int32_t x, y, w, h;
    ClampSpan(r.left, r.right, x, w);
    ClampSpan(r.top, r.bottom, y, h);
    Clipped(hdc, TransferArea(x, y, w, h),
            [&] { return Blit(*bm, ds, x, y, w, h, nullptr, 0, 0, 0, PATCOPY); });
    return 1;
}

// Operations that read a source are refused, since there is none to give them.
bool PatBlt(HDC hdc, int x, int y, int w, int h, uint32_t rop) {
    DCObj *dc = FindDC(hdc);
    if (!dc || RopUsesSource(rop))
        return false;
    if (dc->screen)
        return true;
    Bitmap *bm = DCBitmap(dc);
    if (!bm)
        return false;
    // a negative extent reaches to the left of (above) the origin
    int32_t x0, y0, cw, ch;
    // With x = 10 and w = -4 the span is 6 to 10, so columns 6 to 9 are filled.
    ClampSpan(w < 0 ? int64_t(x) + w : x, w < 0 ? x : int64_t(x) + w, x0, cw);
    ClampSpan(h < 0 ? int64_t(y) + h : y, h < 0 ? y : int64_t(y) + h, y0, ch);
    return Clipped(hdc, TransferArea(x0, y0, cw, ch),
                   [&] { return Blit(*bm, StateOf(dc), x0, y0, cw, ch, nullptr, 0, 0, 0, rop); });
}

bool BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, uint32_t rop) {
    DCObj *d = FindDC(dest);
    if (!d)
        return false;
    DCObj *s = nullptr;
    const Bitmap *sb = nullptr;
    // The source handle is looked up only if the operation reads it, so src is ignored for
    // operations such as PATCOPY or BLACKNESS.
    if (RopUsesSource(rop)) {
        s = FindDC(src);
        if (!s)
            return false;
        sb = DCBitmap(s);
        if (!sb)
            return s->screen; // the screen has no pixels to read: nothing to copy
    }
    if (d->screen)
        return true;
    Bitmap *db = DCBitmap(d);
    if (!db)
        return false;
    // The source DC's background colour goes along for the colour conversion. Unlike in PatBlt, a
    // negative extent is not turned round here, and Blit draws nothing for it.
    return Clipped(dest, TransferArea(x, y, w, h),
                   [&] { return Blit(*db, StateOf(d), x, y, w, h, sb, s ? s->bk : 0, sx, sy, rop); });
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    Bitmap *b = DCBitmap(FindDC(hdc));
    if (!b || x < 0 || y < 0 || x >= b->width || y >= b->height)
        return CLR_INVALID;
    // Alpha is dropped, so a 32-bit pixel reports only its colour.
    return RgbToColorref(NativeToArgb(*b, ReadPixel(*b, x, y)) & 0xFFFFFF);
}

// Returns the colour actually stored, which can differ from c when the format cannot hold it
// exactly. ClipPending is true only if Draw finds a state, so the dereference after it is valid.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c) {
    Bitmap *b = DCBitmap(FindDC(hdc));
    if (!b || x < 0 || y < 0 || x >= b->width || y >= b->height)
        return CLR_INVALID;
    // a pixel outside the clip region is not set
    if (ClipPending(hdc) && !Draw(hdc)->clip.contains(x, y))
        return CLR_INVALID;
    uint32_t v = BrushColorToNative(*b, c);
    WritePixel(*b, x, y, v);
    return RgbToColorref(NativeToArgb(*b, v) & 0xFFFFFF);
}

bool SetPixelV(HDC hdc, int x, int y, COLORREF c) {
    return SetPixel(hdc, x, y, c) != CLR_INVALID;
}

} // namespace gdi
