#include "core/basFreeImage.h"

#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "core/clsDIB.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/Jpeg.h"
#include "platform/sys/EventPump.h"
#include "platform/sys/FileIO.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>

#include <dlfcn.h>
#include <link.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// ---- the few declarations of the library's interface that the adapter uses -----------------
struct FIBITMAP; // opaque
struct FIRGBQUAD {
    uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct FIBITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth, biHeight;
    uint16_t biPlanes, biBitCount;
    uint32_t biCompression, biSizeImage;
    int32_t biXPelsPerMeter, biYPelsPerMeter;
    uint32_t biClrUsed, biClrImportant;
};
static_assert(sizeof(FIBITMAPINFOHEADER) == 40);
using FIBOOL = int32_t;
constexpr int32_t kFitBitmap = 1; // the standard image type (FIT_BITMAP)
constexpr int32_t kFifJNG = 3, kFifHDR = 26, kFifEXR = 29;

struct Api {
    void *handle = nullptr;
    int (*GetFIFFromFilename)(const char *) = nullptr;
    FIBOOL (*FIFSupportsReading)(int) = nullptr;
    FIBITMAP *(*Load)(int, const char *, int) = nullptr;
    void (*Unload)(FIBITMAP *) = nullptr;
    unsigned (*GetWidth)(FIBITMAP *) = nullptr;
    unsigned (*GetHeight)(FIBITMAP *) = nullptr;
    unsigned (*GetBPP)(FIBITMAP *) = nullptr;
    unsigned (*GetPitch)(FIBITMAP *) = nullptr;
    int (*GetImageType)(FIBITMAP *) = nullptr;
    int (*GetColorType)(FIBITMAP *) = nullptr;
    FIBOOL (*IsTransparent)(FIBITMAP *) = nullptr;
    int (*GetTransparentIndex)(FIBITMAP *) = nullptr;
    FIRGBQUAD *(*GetPalette)(FIBITMAP *) = nullptr;
    unsigned (*GetColorsUsed)(FIBITMAP *) = nullptr;
    FIBITMAP *(*ConvertTo8Bits)(FIBITMAP *) = nullptr;
    FIBITMAP *(*ConvertTo24Bits)(FIBITMAP *) = nullptr;
    FIBITMAP *(*ConvertTo32Bits)(FIBITMAP *) = nullptr;
    FIBITMAP *(*ToneMapping)(FIBITMAP *, int, double, double) = nullptr;
    FIBITMAP *(*Composite)(FIBITMAP *, FIBOOL, FIRGBQUAD *, FIBITMAP *) = nullptr;
    FIBITMAPINFOHEADER *(*GetInfoHeader)(FIBITMAP *) = nullptr;
    uint8_t *(*GetBits)(FIBITMAP *) = nullptr;
    FIBOOL (*GetPixelColor)(FIBITMAP *, unsigned, unsigned, FIRGBQUAD *) = nullptr;
    FIBOOL (*SetPixelColor)(FIBITMAP *, unsigned, unsigned, FIRGBQUAD *) = nullptr;
    const char *(*GetVersion)() = nullptr;
};

constexpr const char *kLibraryName = "libfreeimage.so.3";
// The library hooks itself into the process's TIFF library when it is loaded (a tag extender that
// calls the one before it). Unloading and loading it again would leave that chain pointing at
// itself, so every handle is opened with RTLD_NODELETE: loaded once, it stays for the run.
bool gForcedAbsent = false;

template <typename F> bool Bind(void *h, F &f, const char *name) {
    f = reinterpret_cast<F>(dlsym(h, name));
    return f != nullptr;
}

