#pragma once
// The raster graphics layer: bitmap sections, memory device contexts, brushes, the block transfers
// with the full table of ternary raster operations, stretching with its four modes, pixel access,
// colour tables and palettes. A pixel-exact software implementation over our own bitmap memory, laid
// out as device-independent bitmaps are: rows padded to four bytes, bottom-up unless created
// top-down, 32-bit pixels blue, green, red, alpha, colour tables of blue, green, red, 0 entries.
//
// Handles are small non-zero numbers handed out in increasing order and never reused within a run;
// 0 means "no object". Everything runs on one thread.
//
// Objects. Bitmap memory is allocated once, zeroed, and never moves while the bitmap lives. Stock
// objects (GetStockObject, the 1 x 1 monochrome bitmap of a fresh memory context, the screen's
// context) cannot be deleted. A bitmap is selected into at most one context; deleting it while it
// is selected fails. A brush, pen, font or palette deleted while a context still holds it is
// invalid at once for every new use and freed when the last context lets it go. DeleteDC
// deselects everything. LiveObjectCount counts every object that is not stock.
//
// Formats. Sections of 1, 4, 8, 16 (5-5-5, or the masks of BI_BITFIELDS such as 5-6-5), 24 and 32
// bits (blue, green, red, alpha; BI_BITFIELDS with other masks too). Device-dependent bitmaps are
// monochrome (1 bit, no colour table: 0 black, 1 white) or 32 bits, top-down, rows padded to four
// bytes. 16-bit fields are widened to 8 bits by repeating their bits and narrowed by keeping
// their high bits.
//
// Raster operations. The code's bits 16..23 are its truth table: the result bit for pattern bit P,
// source bit S and destination bit D is bit ((P << 2) | (S << 1) | D) of that byte. It is applied
// bitwise to the destination's native values: palette indices at 1, 4 and 8 bits, the 16-bit
// word, the 24-bit value, and the whole 32-bit value, alpha included, at 32 bits. The brush is
// converted to the destination's format first (alpha 0 at 32 bits; the nearest entry on palette
// and 1-bit destinations, black or white on a monochrome bitmap); with the null brush the codes
// that use the pattern draw nothing. Transfers are clipped at both bitmaps' edges (destination
// pixels whose source lies outside the source bitmap stay as they are); source and destination
// may be the same bitmap, overlapping.
//
// Depth conversions of a source into the destination's format:
//   - between 1-bit bitmaps the bits are copied unchanged;
//   - colour into 1 bit: a pixel equal (in red, green and blue) to the SOURCE context's background
//     colour becomes 1, every other 0;
//   - a monochrome bitmap (no colour table) into colour: 0 gives the destination context's text
//     colour, 1 its background colour;
//   - a 1-, 4- or 8-bit section goes through its colour table; between sections of one depth with
//     identical tables the indices are copied;
//   - colour into a 4- or 8-bit section: the nearest entry (least squared red, green, blue
//     distance; the first entry on ties);
//   - into 32 bits: a 32-bit source keeps its alpha bytes, any other source gives alpha 0.
// Device-independent rows without a context (GetDIBits, SetDIBits, StretchDIBits,
// SetDIBitsToDevice) go into 1 bit by the nearest of the two colours instead.
//
// The screen's context (GetDC(0)) has no pixels: drawing on it does nothing, reading gives
// CLR_INVALID, copying from it copies nothing.
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace gdi {

using HGDIOBJ = uint32_t;
using HDC = uint32_t;
using HBITMAP = uint32_t;
using HBRUSH = uint32_t;
using HPEN = uint32_t;
using HFONT = uint32_t;
using HPALETTE = uint32_t;
using HRGN = uint32_t;
using COLORREF = uint32_t; // 0x00BBGGRR; the top bit set marks a system colour (0x800000nn)

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

inline constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}
inline constexpr uint8_t GetRValue(COLORREF c) {
    return uint8_t(c);
}
inline constexpr uint8_t GetGValue(COLORREF c) {
    return uint8_t(c >> 8);
}
inline constexpr uint8_t GetBValue(COLORREF c) {
    return uint8_t(c >> 16);
}

