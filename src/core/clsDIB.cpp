/*
 * Keeps one bitmap as a GDI section selected into its own memory device context, and loads, saves,
 * scales, masks, blends and analyses such bitmaps. Creating methods drop the old image with
 * ClearUp, build the new one in CreateSection or adopt a loaded handle, and keep handles, size,
 * stride, depth and header in step, because the rest of the code relies on them. Drawing goes
 * through the device contexts; pixel loops map a 32-bit section directly, and the analysing
 * methods first make a 32-bit copy of other depths. The reported depth may differ from the
 * section's: 32-bit pixels whose fourth bytes are all zero are reported as 24 bits. Many methods
 * work on bitmaps passed as arguments and take just a flag or two, such as the alpha flag, from
 * the called object.
 */
#include "core/clsDIB.h"

#include "core/basQvMainPro.h"
#include "platform/gdi/Clipboard.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/Clipboard.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"
#include "platform/sys/SysInfo.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Smallest BMP file that can hold any header: the 14-byte file header and the 12-byte core header.
// Whether the data the header describes is really there is the loader's test.
constexpr qint64 kMinBmpFileSize = 14 + 12;
// The 14-byte file header plus the 40-byte info header. It is also the offset of the pixels in the
// written files, since no colour table comes between.
constexpr int32_t kBmpHeadersSize = 54;
constexpr int32_t kWhite = 0xFFFFFF;
// Owner id of the program's main window for the clipboard.
constexpr uint64_t kClipboardOwner = 1;
// Old systems stretch large pictures without halftone.
constexpr int32_t kHalftoneVersionMin = 5;
constexpr int64_t kHalftoneMaxPixels = 3000000;

// The depths a blank bitmap can have. 16 bits is absent, so CloneDIB goes to CreateSection
// directly for such a section.
bool ValidDepth(int32_t bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32;
}

// A section whose pixels the 4-byte pixel view can walk (also one reported as 24 bits).
bool Is32(const clsDIB &d) {
    // The test uses the header's bit count and not DIBbpp, which may say 24 over a 32-bit section.
    // The stride condition means that rows follow each other without padding, so width x height x
    // 4 bytes can be walked in one run.
    return d.DIBhDIB() != 0 && d.DIBBitsPtr() != nullptr && d.InfoHeader().biBitCount == 32 &&
           d.BytesPerScanline() == d.DIBWidth() * 4;
}

// Colours in the alpha members: out of range counts as black.
int32_t BgdOrBlack(int32_t c) {
    // No system colour is looked up here, unlike in ColorBackGroundDIB: -1 and 0x1000000 both give
    // 0.
    return (c < 0 || c > 0xFFFFFF) ? 0 : c;
}
// Colour numbers hold red in the lowest byte and blue in the third, so 0x0000FF is pure red. The
// pixels in memory have blue first, which is why these numbers are taken apart and not copied as a
// whole.
uint8_t RedOf(int32_t c) {
    return uint8_t(c & 0xFF);
}
uint8_t GreenOf(int32_t c) {
    return uint8_t((c >> 8) & 0xFF);
}
uint8_t BlueOf(int32_t c) {
    return uint8_t((c >> 16) & 0xFF);
}
// The fourth byte is left out, so two pixels that differ in alpha alone count as one colour
// wherever this is used.
int32_t ColorOf(const BGRA &p) {
    return int32_t(p.r) | (int32_t(p.g) << 8) | (int32_t(p.b) << 16);
}
bool SameRgb(const BGRA &p, uint8_t r, uint8_t g, uint8_t b) {
    return p.r == r && p.g == g && p.b == b;
}

// Alpha percentage: Int(A / 255 x 100).
int AlphaPct(uint8_t a) {
    // The division drops the fraction: 128 gives 12800 / 255 = 50, 2 gives 0 and 254 gives 99.
    // Full cover needs exactly 255.
    return int(a) * 100 / 255;
}
// Percent blend of c over b.
uint8_t PctBlend(int c, int p, int b) {
    // With p from 0 to 100 the result stays between b and c, so the cast loses nothing but the
    // fraction. For c = 200, p = 50 and b = 101 the sum is 15050, which gives 150.
    return uint8_t((c * p + (100 - p) * b) / 100);
}

// Rounding to nearest, halves to even, of values well inside the 32-bit range: the same result as
// num::CLng, without a library call per value.
inline int32_t RoundEven(double v) {
#if defined(__SSE2__)
    // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Adding 0.5 and cutting off
    // would give 3 and 4.
    return _mm_cvtsd_si32(_mm_set_sd(v)); // uses the default rounding mode: nearest, ties to even
#else
    return num::CLng(v);
#endif
}
inline uint8_t Clamp255(int32_t v) {
    return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Four bytes make one entry, in the order blue, green, red, reserved. Entries beyond the given
// bytes stay zero (black) and surplus bytes are ignored, so the table has the asked size whatever
// the input length.
std::vector<gdi::RGBQUAD> TableFromBytes(const std::vector<uint8_t> &bytes, size_t entries) {
    std::vector<gdi::RGBQUAD> t(entries);
    const size_t n = std::min(bytes.size(), entries * 4);
    if (n)
        std::memcpy(t.data(), bytes.data(), n);
    return t;
}

// A 32-bit copy of src with a white background, drawn through the device contexts. With
// keepMemoryOrder the copy's memory rows lie as src's do (top-down copy of a top-down section).
bool Copy32(clsDIB &src, clsDIB &copy, bool keepMemoryOrder) {
    // A negative height in the header marks a section whose first memory row is the top of the
    // picture. Passing true as the last argument of CreateBlankDIB produces such a header.
    const bool topDown = keepMemoryOrder && src.InfoHeader().biHeight < 0;
    if (!copy.CreateBlankDIB(src.DIBWidth(), src.DIBHeight(), 32, kWhite, topDown))
        return false;
    // The contexts work in picture coordinates and convert the depth, so the picture stays upright
    // whichever way the two sections store their rows.
    gdi::BitBlt(copy.DIBhDC(), 0, 0, src.DIBWidth(), src.DIBHeight(), src.DIBhDC(), 0, 0, gdi::SRCCOPY);
    return true;
}

// The pixels of src as a 32-bit section: src itself when it is one, else a copy in `holder`.
clsDIB *As32(clsDIB &src, clsDIB &holder, bool keepMemoryOrder) {
    // The result may be src itself, so callers must treat it as read-only if the source is to stay
    // unchanged. Otherwise it points to holder, which has to live as long as the pointer is used.
    // Null means that the copy could not be made.
    if (Is32(src))
        return &src;
    if (!Copy32(src, holder, keepMemoryOrder))
        return nullptr;
    return &holder;
}

// The sixteen standard VGA colours as red + 256 x green + 65536 x blue.
constexpr int32_t kVga16[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// Saves a context's stretch mode, sets another and puts the old one back at the end of a scope.
class StretchModeScope {
public:
    // The old mode is read in the initialiser list, before the body sets the new one. A mode of 0
    // means that it could not be read, and then the destructor restores nothing.
    StretchModeScope(gdi::HDC dc, int mode) : dc_(dc), prev_(gdi::GetStretchBltMode(dc)) {
        gdi::SetStretchBltMode(dc, mode);
    }
    ~StretchModeScope() {
        if (prev_ != 0)
            gdi::SetStretchBltMode(dc_, prev_);
    }
    // A copied scope would restore the old mode a second time, possibly in the middle of another
    // scope on the same context.
    StretchModeScope(const StretchModeScope &) = delete;
    StretchModeScope &operator=(const StretchModeScope &) = delete;

private:
    gdi::HDC dc_;
    int prev_;
};

// Weights of one destination column or row of the bilinear scalers: sample position s = r x i in
// single precision, i0 = Int(s), f = s - i0 and 1 - f, both single precision.
struct Tap {
    int32_t i0 = 0;
    int32_t i1 = 0; // the neighbour (i0 + 1), or i0 itself where the source has none
    float f = 0.0f;
    float g = 1.0f; // 1 - f
    bool hasNext = false;
};

// The step is (srcSize - 1) / dstSize. For 4 source pixels on 8 destination pixels it is 0.375, so
// i = 7 lies at 2.625: i0 = 2, i1 = 3, f = 0.625, g = 0.375. A source of one pixel has step 0, so
// each sample is pixel 0 with f = 0 and no neighbour.
std::vector<Tap> MakeTaps(int32_t srcSize, int32_t dstSize) {
    std::vector<Tap> taps(size_t(std::max(dstSize, 0)));
    const float r = num::Sng(double(srcSize - 1) / double(dstSize));
    for (int32_t i = 0; i < dstSize; ++i) {
        Tap &t = taps[size_t(i)];
        // Each position is multiplied out from i and not added up step by step, so rounding errors
        // do not pile up along a row.
        const float s = num::Sng(double(r) * double(i));
        int32_t i0 = int32_t(std::floor(s));
        t.f = s - float(i0);
        t.g = 1.0f - t.f;
        // The sample never reaches the last source pixel in practice; keep every read inside.
        if (i0 > srcSize - 1)
            i0 = srcSize - 1;
        if (i0 < 0)
            i0 = 0;
        t.i0 = i0;
        // hasNext has to be tested after i0 has been brought into range, since it decides whether
        // i1 may be read one pixel further on.
        t.hasNext = i0 + 1 <= srcSize - 1;
        t.i1 = t.hasNext ? i0 + 1 : i0;
    }
    return taps;
}

// round(g x a + f x b): products of single-precision weights and whole numbers, in double.
inline int32_t Lerp(float g, float f, int32_t a, int32_t b) {
    // The result is already a whole number, so nesting two calls rounds twice. With equal weights
    // 10 and 13 give 12 (from 11.5), while 10 and 11 give 10 (from 10.5).
    return RoundEven(double(g) * double(a) + double(f) * double(b));
}

} // namespace

// ================================================================================================
// construction and life cycle

clsDIB::clsDIB() : m_PaletteBytes(2, 0), m_WinVersionCode(sys::GetWindowsVersion()) {}

clsDIB::~clsDIB() {
    ClearUp();
}

// The order matters: GDI does not delete a bitmap that is still selected, so the previous bitmap
// goes back into the context first, then the section is deleted, then the context. The handles end
// at zero, which makes a second call harmless and lets failure paths call this at any stage of a
// half-built image.
void clsDIB::ClearUp() {
    if (m_hDC != 0) {
        if (m_hDIB != 0) {
            gdi::SelectObject(m_hDC, m_PrevBitmap);
            gdi::DeleteObject(m_hDIB);
        }
        gdi::DeleteDC(m_hDC);
    } else if (m_hDIB != 0) {
        gdi::DeleteObject(m_hDIB);
    }
    m_InfoHeader = gdi::BITMAPINFOHEADER{};
    m_hDC = 0;
    m_hDIB = 0;
    m_BPP = 0;
    m_Bits = nullptr;
    m_Width = 0;
    m_Height = 0;
    m_Stride = 0;
    m_BackColor = 0;
    m_PrevBitmap = 0;
    m_HasAlpha = false;
    m_ArrAlphaStored = false;
    m_ArrAlpha.clear();
    m_BottomUp = false;
    // A single zero byte stands for having no colour table, so the list is not empty after a
    // release. CreateDIBFromArray relies on that when PaletteBytes is passed on, because it
    // refuses an empty palette.
    m_PaletteBytes.assign(1, 0);
}

// Moves the image by exchanging handles, so no pixel is copied and m_Bits stays valid along with
// its section. The test for the same object is needed because ClearUp would otherwise destroy the
// image about to be taken. The system version code is not exchanged, as it does not belong to the
// image.
void clsDIB::TakeImageFrom(clsDIB &inOther) {
    if (&inOther == this)
        return;
    ClearUp();
    std::swap(m_InfoHeader, inOther.m_InfoHeader);
    std::swap(m_hDC, inOther.m_hDC);
    std::swap(m_hDIB, inOther.m_hDIB);
    std::swap(m_BPP, inOther.m_BPP);
    std::swap(m_Width, inOther.m_Width);
    std::swap(m_Height, inOther.m_Height);
    std::swap(m_Stride, inOther.m_Stride);
    std::swap(m_Bits, inOther.m_Bits);
    std::swap(m_HasAlpha, inOther.m_HasAlpha);
    std::swap(m_ArrAlphaStored, inOther.m_ArrAlphaStored);
    std::swap(m_ArrAlpha, inOther.m_ArrAlpha);
    std::swap(m_BackColor, inOther.m_BackColor);
    std::swap(m_PrevBitmap, inOther.m_PrevBitmap);
    std::swap(m_PaletteBytes, inOther.m_PaletteBytes);
    std::swap(m_BottomUp, inOther.m_BottomUp);
    inOther.ClearUp(); // releases the handles of this object's old image, now empty
}

// The caller has to run ClearUp before, since the handles are overwritten here, and again after a
// failure, since the size fields and perhaps the context are already set by then. Back colour,
// row-order flag and palette bytes are left to the caller.
bool clsDIB::CreateSection(int32_t inWidth, int32_t inHeight, int32_t inBPP, bool inBottomUp,
                           const uint32_t *inMasks) {
    if (inWidth <= 0 || inHeight <= 0 || inBPP <= 0 || inBPP > 32)
        return false;
    const int64_t stride = num::StrideFor(inWidth, inBPP);
    // The product is formed in 64 bits, so a huge size is refused and does not wrap. At 32 bits a
    // square of 23170 pixels a side still fits, one of 23171 does not.
    if (stride <= 0 || stride * inHeight > INT32_MAX)
        return false; // sizes are 32-bit numbers
    m_InfoHeader = gdi::BITMAPINFOHEADER{};
    m_InfoHeader.biSize = 40;
    m_InfoHeader.biWidth = inWidth;
    // With inBottomUp the height is stored negative, which in a Windows header puts the top
    // picture row first in memory. Later code reads the row order from this sign.
    m_InfoHeader.biHeight = inBottomUp ? -inHeight : inHeight;
    m_InfoHeader.biPlanes = 1;
    m_InfoHeader.biBitCount = uint16_t(inBPP);
    m_InfoHeader.biCompression = inMasks ? gdi::BI_BITFIELDS : gdi::BI_RGB;
    m_InfoHeader.biSizeImage = uint32_t(stride * inHeight);
    m_BPP = inBPP;
    m_Width = inWidth;
    m_Height = inHeight;
    m_Stride = int32_t(stride);

    m_hDC = gdi::CreateCompatibleDC(0);
    if (m_hDC == 0)
        return false;
    gdi::BITMAPINFO bmi;
    bmi.bmiHeader = m_InfoHeader;
    // One entry for each possible index, 2 at 1 bit and 256 at 8 bits, all black until a creating
    // method sets the table.
    if (inBPP <= 8)
        bmi.bmiColors.assign(size_t(1) << inBPP, gdi::RGBQUAD{});
    // inMasks must point to three values, the red, green and blue bit masks; they go with the
    // BI_BITFIELDS mark set in the header above.
    if (inMasks)
        std::copy(inMasks, inMasks + 3, bmi.masks);
    uint8_t *bits = nullptr;
    m_hDIB = gdi::CreateDIBSection(m_hDC, bmi, gdi::DIB_RGB_COLORS, &bits);
    // The handle is set to zero so that the caller's ClearUp does not try to deselect and delete
    // it. The context remains and is released there.
    if (m_hDIB == 0 || bits == nullptr) {
        if (m_hDIB)
            gdi::DeleteObject(m_hDIB);
        m_hDIB = 0;
        return false;
    }
    m_Bits = bits;
    // The bitmap that came with the context is remembered, because ClearUp must select it again
    // before it can delete the section.
    m_PrevBitmap = gdi::SelectObject(m_hDC, m_hDIB);
    return true;
}

// Decides whether the fourth bytes mean anything: one non-zero byte in the whole image is enough
// for alpha, while all zero makes the image count as 24 bits. pixels must hold width x height x 4
// bytes without gaps, which 32-bit rows do.
void clsDIB::ApplyAlphaRule(const uint8_t *pixels, bool inStoreAlpha) {
    const size_t n = size_t(m_Width) * size_t(m_Height);
    size_t first = n;
    for (size_t k = 0; k < n; ++k) {
        if (pixels[4 * k + 3] != 0) {
            first = k;
            break;
        }
    }
    if (first == n) {
        m_BPP = 24; // the section stays 32 bits
        return;
    }
    m_HasAlpha = true;
    if (inStoreAlpha) {
        try {
            m_ArrAlpha.redim(0, m_Width - 1, 0, m_Height - 1);
        } catch (const std::bad_alloc &) {
            m_ArrAlpha.clear(); // no room for the plane: the image is kept without it
            return;
        }
        // Set after the plane could be allocated, so a failure leaves an image with m_HasAlpha but
        // without a stored plane. Plane row y below is memory row y, which need not be picture row
        // y.
        m_ArrAlphaStored = true;
        uint8_t *dst = m_ArrAlpha.data();
        for (size_t k = 0; k < n; ++k)
            dst[k] = pixels[4 * k + 3];
    }
}

// Swaps rows from both ends towards the middle through a one-row buffer; with 5 rows it swaps 0
// with 4 and 1 with 3 and leaves row 2. The header keeps its height sign, so the picture itself is
// turned upside down.
void clsDIB::FlipRowsInPlace() {
    if (!m_Bits || m_Height < 2)
        return;
    std::vector<uint8_t> tmp(static_cast<size_t>(m_Stride));
    for (int32_t top = 0, bottom = m_Height - 1; top < bottom; ++top, --bottom) {
        uint8_t *a = m_Bits + size_t(top) * size_t(m_Stride);
        uint8_t *b = m_Bits + size_t(bottom) * size_t(m_Stride);
        std::memcpy(tmp.data(), a, size_t(m_Stride));
        std::memcpy(a, b, size_t(m_Stride));
        std::memcpy(b, tmp.data(), size_t(m_Stride));
    }
}

// The table is read through m_hDC, so the section must already be selected there. Deeper bitmaps
// have no table and keep the palette bytes they had.
void clsDIB::ReadColorTable() {
    if (m_hDIB == 0 || m_InfoHeader.biBitCount > 8)
        return;
    const unsigned entries = 1u << m_InfoHeader.biBitCount;
    std::vector<gdi::RGBQUAD> table(entries);
    gdi::GetDIBColorTable(m_hDC, 0, entries, table.data());
    m_PaletteBytes.assign(size_t(entries) * 4, 0);
    std::memcpy(m_PaletteBytes.data(), table.data(), m_PaletteBytes.size());
}

// ================================================================================================
// creation

bool clsDIB::CreateBlankDIB(int32_t inWidth, int32_t inHeight, int32_t inBPP, int32_t inBgdColor,
                            bool inBottomUp) {
    // This test stands before ClearUp, so a wrong depth leaves the old image in place. A failure
    // in CreateSection comes after it and leaves the object empty.
    if (!ValidDepth(inBPP))
        return false;
    ClearUp();
    if (!CreateSection(inWidth, inHeight, inBPP, inBottomUp)) {
        ClearUp();
        return false;
    }
    if (inBPP <= 8) {
        const size_t entries = size_t(1) << inBPP;
        m_PaletteBytes.assign(entries * 4, 0);
        // The background colour becomes entry 1, at bytes 4 to 6 with blue first; entry 0 stays
        // black. No pixel is written on this path, unlike the filled rectangle used for the deeper
        // bitmaps.
        m_PaletteBytes[4] = BlueOf(inBgdColor);
        m_PaletteBytes[5] = GreenOf(inBgdColor);
        m_PaletteBytes[6] = RedOf(inBgdColor);
        const auto table = TableFromBytes(m_PaletteBytes, entries);
        gdi::SetDIBColorTable(m_hDC, 0, unsigned(entries), table.data());
    } else {
        gdi::RECT r;
        gdi::SetRect(r, 0, 0, inWidth, inHeight);
        const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(inBgdColor));
        gdi::FillRect(m_hDC, r, brush);
        gdi::DeleteObject(brush);
    }
    m_BackColor = inBgdColor;
    m_BottomUp = inBottomUp;
    return true;
}

