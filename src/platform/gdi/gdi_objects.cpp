// The object table of the raster layer and the calls that create, select, query and delete its
// objects: device contexts, bitmaps, brushes, pens, fonts and palettes; system colours.
//
// Handles are non-zero 32-bit numbers handed out in increasing order and never reused within a
// run, so a stale handle finds nothing. Stock objects (the 1 x 1 monochrome bitmap of a fresh
// memory context, the white, grey, black and null brushes, the white, black and null pens, the
// default fonts and palette, and the screen's context) live for the whole run and cannot be
// deleted. A bitmap can be selected into one context at a time and cannot be deleted while it is
// selected. A brush, pen, font or palette deleted while a context still holds it becomes invalid
// for every new use at once and is freed when the last context lets it go.
#include "platform/gdi/gdi_internal.h"

#include <algorithm>

namespace gdi {
namespace detail {

namespace {

// The single table behind every call in this file. Objects sit behind unique_ptr, so a pointer
// from Find stays good while other objects are added, even if the map rehashes; it dies only when
// its own entry is erased.
struct State {
    std::unordered_map<uint32_t, std::unique_ptr<Object>> objects;
    uint32_t next = 1;
    HGDIOBJ stock[20] = {};
    HBITMAP stockBitmap = 0;
    HDC screenDC = 0;
    size_t stockCount = 0;

