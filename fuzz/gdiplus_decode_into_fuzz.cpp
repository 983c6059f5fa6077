// Feeds arbitrary bytes to the direct PNG and JPEG decoders (Image::DecodeInto), as the loader into
// a new canvas bitmap places them: memory of exactly the picture's rows, top-down or bottom-up (by
// the input's length), with a pixel under the picture and a watcher of the finished rows. Pictures
// over the program's size limits are declined, as every road tests the header's size first. The
// rows must be reported in order, never past the height, and all of them when the decode succeeds;
// a row written outside the memory shows up under the address sanitizer.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

namespace {

constexpr int64_t kMaxPixels = 25000000;
constexpr int32_t kMaxSide = 32760;

void EnsureStarted() {
    static bool started = false;
    if (started)
        return;
    uintptr_t token = 0;
    const gdiplus::GdiplusStartupInput in;
    if (gdiplus::GdiplusStartup(&token, &in, nullptr) != gdiplus::Status::Ok)
        std::abort();
    started = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    EnsureStarted();
    const bool bottomUp = size & 1;
    std::unique_ptr<uint8_t[]> memory;
    int32_t height = 0, reported = 0, calls = 0;
    bool placed = false;
    // A watcher that owns something on the heap, as the loader's does: a decoder error that skips
    // its destructor shows up as a leak.
    const std::string tag(64, 'r');
    const auto place = [&](int32_t w, int32_t h, bool, gdiplus::Image::Placement &where) {
        if (placed || w < 1 || h < 1)
            std::abort(); // placed once, with a real size
        if (w > kMaxSide || h > kMaxSide || int64_t(w) * h > kMaxPixels)
            return false;
        placed = true;
        height = h;
        const size_t stride = size_t(w) * 4;
        memory.reset(new uint8_t[stride * size_t(h)]);
        where.top = bottomUp ? memory.get() + stride * size_t(h - 1) : memory.get();
        where.step = bottomUp ? -std::ptrdiff_t(stride) : std::ptrdiff_t(stride);
        where.under = 0xFF808080u;
        where.rowsDone = [&reported, &calls, &height, tag](int32_t rows) {
            if (rows < reported || rows > height || tag.size() != 64)
                std::abort();
            reported = rows;
            ++calls;
        };
        return true;
    };
    const gdiplus::Status s =
        gdiplus::Image::DecodeInto(std::span<const uint8_t>(data, size), place, gdiplus::kLayerLimit);
    if (s == gdiplus::Status::Ok) {
        if (!placed || reported != height || calls == 0)
            std::abort(); // success means every row is final
    }
    return 0;
}