// Object types (GetObjectType).
enum : int {
    OBJ_PEN = 1,
    OBJ_BRUSH = 2,
    OBJ_DC = 3,
    OBJ_PAL = 5,
    OBJ_FONT = 6,
    OBJ_BITMAP = 7,
    OBJ_REGION = 8,
    OBJ_MEMDC = 10,
};

// Raster operations (the ternary table: bits 16..23 of the code are the truth table).
enum : uint32_t {
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086,
    SRCAND = 0x008800C6,
    SRCINVERT = 0x00660046,
    SRCERASE = 0x00440328,
    NOTSRCCOPY = 0x00330008,
    NOTSRCERASE = 0x001100A6,
    MERGECOPY = 0x00C000CA,
    MERGEPAINT = 0x00BB0226,
    PATCOPY = 0x00F00021,
    PATPAINT = 0x00FB0A09,
    PATINVERT = 0x005A0049,
    DSTINVERT = 0x00550009,
    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062,
};

// Stretch modes.
enum : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };
// Background modes.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
// Binary raster operations of pens (SetROP2).
enum : int {
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16,
};
// Stock objects.
enum : int {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    SYSTEM_FONT = 13,
    DEFAULT_PALETTE = 15, // the twenty static colours
    DEFAULT_GUI_FONT = 17,
};
// Pen styles.
enum : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6,
};
// Compression of bitmap headers.
enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };
// Colour usage.
enum : uint32_t { DIB_RGB_COLORS = 0 };
// Image types and load flags (LoadImage).
enum : uint32_t { IMAGE_BITMAP = 0, LR_LOADFROMFILE = 0x10, LR_CREATEDIBSECTION = 0x2000 };

struct RGBQUAD {
    uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};

struct BITMAPINFOHEADER {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0; // negative: top-down rows
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = BI_RGB;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

// The header followed by its colour table (2^bits entries for 8 bits or less; none above) and, for
// BI_BITFIELDS at 16 or 32 bits, the red, green and blue masks.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    std::vector<RGBQUAD> bmiColors;
    uint32_t masks[3] = {0, 0, 0};
};

struct BITMAP {
    int32_t bmType = 0;
    int32_t bmWidth = 0;
    int32_t bmHeight = 0;
    int32_t bmWidthBytes = 0;
    uint16_t bmPlanes = 1;
    uint16_t bmBitsPixel = 0;
    void *bmBits = nullptr;
};

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih; // biHeight negative for a top-down section
    uint32_t dsBitfields[3] = {0, 0, 0};
};

struct RECT {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
struct POINT {
    int32_t x = 0, y = 0;
};

// ---- device contexts -------------------------------------------------------------------------
// CreateCompatibleDC(0) gives a memory context compatible with the screen; a new memory context
// holds the stock 1 x 1 monochrome bitmap, the black pen, the white brush, text colour black,
// background colour white, background mode OPAQUE, stretch mode BLACKONWHITE and R2_COPYPEN.
HDC CreateCompatibleDC(HDC hdc);
bool DeleteDC(HDC hdc);
// The screen's context (hwnd 0): a 32-bit device without pixels of its own.
HDC GetDC(uint32_t hwnd);
int ReleaseDC(uint32_t hwnd, HDC hdc);

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj); // the previous object of that kind, 0 on failure
HGDIOBJ GetCurrentObject(HDC hdc, int objType);
bool DeleteObject(HGDIOBJ obj); // false for stock objects and for bitmaps selected into a context
int GetObjectType(HGDIOBJ obj); // 0 for no object
HGDIOBJ GetStockObject(int which);