    // Counting starts at 1, which leaves 0 free to mean "no object" in handles, slots and failure
    // results.
    uint32_t add(std::unique_ptr<Object> o) {
        uint32_t h = next++;
        objects.emplace(h, std::move(o));
        return h;
    }
    // The flag has to be set before the move, since o is empty afterwards. stockCount is what
    // LiveObjectCount subtracts.
    template <class T> uint32_t addStock(std::unique_ptr<T> o) {
        o->stock = true;
        ++stockCount;
        return add(std::move(o));
    }
};

// The type tag must match the C++ class, because FindBrush and SelectObject rely on it before they
// static_cast.
std::unique_ptr<BrushObj> MakeBrush(int style, COLORREF c) {
    auto b = std::make_unique<BrushObj>();
    b->type = OBJ_BRUSH;
    b->style = style;
    b->color = c;
    return b;
}
std::unique_ptr<PenObj> MakePen(int style, int width, COLORREF c) {
    auto p = std::make_unique<PenObj>();
    p->type = OBJ_PEN;
    p->style = style;
    p->width = width;
    p->color = c;
    return p;
}

// Runs inside the initialiser of the static in S(), so it must work through s alone. Calling S(),
// Find or Insert from here would re-enter that initialisation.
State *MakeState() {
    // Never destroyed: objects may be released by static destructors of other modules at exit.
    auto *s = new State;
    s->stock[WHITE_BRUSH] = s->addStock(MakeBrush(BS_SOLID, 0xFFFFFF));
    s->stock[LTGRAY_BRUSH] = s->addStock(MakeBrush(BS_SOLID, 0xC0C0C0));
    s->stock[GRAY_BRUSH] = s->addStock(MakeBrush(BS_SOLID, 0x808080));
    s->stock[DKGRAY_BRUSH] = s->addStock(MakeBrush(BS_SOLID, 0x404040));
    s->stock[BLACK_BRUSH] = s->addStock(MakeBrush(BS_SOLID, 0x000000));
    s->stock[NULL_BRUSH] = s->addStock(MakeBrush(BS_NULL, 0));
    s->stock[WHITE_PEN] = s->addStock(MakePen(PS_SOLID, 1, 0xFFFFFF));
    s->stock[BLACK_PEN] = s->addStock(MakePen(PS_SOLID, 1, 0x000000));
    s->stock[NULL_PEN] = s->addStock(MakePen(PS_NULL, 1, 0));
    // Stock slots that are not filled in this function keep the value 0, and GetStockObject hands
    // that on as "no such object".
    for (int f : {SYSTEM_FONT, DEFAULT_GUI_FONT}) {
        auto font = std::make_unique<FontObj>();
        font->type = OBJ_FONT;
        font->face = f == SYSTEM_FONT ? QStringLiteral("System") : QStringLiteral("Sans Serif");
        font->height = f == SYSTEM_FONT ? 16 : 11;
        s->stock[f] = s->addStock(std::move(font));
    }
    {
        // The twenty static colours of the default palette.
        static const uint32_t kStatic[20] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                             0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
                                             0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                             0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        auto pal = std::make_unique<PaletteObj>();
        pal->type = OBJ_PAL;
        // The table is written as 0xRRGGBB, the reverse of a COLORREF: 0xA6CAF0 becomes red 0xA6,
        // green 0xCA, blue 0xF0.
        for (uint32_t rgb : kStatic)
            pal->entries.push_back(PALETTEENTRY{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 0});
        s->stock[DEFAULT_PALETTE] = s->addStock(std::move(pal));
    }
    {
        auto bmp = std::make_unique<BitmapObj>();
        bmp->type = OBJ_BITMAP;
        // One pixel at one bit. CreateCompatibleBitmap takes its depth from here when asked
        // through a fresh memory context.
        AllocBitmap(bmp->bm, 1, 1, 1, true, false, nullptr);
        s->stockBitmap = s->addStock(std::move(bmp));
    }
    {
        // Built last because it copies handles of stock objects made above. These four are not
        // counted with AddRef, which Release has to tolerate.
        auto dc = std::make_unique<DCObj>();
        dc->type = OBJ_DC;
        dc->screen = true;
        dc->brush = s->stock[WHITE_BRUSH];
        dc->pen = s->stock[BLACK_PEN];
        dc->font = s->stock[SYSTEM_FONT];
        dc->palette = s->stock[DEFAULT_PALETTE];
        s->screenDC = s->addStock(std::move(dc));
    }
    return s;
}

State &S() {
    static State *s = MakeState();
    return *s;
}

// Destroys the object at once, so pointers to it from Find must not be used after this call.
void Free(uint32_t h) {
    S().objects.erase(h);
}

// Counts how many contexts hold a brush, pen, font or palette. Bitmaps are not counted; they
// record their one owner in selectedIn.
void AddRef(uint32_t h) {
    if (Object *o = Find(h))
        ++o->selectCount;
}
// Counterpart of AddRef, and the place where a postponed deletion is carried out.
void Release(uint32_t h) {
    Object *o = Find(h);
    if (!o)
        return;
    // The screen context holds its first stock objects uncounted, so replacing one can arrive here
    // with a count of 0, which must not go below zero.
    if (o->selectCount > 0)
        --o->selectCount;
    // Example: a brush held by two contexts has count 2 when DeleteObject marks it. The first
    // Release leaves 1 and keeps it, the second reaches 0 and frees it.
    if (o->pendingDelete && o->selectCount == 0 && !o->stock)
        Free(h);
}

} // namespace

// Also returns objects marked pendingDelete, so callers that start a new use must check that flag
// themselves. The table keeps ownership of the result.
Object *Find(uint32_t h) {
    if (!h)
        return nullptr;
    auto &m = S().objects;
    auto it = m.find(h);
    return it == m.end() ? nullptr : it->second.get();
}

DCObj *FindDC(HDC h) {
    return FindAs<DCObj>(h, OBJ_DC);
}
BitmapObj *FindBitmap(HBITMAP h) {
    return FindAs<BitmapObj>(h, OBJ_BITMAP);
}
// Does not look at pendingDelete: a context may go on drawing with a brush that was deleted while
// selected, and StateOf fetches it through here.
BrushObj *FindBrush(HBRUSH h) {
    Object *o = Find(h);
    return o && o->type == OBJ_BRUSH ? static_cast<BrushObj *>(o) : nullptr;
}
// Takes ownership; from here on the object is reached by its handle.
uint32_t Insert(std::unique_ptr<Object> o) {
    return S().add(std::move(o));
}

// Accepts null, so the result of FindDC can be passed straight in. The screen context has no
// bitmap behind it and gives null as well.
Bitmap *DCBitmap(DCObj *dc) {
    if (!dc || dc->screen)
        return nullptr;
    BitmapObj *b = FindBitmap(dc->bitmap);
    return b ? &b->bm : nullptr;
}

// Gathers the drawing attributes of a context, which must not be null. The colours and modes are
// copies, but brush points into the object table and is good only until that brush is freed.
DrawState StateOf(const DCObj *dc) {
    DrawState ds;
    ds.text = dc->text;
    ds.bk = dc->bk;
    ds.brush = FindBrush(dc->brush);
    ds.brushOrg = dc->brushOrg;
    ds.stretchMode = dc->stretchMode;
    ds.transparentBk = dc->bkMode == TRANSPARENT;
    return ds;
}

} // namespace detail

using namespace detail;

// ---- device contexts -------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC hdc) {
    // A zero handle is accepted and means no reference context; a non-zero one must name a live
    // context. Nothing is copied from it, so the new context starts with defaults either way.
    if (hdc && !FindDC(hdc))
        return 0;
    State &s = S();
    auto dc = std::make_unique<DCObj>();
    dc->type = OBJ_DC;
    dc->bitmap = s.stockBitmap;
    dc->brush = s.stock[WHITE_BRUSH];
    dc->pen = s.stock[BLACK_PEN];
    dc->font = s.stock[SYSTEM_FONT];
    dc->palette = s.stock[DEFAULT_PALETTE];
    // The bitmap is left out because stock bitmaps are neither counted nor marked with selectedIn,
    // which lets many contexts share the same one.
    for (uint32_t h : {dc->brush, dc->pen, dc->font, dc->palette})
        AddRef(h);
    return Insert(std::move(dc));
}

