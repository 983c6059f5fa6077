#pragma once
// The user's answer that lets a form give up what it shows (the question about an unsaved picture
// answered Yes, or nothing unsaved to ask about), held for the command that asked: that command
// may go on to replace the content through a road that asks too (a load), and is not asked twice;
// a caller that asked nothing cannot skip the question. The answer holds for the content it was
// given about (a serial the form counts its contents by), in the handler that asked or in a window
// that handler opened (a modal window handing a file back), never in another command that a pump
// of the program runs, and goes once the handler that asked has returned.
#include "platform/sys/EventPump.h"
#include "platform/ui/forms/Form.h"

#include <cstdint>

namespace ui {

class HeldAnswer {
public:
    // The answer was given, on FORM, about the content of that serial.
    void give(Form &inForm, uint64_t inContent) {
        const uint64_t number = number_ + 1;
        number_ = number;
        given_ = true;
        depth_ = sys::LoopDepth();
        content_ = inContent;
        inForm.WhenHandlersReturn([this, number] {
            if (number_ == number)
                given_ = false;
        });
    }
    // True when an answer holds now for the content of that serial.
    bool holds(uint64_t inContent) const {
        const int depth = sys::LoopDepth();
        return given_ && content_ == inContent && (depth == depth_ || (depth > depth_ && !sys::InPump()));
    }

private:
    bool given_ = false;
    int depth_ = 0;
    uint64_t content_ = 0;
    uint64_t number_ = 0;
};

} // namespace ui