COLORREF SetBkColor(HDC hdc, COLORREF c);
COLORREF GetBkColor(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF c);
COLORREF GetTextColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode); // previous mode, 0 on failure
int GetStretchBltMode(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
bool SetBrushOrgEx(HDC hdc, int x, int y, POINT *previous);

// ---- bitmaps ---------------------------------------------------------------------------------
// A section of the header's size and depth (1, 4, 8, 16, 24 or 32 bits; BI_RGB or, at 16 and 32
// bits, BI_BITFIELDS) with zeroed pixel memory; *bits receives its first byte. The colour table
// is taken from bmi.bmiColors (missing entries are black).
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO &bmi, uint32_t usage, uint8_t **bits);
// A bitmap in the format of the bitmap selected into hdc (monochrome for a fresh memory context),
// or 32 bits for the screen's context. With a section selected, a section of its format (depth,
// masks, colour table, row order). 0 for a width or height below 1.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// A device-dependent bitmap: 1 bit per pixel (monochrome: 0 black, 1 white) or 32 bits; 0 for
// other depths. `bits` (may be nullptr): the initial rows, top row first, each padded to a
// multiple of two bytes.
HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel, const void *bits);
// bmBits is the pixel memory of a section, nullptr for a device-dependent bitmap.
bool GetObject(HBITMAP bmp, BITMAP &out);
bool GetObject(HBITMAP bmp, DIBSECTION &out); // false for bitmaps that are not sections

// Colour table of the section selected into hdc; only the entries the section has are touched.
// Results: the number of entries set or read.
unsigned SetDIBColorTable(HDC hdc, unsigned start, unsigned count, const RGBQUAD *colors);
unsigned GetDIBColorTable(HDC hdc, unsigned start, unsigned count, RGBQUAD *colors);

// The bitmap's pixels of rows [start, start + lines) converted to the depth of bmi (1, 4, 8, 16,
// 24 or 32 bits, BI_RGB or BI_BITFIELDS at 16 and 32); rows bottom-up for a positive biHeight
// (scan line `start` counted from the bottom), top-down for a negative one; biWidth must be the
// bitmap's width. At 24 bits alpha is dropped, at 32 bits a 32-bit bitmap keeps it. With
// bits == nullptr only fills bmi (image size, colour table for 8 bits or less); with biBitCount 0
// only the header, with the bitmap's own format. At 8 bits or less the bitmap's own colour table
// is used when it has one of that depth (its indices are copied), else a standard table (black and
// white; the sixteen VGA colours; a 6 x 6 x 6 cube and forty greys) with the nearest entries. The
// bitmap must not be selected into a context other than hdc. Result: lines copied, 0 on failure.
int GetDIBits(HDC hdc, HBITMAP bmp, unsigned start, unsigned lines, void *bits, BITMAPINFO &bmi,
              uint32_t usage);
// Writes device-independent rows into a bitmap (the inverse of GetDIBits): the rows in bits are
// scan lines [start, start + lines) of a bitmap of |biHeight| rows. Result: lines set.
int SetDIBits(HDC hdc, HBITMAP bmp, unsigned start, unsigned lines, const void *bits, const BITMAPINFO &bmi,
              uint32_t usage);
// Draws device-independent rows onto a context, stretched, with a raster operation (the stretch
// rules of StretchBlt). For bottom-up rows the source origin (xSrc, ySrc) counts from the
// lower-left corner of the rows, for top-down rows from the upper-left. Result: the number of
// source rows (|srcHeight|), 0 on failure.
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void *bits, const BITMAPINFO &bmi, uint32_t usage,
                  uint32_t rop);

// Copies device-independent rows onto a context at their own size (SRCCOPY). The rows in bits are
// scan lines [startScan, startScan + lines) of a bitmap described by bmi; for bottom-up rows the
// source origin (xSrc, ySrc) counts from the lower-left corner. Result: lines set, 0 on failure.
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, int w, int h, int xSrc, int ySrc, unsigned startScan,
                      unsigned lines, const void *bits, const BITMAPINFO &bmi, uint32_t usage);

// ---- brushes, palettes -----------------------------------------------------------------------
// A system colour (top bit set) resolves through GetSysColor when the brush is used.
HBRUSH CreateSolidBrush(COLORREF c);
// The brush keeps its own copy of the pattern, tiled from the context's brush origin; a
// monochrome pattern draws its 0 bits in the text colour and its 1 bits in the background colour.
HBRUSH CreatePatternBrush(HBITMAP bmp);
// A pen object (style PS_*, width in pixels, colour); contexts accept it with SelectObject.
HPEN CreatePen(int style, int width, COLORREF c);