bool DeleteDC(HDC hdc) {
    DCObj *dc = FindDC(hdc);
    if (!dc || dc->stock)
        return false;
    // Clearing the mark lets the bitmap be selected elsewhere or deleted; otherwise it would stay
    // tied to a handle that no longer exists.
    if (BitmapObj *b = FindBitmap(dc->bitmap); b && b->selectedIn == hdc)
        b->selectedIn = 0;
    // The handles are copied out first because Free destroys dc. Releasing them may in turn free
    // objects whose deletion was waiting for this context.
    HGDIOBJ held[] = {dc->brush, dc->pen, dc->font, dc->palette};
    Free(hdc);
    for (uint32_t h : held)
        Release(h);
    return true;
}

// Every caller gets the same shared context, so attributes set on it persist for the next caller;
// ReleaseDC resets nothing.
HDC GetDC(uint32_t hwnd) {
    return hwnd == 0 ? S().screenDC : 0;
}

int ReleaseDC(uint32_t, HDC hdc) {
    return hdc && hdc == S().screenDC ? 1 : 0;
}

// Returns the previously selected handle, or 0 on failure with the context unchanged. Palettes end
// in the default case and are refused here; they go through SelectPalette.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    DCObj *dc = FindDC(hdc);
    Object *o = Find(obj);
    if (!dc || !o || o->pendingDelete)
        return 0;
    HGDIOBJ *slot = nullptr;
    switch (o->type) {
    case OBJ_BITMAP: {
        if (dc->screen)
            return 0;
        auto *b = static_cast<BitmapObj *>(o);
        // A bitmap held by another context is refused, while one already in this context passes
        // and is caught by the prev == obj test below.
        if (b->selectedIn && b->selectedIn != hdc)
            return 0;
        HBITMAP prev = dc->bitmap;
        if (prev == obj)
            return prev;
        // The old bitmap is unmarked before the new one is marked. The stock bitmap is never
        // marked, so the selectedIn test skips it.
        if (BitmapObj *pb = FindBitmap(prev); pb && pb->selectedIn == hdc)
            pb->selectedIn = 0;
        if (!b->stock)
            b->selectedIn = hdc;
        dc->bitmap = obj;
        return prev;
    }
    case OBJ_BRUSH:
        slot = &dc->brush;
        break;
    case OBJ_PEN:
        slot = &dc->pen;
        break;
    case OBJ_FONT:
        slot = &dc->font;
        break;
    case OBJ_REGION: {
        // a region becomes (a copy of) the clip region; the result is the region's type
        int k = SelectClipRgn(hdc, obj);
        return k == RGN_ERROR ? 0 : HGDIOBJ(k);
    }
    default:
        return 0;
    }
    HGDIOBJ prev = *slot;
    if (prev == obj)
        return prev;
    *slot = obj;
    AddRef(obj);
    // If prev was waiting for deletion and this was its last holder, it is freed here, and the
    // handle returned below then finds nothing.
    Release(prev);
    return prev;
}

