// The metafile loader over the raster layer's metafile player.
#include "codecs/clsEMF.h"

#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/clsDIB.h"
#include "platform/gdi/gdi_metafile.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"

#include <algorithm>

namespace {

// Opens metafiles as 32-bit pictures and writes a drawing surface out as an enhanced metafile.
// Loading tries the enhanced kind first and the old kind second, works out a pixel size from the
// frame or bounding box, shrinks it to the screen and plays the records into a blank white bitmap
// of that size. The screen size, DPI scales and twips per pixel are set at construction or by
// SetScreenMetrics, and both loading and saving compute with them. Sizes are calculated in double
// and rounded by Nearest, so a later check can still find a side of zero.
int32_t Nearest(double v) {
    return num::CLng(v);
}

} // namespace

// GetScreenDPI passes on the width and height as they stand, still zero here, so the real screen
// size is read after it. A failed library start clears the global flag, which keeps objects
// created later from trying again.
clsEMF::clsEMF() {
    GetScreenDPI();
    const gdi::HDC screen = gdi::GetDC(0);
    ScreenWidth = gdi::GetDeviceCaps(screen, gdi::HORZRES);
    ScreenHeight = gdi::GetDeviceCaps(screen, gdi::VERTRES);
    gdi::ReleaseDC(0, screen);
    // Records that the library's entry point exists, whether or not this object starts it. The
    // branch for a WMF without placeable header depends on this flag, not on GdiplusStarted.
    GdiplusFound = DllExportsProc(QStringLiteral("gdiplus.dll"), QStringLiteral("GdiplusStartup"));
    if (gGdiPlusAvailable) {
        uintptr_t token = 0;
        if (GdiplusStart(token)) {
            GdiplusStarted = true;
            GdiplusToken = token;
        } else {
            gGdiPlusAvailable = false;
        }
    }
}

clsEMF::~clsEMF() {
    // The token is stopped only by the object that obtained it; copying is deleted, so no second
    // object can hold the same one.
    if (GdiplusStarted)
        GdiplusStop(GdiplusToken);
}

void clsEMF::GetScreenDPI() {
    const gdi::HDC screen = gdi::GetDC(0);
    const int dx = gdi::GetDeviceCaps(screen, gdi::LOGPIXELSX),
              dy = gdi::GetDeviceCaps(screen, gdi::LOGPIXELSY);
    gdi::ReleaseDC(0, screen);
    SetScreenMetrics(ScreenWidth, ScreenHeight, dx > 0 ? dx : 96, dy > 0 ? dy : 96);
}

// A resolution of zero or less becomes 96, which keeps the divisions below defined. At 120 per
// inch the scale is 0.8 and a pixel is 12 twips. The width and height are taken unchecked.
void clsEMF::SetScreenMetrics(int32_t inWidth, int32_t inHeight, int32_t inDpiX, int32_t inDpiY) {
    ScreenWidth = inWidth;
    ScreenHeight = inHeight;
    if (inDpiX <= 0)
        inDpiX = 96;
    if (inDpiY <= 0)
        inDpiY = 96;
    DpiScaleX = 96.0f / float(inDpiX);
    DpiScaleY = 96.0f / float(inDpiY);
    // the toolkit's screen twips per pixel: 1440 / logical pixels per inch
    TwipsPerPixelX = 1440.0 / inDpiX;
    TwipsPerPixelY = 1440.0 / inDpiY;
}

// Compares the longer side with the screen side of the same direction and scales the other in
// proportion; a square counts as wide. On an 800 x 600 screen 480 x 960 becomes 300 x 600. Nothing
// is enlarged, and a very thin picture can round to zero, so callers test the result afterwards.
void clsEMF::ApplyCaps(int32_t &w, int32_t &h) const {
    if (w >= h && w > ScreenWidth) {
        // The other side must be computed before w is overwritten, since the ratio needs the old
        // width. The double product cannot overflow as a 32-bit one could.
        h = Nearest(double(h) * ScreenWidth / w);
        w = ScreenWidth;
    } else if (w < h && h > ScreenHeight) {
        w = Nearest(double(w) * ScreenHeight / h);
        h = ScreenHeight;
    }
}

