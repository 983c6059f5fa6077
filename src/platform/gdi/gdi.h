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
#include "platform/gdi/PixelLimit.h"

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
// RLE8 files become 4- and 8-bit sections; 16-bit files with alpha become 32-bit sections), its rows
// in the file's order (bottom-up for a positive height), with its colour table. Accepts the core
// (12-byte), info (40), V2/V3 (52/56), V4 (108) and V5 (124) headers, bit fields at 16 and 32 bits,
// top-down files. Returns 0 for anything malformed, never reading outside the data or allocating
// more than the file can describe, and 0 for a bitmap whose header states a size beyond the
// caller's limit, tested before anything of it is allocated or decoded (*outOverLimit then true,
// where the caller asks).
HBITMAP LoadBitmapFromMemory(std::span<const uint8_t> data, const PixelLimit &inLimit,
                             bool *outOverLimit = nullptr);
// LoadImage(path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION), the file's bitmap
// and a size asked for held to the caller's limit.
HBITMAP LoadImage(const QString &path, uint32_t type, int cx, int cy, uint32_t flags,
                  const PixelLimit &inLimit, bool *outOverLimit = nullptr);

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

// ==== drawing: pens, lines, shapes, regions, paths, mapping, text, flood fill ==================
// Coordinates of the calls below are logical: the context's world transform, then its mapping
// mode (window and viewport origins and extents) take them to device pixels, rounded to the
// nearest. Every drawing call is clipped to the context's clip region (device coordinates) and
// to its bitmap. Pixel rules: a line leaves out its last pixel; a rectangle of (l, t, r, b)
// covers columns l .. r - 1 and rows t .. b - 1; closed shapes are filled with the brush first,
// inside the pen's outline, then framed with the pen; with the null pen the filled area is one
// pixel smaller at the right and bottom. Pens and brushes combine with the destination by the
// context's binary raster operation (SetROP2), applied to native pixel values as the block
// transfers do (alpha 0 at 32 bits).

struct SIZE {
    int32_t cx = 0, cy = 0;
};
struct XFORM {
    float eM11 = 1, eM12 = 0, eM21 = 0, eM22 = 1, eDx = 0, eDy = 0;
};

enum : int { OBJ_METAFILE = 9, OBJ_ENHMETAFILE = 13 };

// ExtCreatePen style bits (the PS_ line styles above, plus these).
enum : uint32_t {
    PS_USERSTYLE = 7,
    PS_ALTERNATE = 8,
    PS_STYLE_MASK = 0x0000000F,
    PS_ENDCAP_ROUND = 0x00000000,
    PS_ENDCAP_SQUARE = 0x00000100,
    PS_ENDCAP_FLAT = 0x00000200,
    PS_ENDCAP_MASK = 0x00000F00,
    PS_JOIN_ROUND = 0x00000000,
    PS_JOIN_BEVEL = 0x00001000,
    PS_JOIN_MITER = 0x00002000,
    PS_JOIN_MASK = 0x0000F000,
    PS_COSMETIC = 0x00000000,
    PS_GEOMETRIC = 0x00010000,
    PS_TYPE_MASK = 0x000F0000,
};
// Brush styles of LOGBRUSH: 0 solid (the default), 1 hollow (null), 2 hatched, 3 pattern.
enum : uint32_t { BS_HOLLOW = 1, BS_HATCHED = 2 };
enum : uint32_t { BS_SOLID = 0, BS_NULL = 1, BS_PATTERN = 3 };
enum : int {
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,
    HS_BDIAGONAL = 3,
    HS_CROSS = 4,
    HS_DIAGCROSS = 5
};
struct LOGBRUSH {
    uint32_t lbStyle = 0;
    COLORREF lbColor = 0;
    uint32_t lbHatch = 0; // the hatch style; for pattern brushes the bitmap handle
};