struct PALETTEENTRY {
    uint8_t peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
};
// 0 to 65536 entries.
HPALETTE CreatePalette(std::span<const PALETTEENTRY> entries);
// With out == nullptr: the number of entries.
unsigned GetPaletteEntries(HPALETTE pal, unsigned start, unsigned count, PALETTEENTRY *out);
unsigned SetPaletteEntries(HPALETTE pal, unsigned start, unsigned count, const PALETTEENTRY *in);
// Index of the entry nearest to the colour (least squared distance, first one on ties);
// CLR_INVALID when the palette has no entries.
uint32_t GetNearestPaletteIndex(HPALETTE pal, COLORREF c);
// The logical palette of a context (kept for queries; our contexts draw in the bitmap's own
// format, so realising it maps nothing: RealizePalette returns 0).
HPALETTE SelectPalette(HDC hdc, HPALETTE pal, bool forceBackground);
unsigned RealizePalette(HDC hdc);

// ---- drawing ---------------------------------------------------------------------------------
bool SetRect(RECT &r, int left, int top, int right, int bottom);
int FillRect(HDC hdc, const RECT &r, HBRUSH brush); // at 32 bits the alpha bytes become 0
// Codes without a source only (PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS ...); negative
// extents reach to the left of and above the origin.
bool PatBlt(HDC hdc, int x, int y, int w, int h, uint32_t rop);
// Block transfer with a ternary raster operation. Clipped at both bitmaps' edges; source and
// destination may be the same bitmap (overlap handled).
bool BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, uint32_t rop);
// Stretched transfer. Negative extents mirror: origin x with width -w covers x - w + 1 .. x, so
// "origin width - 1, width -width" mirrors a bitmap onto itself exactly (likewise for the source
// and for heights). Equal extents are an exact 1:1 copy. Destination pixel d (0-based from the
// origin) samples source origin + floor((d + 0.5) * srcExtent / destExtent). Per axis, on
// shrinking the destination context's mode decides: COLORONCOLOR the nearest sample; HALFTONE the
// area average (each covered source pixel weighed by the part it covers, in red, green, blue and
// alpha, rounded half up, then the nearest entry for palette destinations); BLACKONWHITE the AND
// and WHITEONBLACK the OR of the source pixels falling in the destination pixel (in the
// destination's format). On enlarging every mode samples. The code applies to the stretched
// result. Pixels whose samples all lie outside the source stay as they are. In place works.
bool StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, uint32_t rop);
COLORREF GetPixel(HDC hdc, int x, int y); // CLR_INVALID outside the bitmap
// Palette bitmaps take the nearest entry; 32-bit pixels get alpha 0. Result: the colour actually
// set, CLR_INVALID outside.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c);
bool SetPixelV(HDC hdc, int x, int y, COLORREF c); // false outside

// ---- system colours --------------------------------------------------------------------------
// The fixed table of system colours (index 0..30; 0 for other indices), the classic standard
// scheme: 0 scroll bar C0C0C0, 1 desktop 808000, 2 active caption 800000, 3 inactive caption
// 808080, 4 menu C0C0C0, 5 window FFFFFF, 6 window frame 0, 7 menu text 0, 8 window text 0,
// 9 caption text FFFFFF, 10 and 11 borders C0C0C0, 12 application workspace 808080, 13 highlight
// 800000, 14 highlight text FFFFFF, 15 button face C0C0C0, 16 button shadow 808080, 17 grey text
// 808080, 18 button text 0, 19 inactive caption text C0C0C0, 20 button highlight FFFFFF, 21 3-D dark
// shadow 0, 22 3-D light C0C0C0, 23 tooltip text 0, 24 tooltip back E1FFFF, 25 B5B5B5, 26 hot
// track 800000, 27 active caption gradient D08410, 28 inactive caption gradient B5B5B5, 29 menu
// highlight 800000, 30 menu bar C0C0C0 (values 0x00BBGGRR). A COLORREF with the top bit set
// (0x800000nn) names one.
COLORREF GetSysColor(int index);
// OleTranslateColor: 0x800000nn (nn 0..30) to GetSysColor(nn); colours up to 0xFFFFFF unchanged.
// False (out untouched) for every other value.
bool OleTranslateColor(uint32_t in, COLORREF &out);
// The physical colour used when c is drawn: a value with the top bit set is the system colour of
// its low byte (0 for an index outside the table), other high bytes are dropped.
COLORREF ResolveColor(COLORREF c);