// The picture loader's view of a metafile file: an enhanced metafile by its frame, a placeable
// WMF by its bounding box and units per inch (in hundredths of a millimetre); a WMF without
// placeable header is no picture.
clsEMF::PictureInfo clsEMF::LoadPictureInfo(const QString &inFileSpec) {
    // The type stays None on every failure, and callers test that rather than the size.
    PictureInfo p;
    auto bytes = sys::ReadFileBytes(inFileSpec);
    if (!bytes)
        return p;
    if (const gdi::HENHMETAFILE h = gdi::SetEnhMetaFileBits(*bytes)) {
        gdi::ENHMETAHEADER hd;
        gdi::GetEnhMetaFileHeader(h, &hd);
        gdi::DeleteEnhMetaFile(h);
        p.type = gdi::PicType::EnhMetafile;
        p.width = double(hd.rclFrame.right) - hd.rclFrame.left;
        p.height = double(hd.rclFrame.bottom) - hd.rclFrame.top;
        return p;
    }
    gdi::PlaceableHeader ph;
    // A zero inch would divide by zero below, and a file of 22 bytes or fewer has no metafile
    // after its placeable header for subspan to give.
    if (!gdi::ReadPlaceableHeader(*bytes, ph) || ph.inch == 0 || bytes->size() <= 22)
        return p;
    // The handle only proves that the bytes after the header parse; the size comes from the
    // placeable header.
    if (const gdi::HMETAFILE h = gdi::SetMetaFileBitsEx(std::span<const uint8_t>(*bytes).subspan(22))) {
        gdi::DeleteMetaFile(h);
        p.type = gdi::PicType::Metafile;
        // The absolute value accepts a box with swapped corners. 1440 units at 144 per inch give
        // 25400, which is ten inches.
        p.width = std::abs(double(ph.right) - ph.left) * 2540.0 / ph.inch;
        p.height = std::abs(double(ph.bottom) - ph.top) * 2540.0 / ph.inch;
    }
    return p;
}

// Leaves in out.bytes the metafile as the raster layer hands it back, without the placeable
// header. On false, out may already hold the placeable fields.
bool clsEMF::ReadWMFFile(const QString &inFileSpec, WmfFile &out) {
    auto bytes = sys::ReadFileBytes(inFileSpec);
    if (!bytes)
        return false;
    io::ByteReader r(*bytes);
    const uint32_t key = r.u32le();
    if (!r.ok())
        return false;
    size_t start = 0;
    if (key == gdi::kPlaceableKey) {
        gdi::PlaceableHeader ph;
        if (!gdi::ReadPlaceableHeader(*bytes, ph))
            return false;
        out.placeable = true;
        out.bbox = gdi::RECT{ph.left, ph.top, ph.right, ph.bottom};
        out.inch = ph.inch;
        start = 22;
    }
    // the metafile header's size in 16-bit words (its 32-bit field at offset 6)
    if (!r.seek(start + 6))
        return false;
    const uint32_t words = r.u32le();
    if (!r.ok())
        return false;
    // that many words from the metafile's start; a file shorter than its header says (writers
    // that count the placeable header in) gives the bytes it has
    const uint64_t n = std::min<uint64_t>(uint64_t(words) * 2, bytes->size() - start);
    // 18 bytes are the nine words of a WMF header; less cannot be a metafile.
    if (n < 18)
        return false;
    auto span = r.at(start, size_t(n));
    const gdi::HMETAFILE h = gdi::SetMetaFileBitsEx(span);
    if (!h)
        return false;
    const uint32_t size = gdi::GetMetaFileBitsEx(h, 0, nullptr);
    out.bytes.resize(size);
    gdi::GetMetaFileBitsEx(h, size, out.bytes.data());
    gdi::DeleteMetaFile(h);
    return true;
}

