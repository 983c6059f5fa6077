#include "app/SwatchColorHook.h"

#include <utility>

namespace {
std::function<void()> &hook() {
    static std::function<void()> h;
    return h;
}
} // namespace

void SetUpdateColorToUseHook(std::function<void()> inHook) {
    hook() = std::move(inHook);
}

void updateColorToUse() {
    if (hook()) {
        // A copy: the hook may replace itself while it runs.
        const std::function<void()> h = hook();
        h();
    }
}