// ---- direct access for the layer's own codecs and for tests ----------------------------------
struct BitmapView {
    int32_t width = 0, height = 0, bpp = 0, stride = 0;
    bool topDown = false;   // memory row 0 is the top image row
    bool isSection = false; // a device-independent section (has a colour table at 8 bits or less)
    uint8_t *bits = nullptr;
    std::span<RGBQUAD> colors;     // the section's colour table (empty above 8 bits or for a DDB)
    uint32_t masks[3] = {0, 0, 0}; // red, green, blue masks at 16 and 32 bits
};
// The layout of a bitmap handle's memory; false for anything that is not a bitmap.
bool GetBitmapView(HBITMAP bmp, BitmapView &out);
// The bitmap selected into a context (0 when none).
HBITMAP GetSelectedBitmap(HDC hdc);

// ---- the BMP file loader ---------------------------------------------------------------------
// Reads a BMP file into a new section of the file's own depth (1, 4, 8, 16, 24 or 32 bits; RLE4 and
// RLE8 files become 4- and 8-bit sections), its rows in the file's order (bottom-up for a positive
// height), with its colour table. Accepts the core (12-byte), info (40), V2/V3 (52/56), V4 (108) and
// V5 (124) headers, bit fields at 16 and 32 bits, top-down files. Returns 0 for anything malformed,
// never reading outside the data or allocating more than the file can describe.
HBITMAP LoadBitmapFromMemory(std::span<const uint8_t> data);
// LoadImage(path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION).
HBITMAP LoadImage(const QString &path, uint32_t type, int cx, int cy, uint32_t flags);

// Number of live objects (for leak tests).
size_t LiveObjectCount();

// ---- picture objects ------------------------------------------------------------------------
enum class PicType { None = 0, Bitmap = 1, Metafile = 2, Icon = 3, EnhMetafile = 4 };

// A picture: a handle and its type, as pictures loaded by the toolkit or made from a bitmap.
// An owning picture deletes its handle when it is destroyed.
class Picture {
public:
    Picture(PicType type, uint32_t handle, bool owns = true) : type_(type), handle_(handle), owns_(owns) {}
    ~Picture();
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;

    static std::shared_ptr<Picture> FromBitmap(HBITMAP bmp, bool owns = true) {
        return std::make_shared<Picture>(PicType::Bitmap, bmp, owns);
    }
    uint32_t Handle() const { return handle_; }
    PicType Type() const { return type_; }

private:
    PicType type_;
    uint32_t handle_;
    bool owns_;
};
using PicturePtr = std::shared_ptr<Picture>;

// What the members that paint to and from picture boxes and forms need of them: the drawing
// context, the inner size in pixels, and the picture the box holds.
class DrawSurface {
public:
    virtual ~DrawSurface() = default;
    virtual HDC hDC() const = 0;
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    virtual const Picture *picture() const = 0;
};

// A headless picture box: a 32-bit bottom-up section of a given size filled with the back colour
// (alpha 0) in a memory context of its own, and an optional picture. Setting a picture clears the
// surface to the back colour and draws a bitmap picture at (0, 0) at its own size, as a picture
// box does (also while the bitmap is selected into another context); setting none only clears it.
// A size below 1 gives a context without a bitmap of its own.
class MemorySurface : public DrawSurface {
public:
    MemorySurface(int width, int height, COLORREF back = 0xFFFFFF);
    ~MemorySurface() override;
    MemorySurface(const MemorySurface &) = delete;
    MemorySurface &operator=(const MemorySurface &) = delete;

    HDC hDC() const override { return dc_; }
    double ScaleWidth() const override { return width_; }
    double ScaleHeight() const override { return height_; }
    const Picture *picture() const override { return picture_.get(); }
    void setPicture(PicturePtr pic);
    HBITMAP bitmap() const { return bmp_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void clear();
    int width_, height_;
    COLORREF back_;
    HDC dc_ = 0;
    HBITMAP bmp_ = 0;
    HGDIOBJ prev_ = 0;
    PicturePtr picture_;
};

} // namespace gdi