// Converts the old records to an enhanced metafile and stretches that over the whole w x h bitmap.
// inDIB is recreated first, so a later failure leaves it changed.
bool clsEMF::PlayWmfInto(const WmfFile &wmf, clsDIB &inDIB, int32_t w, int32_t h) {
    if (!inDIB.CreateBlankDIB(w, h, 32, 0xFFFFFF, false))
        return false;
    gdi::RECT window;
    const gdi::RECT *bounds = nullptr;
    // The placeable box steps in when GetWmfBounds finds no bounds in the records; otherwise
    // bounds stays null.
    if (!gdi::GetWmfBounds(wmf.bytes, window) && wmf.placeable) {
        window = wmf.bbox;
        bounds = &window;
    }
    const gdi::HENHMETAFILE emf = gdi::SetWinMetaFileBits(wmf.bytes, inDIB.DIBhDC(), nullptr, bounds);
    if (!emf)
        return false;
    const bool ok = gdi::PlayEnhMetaFile(inDIB.DIBhDC(), emf, gdi::RECT{0, 0, w, h});
    gdi::DeleteEnhMetaFile(emf);
    return ok;
}

bool clsEMF::Load_EMForWMF(const QString &inFileSpec, clsDIB &inDIB, gdi::DrawSurface *inPic) {
    // 1. an enhanced metafile
    if (const gdi::HENHMETAFILE hEmf = gdi::GetEnhMetaFile(inFileSpec)) {
        const PictureInfo pic = LoadPictureInfo(inFileSpec);
        if (pic.type != gdi::PicType::EnhMetafile) {
            gdi::DeleteEnhMetaFile(hEmf);
            return false;
        }
        // Rounds twice: first to pixels at the screen's resolution, then to 96 per inch. A frame
        // 25400 wide at 120 per inch gives 1200, then 960. The resolution cancels out apart from
        // the inner rounding.
        int32_t w = Nearest(Nearest(pic.width * 1440 / 2540 / TwipsPerPixelX) * double(DpiScaleX));
        int32_t h = Nearest(Nearest(pic.height * 1440 / 2540 / TwipsPerPixelY) * double(DpiScaleY));
        ApplyCaps(w, h);
        if (w < 2 || h < 2) {
            gdi::DeleteEnhMetaFile(hEmf);
            return false;
        }
        if (!inDIB.CreateBlankDIB(w, h, 32, 0xFFFFFF, false)) {
            gdi::DeleteEnhMetaFile(hEmf);
            return false;
        }
        const bool ok = gdi::PlayEnhMetaFile(inDIB.DIBhDC(), hEmf, gdi::RECT{0, 0, w, h});
        gdi::DeleteEnhMetaFile(hEmf);
        return ok;
    }
    // 2. an old-style metafile
    WmfFile wmf;
    // This route leaves wmf.placeable false, so such a file is drawn at half the screen size.
    // Files refused here get a second chance in ReadWMFFile, which also understands the placeable
    // header.
    if (const gdi::HMETAFILE hWmf = gdi::GetMetaFile(inFileSpec)) {
        const uint32_t size = gdi::GetMetaFileBitsEx(hWmf, 0, nullptr);
        wmf.bytes.resize(size);
        gdi::GetMetaFileBitsEx(hWmf, size, wmf.bytes.data());
        gdi::DeleteMetaFile(hWmf);
    } else if (!ReadWMFFile(inFileSpec, wmf)) {
        return false;
    }
    if (wmf.bytes.empty())
        return false;
    if (wmf.placeable) {
        const PictureInfo pic = LoadPictureInfo(inFileSpec);
        if (pic.type != gdi::PicType::Metafile)
            return false;
        // Goes straight to 96 per inch, without the screen's twips and scale used for enhanced
        // metafiles.
        int32_t w = Nearest(pic.width * 96 / 2540), h = Nearest(pic.height * 96 / 2540);
        ApplyCaps(w, h);
        if (w < 1 || h < 1)
            return false;
        if (gWinVersion < 5) {
            // the picture-box path: the picture drawn on a surface of the natural size, then copied
            if (!inPic)
                return false;
            // The drawing goes to this local surface; inPic is merely tested for null.
            gdi::MemorySurface surface(w, h);
            clsDIB drawn;
            if (!surface.bitmap() || !PlayWmfInto(wmf, drawn, w, h))
                return false;
            gdi::BitBlt(surface.hDC(), 0, 0, w, h, drawn.DIBhDC(), 0, 0, gdi::SRCCOPY);
            // the surface's image as a picture of its own (a bitmap no context holds)
            gdi::BITMAPINFO bi;
            bi.bmiHeader.biWidth = w;
            bi.bmiHeader.biHeight = h;
            bi.bmiHeader.biBitCount = 32;
            const gdi::HDC tmp = gdi::CreateCompatibleDC(0);
            const gdi::HBITMAP copy = gdi::CreateDIBSection(tmp, bi, gdi::DIB_RGB_COLORS, nullptr);
            const gdi::HGDIOBJ old = copy ? gdi::SelectObject(tmp, copy) : 0;
            if (old) {
                gdi::BitBlt(tmp, 0, 0, w, h, surface.hDC(), 0, 0, gdi::SRCCOPY);
                // The bitmap must leave the context before the context is deleted, so that the
                // picture below can take it. A zero old covers both a failed creation and a failed
                // selection.
                gdi::SelectObject(tmp, old);
            }
            gdi::DeleteDC(tmp);
            if (!old) {
                gdi::DeleteObject(copy);
                return false;
            }
            const gdi::Picture image(gdi::PicType::Bitmap, copy, true);
            return inDIB.CreateDIBFromPic(&image, true);
        }
        return PlayWmfInto(wmf, inDIB, w, h);
    }
    // a WMF without placeable header: drawn by the graphics library, stretched over half the screen
    if (!GdiplusFound)
        return false;
    // Without a placeable header there is no natural size, so the drawing's proportions are not
    // kept: a 1920 x 1080 screen gives 960 x 540.
    const int32_t w = Nearest(ScreenWidth * 0.5), h = Nearest(ScreenHeight * 0.5);
    if (w < 1 || h < 1)
        return false;
    return PlayWmfInto(wmf, inDIB, w, h);
}