bool BindAll(Api &a) {
    void *h = a.handle;
    return Bind(h, a.GetFIFFromFilename, "FreeImage_GetFIFFromFilename") &&
           Bind(h, a.FIFSupportsReading, "FreeImage_FIFSupportsReading") &&
           Bind(h, a.Load, "FreeImage_Load") && Bind(h, a.Unload, "FreeImage_Unload") &&
           Bind(h, a.GetWidth, "FreeImage_GetWidth") && Bind(h, a.GetHeight, "FreeImage_GetHeight") &&
           Bind(h, a.GetBPP, "FreeImage_GetBPP") && Bind(h, a.GetPitch, "FreeImage_GetPitch") &&
           Bind(h, a.GetImageType, "FreeImage_GetImageType") &&
           Bind(h, a.GetColorType, "FreeImage_GetColorType") &&
           Bind(h, a.IsTransparent, "FreeImage_IsTransparent") &&
           Bind(h, a.GetTransparentIndex, "FreeImage_GetTransparentIndex") &&
           Bind(h, a.GetPalette, "FreeImage_GetPalette") &&
           Bind(h, a.GetColorsUsed, "FreeImage_GetColorsUsed") &&
           Bind(h, a.ConvertTo8Bits, "FreeImage_ConvertTo8Bits") &&
           Bind(h, a.ConvertTo24Bits, "FreeImage_ConvertTo24Bits") &&
           Bind(h, a.ConvertTo32Bits, "FreeImage_ConvertTo32Bits") &&
           Bind(h, a.ToneMapping, "FreeImage_ToneMapping") && Bind(h, a.Composite, "FreeImage_Composite") &&
           Bind(h, a.GetInfoHeader, "FreeImage_GetInfoHeader") && Bind(h, a.GetBits, "FreeImage_GetBits") &&
           Bind(h, a.GetPixelColor, "FreeImage_GetPixelColor") &&
           Bind(h, a.SetPixelColor, "FreeImage_SetPixelColor") &&
           Bind(h, a.GetVersion, "FreeImage_GetVersion");
}

// The library file to open: the one the presence test found, else the program folder's, else the
// system's by name.
QString LibraryFile() {
    if (!gFreeImagePath.isEmpty())
        return gFreeImagePath;
    const QString local = gProgramFolder + kLibraryName;
    if (!gProgramFolder.isEmpty() && QFileInfo(local).isFile())
        return local;
    return QString::fromLatin1(kLibraryName);
}

