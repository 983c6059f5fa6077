#pragma once
// Lets pending window events run (timers, repaints, clicks on Cancel buttons), as long loops do
// between steps. Returns the number of loaded forms.
namespace ui {

int DoEvents();

} // namespace ui
