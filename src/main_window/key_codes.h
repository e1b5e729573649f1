#pragma once
// Keys as the main window's key commands name them: the classic key codes
// (letters and digits their upper-case character, Enter 13, F1 112 .. F24
// 135) and the shift state (1 Shift, 2 Ctrl, 4 Alt, added).

#include <Qt>

namespace ff {

inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyC = 67;
inline constexpr int kKeyV = 86;
inline constexpr int kKeyX = 88;
inline constexpr int kKeyF7 = 118;
inline constexpr int kKeyF8 = 119;
inline constexpr int kKeyF11 = 122;
inline constexpr int kKeyF12 = 123;

// The key code of a Qt key; 0 for a key the commands never name.
int KeyCode(int qtKey);
// The shift state of Qt's modifiers (the keypad flag and others ignored).
int ShiftState(Qt::KeyboardModifiers modifiers);

} // namespace ff
