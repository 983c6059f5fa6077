// Feeds arbitrary bytes to the graphics-library stand-in's image decoding (every format it knows:
// BMP, GIF, JPEG, PNG, TIFF, ICO, CUR, WMF, EMF): whatever decodes has each of its frames selected
// in turn (at most a few), and its size must be sane.
#include "fuzz_support.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Stream.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {
// The application on the offscreen platform and the graphics library started; once.
void EnsureGui() {
    if (QCoreApplication::instance())
        return;
    fuzzsupport::EnsureApp<QGuiApplication>();
    uintptr_t token = 0;
    const gdiplus::GdiplusStartupInput in;
    if (gdiplus::GdiplusStartup(&token, &in, nullptr) != gdiplus::Status::Ok)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    EnsureGui();
    const auto stream = gdiplus::Stream::FromBytes(std::span<const uint8_t>(data, size));
    if (!stream)
        return 0;
    auto img = gdiplus::Image::FromStream(*stream, gdiplus::kLayerLimit);
    if (!img)
        return 0;
    if (img->GetWidth() == 0 || img->GetHeight() == 0)
        std::abort(); // a decoded image always has pixels
    uint32_t frames = 0;
    const auto dim = img->FrameDimension();
    if (img->GetFrameCount(dim, &frames) == gdiplus::Status::Ok)
        for (uint32_t i = 0; i < frames && i < 4; ++i)
            img->SelectActiveFrame(dim, i);
    return 0;
}
