#include "platform/ui/KeyMap.h"

#include "platform/ui/Constants.h"

#include <QKeyEvent>

namespace ui {

namespace {
struct Pair {
    int qt;
    int16_t vk;
};
// Keys whose code is not their character.
constexpr Pair kKeys[] = {
    {Qt::Key_Backspace, vbKeyBack},
    {Qt::Key_Tab, vbKeyTab},
    {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Clear, vbKeyClear},
    {Qt::Key_Return, vbKeyReturn},
    {Qt::Key_Enter, vbKeyReturn},
    {Qt::Key_Shift, vbKeyShift},
    {Qt::Key_Control, vbKeyControl},
    {Qt::Key_Alt, vbKeyMenu},
    {Qt::Key_Pause, vbKeyPause},
    {Qt::Key_CapsLock, vbKeyCapital},
    {Qt::Key_Escape, vbKeyEscape},
    {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, vbKeyPageUp},
    {Qt::Key_PageDown, vbKeyPageDown},
    {Qt::Key_End, vbKeyEnd},
    {Qt::Key_Home, vbKeyHome},
    {Qt::Key_Left, vbKeyLeft},
    {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight},
    {Qt::Key_Down, vbKeyDown},
    {Qt::Key_Print, vbKeyPrint},
    {Qt::Key_Insert, vbKeyInsert},
    {Qt::Key_Delete, vbKeyDelete},
    {Qt::Key_NumLock, vbKeyNumlock},
    {Qt::Key_ScrollLock, vbKeyScrollLock},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    // Shifted digits of a US keyboard: the key is the digit's.
    {Qt::Key_Exclam, vbKey0 + 1},
    {Qt::Key_At, vbKey0 + 2},
    {Qt::Key_NumberSign, vbKey0 + 3},
    {Qt::Key_Dollar, vbKey0 + 4},
    {Qt::Key_Percent, vbKey0 + 5},
    {Qt::Key_AsciiCircum, vbKey0 + 6},
    {Qt::Key_Ampersand, vbKey0 + 7},
    {Qt::Key_Asterisk, vbKey0 + 8},
    {Qt::Key_ParenLeft, vbKey0 + 9},
    {Qt::Key_ParenRight, vbKey0},
};
} // namespace

int16_t KeyMap::KeyCodeOf(int k, bool keypad) {
    if (keypad) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return int16_t(vbKeyNumpad0 + (k - Qt::Key_0));
        switch (k) {
        case Qt::Key_Asterisk:
            return vbKeyMultiply;
        case Qt::Key_Plus:
            return vbKeyAdd;
        case Qt::Key_Minus:
            return vbKeySubtract;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return vbKeyDecimal;
        case Qt::Key_Slash:
            return vbKeyDivide;
        default:
            break;
        }
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return int16_t(k); // same numbers
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return int16_t(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return int16_t(vbKeyF1 + (k - Qt::Key_F1));
    for (const Pair &p : kKeys)
        if (p.qt == k)
            return p.vk;
    return 0;
}

int16_t KeyMap::KeyCode(const QKeyEvent *e) {
    return KeyCodeOf(e->key(), (e->modifiers() & Qt::KeypadModifier) != 0);
}

int KeyMap::QtKey(int16_t vk) {
    if ((vk >= vbKeyA && vk <= vbKeyZ) || (vk >= vbKey0 && vk <= vbKey9))
        return vk;
    if (vk >= vbKeyF1 && vk <= vbKeyF1 + 23)
        return Qt::Key_F1 + (vk - vbKeyF1);
    if (vk >= vbKeyNumpad0 && vk <= vbKeyNumpad9)
        return Qt::Key_0 + (vk - vbKeyNumpad0);
    for (const Pair &p : kKeys)
        if (p.vk == vk)
            return p.qt;
    return 0;
}

int16_t KeyMap::Shift(Qt::KeyboardModifiers m) {
    int16_t s = 0;
    if (m & Qt::ShiftModifier)
        s |= vbShiftMask;
    if (m & Qt::ControlModifier)
        s |= vbCtrlMask;
    if (m & Qt::AltModifier)
        s |= vbAltMask;
    return s;
}

Qt::KeyboardModifiers KeyMap::Modifiers(int16_t shift) {
    Qt::KeyboardModifiers m;
    if (shift & vbShiftMask)
        m |= Qt::ShiftModifier;
    if (shift & vbCtrlMask)
        m |= Qt::ControlModifier;
    if (shift & vbAltMask)
        m |= Qt::AltModifier;
    return m;
}

int16_t KeyMap::Button(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return vbLeftButton;
    case Qt::RightButton:
        return vbRightButton;
    case Qt::MiddleButton:
        return vbMiddleButton;
    default:
        return 0;
    }
}

int16_t KeyMap::Buttons(Qt::MouseButtons b) {
    int16_t r = 0;
    if (b & Qt::LeftButton)
        r |= vbLeftButton;
    if (b & Qt::RightButton)
        r |= vbRightButton;
    if (b & Qt::MiddleButton)
        r |= vbMiddleButton;
    return r;
}

} // namespace ui
