/*
 * Defines the eight shared colour schemes, each starting empty. The reset assigns a fresh default
 * ColorScheme to each of them.
 */
#include "common/color_scheme.h"

namespace ff {

ColorScheme gOrvAppraisalScheme;
ColorScheme gOrvInternetScheme;
ColorScheme gOrvDatabaseScheme;
ColorScheme gOrvWriteScheme;
ColorScheme gDatabookScheme;
ColorScheme gDatabookCaptureScheme;
ColorScheme gPlainScheme;
ColorScheme gSelectedScheme;

void ResetColorSchemes()
{
    for (ColorScheme* scheme : {&gOrvAppraisalScheme, &gOrvInternetScheme, &gOrvDatabaseScheme, &gOrvWriteScheme,
                                &gDatabookScheme, &gDatabookCaptureScheme, &gPlainScheme, &gSelectedScheme})
        *scheme = ColorScheme{};
}

} // namespace ff
