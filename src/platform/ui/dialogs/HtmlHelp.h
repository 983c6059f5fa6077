#pragma once
// The help viewer: shows a compiled help file's default topic or a numbered topic, owned by a
// window. There is no help engine of our own: the file is handed to the desktop's viewer for its
// type, which shows the default topic (a numbered topic opens the same way). A handler can be
// installed in place of the desktop (tests).
#include <QString>

#include <cstdint>
#include <functional>

namespace ui {

constexpr uint32_t HH_DISPLAY_TOPIC = 0;
constexpr uint32_t HH_HELP_CONTEXT = 15;

// Non-zero when the viewer was started, 0 when it could not be.
int32_t HtmlHelpA(uint32_t inOwnerHwnd, const QString &inFile, uint32_t inCommand, uintptr_t inData);

using HtmlHelpHandler =
    std::function<int32_t(uint32_t owner, const QString &file, uint32_t command, uintptr_t data)>;
// Replaces the desktop viewer (an empty handler restores it).
void setHtmlHelpHandler(HtmlHelpHandler h);

} // namespace ui
