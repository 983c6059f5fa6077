// The PNG items of icons: the size an item states is tested against the caller's limit before
// anything is decoded or allocated, and an item within it decodes as the graphics library decodes
// the same PNG.
#include "codecs/icons/IconItemPNG.h"

#include "codecs/icons/clsICO_testkit.h"
#include "core/basGDIProc.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdi/oversize_testkit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(IconItemPNG, AnItemBeyondTheLimitItStatesIsNotDecoded) {
    uintptr_t token = 0;
    ASSERT_TRUE(GdiplusStart(token));
    const icotest::Bytes gradient = icotest::PngData(
        256, 256, [](int32_t x, int32_t y) { return x | (y << 8) | 0x400000; },
        [](int32_t x, int32_t) { return uint8_t(x); });
    icotest::Bytes cut = gradient;
    cut.resize(20); // the IHDR's width alone
    icotest::Bytes notPNG = gradient;
    notPNG[1] = 'Q';
    const struct {
        const char *name;
        icotest::Bytes bytes;
        gdi::PixelLimit limit;
        bool within;
    } cases[] = {
        {"256 x 256", gradient, gdi::kIconItemLimit, true},
        {"1 x 1", oversize::FlatPNG(1, 1), gdi::kIconItemLimit, true},
        {"257 x 1", oversize::FlatPNG(257, 1), gdi::kIconItemLimit, false},
        {"1 x 257", oversize::FlatPNG(1, 257), gdi::kIconItemLimit, false},
        {"5000 x 5000", oversize::FlatPNG(5000, 5000), gdi::kIconItemLimit, false},
        {"beyond the caller's smaller limit", gradient, gdi::PixelLimit{255, 256 * 256}, false},
        {"cut in its header", cut, gdi::kIconItemLimit, false},
        {"no PNG signature", notPNG, gdi::kIconItemLimit, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PNGItemWithinLimit(c.bytes, c.limit), c.within);
        // Refused in a few kilobytes: the 5000 x 5000 item would take 100 MB decoded.
        EXPECT_TRUE(gditest::RunsWithinResident(size_t(4) << 20, [&] {
            clsDIB dib;
            bool alpha = true;
            return LoadPNGItemToDIB(c.bytes, dib, alpha, c.limit, 0xFFFFFF) == c.within &&
                   (c.within || (dib.DIBWidth() == 0 && !alpha));
        }));
    }
    // Within the limit, the item is the graphics library's picture of the PNG, pixel for pixel.
    clsDIB item, direct;
    bool itemAlpha = false, directAlpha = false;
    ASSERT_TRUE(LoadPNGItemToDIB(gradient, item, itemAlpha, gdi::kIconItemLimit, 0xFFFFFF));
    ASSERT_TRUE(GdipLoadBytesToDIB(gradient, direct, directAlpha, kPictureLimit, 0xFFFFFF));
    EXPECT_TRUE(itemAlpha && directAlpha);
    ASSERT_EQ(item.DIBWidth(), 256);
    ASSERT_EQ(item.DIBHeight(), 256);
    ASSERT_EQ(item.BytesPerScanline(), direct.BytesPerScanline());
    EXPECT_EQ(std::memcmp(item.DIBBitsPtr(), direct.DIBBitsPtr(), size_t(item.BytesPerScanline()) * 256), 0);
    GdiplusStop(token);
}

} // namespace