bool clsDIB::CreateUnfilledDIB(int32_t inWidth, int32_t inHeight, int32_t inBPP, int32_t inBgdColor,
                               bool inBottomUp) {
    // Indexed depths are refused because no colour table is set up here. The back colour is merely
    // recorded, so the caller has to write the pixels itself.
    if (!ValidDepth(inBPP) || inBPP <= 8)
        return false;
    ClearUp();
    if (!CreateSection(inWidth, inHeight, inBPP, inBottomUp)) {
        ClearUp();
        return false;
    }
    m_BackColor = inBgdColor;
    m_BottomUp = inBottomUp;
    return true;
}

bool clsDIB::CreateDIBFromArray(int32_t inWidth, int32_t inHeight, int32_t inBPP,
                                const std::vector<uint8_t> &inArr, const std::vector<uint8_t> &inPal,
                                bool inBottomUp, bool inStoreAlpha) {
    // An empty palette is refused at every depth, so a caller with 24 or 32 bits must pass some
    // placeholder bytes. Up to this point the old image survives; the checks after ClearUp leave
    // the object empty when they fail.
    if (inArr.empty() || inPal.empty())
        return false;
    ClearUp();
    if (inWidth <= 0 || inHeight <= 0 || inBPP <= 0 || inBPP > 32)
        return false;
    const int64_t stride = num::StrideFor(inWidth, inBPP);
    // The array must include the row padding and match to the byte: 3 x 2 pixels at 24 bits use 9
    // bytes a row, padded to 12, so 24 bytes are expected. The copy below depends on this
    // equality.
    if (stride * int64_t(inHeight) != int64_t(inArr.size()))
        return false;
    // 4 << bits is the table size in bytes: 8 at 1 bit, 64 at 4 bits, 1024 at 8 bits.
    if (inBPP <= 8 && (size_t(4) << inBPP) != inPal.size())
        return false;
    // A placeholder of one element. m_ArrAlphaStored is still false, so ArrAlphaExist does not
    // take it for a real plane, not even in an image of 1 x 1.
    m_ArrAlpha.redim(0, 0, 0, 0);
    if (!CreateSection(inWidth, inHeight, inBPP, inBottomUp)) {
        ClearUp();
        return false;
    }
    // The bytes are taken as they lie, so the array's rows must already be in the memory order
    // that inBottomUp asks for.
    std::memcpy(m_Bits, inArr.data(), inArr.size());
    if (inBPP <= 8) {
        m_PaletteBytes = inPal;
        const auto table = TableFromBytes(m_PaletteBytes, size_t(1) << inBPP);
        gdi::SetDIBColorTable(m_hDC, 0, unsigned(table.size()), table.data());
    }
    m_BottomUp = inBottomUp;
    m_HasAlpha = false;
    if (inBPP == 32)
        ApplyAlphaRule(inArr.data(), inStoreAlpha);
    return true;
}

// The picture keeps its bitmap: the handle is borrowed, selected into a temporary context and
// deselected again. Until the picture has proved readable the object's old image stays; after that
// it is replaced. A picture whose depth fails ValidDepth, such as 16 bits, can be taken only with
// inFixed32BPP.
bool clsDIB::CreateDIBFromPic(const gdi::Picture *inPic, bool inFixed32BPP) {
    if (inPic == nullptr)
        return false;
    const gdi::HBITMAP hbm = inPic->Handle();
    if (gdi::GetObjectType(hbm) != gdi::OBJ_BITMAP)
        return false;
    gdi::BITMAP bm;
    if (!gdi::GetObject(hbm, bm))
        return false;
    const int32_t w = bm.bmWidth, h = std::abs(bm.bmHeight);
    const int32_t picDepth = bm.bmBitsPixel;
    if (!CreateBlankDIB(w, h, inFixed32BPP ? 32 : picDepth, kWhite, false))
        return false;

    const gdi::HDC tmp = gdi::CreateCompatibleDC(0);
    if (tmp == 0)
        return false;
    const gdi::HGDIOBJ old = gdi::SelectObject(tmp, hbm);
    if (old == 0) {
        // The picture's bitmap is held by another context: nothing can be read from it.
        gdi::DeleteDC(tmp);
        return false;
    }
    // The table is set before the blit, because the blit matches colours against the destination's
    // table, which is nearly all black after CreateBlankDIB. With inFixed32BPP the section has no
    // table of its own, yet PaletteBytes still receives the picture's.
    if (picDepth >= 1 && picDepth <= 8) {
        const unsigned entries = 1u << picDepth;
        std::vector<gdi::RGBQUAD> table(entries);
        gdi::GetDIBColorTable(tmp, 0, entries, table.data());
        m_PaletteBytes.assign(size_t(entries) * 4, 0);
        std::memcpy(m_PaletteBytes.data(), table.data(), m_PaletteBytes.size());
        gdi::SetDIBColorTable(m_hDC, 0, entries, table.data());
    }
    gdi::BitBlt(m_hDC, 0, 0, w, h, tmp, 0, 0, gdi::SRCCOPY);
    gdi::SelectObject(tmp, old);
    gdi::DeleteDC(tmp);
    return true;
}

