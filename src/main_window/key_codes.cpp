/*
 * Turns Qt key values and modifiers into the classic key codes and shift bits the window's
 * commands compare against.
 */
#include "main_window/key_codes.h"

namespace ff {

int KeyCode(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // Qt numbers them as their characters
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter)
        return kKeyReturn;
    // For example, Key_F3 gives 112 + 2 = 114.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    return 0;
}

int ShiftState(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    // Each modifier adds its own bit, so Shift+Ctrl gives 3.
    if (modifiers & Qt::ShiftModifier)
        shift |= kShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= kCtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= kAltMask;
    return shift;
}

} // namespace ff
