#pragma once
// The keyboard and mouse arguments of the toolkit's events from Qt's: key codes (the virtual key
// numbers: A..Z 65..90, F1 112, arrows 37..40 ...), the shift state (1 Shift, 2 Ctrl, 4 Alt) and
// the mouse buttons (1 left, 2 right, 4 middle).
#include <Qt>

#include <cstdint>

class QKeyEvent;

namespace ui {

class KeyMap {
public:
    static int16_t KeyCode(const QKeyEvent *e);
    static int16_t KeyCodeOf(int qtKey, bool keypad = false);
    // The Qt key of a key code (0 when there is none), for scripted key presses.
    static int QtKey(int16_t keyCode);
    static int16_t Shift(Qt::KeyboardModifiers m);
    static Qt::KeyboardModifiers Modifiers(int16_t shift);
    static int16_t Button(Qt::MouseButton b);
    static int16_t Buttons(Qt::MouseButtons b);
};

} // namespace ui