HGDIOBJ GetCurrentObject(HDC hdc, int objType) {
    DCObj *dc = FindDC(hdc);
    if (!dc)
        return 0;
    switch (objType) {
    case OBJ_BITMAP:
        return dc->screen ? 0 : dc->bitmap;
    case OBJ_BRUSH:
        return dc->brush;
    case OBJ_PEN:
        return dc->pen;
    case OBJ_FONT:
        return dc->font;
    case OBJ_PAL:
        return dc->palette;
    default:
        return 0;
    }
}

// True means the handle is finished for the caller, not that the memory is gone: an object still
// held by a context is only marked, and Release frees it later. Contexts are refused and need
// DeleteDC, which also lets go of what they hold.
bool DeleteObject(HGDIOBJ obj) {
    Object *o = Find(obj);
    if (!o || o->stock || o->pendingDelete || o->type == OBJ_DC)
        return false;
    if (o->type == OBJ_BITMAP) {
        if (static_cast<BitmapObj *>(o)->selectedIn)
            return false;
        Free(obj);
        return true;
    }
    if (o->selectCount > 0) {
        o->pendingDelete = true;
        return true;
    }
    Free(obj);
    return true;
}

// Both kinds of context are stored as OBJ_DC; the screen flag decides which is reported. Objects
// waiting for deletion count as gone and give 0, though they are still in the table.
int GetObjectType(HGDIOBJ obj) {
    Object *o = Find(obj);
    if (!o || o->pendingDelete)
        return 0;
    if (o->type == OBJ_DC)
        return static_cast<DCObj *>(o)->screen ? OBJ_DC : OBJ_MEMDC;
    return o->type;
}

HGDIOBJ GetStockObject(int which) {
    if (which < 0 || which >= int(std::size(S().stock)))
        return 0;
    return S().stock[which];
}

