#pragma once
// The slide show's eight transitions. Each turns the previous slide P into the next slide N
// through frames composed in the work picture K (all three of the display size, 32 bits per pixel)
// by block transfers of whole pixels, and hands every frame to `show`. A routine ends after its
// last frame without showing the finished picture: the caller paints the whole next slide.
#include <cstdint>
#include <functional>

class clsDIB;

namespace slides {

// Shows K; false stops the transition (the show was closed meanwhile).
using ShowFrame = std::function<bool()>;

// Paces a transition's frames: each frame stays on the screen for kFrameMs at least (30 frames a
// second), so the effect is seen however fast the frames are composed. While a frame waits, the
// idle function runs again and again (the window lets its events run: keys, clicks, ticks), and
// the wait ends early once `stopped` says so. The clock counts milliseconds; tests drive their own.
class FramePacer {
public:
    static constexpr int64_t kFrameMs = 33;
    using Clock = std::function<int64_t()>;

    // The first frame of a transition is due now.
    void Start();
    // After a frame was shown: waits until the next one is due.
    void WaitForNextFrame(const std::function<void()> &idle, const std::function<bool()> &stopped);

    // The clock of every pacer (nullptr: the steady clock of the machine).
    static void setClock(Clock inClock);
    static int64_t Now();

private:
    int64_t due_ = 0;
};

// The styles of the show: 1 Slide, 2 Page, 3 Wipe, 4 Curtain, 5 Radial, 6 Fan, 7 Diagonal,
// 8 Porthole (0, Ordinary, has no transition).
enum Style : int32_t { Ordinary = 0, Slide, Page, Wipe, Curtain, Radial, Fan, Diagonal, Porthole };

// The step of a style for a picture of W x H: pixels per frame, or items per frame for the line
// and disc effects; by the width, or by the height for Diagonal and Porthole. The line and disc
// effects draw into a mask (white where the next slide shows) and compose each frame through it.
int32_t StepFor(int32_t inStyle, int32_t inW, int32_t inH);

// Runs the transition of a style from P to N through K. False when the style has none, the
// pictures do not match, or a picture could not be made; `show` stopping it counts as done.
bool Run(int32_t inStyle, clsDIB &P, clsDIB &N, clsDIB &K, const ShowFrame &show);

// The routines, with their direction codes (for the tests).
void SlideEffect(clsDIB &P, clsDIB &N, clsDIB &K, int32_t inStep, const ShowFrame &show);
void PageEffect(clsDIB &P, clsDIB &N, clsDIB &K, int32_t inStep, const ShowFrame &show);
// Code 1 wipe from the left, code 5 curtain from the centre line.
void WipeEffect(clsDIB &P, clsDIB &N, clsDIB &K, int32_t inCode, int32_t inStep, const ShowFrame &show);
// Code 1 radial, 2 fan, 3 diagonal, 4 porthole; inItems lines or discs per frame. False when the
// mask could not be made.
bool LineDiscEffect(clsDIB &P, clsDIB &N, clsDIB &K, int32_t inCode, int32_t inItems, const ShowFrame &show);

} // namespace slides
