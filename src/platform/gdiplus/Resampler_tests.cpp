// The scaled resampler's output pinned to the byte: every filter, reductions and enlargements of
// several ratios, sources of one pixel and of odd sizes (the tap windows meet both edges), parts of
// the source, clipped output columns and fractional placements. A change to the inner loops that
// is meant to leave the arithmetic alone must keep each checksum.
#include "platform/gdiplus/Resampler.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace gdiplus;

namespace {

// A premultiplied picture with detail at every scale: colour channels never above alpha, alpha
// from clear to opaque.
uint32_t Pixel(int x, int y) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
    const uint32_t a = (x + y) % 7 == 0 ? 255 : (h >> 24) | ((x / 5 + y / 3) % 2 ? 0xC0 : 0);
    const auto ch = [&](int k) { return ((h >> (8 * k)) & 0xFF) * a / 255; };
    return ch(0) | ch(1) << 8 | ch(2) << 16 | a << 24;
}

struct Case {
    int sw, sh;
    ResampleRect src, dst;
    int x0, y0, x1, y1;
    Filter filter;
    bool prefilter;
    uint64_t sum; // FNV-1a over the output rows
};

uint64_t Checksum(const Case &c) {
    ScaleJob job;
    std::vector<uint8_t> row(size_t(c.sw) * 4);
    job.srcWidth = c.sw, job.srcHeight = c.sh;
    job.srcRow = [&](int32_t y) {
        for (int x = 0; x < c.sw; ++x) {
            const uint32_t p = Pixel(x, y);
            std::memcpy(&row[size_t(4 * x)], &p, 4);
        }
        return static_cast<const uint8_t *>(row.data());
    };
    job.src = c.src, job.dst = c.dst;
    job.outX0 = c.x0, job.outY0 = c.y0, job.outX1 = c.x1, job.outY1 = c.y1;
    job.filter = c.filter, job.prefilter = c.prefilter;
    uint64_t h = 1469598103934665603ull;
    int32_t expect = c.y0;
    const bool ok = ResampleScaled(job, [&](int32_t y, const uint8_t *r) {
        EXPECT_EQ(y, expect++);
        for (int i = 0; i < 4 * (c.x1 - c.x0); ++i)
            h = (h ^ r[i]) * 1099511628211ull;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(expect, c.y1);
    return h;
}

} // namespace

TEST(ResamplerPinned, ChecksumsOfTheOutput) {
    constexpr Filter C = Filter::Bicubic, L = Filter::Bilinear, N = Filter::Nearest;
    const Case cases[] = {
        {61, 37, {0, 0, 61, 37}, {0, 0, 15, 9}, 0, 0, 15, 9, C, true, 2221662477139324821ull},
        {61, 37, {0, 0, 61, 37}, {0, 0, 122, 74}, 0, 0, 122, 74, C, true, 2433087376082636991ull},
        {61, 37, {0, 0, 61, 37}, {0, 0, 61, 37}, 0, 0, 61, 37, C, true, 4878034388486721355ull},
        {61, 37, {0, 0, 61, 37}, {0, 0, 200, 5}, 0, 0, 200, 5, C, true, 17022062676935140406ull},
        {240, 160, {0, 0, 240, 160}, {0, 0, 60, 40}, 0, 0, 60, 40, C, true, 5422805456722852280ull},
        {240, 160, {0, 0, 240, 160}, {0, 0, 23, 71}, 0, 0, 23, 71, C, true, 14834488676065799573ull},
        {240, 160, {0, 0, 240, 160}, {0, 0, 60, 40}, 0, 0, 60, 40, C, false, 13222589523285498826ull},
        {240, 160, {0, 0, 240, 160}, {0, 0, 60, 40}, 0, 0, 60, 40, L, true, 12452990228337507576ull},
        {240, 160, {0, 0, 240, 160}, {0, 0, 333, 97}, 0, 0, 333, 97, L, true, 11853941962483942181ull},
        {240, 160, {0, 0, 240, 160}, {0, 0, 77, 301}, 0, 0, 77, 301, N, false, 2215441441241398747ull},
        {1, 1, {0, 0, 1, 1}, {0, 0, 7, 7}, 0, 0, 7, 7, C, true, 8562329318393657498ull},
        {1, 9, {0, 0, 1, 9}, {0, 0, 3, 20}, 0, 0, 3, 20, C, true, 6822539197915405697ull},
        {9, 1, {0, 0, 9, 1}, {0, 0, 2, 3}, 0, 0, 2, 3, C, true, 1440407617349269203ull},
        {5, 3, {0, 0, 5, 3}, {0, 0, 2, 1}, 0, 0, 2, 1, C, true, 630189791078232564ull},
        {2, 2, {0, 0, 2, 2}, {0, 0, 5, 5}, 0, 0, 5, 5, L, true, 12751840798897453895ull},
        {3, 7, {0, 0, 3, 7}, {0, 0, 1, 2}, 0, 0, 1, 2, C, true, 13333454542476175712ull},
        {61, 37, {3.5, 2.25, 40, 30}, {0.3, 1.7, 90.5, 20.2}, 0, 1, 91, 22, C, true, 15358346191644582231ull},
        {61, 37, {0, 0, 61, 37}, {-10.5, 0, 122, 74}, 5, 10, 50, 60, C, true, 13397534185105140003ull},
        {97, 89, {0, 0, 97, 89}, {0, 0, 13, 11}, 2, 3, 11, 9, C, true, 6754655604160135050ull},
        {1000, 3, {0, 0, 1000, 3}, {0, 0, 7, 3}, 0, 0, 7, 3, C, true, 11781650404088409049ull},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Checksum(c), c.sum) << c.sw << "x" << c.sh << " -> " << c.dst.w << "x" << c.dst.h;
}

TEST(ResamplerPinned, WindowsOverTheWholeOfAnOddSource) {
    // When the taps of an output cover the whole of a source of odd size, every tap counts (they
    // once shrank to the first pixel alone, which drew a 3-pixel picture as nothing).
    for (int w = 1; w <= 7; ++w)
        for (int h = 1; h <= 7; ++h) {
            ScaleJob job;
            std::vector<uint8_t> row(size_t(w) * 4);
            job.srcWidth = w, job.srcHeight = h;
            job.srcRow = [&](int32_t y) {
                for (int x = 0; x < w; ++x) {
                    const uint32_t p = Pixel(x, y);
                    std::memcpy(&row[size_t(4 * x)], &p, 4);
                }
                return static_cast<const uint8_t *>(row.data());
            };
            job.src = {0, 0, double(w), double(h)};
            job.dst = job.src;
            job.outX1 = w, job.outY1 = h;
            ASSERT_TRUE(ResampleScaled(job, [&](int32_t y, const uint8_t *r) {
                for (int x = 0; x < w; ++x) {
                    uint32_t p;
                    std::memcpy(&p, r + 4 * x, 4);
                    ASSERT_EQ(p, Pixel(x, y)) << w << "x" << h << " at " << x << "," << y;
                }
            }));
        }
    // Three pixels to one: their Catmull-Rom average, widened by three.
    ScaleJob job;
    const uint8_t src[12] = {30, 60, 90, 255, 200, 100, 0, 255, 10, 250, 40, 255};
    job.srcWidth = 3, job.srcHeight = 1;
    job.srcRow = [&](int32_t) { return src; };
    job.src = {0, 0, 3, 1}, job.dst = {0, 0, 1, 1};
    job.outX1 = 1, job.outY1 = 1;
    const double w0 = CatmullRom(1.0 / 3), w1 = CatmullRom(0);
    ASSERT_TRUE(ResampleScaled(job, [&](int32_t, const uint8_t *r) {
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(r[k], (w0 * src[k] + w1 * src[4 + k] + w0 * src[8 + k]) / (2 * w0 + w1), 0.51) << k;
    }));
}
