// Speed of the stretched transfers on a 24-megapixel image reduced to a quarter of its sides, and
// of a plain full-size copy.
#include "platform/gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// A memory DC with a DIB section selected into it, filled with repeatable noise for the benchmarks
// to read or overwrite. bits points into the bitmap's own memory, so it is valid only until the
// destructor runs.
struct Section {
    gdi::HDC dc = 0;
    gdi::HBITMAP bmp = 0;
    gdi::HGDIOBJ prev = 0;
    uint8_t *bits = nullptr;
    Section(int w, int h, int bpp) {
        gdi::BITMAPINFO bmi;
        bmi.bmiHeader.biWidth = w;
        bmi.bmiHeader.biHeight = h;
        bmi.bmiHeader.biBitCount = uint16_t(bpp);
        // Palette formats need 1 << bpp entries. The green value wraps at 256: entry 100 is blue
        // 100, green 44 and red 155.
        if (bpp <= 8)
            for (int i = 0; i < (1 << bpp); ++i)
                bmi.bmiColors.push_back(gdi::RGBQUAD{uint8_t(i), uint8_t(i * 3), uint8_t(255 - i), 0});
        dc = gdi::CreateCompatibleDC(0);
        bmp = gdi::CreateDIBSection(dc, bmi, gdi::DIB_RGB_COLORS, &bits);
        prev = gdi::SelectObject(dc, bmp);
        std::mt19937 rng(1);
        // DIB rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, which round up to 16
        // bytes.
        const size_t n = size_t(((w * bpp + 31) / 32) * 4) * size_t(h);
        for (size_t i = 0; i < n; i += 4) {
            uint32_t v = rng();
            for (size_t k = 0; k < 4 && i + k < n; ++k)
                bits[i + k] = uint8_t(v >> (8 * k));
        }
    }
    // The earlier bitmap goes back first, because GDI wants a bitmap deselected before it is
    // deleted.
    ~Section() {
        gdi::SelectObject(dc, prev);
        gdi::DeleteObject(bmp);
        gdi::DeleteDC(dc);
    }
};

// Both sections are built before the timed loop. The item count is in source pixels, 24,000,000
// per iteration, whatever the destination size.
void Stretch(benchmark::State &state, int mode, int srcBpp, int dstBpp) {
    Section src(6000, 4000, srcBpp), dst(1500, 1000, dstBpp);
    gdi::SetStretchBltMode(dst.dc, mode);
    for (auto _ : state) {
        gdi::StretchBlt(dst.dc, 0, 0, 1500, 1000, src.dc, 0, 0, 6000, 4000, gdi::SRCCOPY);
        benchmark::DoNotOptimize(dst.bits[0]);
    }
    state.SetItemsProcessed(state.iterations() * 6000 * 4000);
}

void BM_StretchHalftone32(benchmark::State &s) {
    Stretch(s, gdi::HALFTONE, 32, 32);
}
void BM_StretchHalftone24To32(benchmark::State &s) {
    Stretch(s, gdi::HALFTONE, 24, 32);
}
void BM_StretchHalftone32To8(benchmark::State &s) {
    Stretch(s, gdi::HALFTONE, 32, 8);
}
void BM_StretchColorOnColor32(benchmark::State &s) {
    Stretch(s, gdi::COLORONCOLOR, 32, 32);
}
void BM_StretchBlackOnWhite32(benchmark::State &s) {
    Stretch(s, gdi::BLACKONWHITE, 32, 32);
}
BENCHMARK(BM_StretchHalftone32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchHalftone24To32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchHalftone32To8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchColorOnColor32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchBlackOnWhite32)->Unit(benchmark::kMillisecond);

void BM_BitBltCopy32(benchmark::State &state) {
    Section src(6000, 4000, 32), dst(6000, 4000, 32);
    for (auto _ : state) {
        gdi::BitBlt(dst.dc, 0, 0, 6000, 4000, src.dc, 0, 0, gdi::SRCCOPY);
        benchmark::DoNotOptimize(dst.bits[0]);
    }
}
BENCHMARK(BM_BitBltCopy32)->Unit(benchmark::kMillisecond);

void BM_MirrorInPlace32(benchmark::State &state) {
    Section s(6000, 4000, 32);
    gdi::SetStretchBltMode(s.dc, gdi::COLORONCOLOR);
    for (auto _ : state) {
        // The negative width starts at column 5999 and runs left, so source column 0 lands there.
        // Source and destination overlap completely, and each pass mirrors the result of the one
        // before.
        gdi::StretchBlt(s.dc, 5999, 0, -6000, 4000, s.dc, 0, 0, 6000, 4000, gdi::SRCCOPY);
        benchmark::DoNotOptimize(s.bits[0]);
    }
}
BENCHMARK(BM_MirrorInPlace32)->Unit(benchmark::kMillisecond);

} // namespace