// The colour is stored as given, without resolving system colour values. CLR_INVALID signals a bad
// handle, since 0 is a valid colour (black).
COLORREF SetBkColor(HDC hdc, COLORREF c) {
    DCObj *dc = FindDC(hdc);
    if (!dc)
        return CLR_INVALID;
    COLORREF prev = dc->bk;
    dc->bk = c;
    return prev;
}
COLORREF GetBkColor(HDC hdc) {
    DCObj *dc = FindDC(hdc);
    return dc ? dc->bk : CLR_INVALID;
}
COLORREF SetTextColor(HDC hdc, COLORREF c) {
    DCObj *dc = FindDC(hdc);
    if (!dc)
        return CLR_INVALID;
    COLORREF prev = dc->text;
    dc->text = c;
    return prev;
}
COLORREF GetTextColor(HDC hdc) {
    DCObj *dc = FindDC(hdc);
    return dc ? dc->text : CLR_INVALID;
}
// An unknown mode is refused with 0 and the old mode stays in force. The stretch mode and ROP2
// setters below follow the same pattern with a range test.
int SetBkMode(HDC hdc, int mode) {
    DCObj *dc = FindDC(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int prev = dc->bkMode;
    dc->bkMode = mode;
    return prev;
}
int GetBkMode(HDC hdc) {
    DCObj *dc = FindDC(hdc);
    return dc ? dc->bkMode : 0;
}
int SetStretchBltMode(HDC hdc, int mode) {
    DCObj *dc = FindDC(hdc);
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    int prev = dc->stretchMode;
    dc->stretchMode = mode;
    return prev;
}
int GetStretchBltMode(HDC hdc) {
    DCObj *dc = FindDC(hdc);
    return dc ? dc->stretchMode : 0;
}
int SetROP2(HDC hdc, int rop2) {
    DCObj *dc = FindDC(hdc);
    if (!dc || rop2 < R2_BLACK || rop2 > R2_WHITE)
        return 0;
    int prev = dc->rop2;
    dc->rop2 = rop2;
    return prev;
}
int GetROP2(HDC hdc) {
    DCObj *dc = FindDC(hdc);
    return dc ? dc->rop2 : 0;
}
bool SetBrushOrgEx(HDC hdc, int x, int y, POINT *previous) {
    DCObj *dc = FindDC(hdc);
    if (!dc)
        return false;
    // The old origin must be written out before it is overwritten.
    if (previous)
        *previous = dc->brushOrg;
    dc->brushOrg = POINT{x, y};
    return true;
}

// ---- bitmaps ---------------------------------------------------------------------------------

HBITMAP CreateDIBSection(HDC, const BITMAPINFO &bmi, uint32_t usage, uint8_t **bits) {
    // Cleared before any check, so that the caller sees null on every failure path.
    if (bits)
        *bits = nullptr;
    const BITMAPINFOHEADER &h = bmi.bmiHeader;
    // The sign of biHeight gives the row order: -5 means five rows, top row first. INT32_MIN is
    // refused because negating it below would overflow.
    if (usage != DIB_RGB_COLORS || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        return 0;
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return 0;
    const bool bitfields = h.biCompression == BI_BITFIELDS;
    // Explicit channel masks are accepted only at 16 and 32 bits per pixel.
    if (h.biCompression != BI_RGB && !(bitfields && (bpp == 16 || bpp == 32)))
        return 0;
    auto obj = std::make_unique<BitmapObj>();
    obj->type = OBJ_BITMAP;
    Bitmap &b = obj->bm;
    if (!AllocBitmap(b, h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight, bpp, h.biHeight < 0, true,
                     bitfields ? bmi.masks : nullptr))
        return 0;
    b.bitfields = bitfields;
    // Copies as many colours as both sides have; surplus input is ignored and missing entries keep
    // what AllocBitmap left.
    for (size_t i = 0; i < b.colors.size() && i < bmi.bmiColors.size(); ++i)
        b.colors[i] = bmi.bmiColors[i];
    // The pixels stay owned by the bitmap, so the pointer is good until the bitmap is deleted.
    // Moving obj into the table moves only the unique_ptr, not the pixels.
    if (bits)
        *bits = b.mem.get();
    return Insert(std::move(obj));
}

// The result follows what is selected in hdc: a section is imitated through AllocLike, another
// bitmap passes on its depth, and the screen gives 32 bits. A fresh memory context holds the 1-bit
// stock bitmap, so it yields a monochrome bitmap.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DCObj *dc = FindDC(hdc);
    if (!dc || width <= 0 || height <= 0)
        return 0;
    auto obj = std::make_unique<BitmapObj>();
    obj->type = OBJ_BITMAP;
    Bitmap *sel = DCBitmap(dc);
    bool ok;
    if (sel && sel->isSection)
        ok = AllocLike(obj->bm, *sel, width, height);
    else
        ok = AllocBitmap(obj->bm, width, height, sel ? sel->bpp : 32, true, false, nullptr);
    return ok ? Insert(std::move(obj)) : 0;
}

HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel, const void *bits) {
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32))
        return 0;
    auto obj = std::make_unique<BitmapObj>();
    obj->type = OBJ_BITMAP;
    Bitmap &b = obj->bm;
    if (!AllocBitmap(b, width, height, int(bitsPerPixel), true, false, nullptr))
        return 0;
    if (bits) {
        // rows of the initial data: top row first, each padded to a multiple of two bytes
        const size_t srcStride = ((size_t(width) * bitsPerPixel + 15) / 16) * 2;
        // Only the used bytes are copied, as source and destination rows may be padded
        // differently. For 17 pixels at 1 bit, srcStride is ((17 + 15) / 16) * 2 = 4 and rowBytes
        // is (17 + 7) / 8 = 3.
        const size_t rowBytes = (size_t(width) * bitsPerPixel + 7) / 8;
        const auto *p = static_cast<const uint8_t *>(bits);
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(b.row(y), p + srcStride * size_t(y), rowBytes);
    }
    return Insert(std::move(obj));
}