// Polygon fill modes, region combinations and region kinds.
enum : int { ALTERNATE = 1, WINDING = 2 };
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
// Mapping modes, graphics modes, world transform changes, arc directions.
enum : int {
    MM_TEXT = 1,
    MM_LOMETRIC = 2,
    MM_HIMETRIC = 3,
    MM_LOENGLISH = 4,
    MM_HIENGLISH = 5,
    MM_TWIPS = 6,
    MM_ISOTROPIC = 7,
    MM_ANISOTROPIC = 8,
};
enum : int { GM_COMPATIBLE = 1, GM_ADVANCED = 2 };
enum : int { MWT_IDENTITY = 1, MWT_LEFTMULTIPLY = 2, MWT_RIGHTMULTIPLY = 3, MWT_SET = 4 };
enum : int { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };
// Text alignment and ExtTextOut options.
enum : uint32_t {
    TA_NOUPDATECP = 0,
    TA_UPDATECP = 1,
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
    TA_RTLREADING = 256,
};
enum : uint32_t { ETO_OPAQUE = 2, ETO_CLIPPED = 4 };
enum : unsigned { FLOODFILLBORDER = 0, FLOODFILLSURFACE = 1 };
enum : int { FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700 };
// Device capabilities.
enum : int {
    HORZSIZE = 4,
    VERTSIZE = 6,
    HORZRES = 8,
    VERTRES = 10,
    BITSPIXEL = 12,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90
};

// Capabilities of a context: memory contexts and the screen's report 96 pixels per inch; HORZRES
// and VERTRES are the bitmap's size for a memory context and the primary screen's size for the
// screen's context (1920 x 1080 when no screen is known); HORZSIZE and VERTSIZE the same in
// millimetres at 96 pixels per inch. 0 for other indices or a bad context.
int GetDeviceCaps(HDC hdc, int index);

// ---- pens and brushes ------------------------------------------------------------------------
// Cosmetic pens (PS_COSMETIC) are one pixel wide whatever the transform, styled with PS_DASH,
// PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_ALTERNATE or a user style (pixels). Geometric pens have a
// width in logical units, end caps, joins (miter limit of the context), a brush (solid, hatched,
// pattern) and dashes whose lengths are multiples of the width. CreatePen makes a geometric pen
// with round caps and joins when its width exceeds one device pixel; its styles then draw solid.
HPEN ExtCreatePen(uint32_t style, uint32_t width, const LOGBRUSH &brush, uint32_t styleCount,
                  const uint32_t *styles);
// Hatched brushes draw their lines in the brush colour and their gaps in the context's background
// colour when the background mode is OPAQUE, not at all when TRANSPARENT (8 x 8 cells tiled from
// the brush origin).
HBRUSH CreateHatchBrush(int hatch, COLORREF c);
HBRUSH CreateBrushIndirect(const LOGBRUSH &lb);
int SetPolyFillMode(HDC hdc, int mode); // previous, 0 on failure
int GetPolyFillMode(HDC hdc);
int SetArcDirection(HDC hdc, int dir);
int GetArcDirection(HDC hdc);
bool SetMiterLimit(HDC hdc, float limit, float *old);

