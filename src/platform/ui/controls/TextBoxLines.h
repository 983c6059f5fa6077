#pragma once
// The lines a text box shows: a multi-line box wraps words at its width, so its displayed lines
// are its hard lines broken where its font makes them reach the box's edge. A single-line box
// shows one line.
#include "platform/ui/controls/TextBox.h"

#include <cstdint>

namespace ui {

// The number of displayed lines, at least 1.
int32_t TextBoxLineCount(const TextBox &inBox);
// The index in Text (CR LF line breaks) of the first character of displayed line k (from 0); -1
// when there is no such line.
int32_t TextBoxLineIndex(const TextBox &inBox, int32_t k);
// A multi-line box with its vertical scroll bar always shown (or only when needed).
void SetTextBoxVerticalBar(TextBox &ioBox, bool inAlways);

} // namespace ui