bool clsEMF::MakeEMFFromDC(gdi::HDC inDC, const gdi::RECT &inClient, const QString &inFileSpec) {
    const int32_t right = inClient.right, bottom = inClient.bottom;
    // Twips per pixel divided by the scale is 15 at any resolution, so 120 pixels give a frame of
    // 3175.
    const gdi::RECT frame{0, 0, Nearest(right * 2540.0 / 1440 * TwipsPerPixelX / DpiScaleX),
                          Nearest(bottom * 2540.0 / 1440 * TwipsPerPixelY / DpiScaleY)};
    const int horzRes = gdi::GetDeviceCaps(inDC, gdi::HORZRES),
              vertRes = gdi::GetDeviceCaps(inDC, gdi::VERTRES);
    const int horzSize = gdi::GetDeviceCaps(inDC, gdi::HORZSIZE),
              vertSize = gdi::GetDeviceCaps(inDC, gdi::VERTSIZE);
    // Must precede the two divisions by these values below.
    if (horzRes <= 0 || vertRes <= 0)
        return false;
    // Turns the width into hundredths of a millimetre by the device's own millimetres and pixels,
    // then into pixels at 96 per inch.
    const int32_t sw = Nearest(Nearest(double(right) * horzSize * 100 / horzRes) * 1440.0 / 2540 /
                               TwipsPerPixelX * DpiScaleX);
    const int32_t sh = Nearest(Nearest(double(bottom) * vertSize * 100 / vertRes) * 1440.0 / 2540 /
                               TwipsPerPixelY * DpiScaleY);
    return gdi::WriteEnhMetaFileFromDC(inFileSpec, inDC, frame, gdi::RECT{0, 0, right + 1, bottom + 1}, inDC,
                                       gdi::RECT{0, 0, sw, sh});
}

bool clsEMF::SaveEMF(const QString &inFileSpec, gdi::DrawSurface *inPic) {
    if (!inPic || !inPic->hDC())
        return false;
    // Fractions are cut off, so a surface less than one pixel wide or high is refused below.
    const gdi::RECT client{0, 0, int32_t(inPic->ScaleWidth()), int32_t(inPic->ScaleHeight())};
    if (client.right <= 0 || client.bottom <= 0)
        return false;
    return MakeEMFFromDC(inPic->hDC(), client, inFileSpec);
}
