/*
 * Routes messages through one shared, replaceable hook.
 */
#include "gif/GIFMessageService.h"

#include <utility>

namespace {
GIFMessageService::Hook &TheHook() {
    // Built on first use, even during static initialisation.
    static GIFMessageService::Hook hook;
    return hook;
}
} // namespace

void GIFMessageService::setHook(Hook hook) {
    TheHook() = std::move(hook);
}

void GIFMessageService::Show(const QString &text, const QString &title, Icon icon) {
    // Calling an empty std::function would throw.
    if (TheHook())
        TheHook()(text, title, icon);
}
