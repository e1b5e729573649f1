#pragma once
// How the small modal dialogs hand their answer back: the caller shows the
// dialog and reads these afterwards. Kept here, below every form, because
// the forms that set them and the commands that read them live in
// different subsystems.

#include <cstdint>

namespace ff {

// 0 after OK, -1 after Cancel.
inline constexpr std::int16_t kFormOk = 0;
inline constexpr std::int16_t kFormCancelled = -1;
extern std::int16_t gFormCancelled;

// The overwrite question's answer: 1 Yes, 2 Yes To All, 3 No, 4 No To All,
// 5 Prompt Each Time, 6 Cancel. Closing the question with its close box
// leaves the value as it was, so a caller sets it before asking.
enum YesNoAnswer : std::int16_t {
    kYesNoYes = 1,
    kYesNoYesToAll = 2,
    kYesNoNo = 3,
    kYesNoNoToAll = 4,
    kYesNoPromptEachTime = 5,
    kYesNoCancel = 6,
};
extern std::int16_t gYesNoAnswer;

void ResetDialogResults();

} // namespace ff