bool clsDIB::CreateDIBFromFile(const QString &inFileSpec, const gdi::PixelLimit &inLimit, bool inBottomUp,
                               bool inStoreAlpha, bool *outOverLimit) {
    // Cleared first, so each early return reports false here, and a caller can tell an oversized
    // image from any other failure.
    if (outOverLimit)
        *outOverLimit = false;
    if (!FileExists(inFileSpec))
        return false;
    if (QFileInfo(inFileSpec).size() < kMinBmpFileSize)
        return false;
    // An image still held is released first, so that nothing of it is lost track of.
    if (m_hDC != 0 || m_hDIB != 0)
        ClearUp();

    m_hDC = gdi::CreateCompatibleDC(0);
    if (m_hDC == 0)
        return false;
    const gdi::HBITMAP hbm =
        gdi::LoadImage(inFileSpec, gdi::IMAGE_BITMAP, 0, 0, gdi::LR_LOADFROMFILE | gdi::LR_CREATEDIBSECTION,
                       inLimit, outOverLimit);
    if (hbm == 0)
        return false; // the device context stays until the next ClearUp
    gdi::DIBSECTION ds;
    // The bits pointer is required because the alpha rule and the row flip work directly on the
    // memory. Until the handle is stored in m_hDIB it is a local matter and has to be deleted
    // here.
    if (!gdi::GetObject(hbm, ds) || ds.dsBm.bmBits == nullptr) {
        gdi::DeleteObject(hbm);
        return false;
    }
    m_PrevBitmap = gdi::SelectObject(m_hDC, hbm);
    m_hDIB = hbm;
    m_Width = ds.dsBm.bmWidth;
    m_Height = std::abs(ds.dsBm.bmHeight);
    m_BPP = ds.dsBm.bmBitsPixel;
    m_Bits = static_cast<uint8_t *>(ds.dsBm.bmBits);
    m_Stride = num::StrideFor(m_Width, m_BPP);
    m_InfoHeader = gdi::BITMAPINFOHEADER{};
    m_InfoHeader.biSize = 40;
    m_InfoHeader.biWidth = m_Width;
    // The sign follows the loaded section, since other methods compare these signs to find out
    // whether two bitmaps store their rows in the same order.
    m_InfoHeader.biHeight = ds.dsBmih.biHeight < 0 ? -m_Height : m_Height;
    m_InfoHeader.biPlanes = 1;
    m_InfoHeader.biBitCount = uint16_t(m_BPP);
    m_InfoHeader.biCompression = ds.dsBmih.biCompression;
    m_InfoHeader.biSizeImage = uint32_t(int64_t(m_Stride) * m_Height);

    m_HasAlpha = false;
    m_ArrAlphaStored = false;
    m_ArrAlpha.redim(0, 0, 0, 0);
    // This has to come before the flip, which depends on m_HasAlpha. It may also lower m_BPP to
    // 24, while the header keeps the real 32 bits.
    if (m_BPP == 32)
        ApplyAlphaRule(m_Bits, inStoreAlpha);
    // Images with alpha are never flipped.
    if (!m_HasAlpha && inBottomUp)
        FlipRowsInPlace();
    // Needs the section selected in m_hDC, which was done above.
    if (m_BPP >= 1 && m_BPP <= 8)
        ReadColorTable();
    return true;
}

bool clsDIB::CreateDIBFromFile2(const QString &, bool, int32_t) {
    return false;
}

bool clsDIB::MapDIB8BPP_From_DIB(clsDIB &, std::vector<uint8_t> &, std::vector<uint8_t> &) {
    return false;
}

bool clsDIB::MapDIB8BPP_From_DIB2(clsDIB &, clsDIB &, std::vector<uint8_t> &) {
    return false;
}

// ================================================================================================
// properties

bool clsDIB::ArrAlphaExist() const {
    // The bounds must match the current image exactly, since callers index the plane with pixel
    // coordinates. The one-element placeholder set by the creating methods fails on the stored
    // flag.
    return m_ArrAlpha.dimensioned() && m_ArrAlphaStored && m_ArrAlpha.lbound(1) == 0 &&
           m_ArrAlpha.ubound(1) == m_Width - 1 && m_ArrAlpha.lbound(2) == 0 &&
           m_ArrAlpha.ubound(2) == m_Height - 1;
}

void clsDIB::getAlphaByte(Array2D<uint8_t> &inArr) const {
    // Without a stored plane the caller's array stays as it was, neither emptied nor resized, so
    // test ArrAlphaExist beforehand.
    if (!m_ArrAlpha.dimensioned() || !m_ArrAlphaStored)
        return;
    inArr.redim(0, m_ArrAlpha.ubound(1), 0, m_ArrAlpha.ubound(2));
    for (int32_t y = 0; y <= m_ArrAlpha.ubound(2); ++y)
        for (int32_t x = 0; x <= m_ArrAlpha.ubound(1); ++x)
            inArr(x, y) = m_ArrAlpha(x, y);
}

void clsDIB::GetDIBPalette(std::vector<uint8_t> &inArr) const {
    // The caller decides how much it gets by sizing the array first: 1024 bytes for a full 8-bit
    // table, while an empty array receives nothing. Bytes beyond the palette keep their old
    // values.
    const size_t n = std::min(inArr.size(), m_PaletteBytes.size());
    if (n)
        std::memcpy(inArr.data(), m_PaletteBytes.data(), n);
}

// ================================================================================================
// alpha channel and chessboard display

void clsDIB::Fill_DIB_With_AlphaValues(clsDIB &inDIB, const Array2D<uint8_t> &inArrAlpha,
                                       bool inAdjustForBottomUp) {
    // The plane must start at 0 and fit the bitmap exactly, else nothing happens. Colours are
    // untouched, and the bitmap's own alpha flag is not updated.
    if (!inArrAlpha.dimensioned())
        return;
    const int32_t w = inDIB.DIBWidth(), h = inDIB.DIBHeight();
    if (inArrAlpha.lbound(1) != 0 || inArrAlpha.ubound(1) + 1 != w || inArrAlpha.lbound(2) != 0 ||
        inArrAlpha.ubound(2) + 1 != h)
        return;
    PixelArrayView px;
    MapDIBToPixelArray(px, inDIB);
    if (!px.attached())
        return;
    for (int32_t y = 0; y < h; ++y) {
        // The adjustment pairs plane row y with the memory row counted from the other end: with 4
        // rows, plane row 0 goes to memory row 3.
        BGRA *row = px.row(inAdjustForBottomUp ? h - 1 - y : y);
        for (int32_t x = 0; x < w; ++x)
            row[x].a = inArrAlpha(x, y);
    }
}

// Returns -1 without a readable bitmap, 1 for all black, 2 for all white, 3 for one other colour,
// 4 for black and white extremes together, and 0 for any other mixture. The first pixel in memory
// chooses the case, and the scan ends at the first pixel that contradicts it. So black followed by
// grey gives 0 even if white comes later, while black followed by white gives 4.
int16_t clsDIB::GetDIBAlphaStatus(clsDIB &inDIB) {
    if (inDIB.DIBhDIB() == 0)
        return -1;
    clsDIB holder;
    clsDIB *src = As32(inDIB, holder, true);
    if (!src)
        return -1;
    PixelArrayView px;
    MapDIBToPixelArray(px, *src);
    const int32_t w = px.width(), h = px.height();
    const int32_t first = ColorOf(px(0, 0));
    int16_t mode = first == 0 ? 1 : (first == 0xFFFFFF ? 2 : 3);
    for (int32_t y = 0; y < h; ++y) {
        const BGRA *row = px.row(y);
        for (int32_t x = 0; x < w; ++x) {
            const BGRA &p = row[x];
            switch (mode) {
            case 1:
                // The opposite extreme is tested loosely: blue at 255 is enough, and so are red
                // and green both at 255. Hence pure yellow or pure blue after black also gives 4.
                // This test must precede the one for 0, which would catch those pixels too.
                if ((p.r == 255 && p.g == 255) || p.b == 255)
                    return 4;
                if (ColorOf(p) != 0)
                    return 0;
                break;
            case 2:
                if ((p.r == 0 && p.g == 0) || p.b == 0)
                    return 4;
                if (ColorOf(p) != 0xFFFFFF)
                    return 0;
                break;
            default:
                if (ColorOf(p) != first)
                    return 0;
                break;
            }
        }
    }
    return mode;
}

// Blends the colours over a background according to the fourth bytes and writes them back in
// place. Alpha stays unless inClearAlphaBytes is set, so a second call on the same bitmap would
// blend again.
void clsDIB::doPremultiply(clsDIB &inDIB, int32_t inBgdColor, bool inClearAlphaBytes) {
    PixelArrayView px;
    MapDIBToPixelArray(px, inDIB);
    if (!px.attached())
        return;
    const int32_t bgd = BgdOrBlack(inBgdColor);
    const int bR = RedOf(bgd), bG = GreenOf(bgd), bB = BlueOf(bgd);
    const int32_t w = px.width(), h = px.height();

    // A first pass looks for a reason to blend: a value between 1 and 254, or both 0 and 255
    // present. An image whose alpha is 0 throughout or 255 throughout is left alone, and then its
    // alpha bytes are not cleared either.
    bool needsWork = false, seen0 = false, seen255 = false;
    for (int32_t y = 0; y < h && !needsWork; ++y) {
        const BGRA *row = px.row(y);
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t a = row[x].a;
            if (a == 0) {
                seen0 = true;
            } else if (a == 255) {
                seen255 = true;
            } else {
                needsWork = true;
                break;
            }
            if (seen0 && seen255) {
                needsWork = true;
                break;
            }
        }
    }
    if (!needsWork)
        return;

    for (int32_t y = 0; y < h; ++y) {
        BGRA *row = px.row(y);
        for (int32_t x = 0; x < w; ++x) {
            BGRA &p = row[x];
            // For alpha 128 the share is 50 percent, so 200 over white becomes (200 x 50 + 50 x
            // 255) / 100 = 227.
            const int pct = AlphaPct(p.a);
            p.b = PctBlend(p.b, pct, bB);
            p.g = PctBlend(p.g, pct, bG);
            p.r = PctBlend(p.r, pct, bR);
            if (inClearAlphaBytes)
                p.a = 0;
        }
    }
}