bool GetObject(HBITMAP bmp, BITMAP &out) {
    BitmapObj *o = FindBitmap(bmp);
    if (!o)
        return false;
    const Bitmap &b = o->bm;
    out.bmType = 0;
    out.bmWidth = b.width;
    out.bmHeight = b.height;
    out.bmWidthBytes = b.stride;
    out.bmPlanes = 1;
    out.bmBitsPixel = uint16_t(b.bpp);
    // Only sections expose their pixels here; for other bitmaps the pointer is null. GetBitmapView
    // gives it for both.
    out.bmBits = b.isSection ? b.mem.get() : nullptr;
    return true;
}

bool GetObject(HBITMAP bmp, DIBSECTION &out) {
    BitmapObj *o = FindBitmap(bmp);
    if (!o || !o->bm.isSection)
        return false;
    const Bitmap &b = o->bm;
    GetObject(bmp, out.dsBm);
    out.dsBmih = BITMAPINFOHEADER{};
    out.dsBmih.biWidth = b.width;
    // Negative for top-down rows, the same convention that CreateDIBSection reads.
    out.dsBmih.biHeight = b.topDown ? -b.height : b.height;
    out.dsBmih.biBitCount = uint16_t(b.bpp);
    out.dsBmih.biCompression = b.bitfields ? BI_BITFIELDS : BI_RGB;
    out.dsBmih.biSizeImage = uint32_t(b.size);
    out.dsBmih.biClrUsed = b.tableSize();
    for (int i = 0; i < 3; ++i)
        out.dsBitfields[i] = b.bitfields ? b.masks[i] : 0;
    return true;
}

// Works on the section currently selected in hdc, not on a bitmap handle. Returns the number of
// entries written, 0 if there is no section or it has no colour table.
unsigned SetDIBColorTable(HDC hdc, unsigned start, unsigned count, const RGBQUAD *colors) {
    Bitmap *b = DCBitmap(FindDC(hdc));
    if (!b || !b->isSection || b->colors.empty() || !colors)
        return 0;
    unsigned n = unsigned(b->colors.size());
    if (start >= n)
        return 0;
    // The test above keeps n - start from wrapping. With n = 256, start = 250 and count = 10, six
    // entries are copied.
    unsigned k = std::min(count, n - start);
    std::copy(colors, colors + k, b->colors.begin() + start);
    return k;
}

unsigned GetDIBColorTable(HDC hdc, unsigned start, unsigned count, RGBQUAD *colors) {
    Bitmap *b = DCBitmap(FindDC(hdc));
    if (!b || !b->isSection || b->colors.empty() || !colors)
        return 0;
    unsigned n = unsigned(b->colors.size());
    if (start >= n)
        return 0;
    unsigned k = std::min(count, n - start);
    std::copy(b->colors.begin() + start, b->colors.begin() + start + k, colors);
    return k;
}

// ---- brushes, pens, palettes -----------------------------------------------------------------

HBRUSH CreateSolidBrush(COLORREF c) {
    return Insert(MakeBrush(BS_SOLID, c));
}

