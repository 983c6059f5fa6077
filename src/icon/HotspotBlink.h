#pragma once
// The blink that shows a cursor's hotspot in the windows that save a cursor (the icon editor's
// "Save as cursor" panel, the document's Save as Cursor window): a few steps, each showing the
// pixel in one of its colours, with events running between them. Nothing waits for it: the
// window's Proceed stays enabled, and pressed during the blink it ends the blink at its next step
// and is carried out by the window once the blink is over, so that a save never runs inside the
// steps. A click on the picture meanwhile is taken as ever; the blink goes on where it is.
#include <cstdint>
#include <functional>

class HotspotBlink {
public:
    bool Running() const { return running_; }

    // Runs the blink: inShow(step) for steps 0 to inSteps - 1, each followed by inStepMs
    // milliseconds of events; it ends early after the step during which Proceed was pressed or
    // Stop was called. Returns whether Proceed was pressed meanwhile (the window carries it out
    // then, if it still can). Does nothing, and returns false, while a blink runs already.
    bool Run(int32_t inSteps, int32_t inStepMs, const std::function<void(int32_t)> &inShow);
    // Proceed pressed: true when a blink runs and keeps the press for its end; false when none
    // runs and the window carries the press out at once.
    bool KeepPress();
    // The blink ends at its next step and a press it keeps is forgotten (the window or its panel
    // was left).
    void Stop();
    // A press kept is forgotten; the blink goes on.
    void ForgetPress() { pressed_ = false; }

private:
    bool running_ = false, pressed_ = false, stopped_ = false;
};