// Builds the blended picture in a private bitmap and copies it to the destination context, so
// inDIB is not changed. inArr may be null; then alpha comes from the fourth bytes of inDIB,
// otherwise from the plane, which must fit exactly. inChessbrdSize and inAlphaCutOff are
// references, and the corrected values go back to the caller.
void clsDIB::DisplayWithAlpha(clsDIB &inDIB, gdi::HDC inDestHDC, const Array2D<uint8_t> *inArr,
                              int32_t inBgdColor, bool inBottomUp, bool inUseChessboard,
                              int32_t &inChessbrdSize, int32_t inChessboardColor, int32_t inBaseColor,
                              int32_t &inAlphaCutOff) {
    const int32_t w = inDIB.DIBWidth(), h = inDIB.DIBHeight();
    if (inArr) {
        if (!inArr->dimensioned() || inArr->lbound(1) != 0 || inArr->ubound(1) != w - 1 ||
            inArr->lbound(2) != 0 || inArr->ubound(2) != h - 1)
            return;
    }
    if (!Is32(inDIB))
        return;
    clsDIB priv;
    if (!priv.CreateBlankDIB(w, h, 32, kWhite, false))
        return;
    if (inUseChessboard) {
        if (inChessbrdSize < 5)
            inChessbrdSize = 5;
        // The board is drawn before the pixel loop because the loop reads it back from the private
        // bitmap as the background.
        DrawChessBoard(priv, inChessbrdSize, inChessboardColor, inBaseColor);
    }
    PixelArrayView src, dst;
    MapDIBToPixelArray(src, inDIB);
    MapDIBToPixelArray(dst, priv);
    const int32_t bgd = BgdOrBlack(inBgdColor);
    const int bR = RedOf(bgd), bG = GreenOf(bgd), bB = BlueOf(bgd);
    inAlphaCutOff = std::clamp(inAlphaCutOff, 0, 100);
    // The limit is compared with the raw alpha value, not the percentage. With 100, alpha 100
    // becomes fully transparent while alpha 101 still covers 39 percent. With 0 nothing changes,
    // as alpha 0 has no share anyway.
    const int cutOff = inAlphaCutOff;
    const bool blend = m_HasAlpha; // the called object's flag
    // The private bitmap is bottom-up; a top-down source is read by picture row, so that the copy
    // back keeps the picture upright. The plane goes with the source's memory rows.
    const bool sameOrder = (inDIB.InfoHeader().biHeight < 0) == (priv.InfoHeader().biHeight < 0);

    for (int32_t y = 0; y < h; ++y) {
        const int32_t sy = sameOrder ? y : h - 1 - y;
        const BGRA *s = src.row(sy);
        BGRA *d = dst.row(y);
        for (int32_t x = 0; x < w; ++x) {
            if (blend) {
                const int a = inArr ? (*inArr)(x, sy) : s[x].a;
                const int pct = a <= cutOff ? 0 : AlphaPct(uint8_t(a));
                const int backB = inUseChessboard ? d[x].b : bB;
                const int backG = inUseChessboard ? d[x].g : bG;
                const int backR = inUseChessboard ? d[x].r : bR;
                d[x].b = PctBlend(s[x].b, pct, backB);
                d[x].g = PctBlend(s[x].g, pct, backG);
                d[x].r = PctBlend(s[x].r, pct, backR);
            } else {
                // Without the flag the source covers everything, and neither background colour nor
                // chessboard shows.
                d[x].b = s[x].b;
                d[x].g = s[x].g;
                d[x].r = s[x].r;
            }
        }
    }
    src.detach();
    dst.detach();
    if (inBottomUp) {
        StretchModeScope mode(inDestHDC, gdi::COLORONCOLOR);
        // Starting at the last row with a negative height turns the picture over: for h = 10 it is
        // drawn from row 9 upwards. The sizes are equal, so no pixels are merged or dropped.
        gdi::StretchBlt(inDestHDC, 0, h - 1, w, -h, priv.DIBhDC(), 0, 0, w, h, gdi::SRCCOPY);
    } else {
        gdi::BitBlt(inDestHDC, 0, 0, w, h, priv.DIBhDC(), 0, 0, gdi::SRCCOPY);
    }
    priv.ClearUp();
}

// The null plane selects the bitmap's own fourth bytes as alpha.
void clsDIB::Display_DIB_With_Alpha(clsDIB &inDIB, gdi::HDC inDestHDC, int32_t inBgdColor, bool inBottomUp,
                                    bool inUseChessboard, InOut<int32_t> inChessbrdSize,
                                    int32_t inChessboardColor, int32_t inBaseColor,
                                    InOut<int32_t> inAlphaCutOff) {
    DisplayWithAlpha(inDIB, inDestHDC, nullptr, inBgdColor, inBottomUp, inUseChessboard, inChessbrdSize.get(),
                     inChessboardColor, inBaseColor, inAlphaCutOff.get());
}

// The given plane replaces the bitmap's fourth bytes, which are not read; its rows are counted
// like the memory rows of inDIB.
void clsDIB::Display_DIB_With_Alpha_2(clsDIB &inDIB, gdi::HDC inDestHDC, const Array2D<uint8_t> &inArr,
                                      int32_t inBgdColor, bool inBottomUp, bool inUseChessboard,
                                      InOut<int32_t> inChessbrdSize, int32_t inChessboardColor,
                                      int32_t inBaseColor, InOut<int32_t> inAlphaCutOff) {
    DisplayWithAlpha(inDIB, inDestHDC, &inArr, inBgdColor, inBottomUp, inUseChessboard, inChessbrdSize.get(),
                     inChessboardColor, inBaseColor, inAlphaCutOff.get());
}

void clsDIB::DrawChessBoard(clsDIB &inDIB, InOut<int32_t> inChessbrdSize, int32_t inChessboardColor,
                            int32_t inBaseColor) {
    // The least square is 4 pixels here and 5 in DisplayWithAlpha. The raised value goes back
    // through the reference, and it also keeps the divisions and the loop step below from being
    // zero.
    int32_t &size = inChessbrdSize.get();
    if (size < 4)
        size = 4;
    if (inDIB.DIBhDIB() == 0)
        return;
    // Called on inDIB itself, so that its own back colour is the one recorded. The fill covers the
    // squares the loop skips; if the pixel view cannot be attached, the plain base colour is all
    // that is drawn.
    inDIB.ColorBackGroundDIB(inDIB, inBaseColor, 0, 0, inDIB.DIBWidth(), inDIB.DIBHeight());
    PixelArrayView px;
    MapDIBToPixelArray(px, inDIB);
    if (!px.attached())
        return;
    const uint8_t r = RedOf(inChessboardColor), g = GreenOf(inChessboardColor), b = BlueOf(inChessboardColor);
    const int32_t w = px.width(), h = px.height();
    for (int32_t y = 0; y < h; ++y) {
        BGRA *row = px.row(y);
        const int32_t squareRow = y / size;
        for (int32_t x0 = 0; x0 < w; x0 += size) {
            // Squares with an even sum of column and row get the board colour. With size 8 the
            // pixels 0 to 7 of memory row 0 are painted, 8 to 15 keep the base colour, and from
            // row 8 on it is the other way round.
            if (((x0 / size) + squareRow) % 2 != 0)
                continue;
            const int32_t x1 = std::min(w, x0 + size);
            for (int32_t x = x0; x < x1; ++x) {
                row[x].b = b;
                row[x].g = g;
                row[x].r = r;
            }
        }
    }
}

void clsDIB::MergeDIBalpha(clsDIB &inDIB, clsDIB &inDIBImage, clsDIB &inDIBalpha, int32_t inBgdColor) {
    const int32_t w = inDIB.DIBWidth(), h = inDIB.DIBHeight();
    // All three bitmaps must have the same size. They are also read row by row in memory order, so
    // they should store their rows alike.
    if (inDIBImage.DIBWidth() != w || inDIBalpha.DIBWidth() != w || inDIBImage.DIBHeight() != h ||
        inDIBalpha.DIBHeight() != h)
        return;
    PixelArrayView dst, img, alp;
    MapDIBToPixelArray(dst, inDIB);
    MapDIBToPixelArray(img, inDIBImage);
    MapDIBToPixelArray(alp, inDIBalpha);
    if (!dst.attached() || !img.attached() || !alp.attached())
        return;
    const int32_t bgd = BgdOrBlack(inBgdColor);
    const int bR = RedOf(bgd), bG = GreenOf(bgd), bB = BlueOf(bgd);
    for (int32_t y = 0; y < h; ++y) {
        BGRA *d = dst.row(y);
        const BGRA *s = img.row(y);
        const BGRA *a = alp.row(y);
        for (int32_t x = 0; x < w; ++x) {
            // The red byte of the alpha picture serves as alpha, which suits a grey picture where
            // the three colours are equal. The destination's fourth bytes are not written.
            const int pct = AlphaPct(a[x].r);
            d[x].b = PctBlend(s[x].b, pct, bB);
            d[x].g = PctBlend(s[x].g, pct, bG);
            d[x].r = PctBlend(s[x].r, pct, bR);
        }
    }
}

// True as soon as one pixel is partly transparent. An image made up of the values 0 and 255 gives
// false, even when both occur.
bool clsDIB::DIB_Alpha_Over_0_Below_255(clsDIB &inDIB) {
    PixelArrayView px;
    MapDIBToPixelArray(px, inDIB);
    if (!px.attached())
        return false;
    for (int32_t y = 0; y < px.height(); ++y) {
        const BGRA *row = px.row(y);
        for (int32_t x = 0; x < px.width(); ++x)
            if (row[x].a >= 1 && row[x].a <= 254)
                return true;
    }
    return false;
}

// ================================================================================================
// BMP writing

namespace {

// Writes the 54 bytes that precede the pixels. There is no colour table, so bpp must be 24 or 32,
// and the positive height tells readers that the bottom row comes first. The total size is a
// 32-bit field, so callers check beforehand that it fits.
void PutBmpHeaders(io::ByteWriter &out, int32_t w, int32_t h, int32_t bpp, uint32_t pixelBytes) {
    out.u8('B');
    out.u8('M');
    out.u32le(uint32_t(kBmpHeadersSize) + pixelBytes);
    out.u16le(0);
    out.u16le(0);
    out.u32le(uint32_t(kBmpHeadersSize));
    out.u32le(40);
    out.i32le(w);
    out.i32le(h);
    out.u16le(1);
    out.u16le(uint16_t(bpp));
    out.u32le(gdi::BI_RGB);
    out.u32le(0); // image size
    out.i32le(0);
    out.i32le(0);
    out.u32le(0);
    out.u32le(0);
}

// The memory of a 32-bit section of blue, green, red and a fourth byte (no other bit fields).
bool PlainSection32(const clsDIB &inDIB, gdi::BitmapView &v) {
    // Checks that the fast writer may read the memory directly. Bit masks must be absent or
    // describe the usual byte order; any other layout takes the path through GetDIBits, which
    // converts.
    if (!gdi::GetBitmapView(inDIB.DIBhDIB(), v) || v.bpp != 32 || !v.bits || v.width != inDIB.DIBWidth() ||
        v.height != inDIB.DIBHeight() || v.stride < v.width * 4)
        return false;
    return (!v.masks[0] && !v.masks[1] && !v.masks[2]) ||
           (v.masks[0] == 0xFF0000 && v.masks[1] == 0xFF00 && v.masks[2] == 0xFF);
}

// A 24-bit file of a plain 32-bit section, its rows taken straight from the section's memory a few
// at a time (the fourth byte dropped): bottom row first, the padding zero.
bool WriteRowsOf32BitSection(const QString &inFileSpec, const gdi::BitmapView &v, int64_t inStride) {
    const int32_t w = v.width, h = v.height;
    const size_t stride = size_t(inStride);
    // The content is handed over piece by piece through put, and a false from it ends the writing
    // at once with failure.
    return sys::WriteFileAtomicPieces(inFileSpec, [&](const sys::ByteSink &put) {
        io::ByteWriter head;
        PutBmpHeaders(head, w, h, 24, uint32_t(stride * size_t(h)));
        if (!put(head.buffer()))
            return false;
        // As many rows as fit into 256 KiB, but at least one and at most the whole picture: at
        // 1920 pixels a row has 5760 bytes, which gives 45 rows. A row longer than the limit is
        // written alone.
        const int32_t rowsAtOnce = int32_t(std::clamp<size_t>((size_t(1) << 18) / stride, 1, size_t(h)));
        // Created with zeros and reused for each piece. The loops never touch the padding at the
        // row ends, so it stays zero without being cleared again.
        std::vector<uint8_t> piece(stride * size_t(rowsAtOnce), 0);
        for (int32_t y0 = 0; y0 < h; y0 += rowsAtOnce) {
            const int32_t n = std::min(rowsAtOnce, h - y0);
            for (int32_t i = 0; i < n; ++i) {
                const int32_t y = y0 + i; // the file's row y counts from the bottom
                // File row 0 is the bottom of the picture. In a top-down section that is the last
                // memory row, hence h - 1 - y.
                const uint8_t *in = v.bits + size_t(v.topDown ? h - 1 - y : y) * size_t(v.stride);
                uint8_t *out = piece.data() + size_t(i) * stride;
                int32_t x = 0;
                // Four pixels (16 bytes) packed into three words at a time.
                for (; x + 4 <= w; x += 4, in += 16, out += 12) {
                    uint32_t p[4];
                    std::memcpy(p, in, 16);
                    // On a little-endian machine each word holds blue in its lowest byte and the
                    // unused byte on top. The three results hold, in file order, B0 G0 R0 B1, then
                    // G1 R1 B2 G2, then R2 B3 G3 R3; masks and shifts push the fourth bytes out.
                    const uint32_t q[3] = {(p[0] & 0xFFFFFFu) | p[1] << 24,
                                           (p[1] >> 8 & 0xFFFFu) | p[2] << 16,
                                           (p[2] >> 16 & 0xFFu) | p[3] << 8};
                    std::memcpy(out, q, 12);
                }
                // Handles the up to three pixels left over, with in and out already moved on. A
                // width of 10 takes two groups of four and then two single pixels.
                for (; x < w; ++x, in += 4, out += 3) {
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                }
            }
            // The last piece may have fewer rows, so n and not rowsAtOnce gives the length.
            if (!put(std::span<const uint8_t>(piece.data(), stride * size_t(n))))
                return false;
        }
        return true;
    });
}

} // namespace

