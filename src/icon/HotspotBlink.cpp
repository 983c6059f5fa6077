/*
 * Shows the steps one by one and pumps events between them, during which KeepPress and Stop set
 * the flags that end Run early; a Stop outranks a kept press.
 */
#include "icon/HotspotBlink.h"

#include "platform/ui/DoEvents.h"

#include <QElapsedTimer>

bool HotspotBlink::Run(int32_t inSteps, int32_t inStepMs, const std::function<void(int32_t)> &inShow) {
    if (running_)
        return false;
    running_ = true;
    pressed_ = stopped_ = false;
    for (int32_t step = 0; step < inSteps && !pressed_ && !stopped_; ++step) {
        inShow(step);
        QElapsedTimer t;
        t.start();
        // Polls instead of sleeping, since the handlers that set the flags run inside DoEvents.
        while (t.elapsed() < inStepMs && !pressed_ && !stopped_)
            ui::DoEvents();
    }
    const bool pressed = pressed_ && !stopped_;
    running_ = pressed_ = stopped_ = false;
    return pressed;
}

bool HotspotBlink::KeepPress() {
    if (!running_)
        return false;
    pressed_ = true;
    return true;
}

void HotspotBlink::Stop() {
    if (running_)
        stopped_ = true;
    pressed_ = false;
}
