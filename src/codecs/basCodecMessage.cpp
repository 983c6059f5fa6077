/*
 * Keeps the program's one hook in a function-local static, which installing swaps out and showing
 * calls only when non-empty.
 */
#include "codecs/basCodecMessage.h"

#include <utility>

namespace codecs {

namespace {
MessageHook &Hook() {
    static MessageHook hook;
    return hook;
}
} // namespace

MessageHook SetMessageHook(MessageHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

void ShowMessage(const QString &text, const QString &title, MsgIcon icon) {
    if (Hook())
        Hook()(text, title, icon);
}

} // namespace codecs
