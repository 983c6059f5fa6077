#include "viewport/tools/ToolStampTool.h"

#include "viewport/ucViewport_testkit.h"

#include <gtest/gtest.h>

namespace {

using vptest::At;
using vptest::Host;

constexpr int32_t kGrey = 0x646464, kRed = 0x0000FF, kWhite = 0xFFFFFF;

int32_t Grey(int v) {
    return v | v << 8 | v << 16;
}

struct StampHost : Host {
    StampHost() : Host(300, 200) {
        load(200, 150, [](int32_t, int32_t) { return kGrey; });
        vp.NoStamp.connect([this] { events << QStringLiteral("NoStamp"); });
        vp.setCanvasOp(13);
    }
    // A w x h stamp whose pixels `opaque` names are `color`, the rest transparent.
    void loadStamp(
        int32_t w, int32_t h, int32_t color,
        const std::function<bool(int32_t, int32_t)> &opaque = [](int32_t, int32_t) { return true; }) {
        vptest::Fill(vp.DIBStamp, w, h, [&](int32_t x, int32_t y) { return opaque(x, y) ? color : 0; });
        vptest::Fill(vp.DIBStampMask, w, h, [&](int32_t x, int32_t y) { return opaque(x, y) ? 0 : kWhite; });
    }
    void click(float x, float y, int16_t button = 1) {
        vp.picDisp_MouseDown(button, 0, x, y);
        vp.picDisp_MouseUp(button, 0, x, y);
    }
    // The bounding box of the pixels that are not grey any more (x1, y1, x2, y2), or all -1.
    std::array<int, 4> changed() {
        std::array<int, 4> b{-1, -1, -1, -1};
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                if (At(vp.DIB, x, y) != kGrey) {
                    if (b[0] < 0)
                        b = {x, y, x, y};
                    b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
                }
        return b;
    }
};

TEST(StampTool, NothingButNoStampWithoutAStamp) {
    StampHost h;
    h.clearEvents();
    h.click(50, 50);
    EXPECT_EQ(h.events, (QStringList{QStringLiteral("DispMeasureClear"), QStringLiteral("NoStamp")}));
    EXPECT_EQ(h.changed()[0], -1);
    vptest::Fill(h.vp.DIBStamp, 5, 5, [](int32_t, int32_t) { return kRed; }); // no mask yet
    h.clearEvents();
    h.click(50, 50);
    EXPECT_EQ(h.events.last(), QStringLiteral("NoStamp"));
}

TEST(StampTool, CentredOrTopLeftAndClippedAtTheEdge) {
    struct Case {
        int w, h;
        bool topLeft;
        float x, y;
        int16_t button;
        std::array<int, 4> box;
    };
    const Case cases[] = {
        {20, 10, false, 50, 50, 1, {40, 45, 59, 54}},
        {20, 10, true, 50, 50, 1, {50, 50, 69, 59}},
        {5, 5, false, 1, 1, 1, {0, 0, 3, 3}},            // starts at (-1, -1): first row and column clipped
        {5, 5, false, 10, 10, 2, {7, 7, 11, 11}},        // the right button stamps as well
        {5, 5, false, 198.6f, 10, 1, {196, 7, 199, 11}}, // 199 - 2.5 cut to 196
    };
    for (const Case &c : cases) {
        StampHost h;
        h.loadStamp(c.w, c.h, kRed);
        h.vp.setStampTopleft(c.topLeft);
        h.clearEvents();
        h.click(c.x, c.y, c.button);
        EXPECT_EQ(h.changed(), c.box) << c.w << " x " << c.h << " at " << c.x;
        EXPECT_EQ(h.events.last(), QStringLiteral("NotifyToPrepareUndo"));
        EXPECT_EQ(h.shown(c.box[0], c.box[1]), kRed);
    }
}

TEST(StampTool, TheZoomedViewAndTransparentPixels) {
    StampHost h;
    h.vp.setMagnify(2);
    h.vp.ViewportResize();
    // A ring: the middle pixel of the 3 x 3 stamp is transparent.
    h.loadStamp(3, 3, kRed, [](int32_t x, int32_t y) { return !(x == 1 && y == 1); });
    h.click(41, 61); // image (20, 30): the stamp starts at (18, 28)
    EXPECT_EQ(h.changed(), (std::array<int, 4>{18, 28, 20, 30}));
    EXPECT_EQ(At(h.vp.DIB, 19, 29), kGrey);
    EXPECT_EQ(At(h.vp.DIB, 18, 29), kRed);
}

// A 30 x 30 stamp with an opaque 10 x 10 square of light grey in its middle, over a grey image.
struct TextureCase {
    int16_t style;
    float weight;
    int leftEdge, rightEdge; // what the square's left column and the column right of it become
};

TEST(StampTool, TexturedStylesPressTheStampEdgesIntoTheImage) {
    const TextureCase cases[] = {
        {1, 1.0f, 0, 255},   // embossed: dark on the left, light on the right
        {2, 1.0f, 255, 100}, // engraved: the opposite relief (no darkening outside the mask)
        {7, 1.0f, 255, 100}, // any style above 1 engraves
        {1, 0.5f, 62, 238},  // half the weight: milder on both sides (100 OR 138 on the right)
    };
    for (const TextureCase &c : cases) {
        StampHost h;
        h.loadStamp(30, 30, Grey(178),
                    [](int32_t x, int32_t y) { return x >= 10 && x < 20 && y >= 10 && y < 20; });
        h.vp.setStampStyle(c.style);
        h.vp.setStampTextureWeight(c.weight);
        h.clearEvents();
        h.click(100, 70); // the stamp covers (85, 55) - (114, 84), the square (95, 65) - (104, 74)
        EXPECT_EQ(h.events.last(), QStringLiteral("NotifyToPrepareUndo"));
        EXPECT_EQ(At(h.vp.DIB, 95, 70), Grey(c.leftEdge)) << c.style << " " << c.weight;
        EXPECT_EQ(At(h.vp.DIB, 105, 70), Grey(c.rightEdge)) << c.style << " " << c.weight;
        // The inside of the square and the transparent part away from the edges keep the image.
        for (auto [x, y] : {std::pair{100, 70}, std::pair{98, 68}, std::pair{88, 58}, std::pair{110, 80}})
            EXPECT_EQ(At(h.vp.DIB, x, y), kGrey) << c.style << " at " << x << "," << y;
        const std::array<int, 4> box = h.changed();
        EXPECT_GE(box[0], 85);
        EXPECT_LE(box[2], 114);
        EXPECT_EQ(h.shown(95, 70), Grey(c.leftEdge));
    }
}

TEST(StampTool, ATexturedStampUnderSevenPixelsLeavesNoMark) {
    StampHost h;
    h.loadStamp(6, 6, kRed);
    h.vp.setStampStyle(1);
    h.clearEvents();
    h.click(50, 50);
    EXPECT_EQ(h.changed()[0], -1);
    EXPECT_EQ(h.events.last(), QStringLiteral("NotifyToPrepareUndo"));
}

} // namespace