// The adapter's own handle, opened on first use and kept for the run.
const Api *TheApi() {
    static Api api;
    static bool tried = false;
    if (gForcedAbsent)
        return nullptr;
    if (!tried) {
        tried = true;
        api.handle = dlopen(LibraryFile().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (api.handle && !BindAll(api)) {
            dlclose(api.handle);
            api = Api{};
        }
    }
    return api.handle ? &api : nullptr;
}

bool gHourglass = false;
void Hourglass() {
    if (gHourglass || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    gHourglass = true;
}
void DefaultPointer() {
    if (!gHourglass)
        return;
    QGuiApplication::restoreOverrideCursor();
    gHourglass = false;
}

// Every image the adapter holds is released when this goes.
class Held {
public:
    explicit Held(const Api &a) : a_(a) {}
    ~Held() { reset(nullptr); }
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
    FIBITMAP *get() const { return p_; }
    // Takes a new image in place of the one held (which is released).
    void reset(FIBITMAP *p) {
        if (p_ && p_ != p)
            a_.Unload(p_);
        p_ = p;
    }

private:
    const Api &a_;
    FIBITMAP *p_ = nullptr;
};

// The image itself when it already has that depth; else the conversion, the source released
// when asked; the source unreleased when the conversion gives nothing.
FIBITMAP *ConvertDepth(const Api &a, FIBITMAP *img, unsigned depth, bool release) {
    if (a.GetBPP(img) == depth)
        return img;
    FIBITMAP *out = depth == 24 ? a.ConvertTo24Bits(img) : a.ConvertTo32Bits(img);
    if (!out)
        return img;
    if (release)
        a.Unload(img);
    return out;
}

int PaintImageToDC(const Api &a, gdi::HDC hdc, FIBITMAP *img) {
    if (!hdc || !img)
        return 0;
    const FIBITMAPINFOHEADER *h = a.GetInfoHeader(img);
    uint8_t *bits = a.GetBits(img);
    if (!h || !bits)
        return 0;
    gdi::BITMAPINFO bmi;
    bmi.bmiHeader.biSize = 40;
    bmi.bmiHeader.biWidth = h->biWidth;
    bmi.bmiHeader.biHeight = h->biHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = h->biBitCount;
    bmi.bmiHeader.biCompression = gdi::BI_RGB;
    bmi.bmiHeader.biSizeImage = a.GetPitch(img) * a.GetHeight(img);
    if (h->biBitCount <= 8) {
        const FIRGBQUAD *pal = a.GetPalette(img);
        const unsigned n = std::min(a.GetColorsUsed(img), 256u);
        bmi.bmiColors.assign(size_t(1) << h->biBitCount, gdi::RGBQUAD{});
        for (unsigned k = 0; pal && k < n && k < bmi.bmiColors.size(); ++k)
            bmi.bmiColors[k] = gdi::RGBQUAD{pal[k].rgbBlue, pal[k].rgbGreen, pal[k].rgbRed, 0};
    }
    const unsigned height = a.GetHeight(img);
    return gdi::SetDIBitsToDevice(hdc, 0, 0, int(a.GetWidth(img)), int(height), 0, 0, 0, height, bits, bmi,
                                  gdi::DIB_RGB_COLORS);
}

// The alpha bytes carry transparency: some lies between 1 and 254, or both 0 and 255 occur.
bool AlphaPlaneInUse(const Api &a, FIBITMAP *img) {
    const unsigned w = a.GetWidth(img), h = a.GetHeight(img), pitch = a.GetPitch(img);
    const uint8_t *bits = a.GetBits(img);
    if (!bits || a.GetBPP(img) != 32)
        return false;
    bool seen0 = false, seen255 = false;
    for (unsigned y = 0; y < h; ++y) {
        const uint8_t *row = bits + size_t(y) * pitch;
        for (unsigned x = 0; x < w; ++x) {
            const uint8_t v = row[4 * x + 3];
            if (v == 0)
                seen0 = true;
            else if (v == 255)
                seen255 = true;
            else
                return true;
            if (seen0 && seen255)
                return true;
        }
    }
    return false;
}

void BlendOverColor(const Api &a, FIBITMAP *img, int32_t color) {
    const int bgR = color & 0xFF, bgG = (color >> 8) & 0xFF, bgB = (color >> 16) & 0xFF;
    const unsigned w = a.GetWidth(img), h = a.GetHeight(img);
    for (unsigned x = 0; x < w; ++x)
        for (unsigned y = 0; y < h; ++y) {
            FIRGBQUAD c;
            if (!a.GetPixelColor(img, x, y, &c))
                continue;
            const int p = int(std::floor(c.rgbReserved / 255.0 * 100.0));
            c.rgbRed = uint8_t((p * c.rgbRed + (100 - p) * bgR) / 100);
            c.rgbGreen = uint8_t((p * c.rgbGreen + (100 - p) * bgG) / 100);
            c.rgbBlue = uint8_t((p * c.rgbBlue + (100 - p) * bgB) / 100);
            a.SetPixelColor(img, x, y, &c);
        }
}

// A JNG file holds its colour picture and its alpha plane as JPEG data (JDAT and JDAA chunks, a
// stream possibly split over several chunks of its kind), which the library decodes with no bound
// on the scans. The bound is checked here, before the library reads the file. A chunk that runs past
// the end of the file ends the walk, and the bytes from it on are counted with the colour stream.
// A file that cannot be read is left to the library, which cannot read it either.
bool JngWithinScanBound(const QString &path) {
    const auto bytes = sys::ReadFileBytes(path);
    if (!bytes)
        return true;
    std::vector<uint8_t> colour, alpha;
    size_t at = 8; // past the signature
    while (at + 12 <= bytes->size()) {
        const uint8_t *p = bytes->data() + at;
        const size_t length = size_t(p[0]) << 24 | size_t(p[1]) << 16 | size_t(p[2]) << 8 | p[3];
        if (length > bytes->size() - at - 12) {
            colour.insert(colour.end(), p, bytes->data() + bytes->size());
            break;
        }
        const uint8_t *data = p + 8;
        if (std::memcmp(p + 4, "JDAT", 4) == 0)
            colour.insert(colour.end(), data, data + length);
        else if (std::memcmp(p + 4, "JDAA", 4) == 0)
            alpha.insert(alpha.end(), data, data + length);
        at += length + 12;
    }
    return gdiplus::CountJpegScanMarkers(colour) <= gdiplus::kMaxJpegScans &&
           gdiplus::CountJpegScanMarkers(alpha) <= gdiplus::kMaxJpegScans;
}

// The library may read the file (the checks it needs first).
bool MayLoad(int format, const QString &path) {
    return format != kFifJNG || JngWithinScanBound(path);
}

} // namespace

bool FreeImageCanRead(int32_t inFormat) {
    const Api *a = TheApi();
    return a && inFormat >= 0 && a->FIFSupportsReading(inFormat) == 1;
}

namespace {

// The header alone (the library's no-pixels flag); a format that cannot stop there is read whole.
bool HeaderSize(const Api &a, int format, const QByteArray &path, int64_t &outWidth, int64_t &outHeight) {
    constexpr int kLoadNoPixels = 0x8000;
    Held image(a);
    image.reset(a.Load(format, path.constData(), kLoadNoPixels));
    if (!image.get())
        return false;
    outWidth = a.GetWidth(image.get());
    outHeight = a.GetHeight(image.get());
    return true;
}

} // namespace

bool FreeImagePictureSize(const QString &inFileSpec, int64_t &outWidth, int64_t &outHeight) {
    const Api *api = TheApi();
    if (!api)
        return false;
    const QByteArray path = inFileSpec.toLocal8Bit();
    const int format = api->GetFIFFromFilename(path.constData());
    if (!FreeImageCanRead(format) || !MayLoad(format, inFileSpec))
        return false;
    return HeaderSize(*api, format, path, outWidth, outHeight);
}

bool FreeImageLoadToDIB(const QString &inFileSpec, clsDIB &inDIB, bool inAlpha, int32_t &outWidth,
                        int32_t &outHeight, int32_t &outBPP, const gdi::PixelLimit &inLimit,
                        int32_t inBgdColor, bool *outOverLimit) {
    if (outOverLimit)
        *outOverLimit = false;
    sys::ProcessPendingEvents();
    if (ParseFilePath(inFileSpec, 6).size() < 4)
        return false;
    const Api *api = TheApi();
    if (!api)
        return false;
    const Api &a = *api;
    const QByteArray path = inFileSpec.toLocal8Bit();
    const int format = a.GetFIFFromFilename(path.constData());
    if (!FreeImageCanRead(format) || !MayLoad(format, inFileSpec)) {
        DefaultPointer();
        return false;
    }
    Hourglass();
    if (int64_t hw = 0, hh = 0; !HeaderSize(a, format, path, hw, hh) || !inLimit.Allows(hw, hh)) {
        if (outOverLimit)
            *outOverLimit = hw >= 1 && hh >= 1;
        DefaultPointer();
        return false;
    }
    Held image(a);
    image.reset(a.Load(format, path.constData(), 0));
    sys::ProcessPendingEvents();
    const auto fail = [&]() {
        DefaultPointer();
        return false;
    };
    if (!image.get())
        return fail();
    const int32_t w = int32_t(a.GetWidth(image.get())), h = int32_t(a.GetHeight(image.get()));
    const int32_t bpp = int32_t(a.GetBPP(image.get()));

    // The depth: high dynamic range tone-mapped, 16 bits through the 8-bit conversion, 48 and 64
    // bits to 24 and 32. A conversion that gives nothing fails the load.
    FIBITMAP *next = image.get();
    if (format == kFifEXR || format == kFifHDR)
        next = a.ToneMapping(image.get(), 0, 0.0, 0.0);
    else if (bpp == 16)
        next = a.ConvertTo8Bits(image.get());
    else if (bpp == 48)
        next = a.ConvertTo24Bits(image.get());
    else if (bpp == 64)
        next = a.ConvertTo32Bits(image.get());
    if (!next)
        return fail();
    image.reset(next);
    // Only standard bitmaps can be painted; anything else (floating-point or 32-bit integer
    // samples the steps above leave as they are) is refused rather than painted as garbage.
    if (a.GetImageType(image.get()) != kFitBitmap)
        return fail();

    const int ct = a.GetColorType(image.get());
    const bool paletteKind = ct == 0 || ct == 1 || ct == 3;
    bool transparent = false;
    FIRGBQUAD key{255, 255, 255, 0};
    if (paletteKind && a.IsTransparent(image.get()) == 1) {
        const int idx = a.GetTransparentIndex(image.get());
        const FIRGBQUAD *pal = a.GetPalette(image.get());
        // Transparency without a fully transparent entry: the image loads without a key colour.
        if (pal && idx >= 0 && unsigned(idx) < a.GetColorsUsed(image.get())) {
            key = FIRGBQUAD{pal[idx].rgbBlue, pal[idx].rgbGreen, pal[idx].rgbRed, 0};
            transparent = true;
        }
    }

    Hourglass();
    if (!inLimit.Allows(w, h) || !inDIB.CreateBlankDIB(w, h, 32, 0xFFFFFF))
        return fail();
    if (bpp <= 8) {
        if (bpp == 1 || bpp == 4)
            image.reset(ConvertDepth(a, image.get(), 32, false));
        FIRGBQUAD bg = transparent ? key : FIRGBQUAD{255, 255, 255, 0};
        FIBITMAP *flat = a.Composite(image.get(), 0, &bg, nullptr);
        if (!flat)
            return fail();
        image.reset(flat);
        PaintImageToDC(a, inDIB.DIBhDC(), image.get());
    } else if (inBgdColor != 0xFFFFFF) {
        clsDIB temp;
        if (!temp.CreateBlankDIB(w, h, 32, 0xFFFFFF))
            return fail();
        PaintImageToDC(a, temp.DIBhDC(), image.get());
        if (bpp == 32 && inAlpha)
            temp.doPremultiply(temp, inBgdColor, false);
        gdi::BitBlt(inDIB.DIBhDC(), 0, 0, w, h, temp.DIBhDC(), 0, 0, gdi::SRCCOPY);
    } else {
        // Blended only when the alpha plane is in use: an image whose alpha bytes are all 0 keeps
        // its colours rather than turning white.
        if (bpp == 32 && inAlpha && AlphaPlaneInUse(a, image.get()))
            BlendOverColor(a, image.get(), 0xFFFFFF);
        PaintImageToDC(a, inDIB.DIBhDC(), image.get());
    }
    image.reset(nullptr);
    outWidth = w, outHeight = h, outBPP = bpp;
    DefaultPointer();
    return true;
}

void TestFreeImagePresence() {
    gFreeImageAvailable = false;
    gFreeImageVersion.clear();
    gFreeImagePath = gProgramFolder + kLibraryName;
    if (gForcedAbsent)
        return;
    void *h = nullptr;
    if (!gProgramFolder.isEmpty() && QFileInfo(gFreeImagePath).isFile()) {
        h = dlopen(gFreeImagePath.toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    } else {
        h = dlopen(kLibraryName, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
        link_map *map = nullptr;
        if (h && dlinfo(h, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
            gFreeImagePath = QString::fromLocal8Bit(map->l_name);
    }
    if (!h)
        return;
    using VersionFn = const char *(*)();
    if (auto version = reinterpret_cast<VersionFn>(dlsym(h, "FreeImage_GetVersion"))) {
        gFreeImageAvailable = true;
        gFreeImageVersion = QString::fromLatin1(version());
    }
    dlclose(h);
    if (gWinVersion < 5)
        gFreeImageAvailable = false;
}

bool FreeImagePreload() {
    if (gForcedAbsent || gFreeImagePath.isEmpty())
        return false;
    if (!gFreeImageModule)
        gFreeImageModule =
            dlopen(gFreeImagePath.toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    return gFreeImageModule != nullptr;
}

void FreeImageFreeModule() {
    if (gFreeImageModule)
        dlclose(gFreeImageModule);
    gFreeImageModule = nullptr;
}

void SetFreeImageForcedAbsent(bool inAbsent) {
    gForcedAbsent = inAbsent;
}
