// The mask rule of the floating selection: the colour goes where the mask is not black, by image
// position whatever the two bitmaps' row orders, and nothing happens to bitmaps that do not match.
#include "core/DIBMask.h"

#include "core/clsDIB_testutil.h"

#include <gtest/gtest.h>

using dibtest::At;
using dibtest::Make32;
using dibtest::Px;

TEST(DIBMask, PaintsOutsideTheShapeByImagePositionAndKeepsTheFourthByte) {
    const BGRA grey = Px(10, 20, 30, 77);
    // The mask's first memory row lies outside the shape, every other row inside it.
    const auto mask = [](int, int y) { return y == 0 ? Px(0, 0, 1) : Px(0, 0, 0); };
    for (const bool sameOrder : {true, false}) {
        clsDIB img, m;
        Make32(img, 4, 3, [&](int, int) { return grey; });
        Make32(m, 4, 3, mask, !sameOrder);
        ClearAreasOutsideImageShape(img, m, 0x123456);
        const int outside = sameOrder ? 0 : 2; // the mask's first row, in the image's memory rows
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(At(img, x, y), y == outside ? Px(0x56, 0x34, 0x12, 77) : grey)
                    << sameOrder << " " << x << "," << y;
    }
}

TEST(DIBMask, LeavesBitmapsThatDoNotMatchAlone) {
    const BGRA grey = Px(10, 20, 30);
    clsDIB img, white, taller, empty, img24;
    Make32(img, 4, 3, [&](int, int) { return grey; });
    Make32(white, 4, 3, [](int, int) { return Px(255, 255, 255); });
    Make32(taller, 4, 4, [](int, int) { return Px(255, 255, 255); });
    ClearAreasOutsideImageShape(img, taller, 0);
    ClearAreasOutsideImageShape(img, empty, 0);
    EXPECT_EQ(At(img, 0, 0), grey);
    ASSERT_TRUE(img24.CreateBlankDIB(4, 3, 24, 0x808080));
    const std::vector<uint8_t> before = dibtest::Bytes(img24);
    ClearAreasOutsideImageShape(img24, white, 0);
    EXPECT_EQ(dibtest::Bytes(img24), before);
}
