// Saving bitmaps through the graphics library's encoders, and converting image files to GIF and PNG.
// The encoders write through a temporary file beside the target and a rename, so a failed save
// leaves an existing file as it was.
#include "core/basGDIProc.h"
#include "core/basGDIProc_View.h"
#include "core/clsDIB.h"
#include "platform/gdiplus/Image.h"

namespace {

const char *MimeOf(int32_t format) {
    static const char *const kMime[] = {"image/bmp", "image/gif", "image/jpeg", "image/png", "image/tiff"};
    return format >= 0 && format <= 4 ? kMime[format] : "";
}

// The section's rows run bottom-up in memory (the view and the copy then need the vertical flip).
bool RowsBottomUp(const clsDIB &dib) {
    gdi::BitmapView v;
    return gdi::GetBitmapView(dib.DIBhDIB(), v) && !v.topDown;
}

// Copy: the library's own copy of the bitmap. AlphaView: the section's memory as straight ARGB.
// OpaqueView: a 32-bit section's memory read in place through an upright view, its fourth byte
// ignored (a copy where the section is of another kind); only for saves that never flip.
enum class Pixels { Copy, AlphaView, OpaqueView };
enum class Flip { None, Before, BeforeAndAfter };

// One save: make the library's bitmap, flip as asked, look up the encoder, save with at most one
// parameter, flip back where the bitmap's own memory was turned.
bool Save(clsDIB &dib, const QString &path, int32_t format, Pixels pixels, Flip flip,
          const gdiplus::GUID *param, int32_t value) {
    std::unique_ptr<gdiplus::Image> img;
    if (pixels == Pixels::AlphaView)
        img = gdiplus::Image::FromScan0(dib.DIBWidth(), dib.DIBHeight(), dib.DIBWidth() * 4,
                                        gdiplus::PixelFormat32bppARGB, dib.DIBBitsPtr());
    else if (pixels == Pixels::OpaqueView)
        img = GdipViewOfDIB(dib, gdiplus::PixelFormat32bppRGB, true);
    if (!img && pixels != Pixels::AlphaView)
        img = gdiplus::Image::FromHBITMAP(dib.DIBhDIB(), 0);
    if (!img)
        return false;
    // A bitmap whose rows already run top-down shows upright without the flip.
    const bool flipped = flip != Flip::None && RowsBottomUp(dib) &&
                         img->RotateFlip(gdiplus::RotateFlipType::RotateNoneFlipY) == gdiplus::Status::Ok;
    gdiplus::CLSID clsid;
    GetEncoderClsid(QString::fromLatin1(MimeOf(format)), clsid);
    gdiplus::EncoderParameters params;
    if (param) {
        params.Count = 1;
        params.Parameter[0].Guid = *param;
        params.Parameter[0].NumberOfValues = 1;
        params.Parameter[0].Type = gdiplus::EncoderParameterValueType::Long;
        params.Parameter[0].Value = &value;
    }
    const bool ok = img->Save(path, clsid, &params) == gdiplus::Status::Ok;
    if (flipped && flip == Flip::BeforeAndAfter)
        img->RotateFlip(gdiplus::RotateFlipType::RotateNoneFlipY);
    return ok;
}

int32_t Depth(const clsDIB &dib) {
    return dib.InfoHeader().biBitCount;
}

bool Convert(const QString &src, const QString &dst, const char *mime, const gdiplus::PixelLimit &limit) {
    auto img = gdiplus::Image::FromFile(src, limit);
    if (!img)
        return false;
    gdiplus::CLSID clsid;
    GetEncoderClsid(QString::fromLatin1(mime), clsid);
    return img->Save(dst, clsid, nullptr) == gdiplus::Status::Ok;
}

} // namespace