// Takes a copy of the pixels, so the bitmap may be changed or deleted afterwards without affecting
// the brush.
HBRUSH CreatePatternBrush(HBITMAP bmp) {
    BitmapObj *o = FindBitmap(bmp);
    if (!o)
        return 0;
    const Bitmap &b = o->bm;
    auto br = MakeBrush(BS_PATTERN, 0);
    br->patW = b.width;
    br->patH = b.height;
    br->patMono = b.isMonoDDB();
    br->pat.resize(size_t(b.width) * size_t(b.height));
    for (int32_t y = 0; y < b.height; ++y) {
        uint32_t *row = br->pat.data() + size_t(y) * size_t(b.width);
        ReadRow(b, y, 0, b.width, row);
        // Monochrome patterns keep the values ReadRow delivers. Others are converted from the
        // bitmap's own format to 0x00RRGGBB, with the top byte cleared.
        if (!br->patMono)
            for (int32_t x = 0; x < b.width; ++x)
                row[x] = NativeToArgb(b, row[x]) & 0xFFFFFF;
    }
    return Insert(std::move(br));
}

HPEN CreatePen(int style, int width, COLORREF c) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return 0;
    // A negative width is not an error; it is stored as 0.
    return Insert(MakePen(style, width < 0 ? 0 : width, c));
}

HPALETTE CreatePalette(std::span<const PALETTEENTRY> entries) {
    if (entries.size() > 65536)
        return 0;
    auto pal = std::make_unique<PaletteObj>();
    pal->type = OBJ_PAL;
    pal->entries.assign(entries.begin(), entries.end());
    return Insert(std::move(pal));
}

unsigned GetPaletteEntries(HPALETTE hpal, unsigned start, unsigned count, PALETTEENTRY *out) {
    auto *pal = FindAs<PaletteObj>(hpal, OBJ_PAL);
    if (!pal)
        return 0;
    unsigned n = unsigned(pal->entries.size());
    // A null out asks for the size: the total number of entries is returned, whatever start and
    // count say.
    if (!out)
        return n;
    if (start >= n)
        return 0;
    unsigned k = std::min(count, n - start);
    std::copy(pal->entries.begin() + start, pal->entries.begin() + start + k, out);
    return k;
}

unsigned SetPaletteEntries(HPALETTE hpal, unsigned start, unsigned count, const PALETTEENTRY *in) {
    auto *pal = FindAs<PaletteObj>(hpal, OBJ_PAL);
    if (!pal || !in)
        return 0;
    unsigned n = unsigned(pal->entries.size());
    if (start >= n)
        return 0;
    unsigned k = std::min(count, n - start);
    std::copy(in, in + k, pal->entries.begin() + start);
    return k;
}

// Finds the entry with the smallest squared RGB distance; the flags of an entry play no part. An
// empty palette has no nearest entry and gives CLR_INVALID.
uint32_t GetNearestPaletteIndex(HPALETTE hpal, COLORREF c) {
    auto *pal = FindAs<PaletteObj>(hpal, OBJ_PAL);
    if (!pal || pal->entries.empty())
        return CLR_INVALID;
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    // The largest possible distance is 3 * 255 * 255 = 195075, so the first entry always replaces
    // this start value.
    uint32_t best = 0, bestD = 0xFFFFFFFF;
    for (size_t i = 0; i < pal->entries.size(); ++i) {
        const PALETTEENTRY &e = pal->entries[i];
        int dr = r - e.peRed, dg = g - e.peGreen, db = b - e.peBlue;
        uint32_t d = uint32_t(dr * dr + dg * dg + db * db);
        // The strict comparison makes the lowest index win a tie. In the default palette, COLORREF
        // 0x0000FF (pure red) matches entry 13 exactly and ends the search there.
        if (d < bestD) {
            bestD = d, best = uint32_t(i);
            if (d == 0)
                break;
        }
    }
    return best;
}

// The palette counterpart of SelectObject, with the same counting; the last argument is ignored.
HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, bool) {
    DCObj *dc = FindDC(hdc);
    if (!dc || !FindAs<PaletteObj>(hpal, OBJ_PAL))
        return 0;
    HPALETTE prev = dc->palette;
    if (prev == hpal)
        return prev;
    dc->palette = hpal;
    AddRef(hpal);
    Release(prev);
    return prev;
}

// Remaps nothing: a valid context reports 0 changed entries, and a bad handle gives CLR_INVALID.
unsigned RealizePalette(HDC hdc) {
    return FindDC(hdc) ? 0u : CLR_INVALID;
}

