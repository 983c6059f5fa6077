// The eight slide transitions on small pictures: the frames each shows (counted and read pixel by
// pixel), where the next picture has come in, and the step sizes by side.
#include "core/clsDIB.h"
#include "files/slideshow/SlideTransitions.h"
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr gdi::COLORREF kP = 0x0000FF, kN = 0xFF0000; // red and blue

struct Pictures {
    clsDIB P, N, K;
    Pictures(int w, int h) {
        P.CreateBlankDIB(w, h, 32, int32_t(kP), false);
        N.CreateBlankDIB(w, h, 32, int32_t(kN), false);
        K.CreateBlankDIB(w, h, 32, 0xFFFFFF, false);
    }
    gdi::COLORREF at(int x, int y) const { return gdi::GetPixel(K.DIBhDC(), x, y) & 0xFFFFFF; }
    // How many pixels of K show the next picture.
    int nextCount() const {
        int n = 0;
        for (int y = 0; y < K.DIBHeight(); ++y)
            for (int x = 0; x < K.DIBWidth(); ++x)
                n += at(x, y) == kN;
        return n;
    }
    // Runs a style, calling `check` on each frame with its number.
    int run(int style, const std::function<void(int)> &check = {}) {
        int frames = 0;
        slides::Run(style, P, N, K, [&] {
            if (check)
                check(frames);
            ++frames;
            return true;
        });
        return frames;
    }
};

TEST(SlideTransitions, StepsGrowWithTheSide) {
    struct Case {
        int style, w, h, step;
    };
    for (const Case c :
         {Case{slides::Slide, 1000, 10, 40}, Case{slides::Slide, 300, 10, 10}, Case{slides::Slide, 61, 10, 2},
          Case{slides::Slide, 60, 10, 1}, Case{slides::Page, 401, 10, 60}, Case{slides::Page, 201, 10, 20},
          Case{slides::Wipe, 100, 10, 3}, Case{slides::Curtain, 500, 10, 30},
          Case{slides::Radial, 201, 10, 10}, Case{slides::Fan, 40, 900, 1},
          Case{slides::Diagonal, 10, 401, 80}, Case{slides::Porthole, 900, 61, 2},
          Case{slides::Ordinary, 900, 900, 0}})
        EXPECT_EQ(slides::StepFor(c.style, c.w, c.h), c.step) << c.style << " " << c.w << "x" << c.h;
}

TEST(SlideTransitions, WipeBringsTheNextPictureInFromTheLeftOnePixelPerFrame) {
    Pictures p(50, 8);
    const int frames = p.run(slides::Wipe, [&](int f) {
        // Frame f shows the first f columns of the next picture.
        if (f > 0 && f < 50) {
            EXPECT_EQ(p.at(f - 1, 4), kN) << f;
            EXPECT_EQ(p.at(f, 4), kP) << f;
        }
    });
    EXPECT_EQ(frames, 51);
    EXPECT_EQ(p.nextCount(), 50 * 8);
}

TEST(SlideTransitions, CurtainOpensFromTheCentreLine) {
    Pictures p(40, 6);
    const int frames = p.run(slides::Curtain, [&](int f) {
        if (f == 5) {
            EXPECT_EQ(p.at(15, 2), kN);
            EXPECT_EQ(p.at(24, 2), kN);
            EXPECT_EQ(p.at(14, 2), kP);
            EXPECT_EQ(p.at(25, 2), kP);
        }
    });
    EXPECT_EQ(frames, 21); // t = 0 .. 20 while t < 20 + 1
    EXPECT_EQ(p.nextCount(), 40 * 6);
}

TEST(SlideTransitions, SlideSweepsAcrossAndEndsOnTheNextPicture) {
    Pictures p(10, 4);
    std::vector<int> counts;
    const int frames = p.run(slides::Slide, [&](int) { counts.push_back(p.nextCount()); });
    EXPECT_EQ(frames, 6 + 7); // phase 1 d = 0..5, phase 2 d = 6..0
    EXPECT_EQ(counts.front(), 0);
    EXPECT_EQ(counts.back(), 10 * 4);
    // A 1000-pixel picture takes 13 frames to reach the middle.
    Pictures big(1000, 2);
    int phase1 = 0;
    big.run(slides::Slide, [&](int) { phase1 += big.at(999, 0) == kN && big.at(0, 0) == kP; });
    EXPECT_EQ(phase1, 12 + 13); // every frame but d = 0 of phase 1 and the last of phase 2
}

TEST(SlideTransitions, PageNeverShowsTheFullNextPicture) {
    Pictures p(10, 4);
    int last = 0;
    const int frames = p.run(slides::Page, [&](int) { last = p.nextCount(); });
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(last, 8 * 4);
}

TEST(SlideTransitions, FanStopsAtItsFrameLimit) {
    Pictures p(50, 50);
    EXPECT_EQ(p.run(slides::Fan), 35);
    EXPECT_GT(p.nextCount(), 0);
    EXPECT_EQ(p.at(49, 0), kP) << "the sweep up the right edge is cut short";
}

TEST(SlideTransitions, RadialHandTurnsClockwiseFromTheTopLeft) {
    Pictures p(20, 10);
    bool topRightFirst = false;
    const int frames = p.run(slides::Radial, [&](int f) {
        if (f == 15)
            topRightFirst = p.at(12, 0) == kN && p.at(19, 9) == kP && p.at(0, 9) == kP;
    });
    EXPECT_TRUE(topRightFirst);
    EXPECT_LE(frames, 2 * (20 + 10));
    EXPECT_GT(p.nextCount(), 20 * 10 * 3 / 4) << "the frame limit comes before the hand is back at the top";
}

