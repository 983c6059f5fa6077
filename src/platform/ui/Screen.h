#pragma once
// The screen as the toolkit sees it: its size in twips, twips per pixel, the application-wide
// mouse pointer (vbHourglass while a long operation runs) and the active form.
#include <QCursor>

#include <cstdint>

namespace ui {

class Form;

class Screen {
public:
    // Size of the primary screen in twips (0 without one).
    static double Width();
    static double Height();
    static double TwipsPerPixelX();
    static double TwipsPerPixelY();
    // The pointer over every window of the program; vbDefault (0) gives each control its own back.
    static int16_t MousePointer();
    static void setMousePointer(int16_t p);
    // The form that is active (the active child of the MDI frame when the frame is active).
    static Form *ActiveForm();
    // The Qt cursor of a mouse pointer number (vbArrow .. vbSizeAll).
    static QCursor CursorFor(int16_t pointer);
};

} // namespace ui