// ---- lines and shapes ------------------------------------------------------------------------
bool MoveToEx(HDC hdc, int x, int y, POINT *previous);
bool GetCurrentPositionEx(HDC hdc, POINT *pos);
bool LineTo(HDC hdc, int x, int y);
bool Polyline(HDC hdc, const POINT *pts, int count);
bool PolylineTo(HDC hdc, const POINT *pts, int count);
bool PolyPolyline(HDC hdc, const POINT *pts, const uint32_t *counts, int polylines);
// count = 1 + 3k: a start point then k end-point triples (two control points and an end point).
bool PolyBezier(HDC hdc, const POINT *pts, int count);
// count = 3k, from the current position, which moves to the last point.
bool PolyBezierTo(HDC hdc, const POINT *pts, int count);
bool Polygon(HDC hdc, const POINT *pts, int count);
bool PolyPolygon(HDC hdc, const POINT *pts, const int *counts, int polygons);
bool Rectangle(HDC hdc, int left, int top, int right, int bottom);
bool RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
bool Ellipse(HDC hdc, int left, int top, int right, int bottom);
// Arcs of the ellipse of the box from where the ray from its centre through (xs, ys) meets it to
// where the ray through (xe, ye) does, in the context's arc direction (counterclockwise unless
// set). ArcTo draws a line from the current position to the start and moves it to the end; Pie
// closes with two radii, Chord with a straight line, and both are filled.
bool Arc(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
bool ArcTo(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
bool Pie(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
bool Chord(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
// A line from the current position to the start of an arc of a circle (angles in degrees,
// counterclockwise), then the arc; the position moves to its end.
bool AngleArc(HDC hdc, int x, int y, uint32_t radius, float startAngle, float sweepAngle);

// ---- regions ---------------------------------------------------------------------------------
// Regions are sets of pixels in device units. Non-rectangular shapes are built within the 16-bit
// coordinate range (-32768 .. 32767); rectangles keep any 32-bit extent.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT &r);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
HRGN CreatePolygonRgn(const POINT *pts, int count, int fillMode);
HRGN CreatePolyPolygonRgn(const POINT *pts, const int *counts, int polygons, int fillMode);
// The result's kind (NULLREGION, SIMPLEREGION, COMPLEXREGION) or RGN_ERROR; dest may be a source.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
bool SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
bool EqualRgn(HRGN a, HRGN b);
bool PtInRegion(HRGN rgn, int x, int y);
bool RectInRegion(HRGN rgn, const RECT &r);
int GetRgnBox(HRGN rgn, RECT *box);
int OffsetRgn(HRGN rgn, int dx, int dy);
// Painting regions (device coordinates of the region, clipped to the context).
bool FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
bool PaintRgn(HDC hdc, HRGN rgn); // with the selected brush
bool InvertRgn(HDC hdc, HRGN rgn);
// A frame w pixels wide and h high along the inside of the region's edges.
bool FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h);

// Clipping (device coordinates for regions, logical for rectangles). SelectClipRgn copies the
// region (0: no clipping). Results are region kinds, RGN_ERROR on failure.
int SelectClipRgn(HDC hdc, HRGN rgn);
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int dx, int dy);
// The clip box in logical coordinates (the bitmap's bounds when nothing is clipped).
int GetClipBox(HDC hdc, RECT *box);
// 1 and a copy in rgn when the context clips, 0 when it does not, -1 on error.
int GetClipRgn(HDC hdc, HRGN rgn);
bool PtVisible(HDC hdc, int x, int y);

// ---- paths -----------------------------------------------------------------------------------
// Between BeginPath and EndPath the line and shape calls add figures to the path instead of
// drawing. StrokePath, FillPath and StrokeAndFillPath draw the path and discard it; PathToRegion
// turns it into a region (polygon fill mode of the context) and discards it.
bool BeginPath(HDC hdc);
bool EndPath(HDC hdc);
bool AbortPath(HDC hdc);
bool CloseFigure(HDC hdc);
bool FlattenPath(HDC hdc);
bool WidenPath(HDC hdc);
bool StrokePath(HDC hdc);
bool FillPath(HDC hdc);
bool StrokeAndFillPath(HDC hdc);
HRGN PathToRegion(HDC hdc);
bool SelectClipPath(HDC hdc, int mode);

// ---- mapping and transforms ------------------------------------------------------------------
// Device point = viewport origin + (world-transformed point - window origin) x viewport extent /
// window extent. MM_TEXT: one unit a pixel; MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH,
// MM_TWIPS: physical units at 96 pixels per inch, y upwards; MM_ISOTROPIC keeps units square by
// shrinking the viewport extent on its larger axis; MM_ANISOTROPIC uses the extents as set.
// Extents can be set only in the last two modes. The world transform (GM_ADVANCED only) comes
// first.
int SetMapMode(HDC hdc, int mode); // previous, 0 on failure
int GetMapMode(HDC hdc);
bool SetWindowOrgEx(HDC hdc, int x, int y, POINT *previous);
bool SetWindowExtEx(HDC hdc, int x, int y, SIZE *previous);
bool SetViewportOrgEx(HDC hdc, int x, int y, POINT *previous);
bool SetViewportExtEx(HDC hdc, int x, int y, SIZE *previous);
bool OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT *previous);
bool OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT *previous);
bool ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, SIZE *previous);
bool ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, SIZE *previous);
bool GetWindowOrgEx(HDC hdc, POINT *p);
bool GetWindowExtEx(HDC hdc, SIZE *s);
bool GetViewportOrgEx(HDC hdc, POINT *p);
bool GetViewportExtEx(HDC hdc, SIZE *s);
int SetGraphicsMode(HDC hdc, int mode);
int GetGraphicsMode(HDC hdc);
bool SetWorldTransform(HDC hdc, const XFORM &x);
bool ModifyWorldTransform(HDC hdc, const XFORM *x, int mode);
bool GetWorldTransform(HDC hdc, XFORM *x);
bool LPtoDP(HDC hdc, POINT *pts, int count);
bool DPtoLP(HDC hdc, POINT *pts, int count);

