#include "app/FrameCapture.h"

#include "app/IMenuHost.h"
#include "core/basGlobals.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"

#include <memory>
#include <vector>

namespace capture {

namespace {
// The states of one pass and of all of them, asked one after the other, each once the window
// shows the one before.
void AskInTurn(IMenuHost &frame, std::shared_ptr<std::vector<int16_t>> states, std::size_t next,
               std::function<void()> then) {
    if (next >= states->size()) {
        then();
        return;
    }
    frame.setFrameWindowState((*states)[next]);
    ui::DoEvents();
    frame.WhenFrameSettled([&frame, states, next, then = std::move(then)]() mutable {
        AskInTurn(frame, states, next + 1, std::move(then));
    });
}
} // namespace

void PassFrameThroughStates(IMenuHost &frame, int16_t state, int passes, std::function<void()> then) {
    auto states = std::make_shared<std::vector<int16_t>>();
    if (gWinVersion >= 9)
        for (int i = 0; i < passes; ++i)
            states->insert(states->end(), {int16_t(ui::vbMinimized), int16_t(ui::vbMaximized), state});
    AskInTurn(frame, states, 0, std::move(then));
}

void HideFrameForCapture(IMenuHost *frame, int16_t state, int passes, std::function<void()> capture) {
    if (!frame) {
        capture();
        return;
    }
    // Minimised, the window manager takes the frame off the screen with the window; hidden after
    // that, the window leaves no frame behind it on the screen that is captured.
    PassFrameThroughStates(*frame, state, passes, [frame, capture = std::move(capture)]() mutable {
        frame->setFrameWindowState(ui::vbMinimized);
        frame->WhenFrameSettled([frame, capture = std::move(capture)] {
            frame->setFrameVisible(false);
            ui::DoEvents();
            capture();
        });
    });
}

void ShowFrameAfterCapture(IMenuHost *frame, int16_t state) {
    if (!frame)
        return;
    frame->setFrameVisible(true);
    frame->setFrameWindowState(state);
    ui::DoEvents();
}

} // namespace capture