// The file replaces an existing one only once it has been written completely (temporary file beside
// it, then a rename); a read-only file is refused and stays as it was. A hidden file is replaced
// whole like any other.
bool clsDIB::Save_DIB_To_File(const QString &inFileSpec, clsDIB &inDIB) {
    if (inDIB.DIBhDIB() == 0)
        return false;
    // The depth comes from the called object's alpha flag and not from inDIB. Call this on the
    // bitmap itself, or on an object whose flag matches, if alpha is to be kept.
    const int32_t depth = m_HasAlpha ? 32 : 24;
    const int32_t w = inDIB.DIBWidth(), h = inDIB.DIBHeight();
    const int64_t stride = num::StrideFor(w, depth);
    const int64_t pixelBytes = stride * h;
    if (pixelBytes + kBmpHeadersSize > int64_t(UINT32_MAX))
        return false;

    try {
        gdi::BitmapView v;
        // This path needs a buffer for a few rows instead of the whole file. It is limited to 24
        // bits because it drops the fourth byte.
        if (depth == 24 && PlainSection32(inDIB, v))
            return WriteRowsOf32BitSection(inFileSpec, v, stride);
        io::ByteWriter out;
        out.reserve(size_t(kBmpHeadersSize + pixelBytes));
        PutBmpHeaders(out, w, h, depth, uint32_t(pixelBytes));
        out.buffer().resize(size_t(kBmpHeadersSize + pixelBytes), 0);
        // Taken after the resize, which may move the buffer; an earlier pointer would then lead to
        // released memory.
        uint8_t *rows = out.buffer().data() + kBmpHeadersSize;

        gdi::BITMAPINFO bmi;
        bmi.bmiHeader.biSize = 40;
        bmi.bmiHeader.biWidth = w;
        bmi.bmiHeader.biHeight = h; // bottom row first
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = uint16_t(depth);
        bmi.bmiHeader.biCompression = gdi::BI_RGB;
        // The return value is the number of rows delivered. Fewer than h means an incomplete
        // picture, and the function leaves before anything is written to disk.
        if (gdi::GetDIBits(inDIB.DIBhDC(), inDIB.DIBhDIB(), 0, unsigned(h), rows, bmi, gdi::DIB_RGB_COLORS) !=
            h)
            return false;
        // The row padding of the file is zero.
        const int64_t used = int64_t(w) * depth / 8;
        // At 24 bits a row of 5 pixels uses 15 of 16 bytes, so one byte is cleared. At 32 bits
        // there is no padding and the loop is skipped.
        if (used < stride)
            for (int32_t y = 0; y < h; ++y)
                std::memset(rows + y * stride + used, 0, size_t(stride - used));
        return sys::WriteFileAtomic(inFileSpec, out.buffer());
    } catch (const std::bad_alloc &) {
        return false; // no room for the file's bytes
    }
}

bool clsDIB::Save_Bytes_To_32BPP_BMP(const QString &inFileSpec, int32_t inW, int32_t inH,
                                     const std::vector<uint8_t> &inByte) {
    // The array must hold exactly four bytes a pixel, bottom row first, and is written unchanged.
    // Two negative sizes would multiply to a positive count that could match, so the sizes are
    // also tested by themselves below.
    const int64_t bytes = int64_t(inW) * 4 * int64_t(inH);
    if (bytes != int64_t(inByte.size()))
        return false;
    // A file must describe an image.
    if (inW <= 0 || inH <= 0 || bytes + kBmpHeadersSize > int64_t(UINT32_MAX))
        return false;
    try {
        io::ByteWriter out;
        out.reserve(size_t(kBmpHeadersSize + bytes));
        PutBmpHeaders(out, inW, inH, 32, uint32_t(bytes));
        out.bytes(inByte.data(), inByte.size());
        return sys::WriteFileAtomic(inFileSpec, out.buffer());
    } catch (const std::bad_alloc &) {
        return false; // no room for the file's bytes
    }
}

// ================================================================================================
// painting, stretching, resampling

// The destination is made at the section's real depth: a source reported as 24 bits over a 32-bit
// section (made from data without alpha) gives a 32-bit section that again reports 24 bits, with
// the source's alpha flags (none); a 16-bit section read from a file is copied as a 16-bit section
// with the same bit fields.
void clsDIB::CloneDIB(clsDIB &SrcDIB, clsDIB &DestDIB, int32_t inBgdColor, bool inBottomUp) {
    // Cloning a bitmap onto itself has to stop here, because preparing the destination releases
    // its image, which would be the source as well.
    if (&SrcDIB == &DestDIB || SrcDIB.DIBhDIB() == 0 || SrcDIB.DIBBitsPtr() == nullptr)
        return;
    const int32_t w = SrcDIB.DIBWidth(), h = SrcDIB.DIBHeight();
    // The real depth decides the layout of the new section, and the reported one is put back at
    // the end. With the reported 24 for a 32-bit section the sizes would differ and the pixels
    // would not be copied.
    const int32_t realDepth = SrcDIB.InfoHeader().biBitCount;
    const int32_t reported = SrcDIB.DIBbpp();
    const int32_t size = SrcDIB.DIBSize();
    const uint8_t *bits = SrcDIB.DIBBitsPtr();

    gdi::DIBSECTION ds;
    const bool hasFields =
        gdi::GetObject(SrcDIB.DIBhDIB(), ds) && ds.dsBmih.biCompression == gdi::BI_BITFIELDS;
    if (ValidDepth(realDepth) && !hasFields) {
        if (!DestDIB.CreateBlankDIB(w, h, realDepth, inBgdColor, inBottomUp))
            return;
    } else {
        // A depth the blank bitmaps do not have (16 bits, or bit fields): a section of the same layout.
        DestDIB.ClearUp();
        if (!DestDIB.CreateSection(w, h, realDepth, inBottomUp, hasFields ? ds.dsBitfields : nullptr)) {
            DestDIB.ClearUp();
            return;
        }
        DestDIB.m_BackColor = inBgdColor;
        DestDIB.m_BottomUp = inBottomUp;
    }
    if (realDepth <= 8) {
        std::vector<uint8_t> pal;
        if (GetPaletteFromDIB8BPP(pal) > 0)
            DestDIB.SetPaletteToDIB8BPP(pal);
    }
    // Equal sizes are the condition for copying the memory as one block. The rows go over as they
    // lie, whatever inBottomUp says about the header of the copy.
    if (DestDIB.DIBSize() == size)
        std::memcpy(DestDIB.m_Bits, bits, size_t(size));
    DestDIB.m_BPP = reported; // 24 over a 32-bit section stays so
}

void clsDIB::PaintFromDIBtoDIB(clsDIB &SrcDIB, clsDIB &dstDIB, int32_t dstLeft, int32_t dstTop,
                               int32_t dstWidth, int32_t dstHeight, int32_t srcLeft, int32_t srcTop,
                               uint32_t eRop) {
    if (SrcDIB.DIBhDIB() == 0 || dstDIB.DIBhDIB() == 0)
        return;
    // The missing sizes come from the source, since nothing is scaled here; parts that reach
    // beyond the destination are clipped by the blit.
    if (dstWidth <= 0)
        dstWidth = SrcDIB.DIBWidth();
    if (dstHeight <= 0)
        dstHeight = SrcDIB.DIBHeight();
    gdi::BitBlt(dstDIB.DIBhDC(), dstLeft, dstTop, dstWidth, dstHeight, SrcDIB.DIBhDC(), srcLeft, srcTop,
                eRop);
}

void clsDIB::StretchPaintFromDIBtoDIB(clsDIB &SrcDIB, clsDIB &dstDIB, bool isHalfTone, int32_t dstLeft,
                                      int32_t dstTop, int32_t dstWidth, int32_t dstHeight, int32_t srcLeft,
                                      int32_t srcTop, int32_t srcWidth, int32_t srcHeight) {
    if (SrcDIB.DIBhDIB() == 0 || dstDIB.DIBhDIB() == 0)
        return;
    // Each size is defaulted on its own, so a caller may give a width and leave the height open.
    // As negative sizes count as missing, this method cannot mirror a picture.
    if (srcWidth <= 0)
        srcWidth = SrcDIB.DIBWidth();
    if (srcHeight <= 0)
        srcHeight = SrcDIB.DIBHeight();
    if (dstWidth <= 0)
        dstWidth = dstDIB.DIBWidth();
    if (dstHeight <= 0)
        dstHeight = dstDIB.DIBHeight();
    StretchModeScope mode(dstDIB.DIBhDC(), isHalfTone ? gdi::HALFTONE : gdi::COLORONCOLOR);
    gdi::StretchBlt(dstDIB.DIBhDC(), dstLeft, dstTop, dstWidth, dstHeight, SrcDIB.DIBhDC(), srcLeft, srcTop,
                    srcWidth, srcHeight, gdi::SRCCOPY);
}

// Paints the picture into the bitmap that already exists, from the top left corner and without
// scaling, and keeps that bitmap's size and depth. Use CreateDIBFromPic to get a bitmap of the
// picture's own size.
bool clsDIB::FillDIBFromPic(const gdi::Picture *inPic) {
    if (inPic == nullptr)
        return false;
    const gdi::HBITMAP hbm = inPic->Handle();
    if (gdi::GetObjectType(hbm) != gdi::OBJ_BITMAP)
        return false;
    gdi::BITMAP bm;
    if (!gdi::GetObject(hbm, bm))
        return false;
    const gdi::HDC tmp = gdi::CreateCompatibleDC(0);
    if (tmp == 0)
        return false;
    const gdi::HGDIOBJ old = gdi::SelectObject(tmp, hbm);
    // Both conditions are tested before the blit: a bitmap held by another context cannot be
    // selected, and an empty object has no context to draw into.
    const bool ok = old != 0 && m_hDC != 0 &&
                    gdi::BitBlt(m_hDC, 0, 0, bm.bmWidth, std::abs(bm.bmHeight), tmp, 0, 0, gdi::SRCCOPY);
    if (old != 0)
        gdi::SelectObject(tmp, old);
    gdi::DeleteDC(tmp);
    return ok;
}

void clsDIB::PaintFromPicToDIB(gdi::DrawSurface *inPic, clsDIB &inDIB, int32_t dstLeft, int32_t dstTop,
                               int32_t dstWidth, int32_t dstHeight, int32_t srcLeft, int32_t srcTop,
                               uint32_t eRop) {
    if (inPic == nullptr || inPic->picture() == nullptr)
        return;
    const gdi::HBITMAP hbm = inPic->picture()->Handle();
    if (gdi::GetObjectType(hbm) != gdi::OBJ_BITMAP)
        return;
    gdi::BITMAP bm;
    if (!gdi::GetObject(hbm, bm))
        return;
    // The picture supplies just the default size; the pixels come from the surface's context.
    if (dstWidth <= 0)
        dstWidth = bm.bmWidth;
    if (dstHeight <= 0)
        dstHeight = std::abs(bm.bmHeight);
    gdi::BitBlt(inDIB.DIBhDC(), dstLeft, dstTop, dstWidth, dstHeight, inPic->hDC(), srcLeft, srcTop, eRop);
}

void clsDIB::PaintFromDIBToPic(clsDIB &inDIB, gdi::DrawSurface *inPic, int32_t dstLeft, int32_t dstTop,
                               int32_t dstWidth, int32_t dstHeight, int32_t srcLeft, int32_t srcTop,
                               uint32_t eRop) {
    if (inDIB.DIBhDIB() == 0 || inPic == nullptr)
        return;
    if (dstWidth <= 0)
        dstWidth = inDIB.DIBWidth();
    if (dstHeight <= 0)
        dstHeight = inDIB.DIBHeight();
    gdi::BitBlt(inPic->hDC(), dstLeft, dstTop, dstWidth, dstHeight, inDIB.DIBhDC(), srcLeft, srcTop, eRop);
}

