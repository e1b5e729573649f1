#pragma once
// The program's version as the about box shows it: major, minor and
// revision numbers joined by "." ("2.1.35").

#include <QString>

namespace ff {

QString ProgramVersionText();

} // namespace ff