TEST(SlideTransitions, DiagonalAndPortholeCoverFromTheirStartLines) {
    Pictures d(20, 20);
    bool fromTheDiagonal = false;
    const int dFrames = d.run(slides::Diagonal, [&](int f) {
        if (f == 3)
            fromTheDiagonal = d.at(10, 9) == kN && d.at(0, 0) == kP && d.at(19, 19) == kP;
    });
    EXPECT_TRUE(fromTheDiagonal);
    EXPECT_EQ(dFrames, 40);
    Pictures o(40, 20);
    bool centreFirst = false;
    const int oFrames = o.run(slides::Porthole, [&](int f) {
        if (f == 2)
            centreFirst = o.at(20, 10) == kN && o.at(0, 0) == kP;
    });
    EXPECT_TRUE(centreFirst);
    EXPECT_EQ(oFrames, 20); // radius up to half the longer side, one disc a frame
    EXPECT_EQ(o.at(0, 0), kP) << "corners come with the final paint";
}

TEST(SlideTransitions, PortholeFramesShowEveryDiscOfTheirRadii) {
    // Odd sides: the discs are centred on half pixels, where the rounded boxes of neighbouring
    // radii are not nested; even ones: nested boxes, and the turned-round boxes of radius -1 and
    // 0. Frame i shows N inside every disc of radius -1 to L (i + 1) - 2.
    for (const auto &c : {std::array{121, 71, 2}, std::array{301, 211, 10}, std::array{122, 64, 2}}) {
        const int W = c[0], H = c[1], L = c[2];
        SCOPED_TRACE(std::to_string(W) + "x" + std::to_string(H));
        Pictures o(W, H);
        ASSERT_EQ(slides::StepFor(slides::Porthole, W, H), L);
        clsDIB ref;
        ref.CreateBlankDIB(W, H, 32, 0x000000, false);
        const gdi::HDC rdc = ref.DIBhDC();
        const gdi::HGDIOBJ oldPen = gdi::SelectObject(rdc, gdi::GetStockObject(gdi::WHITE_PEN));
        const gdi::HGDIOBJ oldBrush = gdi::SelectObject(rdc, gdi::GetStockObject(gdi::WHITE_BRUSH));
        int drawn = -2, wrongFrames = 0;
        const double cx = W / 2.0, cy = H / 2.0;
        o.run(slides::Porthole, [&](int f) {
            for (; drawn < L * (f + 1) - 2; ++drawn) {
                const int r = drawn + 1;
                gdi::Ellipse(rdc, int(std::nearbyint(cx - r)), int(std::nearbyint(cy - r)),
                             int(std::nearbyint(cx + r)), int(std::nearbyint(cy + r)));
            }
            int wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    wrong += (o.at(x, y) == kN) != ((gdi::GetPixel(rdc, x, y) & 0xFFFFFF) == 0xFFFFFF);
            wrongFrames += wrong > 0;
        });
        EXPECT_EQ(wrongFrames, 0);
        gdi::SelectObject(rdc, oldBrush);
        gdi::SelectObject(rdc, oldPen);
    }
}

TEST(SlideTransitions, StoppedOrMismatchedTransitionsEndAtOnce) {
    Pictures p(50, 8);
    int frames = 0;
    slides::Run(slides::Wipe, p.P, p.N, p.K, [&] { return ++frames < 3; });
    EXPECT_EQ(frames, 3);
    clsDIB small;
    small.CreateBlankDIB(10, 8, 32, 0, false);
    EXPECT_FALSE(slides::Run(slides::Wipe, p.P, small, p.K, [] { return true; }));
    EXPECT_FALSE(slides::Run(slides::Ordinary, p.P, p.N, p.K, [] { return true; }));
}

// Each frame waits for its time on the clock, letting the idle function run meanwhile; a frame that
// was late is not made up for by hurrying the next ones, and a stop ends the wait at once.
TEST(SlideTransitions, FramesArePacedOnTheClockWhileTheIdleFunctionRuns) {
    int64_t now = 1000;
    slides::FramePacer::setClock([&] { return now; });
    slides::FramePacer pacer;
    std::vector<int64_t> shown;
    int idles = 0;
    auto idle = [&] {
        ++idles;
        ++now;
    };
    Pictures p(10, 4);
    pacer.Start();
    slides::Run(slides::Wipe, p.P, p.N, p.K, [&] {
        shown.push_back(now);
        pacer.WaitForNextFrame(idle, [] { return false; });
        return true;
    });
    ASSERT_EQ(shown.size(), 11u);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], 1000 + int64_t(i) * slides::FramePacer::kFrameMs) << i;
    EXPECT_GE(idles, 10 * int(slides::FramePacer::kFrameMs));

    // A frame that took three frames' time: the next frame is due at once, the one after a frame
    // later.
    pacer.Start();
    now += 3 * slides::FramePacer::kFrameMs;
    const int64_t late = now;
    pacer.WaitForNextFrame(idle, [] { return false; });
    EXPECT_EQ(now, late + 1) << "one idle round, no wait";
    pacer.WaitForNextFrame(idle, [] { return false; });
    EXPECT_EQ(now, late + slides::FramePacer::kFrameMs);

    idles = 0;
    pacer.WaitForNextFrame(idle, [&] { return idles == 3; });
    EXPECT_EQ(idles, 3) << "stopped after the third idle round";
    slides::FramePacer::setClock(nullptr);
}

} // namespace