bool GdipSaveDIBAs(clsDIB &inDIB, const QString &inFileSpec, int32_t inFormat) {
    if (inDIB.DIBhDIB() == 0)
        return false;
    const bool view = inFormat != 1 && inFormat != 2 && DIBAlphaInUse(inDIB);
    const gdiplus::GUID *param = nullptr;
    int32_t value = 0;
    if (inFormat == 2)
        param = &gdiplus::EncoderQuality, value = 90;
    if (inFormat == 4)
        param = &gdiplus::EncoderColorDepth, value = view ? 32 : 24;
    return Save(inDIB, inFileSpec, inFormat, view ? Pixels::AlphaView : Pixels::Copy,
                view ? Flip::BeforeAndAfter : Flip::None, param, value);
}

bool GdipSaveDIBAsJPEG(clsDIB &inDIB, const QString &inFileSpec, int32_t inFormat, int32_t inQuality) {
    if (inDIB.DIBhDIB() == 0 || inFormat != 2)
        return false;
    const int32_t q = inQuality < 50 ? 50 : (inQuality > 95 ? 95 : inQuality);
    // The encoder takes the rows straight from the section: no copy of the whole image.
    return Save(inDIB, inFileSpec, 2, Pixels::OpaqueView, Flip::None, &gdiplus::EncoderQuality, q);
}

bool GdipSaveDIBAsPNGorTIFF(clsDIB &inDIB, const QString &inFileSpec, int32_t inFormat) {
    if (inDIB.DIBhDIB() == 0 || (inFormat != 3 && inFormat != 4))
        return false;
    // The PNG writer reads a 32-bit section's rows in place; the TIFF writer works on its own copy.
    return Save(inDIB, inFileSpec, inFormat, inFormat == 3 ? Pixels::OpaqueView : Pixels::Copy, Flip::None,
                inFormat == 4 ? &gdiplus::EncoderColorDepth : nullptr, 24);
}

bool GdipSaveDIBAsTIFFAtDepth(clsDIB &inDIB, const QString &inFileSpec, int32_t inDepth) {
    if (inDIB.DIBhDIB() == 0 || (inDepth != 1 && inDepth != 4 && inDepth != 8))
        return false;
    return Save(inDIB, inFileSpec, 4, Pixels::Copy, Flip::None, &gdiplus::EncoderColorDepth, inDepth);
}

bool GdipSaveDIBAsFormat(clsDIB &inDIB, const QString &inFileSpec, int32_t inFormat) {
    if (inDIB.DIBhDIB() == 0 || Depth(inDIB) != 8 ||
        !(inFormat == 0 || inFormat == 1 || inFormat == 3 || inFormat == 4))
        return false;
    return Save(inDIB, inFileSpec, inFormat, Pixels::Copy, Flip::Before,
                inFormat == 4 ? &gdiplus::EncoderColorDepth : nullptr, 8);
}

bool GdipSaveDIBAsPNG(clsDIB &inDIB, const QString &inFileSpec, int32_t inFormat) {
    if (inDIB.DIBhDIB() == 0 || Depth(inDIB) != 4 || (inFormat != 3 && inFormat != 4))
        return false;
    return Save(inDIB, inFileSpec, inFormat, Pixels::Copy, Flip::Before,
                inFormat == 4 ? &gdiplus::EncoderColorDepth : nullptr, 4);
}

bool GdipSaveDIBAsTIFF(clsDIB &inDIB, const QString &inFileSpec, int32_t inFormat) {
    if (inDIB.DIBhDIB() == 0 || Depth(inDIB) != 1 || (inFormat != 3 && inFormat != 4))
        return false;
    return Save(inDIB, inFileSpec, inFormat, Pixels::Copy, Flip::Before,
                inFormat == 4 ? &gdiplus::EncoderColorDepth : nullptr, 1);
}

bool GdipConvertFileToGIF(const QString &inSource, const QString &inDest,
                          const gdiplus::PixelLimit &inLimit) {
    return Convert(inSource, inDest, "image/gif", inLimit);
}

bool GdipConvertFileToPNG(const QString &inSource, const QString &inDest,
                          const gdiplus::PixelLimit &inLimit) {
    return Convert(inSource, inDest, "image/png", inLimit);
}
