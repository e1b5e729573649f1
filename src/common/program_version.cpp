/*
 * Gives the version text fixed at build time by FF_VERSION_TEXT.
 */
#include "common/program_version.h"

namespace ff {

QString ProgramVersionText() { return QStringLiteral(FF_VERSION_TEXT); }

} // namespace ff