void clsDIB::StretchToSurface(clsDIB &inDIB, gdi::DrawSurface *inSurface, bool isHalfTone,
                              bool inOldSystemLimit, int32_t dstLeft, int32_t dstTop, int32_t dstWidth,
                              int32_t dstHeight, int32_t srcLeft, int32_t srcTop, int32_t srcWidth,
                              int32_t srcHeight) {
    if (inDIB.DIBhDIB() == 0 || inSurface == nullptr)
        return;
    // Source width and height are replaced together when either is missing, unlike in
    // StretchPaintFromDIBtoDIB, so one given value is lost if the other is not positive. The
    // destination pair below follows the same rule.
    if (srcWidth <= 0 || srcHeight <= 0) {
        srcWidth = inDIB.DIBWidth();
        srcHeight = inDIB.DIBHeight();
    }
    if (dstWidth <= 0 || dstHeight <= 0) {
        dstWidth = num::CLng(inSurface->ScaleWidth());
        dstHeight = num::CLng(inSurface->ScaleHeight());
    }
    // The limit applies to the source area, computed in 64 bits so that it cannot overflow. 2000 x
    // 1500 is exactly 3000000 and still drawn with halftone if asked for.
    if (inOldSystemLimit && m_WinVersionCode < kHalftoneVersionMin && isHalfTone &&
        int64_t(srcWidth) * int64_t(srcHeight) > kHalftoneMaxPixels)
        isHalfTone = false;
    StretchModeScope mode(inSurface->hDC(), isHalfTone ? gdi::HALFTONE : gdi::COLORONCOLOR);
    gdi::StretchBlt(inSurface->hDC(), dstLeft, dstTop, dstWidth, dstHeight, inDIB.DIBhDC(), srcLeft, srcTop,
                    srcWidth, srcHeight, gdi::SRCCOPY);
}

void clsDIB::StretchPaintFromDIBToPic(clsDIB &inDIB, gdi::DrawSurface *inPic, bool isHalfTone,
                                      int32_t dstLeft, int32_t dstTop, int32_t dstWidth, int32_t dstHeight,
                                      int32_t srcLeft, int32_t srcTop, int32_t srcWidth, int32_t srcHeight) {
    StretchToSurface(inDIB, inPic, isHalfTone, true, dstLeft, dstTop, dstWidth, dstHeight, srcLeft, srcTop,
                     srcWidth, srcHeight);
}

// Differs from the version for pictures in one argument: the limit for old systems is off, so the
// halftone wish is followed at any size.
void clsDIB::StretchPaintFromDIBToForm(clsDIB &inDIB, gdi::DrawSurface *inForm, bool isHalfTone,
                                       int32_t dstLeft, int32_t dstTop, int32_t dstWidth, int32_t dstHeight,
                                       int32_t srcLeft, int32_t srcTop, int32_t srcWidth, int32_t srcHeight) {
    StretchToSurface(inDIB, inForm, isHalfTone, false, dstLeft, dstTop, dstWidth, dstHeight, srcLeft, srcTop,
                     srcWidth, srcHeight);
}

void clsDIB::StretchPaintFromPicToDIB(gdi::DrawSurface *inPic, clsDIB &inDIB, bool isHalfTone,
                                      int32_t dstLeft, int32_t dstTop, int32_t dstWidth, int32_t dstHeight,
                                      int32_t srcLeft, int32_t srcTop, int32_t srcWidth, int32_t srcHeight) {
    if (inPic == nullptr || inPic->picture() == nullptr || inPic->picture()->Handle() == 0)
        return;
    if (inDIB.DIBhDIB() == 0)
        return;
    // The size is that of the surface, not of its picture, because the surface's context is what
    // is read.
    if (srcWidth <= 0 || srcHeight <= 0) {
        srcWidth = num::CLng(inPic->ScaleWidth());
        srcHeight = num::CLng(inPic->ScaleHeight());
    }
    if (dstWidth <= 0 || dstHeight <= 0) {
        dstWidth = inDIB.DIBWidth();
        dstHeight = inDIB.DIBHeight();
    }
    StretchModeScope mode(inDIB.DIBhDC(), isHalfTone ? gdi::HALFTONE : gdi::COLORONCOLOR);
    gdi::StretchBlt(inDIB.DIBhDC(), dstLeft, dstTop, dstWidth, dstHeight, inPic->hDC(), srcLeft, srcTop,
                    srcWidth, srcHeight, gdi::SRCCOPY);
}

// Bilinear scaling of blue, green and red to the destination's size; the destination's alpha bytes
// stay. Every destination pixel reads its four source pixels just before it is written, in row and
// column order, so the result is the same when source and destination are one bitmap.
void clsDIB::StretchPaintFromDIBtoDIB_Antialias_NativeVB(clsDIB &inSrc, clsDIB &inDest) {
    // Both must be 32-bit sections, as the pixel views need them; otherwise the destination stays
    // as it is.
    if (!Is32(inSrc) || !Is32(inDest))
        return;
    PixelArrayView src, dst;
    MapDIBToPixelArray(src, inSrc);
    MapDIBToPixelArray(dst, inDest);
    const int32_t w = dst.width(), h = dst.height();
    // The weights depend on the column or the row alone, so they are computed once for each and
    // not for every pixel.
    const std::vector<Tap> cols = MakeTaps(src.width(), w);
    const std::vector<Tap> rows = MakeTaps(src.height(), h);
    for (int32_t i = 0; i < h; ++i) {
        const Tap &ty = rows[size_t(i)];
        const BGRA *r0 = src.row(ty.i0);
        const BGRA *r1 = src.row(ty.i1);
        BGRA *out = dst.row(i);
        for (int32_t j = 0; j < w; ++j) {
            const Tap &tx = cols[size_t(j)];
            // P11 is the diagonal neighbour only when both neighbours exist, else P00 itself.
            const bool diag = tx.hasNext && ty.hasNext;
            const BGRA p00 = r0[tx.i0];
            const BGRA p10 = r0[tx.i1];
            const BGRA p01 = r1[tx.i0];
            const BGRA p11 = diag ? r1[tx.i1] : p00;
            // First the two source columns are mixed down the rows, then the two results across,
            // with rounding after each step. At equal weights 10 over 11 gives 10 and 12 over 13
            // gives 12, and together 11; rounding once at the end would give 12. Changing the
            // order or the rounding changes pixels.
            const int32_t lb = Lerp(ty.g, ty.f, p00.b, p01.b), rb = Lerp(ty.g, ty.f, p10.b, p11.b);
            const int32_t lg = Lerp(ty.g, ty.f, p00.g, p01.g), rg = Lerp(ty.g, ty.f, p10.g, p11.g);
            const int32_t lr = Lerp(ty.g, ty.f, p00.r, p01.r), rr = Lerp(ty.g, ty.f, p10.r, p11.r);
            out[j].b = Clamp255(Lerp(tx.g, tx.f, lb, rb));
            out[j].g = Clamp255(Lerp(tx.g, tx.f, lg, rg));
            out[j].r = Clamp255(Lerp(tx.g, tx.f, lr, rr));
        }
    }
}

// Bilinear scaling of all four bytes. Rows are written from the last memory row to the first.
void clsDIB::BiLinearResizeDIB32(clsDIB &inSrc, clsDIB &inDest) {
    // There are three ways out before the scaling: a destination that is not 32 bits stays
    // unchanged, an empty source clears the destination including alpha, and a source of another
    // depth leaves the destination as it was.
    if (!Is32(inDest))
        return; // an empty destination is left alone
    ByteArrayView dst;
    MapDIBBitsToByteArray(dst, inDest);
    const int32_t w = inDest.DIBWidth(), h = inDest.DIBHeight();
    if (inSrc.DIBhDIB() == 0) {
        // Nothing to read: every sample stays at zero.
        for (int32_t i = h - 1; i >= 0; --i)
            std::memset(dst.row(i), 0, size_t(w) * 4);
        return;
    }
    if (!Is32(inSrc))
        return;
    ByteArrayView src;
    MapDIBBitsToByteArray(src, inSrc);
    // A missing neighbour (a source one pixel wide or high) has weight 0: reading the pixel itself
    // in its place gives the same result.
    const std::vector<Tap> cols = MakeTaps(inSrc.DIBWidth(), w);
    const std::vector<Tap> rows = MakeTaps(inSrc.DIBHeight(), h);
    for (int32_t i = h - 1; i >= 0; --i) {
        const Tap &ty = rows[size_t(i)];
        const uint8_t *r0 = src.row(ty.i0);
        const uint8_t *r1 = src.row(ty.i1);
        uint8_t *out = dst.row(i);
        for (int32_t a = 0; a < w; ++a) {
            const Tap &tx = cols[size_t(a)];
            // The four source pixels are read before the destination pixel is written.
            BGRA p0, p1, q0, q1;
            std::memcpy(&p0, r0 + size_t(tx.i0) * 4, 4); // pixel x0, row y0
            std::memcpy(&p1, r0 + size_t(tx.i1) * 4, 4); // pixel x0 + 1, row y0
            std::memcpy(&q0, r1 + size_t(tx.i0) * 4, 4); // pixel x0, row y0 + 1
            std::memcpy(&q1, r1 + size_t(tx.i1) * 4, 4); // pixel x0 + 1, row y0 + 1
            BGRA v;
            v.b = Clamp255(Lerp(tx.g, tx.f, Lerp(ty.g, ty.f, p0.b, q0.b), Lerp(ty.g, ty.f, p1.b, q1.b)));
            v.g = Clamp255(Lerp(tx.g, tx.f, Lerp(ty.g, ty.f, p0.g, q0.g), Lerp(ty.g, ty.f, p1.g, q1.g)));
            v.r = Clamp255(Lerp(tx.g, tx.f, Lerp(ty.g, ty.f, p0.r, q0.r), Lerp(ty.g, ty.f, p1.r, q1.r)));
            // Alpha is interpolated like a colour and independently of the colours, so colours are
            // not weighted by their alpha.
            v.a = Clamp255(Lerp(tx.g, tx.f, Lerp(ty.g, ty.f, p0.a, q0.a), Lerp(ty.g, ty.f, p1.a, q1.a)));
            // Copying the four bytes avoids treating byte memory as pixel objects; compilers turn
            // it into a single store.
            std::memcpy(out + size_t(a) * 4, &v, 4);
        }
    }
}

// ================================================================================================
// image analysis

int32_t clsDIB::BPPperActualPic(const gdi::Picture *inPic) {
    // Gives the depth the bitmap is stored with, without looking at its pixels, or -1 when there
    // is no bitmap. BPPperActualDIB in contrast judges by the colours in use.
    if (inPic == nullptr)
        return -1;
    const gdi::HBITMAP hbm = inPic->Handle();
    if (gdi::GetObjectType(hbm) != gdi::OBJ_BITMAP)
        return -1;
    gdi::BITMAP bm;
    if (!gdi::GetObject(hbm, bm))
        return -1;
    return bm.bmBitsPixel;
}