// ---- system colours --------------------------------------------------------------------------

// The classic standard scheme, as 0x00BBGGRR.
static const COLORREF kSysColors[31] = {
    0xC0C0C0, // 0 scroll bar
    0x808000, // 1 desktop (0, 128, 128)
    0x800000, // 2 active caption (0, 0, 128)
    0x808080, // 3 inactive caption
    0xC0C0C0, // 4 menu
    0xFFFFFF, // 5 window
    0x000000, // 6 window frame
    0x000000, // 7 menu text
    0x000000, // 8 window text
    0xFFFFFF, // 9 caption text
    0xC0C0C0, // 10 active border
    0xC0C0C0, // 11 inactive border
    0x808080, // 12 application workspace
    0x800000, // 13 highlight (0, 0, 128)
    0xFFFFFF, // 14 highlight text
    0xC0C0C0, // 15 button face
    0x808080, // 16 button shadow
    0x808080, // 17 grey text
    0x000000, // 18 button text
    0xC0C0C0, // 19 inactive caption text
    0xFFFFFF, // 20 button highlight
    0x000000, // 21 3-D dark shadow
    0xC0C0C0, // 22 3-D light
    0x000000, // 23 tooltip text
    0xE1FFFF, // 24 tooltip background (255, 255, 225)
    0xB5B5B5, // 25 (unnamed)
    0x800000, // 26 hot-tracking (0, 0, 128)
    0xD08410, // 27 active caption gradient (16, 132, 208)
    0xB5B5B5, // 28 inactive caption gradient
    0x800000, // 29 menu highlight (0, 0, 128)
    0xC0C0C0, // 30 menu bar
};

// An index outside the table gives 0, which is also black, so callers that must tell the two apart
// have to check the range first, as OleTranslateColor does.
COLORREF GetSysColor(int index) {
    if (index < 0 || index > 30)
        return 0;
    return kSysColors[index];
}

// Accepts either 0x800000NN with NN a system colour index, or a plain colour with a zero top byte.
// 0x80000005 gives entry 5, 0xFFFFFF; 0x8000001F is index 31 and fails. On failure out is left
// untouched.
bool OleTranslateColor(uint32_t in, COLORREF &out) {
    if ((in >> 8) == 0x800000u) {
        if ((in & 0xFF) > 30)
            return false;
        out = GetSysColor(int(in & 0xFF));
        return true;
    }
    if (in <= 0xFFFFFF) {
        out = in;
        return true;
    }
    return false;
}

// The lenient form, which cannot fail: with the top bit set, the low byte is the index and the
// bits between are ignored, so an index above 30 gives black. Otherwise the top byte is dropped.
COLORREF ResolveColor(COLORREF c) {
    if (c & 0x80000000u)
        return GetSysColor(int(c & 0xFF));
    return c & 0xFFFFFF;
}

// ---- direct access ---------------------------------------------------------------------------

bool GetBitmapView(HBITMAP bmp, BitmapView &out) {
    BitmapObj *o = FindBitmap(bmp);
    if (!o)
        return false;
    Bitmap &b = o->bm;
    out.width = b.width;
    out.height = b.height;
    out.bpp = b.bpp;
    out.stride = b.stride;
    out.topDown = b.topDown;
    out.isSection = b.isSection;
    out.bits = b.mem.get();
    out.colors = std::span<RGBQUAD>(b.colors.data(), b.colors.size());
    for (int i = 0; i < 3; ++i)
        out.masks[i] = b.masks[i];
    return true;
}

HBITMAP GetSelectedBitmap(HDC hdc) {
    DCObj *dc = FindDC(hdc);
    return dc && !dc->screen ? dc->bitmap : 0;
}

// Objects waiting for deletion still count. Stock objects are never erased, so the subtraction
// cannot go below zero, and the result is 0 before the first object is created.
size_t LiveObjectCount() {
    State &s = S();
    return s.objects.size() - s.stockCount;
}

} // namespace gdi
