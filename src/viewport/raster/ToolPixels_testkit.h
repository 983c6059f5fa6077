#pragma once
// The tool routines' test bench: a white image with its snapshot and scratch bitmaps, the routines
// over them, and pixel reads by image position (y from the top).
#include "core/DIBViews.h"
#include "core/clsDIB.h"
#include "viewport/raster/ToolPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace tooltest {

using Pixel = std::pair<int, int>;

class Bench : public ::testing::Test {
protected:
    void SetUp() override { Make(40, 40); }
    void TearDown() override { ToolRandom::FixSeed(std::nullopt); }
    void Make(int w, int h, int32_t color = 0xFFFFFF) {
        ASSERT_TRUE(dib.CreateBlankDIB(w, h, 32, color, false));
        tp.RefreshViewFromDIB = [this] { ++refreshes; };
        tp.RenderViewport = [this] { ++renders; };
    }
    BGRA At(int x, int y) {
        PixelArrayView v;
        MapDIBToPixelArray(v, dib);
        return v(x, dib.DIBHeight() - 1 - y);
    }
    void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        PixelArrayView v;
        MapDIBToPixelArray(v, dib);
        BGRA &p = v(x, dib.DIBHeight() - 1 - y);
        p.r = r, p.g = g, p.b = b;
    }
    // Pixels that are no longer white.
    std::set<Pixel> Changed() {
        std::set<Pixel> s;
        for (int y = 0; y < dib.DIBHeight(); ++y)
            for (int x = 0; x < dib.DIBWidth(); ++x) {
                const BGRA p = At(x, y);
                if (p.r != 255 || p.g != 255 || p.b != 255)
                    s.insert({x, y});
            }
        return s;
    }
    static std::set<Pixel> Rect(int x0, int y0, int x1, int y1) {
        std::set<Pixel> s;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                s.insert({x, y});
        return s;
    }
    // The bounding box {x0, y0, x1, y1} of a set of pixels.
    static std::array<int, 4> Box(const std::set<Pixel> &s) {
        std::array<int, 4> b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (auto [x, y] : s)
            b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
        return b;
    }
    clsDIB dib, snap, scratch;
    ToolPixels tp{dib, snap, scratch};
    int refreshes = 0, renders = 0;
};

} // namespace tooltest