// Finds the least depth that can hold the colours really used: 1, 4, 8 or 24, with 32 for an image
// that has the alpha flag and 0 when there is nothing to read. The stored depth does not matter,
// so a 32-bit section with ten colours gives 4.
int32_t clsDIB::BPPperActualDIB(clsDIB &inDIB, bool inCheckHardColors16) {
    if (inDIB.DIBhDIB() == 0)
        return 0;
    if (inDIB.DIBhasAlpha())
        return 32;
    clsDIB holder;
    clsDIB *img = As32(inDIB, holder, false);
    if (!img)
        return 0;
    PixelArrayView px;
    MapDIBToPixelArray(px, *img);

    constexpr int kMaxColors = 256;
    // Presence tables: a pair number for each (blue, red) met, in order of discovery, and a flag for
    // each (green, pair number). With at most 257 colours there are at most 257 pair numbers.
    std::vector<uint16_t> pairOf(256 * 256, 0);
    // Indexed by green x 258 + pair number. Numbering the pairs as they turn up keeps this at
    // 66048 bytes, where a flag for each possible colour would need 16 million. Pair number 0
    // means not met yet.
    std::vector<uint8_t> seen(256 * (kMaxColors + 2), 0);
    uint16_t pairs = 0;
    std::vector<int32_t> colors;
    colors.reserve(kMaxColors);
    for (int32_t y = 0; y < px.height(); ++y) {
        const BGRA *row = px.row(y);
        for (int32_t x = 0; x < px.width(); ++x) {
            const BGRA &p = row[x];
            uint16_t &pair = pairOf[size_t(p.b) * 256 + p.r];
            if (pair == 0) {
                // A pair not met before is certainly a new colour, so with 256 already found it is
                // the 257th and the answer is known without reading on.
                if (int(colors.size()) == kMaxColors)
                    return 24;
                pair = ++pairs;
            }
            uint8_t &flag = seen[size_t(p.g) * (kMaxColors + 2) + pair];
            if (flag)
                continue;
            if (int(colors.size()) == kMaxColors)
                return 24;
            flag = 1;
            colors.push_back(ColorOf(p));
        }
    }
    // One bit is reported for black and white alone. An image of red and blue has two colours as
    // well but goes on to 4.
    if (colors.size() <= 2 &&
        std::all_of(colors.begin(), colors.end(), [](int32_t c) { return c == 0 || c == 0xFFFFFF; }))
        return 1;
    if (colors.size() <= 16) {
        // With the check on, a single colour outside the sixteen standard ones raises the answer
        // to 8, even if the image uses very few colours.
        if (inCheckHardColors16) {
            for (int32_t c : colors)
                if (std::find(std::begin(kVga16), std::end(kVga16), c) == std::end(kVga16))
                    return 8;
        }
        return 4;
    }
    return 8;
}

int32_t clsDIB::CountColorsDIB(clsDIB &inDIB) {
    if (inDIB.DIBhDIB() == 0)
        return 0;
    // Sections that are not 32 bits (palette images, 16- and 24-bit files) are counted on a copy.
    clsDIB holder;
    clsDIB *img = As32(inDIB, holder, false);
    if (!img)
        return 0;
    PixelArrayView px;
    MapDIBToPixelArray(px, *img);
    // One bit for each of the 16777216 possible colours takes 2097152 bytes, and the table has one
    // byte more.
    std::vector<uint8_t> present(2097153, 0);
    int32_t count = 0;
    for (int32_t y = 0; y < px.height(); ++y) {
        const BGRA *row = px.row(y);
        for (int32_t x = 0; x < px.width(); ++x) {
            const uint32_t c = uint32_t(ColorOf(row[x]));
            // The upper bits of the colour choose the byte and the lowest three the bit: colour 10
            // is bit 2 of byte 1. A colour is counted when its bit is set for the first time, so
            // the count is exact however many there are.
            uint8_t &byte = present[c >> 3];
            const uint8_t bit = uint8_t(1u << (c & 7));
            if (!(byte & bit)) {
                byte |= bit;
                ++count;
            }
        }
    }
    return count;
}

bool clsDIB::IsMultiColorDIB(clsDIB &inDIB) {
    if (inDIB.DIBhDIB() == 0)
        return false;
    clsDIB holder;
    clsDIB *img = As32(inDIB, holder, false);
    if (!img)
        return false;
    PixelArrayView px;
    MapDIBToPixelArray(px, *img);
    // It is enough to compare with one pixel: if none differs from the first, they are all equal.
    // Alpha is ignored, as ColorOf leaves it out.
    const int32_t first = ColorOf(px(0, 0));
    for (int32_t y = 0; y < px.height(); ++y) {
        const BGRA *row = px.row(y);
        bool second = false;
        for (int32_t x = 0; x < px.width(); ++x)
            if (ColorOf(row[x]) != first)
                second = true;
        if (second)
            return true; // tested after each whole row
    }
    return false;
}

// Finds the rectangle around the pixels that differ from the unpainted colour. inX1 and inY1
// receive the largest coordinates, inX2 and inY2 the smallest: paint in columns 2 to 5 and rows 1
// to 3 gives 5, 3, 2, 1. Rows are memory rows. If the bitmap cannot be read, the four values stay
// as they were.
void clsDIB::DIBNetPaintedArea(clsDIB &inDIB, int32_t &inX1, int32_t &inY1, int32_t &inX2, int32_t &inY2,
                               int32_t inUnpaintedColor, bool inBottomUp) {
    if (inDIB.DIBhDIB() == 0)
        return;
    clsDIB holder;
    clsDIB *img = As32(inDIB, holder, true);
    if (!img)
        return;
    PixelArrayView px;
    MapDIBToPixelArray(px, *img);
    const int32_t w = px.width(), h = px.height();
    const uint8_t r = RedOf(inUnpaintedColor), g = GreenOf(inUnpaintedColor), b = BlueOf(inUnpaintedColor);
    int32_t maxX = -1, minX = INT32_MAX, maxY = -1, minY = INT32_MAX;
    for (int32_t y = 0; y < h; ++y) {
        const BGRA *row = px.row(y);
        for (int32_t x = 0; x < w; ++x) {
            if (SameRgb(row[x], r, g, b))
                continue;
            maxX = std::max(maxX, x);
            minX = std::min(minX, x);
            maxY = std::max(maxY, y);
            minY = std::min(minY, y);
        }
    }
    // maxX still at -1 means that no pixel was painted; the result is then the whole bitmap, not
    // an empty rectangle.
    if (maxX < 0) {
        inX1 = w - 1;
        inY1 = h - 1;
        inX2 = 0;
        inY2 = 0;
    } else {
        inX1 = maxX;
        inY1 = maxY;
        inX2 = minX;
        inY2 = minY;
    }
    // Rows are now counted from the other end and from 1 to h: with h = 10, row 3 gives 7 and row
    // 0 gives 10.
    if (inBottomUp) {
        inY1 = h - inY1;
        inY2 = h - inY2;
    }
}

void clsDIB::GetBestFitPointAndSize(int32_t dstW, int32_t dstH, int32_t &inX, int32_t &inY, int32_t &inW,
                                    int32_t &inH, bool FitInEvenIfSmaller) {
    if (m_hDIB == 0)
        return;
    const int32_t W = m_Width, H = m_Height;
    // A picture that fits is kept at its own size unless FitInEvenIfSmaller is set; one that is
    // too large in either direction is always reduced.
    if (dstW < W || dstH < H || FitInEvenIfSmaller) {
        const float rx = num::Sng(double(dstW) / double(W));
        const float ry = num::Sng(double(dstH) / double(H));
        // The smaller ratio decides, so that the other side fits too. A picture of 400 x 300 in
        // 200 x 200 has ratios 0.5 and 0.667: the width becomes 200, the height 0.5 x 300 = 150,
        // and the picture starts at 0, 25.
        if (rx >= ry) {
            inH = dstH;
            inW = num::CLng(double(ry) * double(W));
        } else {
            inW = dstW;
            inH = num::CLng(double(rx) * double(H));
        }
    } else {
        inW = W;
        inH = H;
    }
    // Centres the picture. The division drops the half, so an odd spare pixel ends up on the right
    // or at the bottom.
    inX = (dstW - inW) / 2;
    inY = (dstH - inH) / 2;
}

void clsDIB::GetBestFitPointAndSize2(int32_t, int32_t, int32_t &, int32_t &, int32_t &, int32_t &, bool) {}

// ================================================================================================
// utilities

void clsDIB::CopyToClipboard() {
    if (m_hDIB == 0)
        return;
    // Once the clipboard is open, the code below has to reach CloseClipboard on every path, or
    // other programs could not use it. That is why failures there do not return early.
    if (!sys::OpenClipboard(kClipboardOwner))
        return;
    const gdi::HDC desk = gdi::GetDC(0);
    const gdi::HDC mem = gdi::CreateCompatibleDC(desk);
    const gdi::HBITMAP bmp = mem ? gdi::CreateCompatibleBitmap(desk, m_Width, m_Height) : 0;
    if (mem != 0 && bmp != 0) {
        const gdi::HGDIOBJ old = gdi::SelectObject(mem, bmp);
        gdi::StretchBlt(mem, 0, 0, m_Width, m_Height, m_hDC, 0, 0, m_Width, m_Height, gdi::SRCCOPY);
        // The bitmap must be out of the context before it is handed over, since a selected bitmap
        // cannot be used by another owner.
        gdi::SelectObject(mem, old);
        // Emptied after the copy is complete, so when no bitmap could be made the old content of
        // the clipboard is still there.
        sys::EmptyClipboard();
        // On success the clipboard owns the bitmap; otherwise it is still ours to free.
        if (gdi::SetClipboardData(sys::CF_BITMAP, bmp) == 0)
            gdi::DeleteObject(bmp);
    } else if (bmp != 0) {
        gdi::DeleteObject(bmp);
    }
    sys::CloseClipboard();
    if (mem != 0)
        gdi::DeleteDC(mem);
    if (desk != 0)
        gdi::ReleaseDC(0, desk);
}

bool clsDIB::PasteFromClipboard(clsDIB &inDIB) {
    // Gives up at once while a window has the clipboard open, instead of waiting for it.
    if (sys::GetOpenClipboardWindow() != 0)
        return false;
    if (!sys::OpenClipboard(kClipboardOwner))
        return false;
    bool ok = false;
    const gdi::HBITMAP hbm =
        sys::IsClipboardFormatAvailable(sys::CF_BITMAP) ? gdi::GetClipboardData(sys::CF_BITMAP) : 0;
    gdi::BITMAP bm;
    if (hbm != 0 && gdi::GetObject(hbm, bm)) {
        const gdi::Picture pic(gdi::PicType::Bitmap, hbm, false); // the clipboard keeps the handle
        const int32_t w = bm.bmWidth, h = std::abs(bm.bmHeight);
        // inDIB loses its old image here at the earliest; without a bitmap on the clipboard it is
        // unchanged. If the blit then fails, false is returned and a white bitmap remains.
        if (inDIB.CreateBlankDIB(w, h, 32, kWhite)) {
            const gdi::HDC mem = gdi::CreateCompatibleDC(0);
            if (mem != 0) {
                const gdi::HGDIOBJ old = gdi::SelectObject(mem, pic.Handle());
                ok = old != 0 && gdi::BitBlt(inDIB.DIBhDC(), 0, 0, w, h, mem, 0, 0, gdi::SRCCOPY);
                if (old != 0)
                    gdi::SelectObject(mem, old);
                gdi::DeleteDC(mem);
            }
        }
    }
    // Closed after the pixels are copied, because the handle belongs to the clipboard and may
    // vanish once it is closed.
    sys::CloseClipboard();
    return ok;
}

void clsDIB::AddChessboardBackground(clsDIB &inDIB, int32_t inExclColor, int32_t inChessbrdSize,
                                     int32_t inChessboardColor, int32_t inBaseColor) {
    if (inDIB.DIBhDIB() == 0 || !Is32(inDIB))
        return;
    clsDIB copy;
    if (!copy.CreateBlankDIB(inDIB.DIBWidth(), inDIB.DIBHeight(), 32, kWhite))
        return;
    // The picture is saved first, since the board is painted over inDIB itself. Afterwards the
    // pixels that do not have inExclColor are put back, which leaves the board visible in place of
    // that colour.
    PaintFromDIBtoDIB(inDIB, copy);
    DrawChessBoard(inDIB, inChessbrdSize, inChessboardColor, inBaseColor);
    // The copy is bottom-up; read it by image row so that a top-down inDIB matches pixel for pixel.
    PixelArrayView src, dst;
    MapDIBToPixelArray(src, copy);
    MapDIBToPixelArray(dst, inDIB);
    const uint8_t r = RedOf(inExclColor), g = GreenOf(inExclColor), b = BlueOf(inExclColor);
    const int32_t w = dst.width(), h = dst.height();
    const bool sameOrder = (inDIB.InfoHeader().biHeight < 0) == (copy.InfoHeader().biHeight < 0);
    for (int32_t y = 0; y < h; ++y) {
        const BGRA *s = src.row(sameOrder ? y : h - 1 - y);
        BGRA *d = dst.row(y);
        for (int32_t x = 0; x < w; ++x) {
            if (SameRgb(s[x], r, g, b))
                continue;
            d[x].b = s[x].b;
            d[x].g = s[x].g;
            d[x].r = s[x].r;
        }
    }
}

