#pragma once
// The face that forms and controls start with: the stand-in of the classic 8-point interface face
// at 96 dots per inch, held in pixels so that captions keep the widths the window sizes were made
// for whatever the screen's logical dots per inch. A form or control given a font of its own keeps
// that one.
#include <QFont>

namespace ui {

// Liberation Sans (Arial's metrics) at 11 pixels, 8 points at 96 dpi; another face of the same
// kind where Liberation Sans is missing.
QFont DefaultUiFont();

// The size of a font in points, reckoned at 96 dpi for a font held in pixels.
double FontPoints(const QFont &f);

} // namespace ui