// SaveDC keeps the selected objects, colours, modes, mapping, world transform, clip region and
// current position; RestoreDC(n) goes back to saved state n (a negative n counts back from the
// latest) and drops it and every later one. Objects deleted meanwhile are not reselected.
int SaveDC(HDC hdc); // the new state's number (1 for the first), 0 on failure
bool RestoreDC(HDC hdc, int saved);

// ---- text ------------------------------------------------------------------------------------
// Text is drawn through Qt (needs a QGuiApplication; without one text calls fail): the face is
// matched by the font system, a negative height is the character (em) height and a positive one
// the cell height, in logical units; escapement in tenths of a degree counterclockwise.
struct LOGFONT {
    int32_t lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = FW_NORMAL;
    uint8_t lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0, lfOutPrecision = 0,
            lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
    QString lfFaceName;
};
struct TEXTMETRIC {
    int32_t tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0,
            tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0;
    uint8_t tmItalic = 0, tmUnderlined = 0, tmStruckOut = 0;
};
HFONT CreateFontIndirect(const LOGFONT &lf);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, uint32_t italic,
                 uint32_t underline, uint32_t strikeOut, uint32_t charSet, uint32_t outPrecision,
                 uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily, const QString &face);
bool GetObject(HFONT font, LOGFONT &out);
uint32_t SetTextAlign(HDC hdc, uint32_t align); // previous, 0xFFFFFFFF on failure
uint32_t GetTextAlign(HDC hdc);
int SetTextCharacterExtra(HDC hdc, int extra);
// The text at (x, y) by the text alignment (or at the current position with TA_UPDATECP), in the
// text colour, on the background colour when the background mode is OPAQUE.
bool TextOut(HDC hdc, int x, int y, const QString &text);
// ETO_OPAQUE fills `rect` with the background colour first; ETO_CLIPPED clips the text to it;
// `dx` (may be nullptr): the advance after each character, logical units.
bool ExtTextOut(HDC hdc, int x, int y, uint32_t options, const RECT *rect, const QString &text,
                const int *dx);
bool GetTextExtentPoint32(HDC hdc, const QString &text, SIZE *size); // logical units
bool GetTextMetrics(HDC hdc, TEXTMETRIC *tm);

// ---- flood fill ------------------------------------------------------------------------------
// Fills with the selected brush from (x, y) (logical): FLOODFILLBORDER through every pixel that is
// not `color`, FLOODFILLSURFACE through every pixel that is `color`; four-connected, clipped.
// False when the start pixel is outside the clip or bitmap, or is already a border (or is not
// the surface colour).
bool ExtFloodFill(HDC hdc, int x, int y, COLORREF color, unsigned type);
bool FloodFill(HDC hdc, int x, int y, COLORREF color);

// ==== gradients, masked and parallelogram transfers ==========================================

