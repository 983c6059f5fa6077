#pragma once
// Small images for the filter tests: 32-bit bottom-up bitmaps filled with a colour (0x00BBGGRR) and
// an alpha marker, pixels addressed in pixel-view order, and a recorder of the filter's events.
#include "core/clsDIB.h"
#include "effects/clsDIBFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace fxtest {

constexpr uint8_t kAlpha = 77; // every test image's alpha byte: no member may change it
constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0;

inline int32_t Grey(int v) {
    return v | (v << 8) | (v << 16);
}
inline int32_t Rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

struct Img {
    clsDIB dib;
    mutable PixelArrayView v;
    Img(int w, int h, int32_t color = kBlack) {
        EXPECT_TRUE(dib.CreateBlankDIB(w, h, 32, color, false));
        fill([&](int, int) { return color; });
    }
    // Maps v again when the bitmap was made anew (a command that recreates it, at another size or
    // the same): a view of the memory it had would read what is freed.
    void sync() const {
        const clsDIB &d = viewed_ ? *viewed_ : dib;
        if (mapped_ != d.DIBBitsPtr() || v.width() != d.DIBWidth() || v.height() != d.DIBHeight()) {
            MapDIBToPixelArray(v, d);
            mapped_ = d.DIBBitsPtr();
        }
    }
    int w() const {
        sync();
        return v.width();
    }
    int h() const {
        sync();
        return v.height();
    }
    void set(int x, int y, int32_t c) {
        sync();
        v(x, y) = BGRA{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), kAlpha};
    }
    int32_t at(int x, int y) const {
        sync();
        const BGRA &p = v(x, y);
        return p.r | (p.g << 8) | (p.b << 16);
    }
    void fill(const std::function<int32_t(int, int)> &fn) {
        for (int y = 0; y < h(); ++y)
            for (int x = 0; x < w(); ++x)
                set(x, y, fn(x, y));
    }
    // Every pixel by row: its colour.
    std::vector<int32_t> pixels() const {
        std::vector<int32_t> out;
        for (int y = 0; y < h(); ++y)
            for (int x = 0; x < w(); ++x)
                out.push_back(at(x, y));
        return out;
    }
    bool alphaKept() const {
        for (int y = 0; y < h(); ++y)
            for (int x = 0; x < w(); ++x)
                if (v(x, y).a != kAlpha)
                    return false;
        return true;
    }

protected:
    const clsDIB *viewed_ = nullptr; // another bitmap the image shows instead of its own

private:
    mutable const uint8_t *mapped_ = nullptr;
};

// The events one call raised.
struct Events {
    std::vector<int32_t> progress;
    int ends = 0;
    explicit Events(clsDIBFilter &f) {
        f.onProgress = [this](int32_t p) { progress.push_back(p); };
        f.onProgressEnd = [this] { ++ends; };
    }
    void clear() { progress.clear(), ends = 0; }
    bool none() const { return progress.empty() && ends == 0; }
};

// The row progress of h rows: y / (h - 1) x 100 rounded, halves to even.
inline std::vector<int32_t> RowProgress(int h) {
    std::vector<int32_t> out;
    for (int y = 0; y < h && h > 1; ++y)
        out.push_back(int32_t(std::nearbyint(double(y) / (h - 1) * 100.0)));
    return out;
}

} // namespace fxtest
