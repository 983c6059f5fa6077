#pragma once
// The face that forms and controls start with: the stand-in of the classic 8-point interface face,
// Liberation Sans (Arial's metrics) at 8.25 points, which is 11 pixels at 96 dots per inch, with
// another face of the same kind where Liberation Sans is missing. A form or control given a font of
// its own keeps that one.
//
// The windows were laid out for 96 dots per inch, so the controls' widgets draw their fonts at the
// size they have at 96 dpi whatever the screen's logical dots per inch: a caption keeps the width
// its control was made for.
#include <QFont>

namespace ui {

QFont DefaultUiFont();

// The faces windows name for their interface text: "MS Sans Serif", "Microsoft Sans Serif" and
// "Tahoma" (letter case ignored).
bool IsInterfaceFace(const QString &family);

// A control's font as its widget draws it (and a form's or picture box's printed text): an interface
// face drawn with the stand-in of DefaultUiFont, the size in points scaled from 96 dpi to the
// screen's logical dots per inch (the same size on a 96-dpi screen). The control's font keeps its
// own name.
QFont ScreenFont(const QFont &f);

} // namespace ui