// A gradient vertex: a logical point and its colour, 16 bits a channel of which the high 8 count.
struct TRIVERTEX {
    int32_t x = 0, y = 0;
    uint16_t Red = 0, Green = 0, Blue = 0, Alpha = 0;
};
// Meshes of GradientFill: two vertex indices of a rectangle's opposite corners, or three of a
// triangle.
struct GRADIENT_RECT {
    uint32_t UpperLeft = 0, LowerRight = 0;
};
struct GRADIENT_TRIANGLE {
    uint32_t Vertex1 = 0, Vertex2 = 0, Vertex3 = 0;
};
enum : uint32_t { GRADIENT_FILL_RECT_H = 0, GRADIENT_FILL_RECT_V = 1, GRADIENT_FILL_TRIANGLE = 2 };

// Fills rectangles or triangles with colours interpolated between their vertices. `meshes` points
// to nMeshes GRADIENT_RECT (the two rectangle modes) or GRADIENT_TRIANGLE (triangle mode). The
// vertices are logical points (world transform and mapping mode apply), the result is clipped to
// the clip region and the bitmap, and pixels are written as they are (no raster operation).
// - Rectangles cover columns left .. right - 1 and rows top .. bottom - 1 of their two corners in
//   device space. GRADIENT_FILL_RECT_H runs from the colour of the corner on the left to that of the
//   corner on the right: column d (0 at the left edge, of w columns) gets c0 + (c1 - c0) x d / w in
//   16 bits (truncated toward zero), of which the high byte is written; GRADIENT_FILL_RECT_V the
//   same from top to bottom. Under a rotating transform the rectangle is the mapped parallelogram
//   and each pixel centre takes the value of its logical position.
// - Triangles cover the pixels whose centres lie inside (the polygon rule) and take the barycentric
//   mix of the three colours at the pixel centre, truncated to 16 bits, high byte written.
// The alpha channel goes into the alpha bytes of 32-bit (blue, green, red, alpha) targets; other
// formats take the colour only (the nearest entry on palette targets). False for a bad context, an
// unknown mode, missing arrays or a mesh naming a vertex that does not exist (nothing is drawn).
bool GradientFill(HDC hdc, const TRIVERTEX *vertices, uint32_t nVertices, const void *meshes,
                  uint32_t nMeshes, uint32_t mode);

// A raster operation of MaskBlt from two ternary codes: `fore` applies where the mask bit is 1,
// `back` (its table byte goes to bits 24..31) where it is 0.
inline constexpr uint32_t MAKEROP4(uint32_t fore, uint32_t back) {
    return ((back << 8) & 0xFF000000u) | fore;
}

// A block transfer with two raster operations chosen per pixel by a monochrome mask: where the mask
// bit at (xMask + i, yMask + j) is 1 the foreground code (bits 16..23 of rop4) combines pattern,
// source and destination, where it is 0 (or the position lies outside the mask) the background
// code (bits 24..31). Device coordinates, clipped like BitBlt. Without a mask (0) it is BitBlt with
// the foreground code. The mask must be a 1-bit bitmap (its bits are taken as they are); false for
// any other, a bad context or a missing source that a code needs.
bool MaskBlt(HDC dest, int x, int y, int w, int h, HDC src, int xSrc, int ySrc, HBITMAP mask, int xMask,
             int yMask, uint32_t rop4);

// Maps the source rectangle (xSrc, ySrc, w, h) onto the parallelogram whose corners are pts[0] (the
// source's upper left), pts[1] (upper right) and pts[2] (lower left), device coordinates. Every
// destination pixel whose centre lies inside takes the nearest source pixel (the one under the
// centre's preimage); with a mask (a 1-bit bitmap, its pixel at (xMask, yMask) plus the same source
// offset) only where the mask bit is 1. Source pixels outside the source bitmap leave the
// destination as it is; the result is clipped to the destination's clip region; the depth
// conversions of BitBlt apply. False for a bad context, a source without a bitmap, w or h below 1,
// corners on one line or a mask that is not 1-bit.
bool PlgBlt(HDC dest, const POINT pts[3], HDC src, int xSrc, int ySrc, int w, int h, HBITMAP mask, int xMask,
            int yMask);

} // namespace gdi