void clsDIB::ReplaceColorDIB(clsDIB &inDIB, int32_t inNewColor, int32_t inOldColor) {
    PixelArrayView px;
    MapDIBToPixelArray(px, inDIB);
    if (!px.attached())
        return;
    const uint8_t nr = RedOf(inNewColor), ng = GreenOf(inNewColor), nb = BlueOf(inNewColor);
    // An old colour outside 0 to 0xFFFFFF, for instance -1, means that every pixel gets the new
    // colour. The fourth bytes stay in both cases.
    const bool one = inOldColor >= 0 && inOldColor <= 0xFFFFFF;
    const uint8_t orr = RedOf(inOldColor), og = GreenOf(inOldColor), ob = BlueOf(inOldColor);
    for (int32_t y = 0; y < px.height(); ++y) {
        BGRA *row = px.row(y);
        for (int32_t x = 0; x < px.width(); ++x) {
            if (one && !SameRgb(row[x], orr, og, ob))
                continue;
            row[x].b = nb;
            row[x].g = ng;
            row[x].r = nr;
        }
    }
}

// 0 mirrors left to right, 1 mirrors top to bottom, 2 and 3 turn by a quarter; other values do
// nothing. Mirroring keeps the bitmap and its depth, while a turn replaces it with a 32-bit one
// whose width and height are exchanged.
void clsDIB::RotateDIB(clsDIB &inDIB, int32_t inIndex) {
    if (inIndex < 0 || inIndex >= 4 || inDIB.DIBhDIB() == 0)
        return;
    const int32_t W = inDIB.DIBWidth(), H = inDIB.DIBHeight();
    if (inIndex == 0 || inIndex == 1) {
        const gdi::HDC dc = inDIB.DIBhDC();
        // The context is source and destination at once, and the negative width or height does the
        // mirroring. Sizes are equal, so this mode keeps each pixel's colour as it is.
        StretchModeScope mode(dc, gdi::COLORONCOLOR);
        if (inIndex == 0)
            gdi::StretchBlt(dc, W - 1, 0, -W, H, dc, 0, 0, W, H, gdi::SRCCOPY);
        else
            gdi::StretchBlt(dc, 0, H - 1, W, -H, dc, 0, 0, W, H, gdi::SRCCOPY);
        return;
    }
    clsDIB copy;
    if (!copy.CreateBlankDIB(W, H, 32, kWhite))
        return;
    PaintFromDIBtoDIB(inDIB, copy);
    // This releases the original, so the copy must have been painted before. If it fails, inDIB is
    // left empty.
    if (!inDIB.CreateBlankDIB(H, W, 32, kWhite, false))
        return;
    PixelArrayView src, dst;
    MapDIBToPixelArray(src, copy);
    MapDIBToPixelArray(dst, inDIB);
    // Both bitmaps are bottom-up, so (0, 0) is the bottom left corner. Index 2 moves it to (H - 1,
    // 0), the bottom right, which is a quarter turn counter-clockwise; index 3 moves it to (0, W -
    // 1), the top left, which is clockwise.
    for (int32_t y = 0; y < H; ++y) {
        const BGRA *s = src.row(y);
        for (int32_t x = 0; x < W; ++x) {
            if (inIndex == 2)
                dst(H - 1 - y, x) = s[x];
            else
                dst(y, W - 1 - x) = s[x];
        }
    }
}

void clsDIB::CreateMask_viaDC(clsDIB &inDIB) {
    if (inDIB.DIBhDIB() == 0)
        return;
    const int32_t w = inDIB.DIBWidth(), h = inDIB.DIBHeight();
    clsDIB copy;
    if (!copy.CreateBlankDIB(w, h, 32, kWhite))
        return;
    PaintFromDIBtoDIB(inDIB, copy);
    const gdi::HDC mem = gdi::CreateCompatibleDC(0);
    if (mem == 0)
        return;
    // A fresh memory context holds a monochrome bitmap, so a bitmap compatible with it has one bit
    // a pixel. Asking with the context of the copy would give a colour bitmap and no mask.
    const gdi::HBITMAP mono = gdi::CreateCompatibleBitmap(mem, w, h); // monochrome
    if (mono != 0) {
        const gdi::HGDIOBJ old = gdi::SelectObject(mem, mono);
        // GDI turns colour into monochrome by comparing with the background colour of the source
        // context, which is white by default: equal pixels become white, all others black. The
        // second blit brings that result back into inDIB.
        gdi::BitBlt(mem, 0, 0, w, h, copy.DIBhDC(), 0, 0, gdi::SRCCOPY);
        gdi::BitBlt(inDIB.DIBhDC(), 0, 0, w, h, mem, 0, 0, gdi::SRCCOPY);
        // Deselected first, as a bitmap still in a context cannot be deleted.
        gdi::SelectObject(mem, old);
        gdi::DeleteObject(mono);
    }
    gdi::DeleteDC(mem);
}

void clsDIB::CreateMask_FromImage(clsDIB &imageDIB, clsDIB &maskDIB, int32_t inMaskColor) {
    if (!Is32(imageDIB))
        return;
    const int32_t w = imageDIB.DIBWidth(), h = imageDIB.DIBHeight();
    // A mask bitmap that already fits is written over in place and keeps its fourth bytes; any
    // other is replaced by a new one.
    if (maskDIB.DIBWidth() != w || maskDIB.DIBHeight() != h || !Is32(maskDIB))
        if (!maskDIB.CreateBlankDIB(w, h, 32, kWhite))
            return;
    PixelArrayView img, msk;
    MapDIBToPixelArray(img, imageDIB);
    MapDIBToPixelArray(msk, maskDIB);
    const uint8_t r = RedOf(inMaskColor), g = GreenOf(inMaskColor), b = BlueOf(inMaskColor);
    for (int32_t y = 0; y < h; ++y) {
        const BGRA *s = img.row(y);
        BGRA *m = msk.row(y);
        for (int32_t x = 0; x < w; ++x) {
            // Pixels of the mask colour become white and all others black; the image itself is not
            // changed, unlike in Create_ImageMask_Pair.
            const uint8_t v = SameRgb(s[x], r, g, b) ? 255 : 0;
            m[x].b = v;
            m[x].g = v;
            m[x].r = v;
        }
    }
}

void clsDIB::Create_ImageMask_Pair(clsDIB &imageDIB, clsDIB &maskDIB, int32_t inMaskColor) {
    if (!Is32(imageDIB))
        return;
    const int32_t w = imageDIB.DIBWidth(), h = imageDIB.DIBHeight();
    if (maskDIB.DIBWidth() != w || maskDIB.DIBHeight() != h || !Is32(maskDIB))
        if (!maskDIB.CreateBlankDIB(w, h, 32, kWhite))
            return;
    PixelArrayView img, msk;
    MapDIBToPixelArray(img, imageDIB);
    MapDIBToPixelArray(msk, maskDIB);
    // A negative mask colour means the colour of the first pixel in the last memory row, the top
    // left corner of a bottom-up bitmap. It is read before the loop, which blackens matching
    // pixels.
    const int32_t key = inMaskColor < 0 ? ColorOf(img(0, h - 1)) : inMaskColor;
    const uint8_t r = RedOf(key), g = GreenOf(key), b = BlueOf(key);
    for (int32_t y = 0; y < h; ++y) {
        BGRA *s = img.row(y);
        BGRA *m = msk.row(y);
        for (int32_t x = 0; x < w; ++x) {
            // A match turns white in the mask and black in the image. Drawn with the mask by AND
            // and then the image by OR, such a pixel leaves the background as it is.
            const bool match = SameRgb(s[x], r, g, b);
            const uint8_t v = match ? 255 : 0;
            m[x].b = v;
            m[x].g = v;
            m[x].r = v;
            if (match)
                s[x].b = s[x].g = s[x].r = 0;
        }
    }
}

void clsDIB::ColorBackGroundDIB(clsDIB &inDIB, int32_t inBgdColor, int32_t inLeft, int32_t inTop, int32_t inW,
                                int32_t inH) {
    if (inDIB.DIBhDIB() == 0)
        return;
    // A size of zero or less stands for the full width or height of the bitmap, even when inLeft
    // or inTop is not 0; the fill is clipped at the edge.
    const int32_t w = inW > 0 ? inW : inDIB.DIBWidth();
    const int32_t h = inH > 0 ? inH : inDIB.DIBHeight();
    gdi::RECT rc;
    gdi::SetRect(rc, inLeft, inTop, inLeft + w, inTop + h);
    int32_t color = inBgdColor;
    // Values above 0xFFFFFF are not plain colours and are translated first; if that fails,
    // ResolveColor supplies the value.
    if (color > 0xFFFFFF) {
        gdi::COLORREF translated = 0;
        color = gdi::OleTranslateColor(uint32_t(color), translated)
                    ? int32_t(translated)
                    : int32_t(gdi::ResolveColor(uint32_t(color)));
    }
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(uint32_t(color)));
    gdi::FillRect(inDIB.DIBhDC(), rc, brush);
    gdi::DeleteObject(brush);
    // The translated colour is recorded in the called object, which need not be the bitmap that
    // was painted.
    m_BackColor = color;
}

void clsDIB::TileDIB(clsDIB &inDest, gdi::DrawSurface *inTile) {
    if (inTile == nullptr || inDest.DIBhDIB() == 0)
        return;
    const int32_t tw = num::CLng(inTile->ScaleWidth()), th = num::CLng(inTile->ScaleHeight());
    // Tile sizes of zero or less must stop here, because they would become the loop steps below
    // and the loops would not end.
    if (tw <= 0 || th <= 0)
        return;
    const int32_t dw = inDest.DIBWidth(), dh = inDest.DIBHeight();
    // A tile larger than the bitmap makes the step equal to the bitmap, so one blit covers that
    // direction. A tile of 30 on a width of 100 is drawn at 0, 30, 60 and 90, the last one
    // clipped.
    const int32_t stepX = tw < dw ? tw : dw;
    const int32_t stepY = th < dh ? th : dh;
    for (int32_t x = 0; x <= dw - 1; x += stepX)
        for (int32_t y = 0; y <= dh - 1; y += stepY)
            gdi::BitBlt(inDest.DIBhDC(), x, y, tw, th, inTile->hDC(), 0, 0, gdi::SRCCOPY);
}

// ================================================================================================
// palette-indexed bitmaps

// The bitmap's colour table and PaletteBytes stay the same table.
void clsDIB::SetPaletteToDIB8BPP(const std::vector<uint8_t> &inPal) {
    if (m_hDIB == 0 || m_InfoHeader.biBitCount > 8)
        return;
    // Four bytes make an entry and an incomplete one at the end is dropped: 10 bytes give 2
    // entries.
    const size_t entries = inPal.size() / 4;
    if (entries == 0)
        return;
    const auto table = TableFromBytes(inPal, entries);
    const unsigned set = gdi::SetDIBColorTable(m_hDC, 0, unsigned(entries), table.data());
    // Just the entries the bitmap accepted are copied, and never more than PaletteBytes or inPal
    // holds, so entries past the end of the table do not get into it.
    const size_t n = std::min(size_t(set) * 4, m_PaletteBytes.size());
    if (n)
        std::memcpy(m_PaletteBytes.data(), inPal.data(), std::min(n, inPal.size()));
}

// Reads the table from the bitmap itself and resizes inArr to fit, whereas GetDIBPalette copies
// the kept bytes into the size it is given. Returns the number of entries, or 0 with inArr
// unchanged when there is no table.
int32_t clsDIB::GetPaletteFromDIB8BPP(std::vector<uint8_t> &inArr) {
    if (m_hDIB == 0 || m_InfoHeader.biBitCount > 8 || m_InfoHeader.biBitCount == 0)
        return 0;
    const unsigned entries = 1u << m_InfoHeader.biBitCount;
    std::vector<gdi::RGBQUAD> table(entries);
    gdi::GetDIBColorTable(m_hDC, 0, entries, table.data());
    inArr.assign(size_t(entries) * 4, 0);
    std::memcpy(inArr.data(), table.data(), inArr.size());
    return int32_t(entries);
}

// x counts bytes within a memory row, so it is a pixel position at 8 bits; y is a memory row,
// which in a bottom-up bitmap counts from the bottom.
uint8_t clsDIB::PaletteIndex_In_DIB_XY(clsDIB &inDIB8BPP, int32_t x, int32_t y) {
    ByteArrayView view;
    MapDIBBitsToByteArray(view, inDIB8BPP);
    if (!view.inside(x, y))
        return 0; // outside the bitmap there is no index to read
    return view(x, y);
}
