#pragma once
// The preferences the rest of the program consults while it works, copied
// from the settings file into their globals. Start-up reads them; closing the
// settings form will read them again.

namespace ff {

// For now only the rule steps a cell runs after its own rules (section
// [PREFERENCES] of the settings file: the trim, non-breaking-space and case
// steps of data, report and prompt cells). A missing key takes the settings
// form's default: every step on, upper case. The other preferences the main
// window keeps (folders, pop-ups, highlight colours, grid colour schemes,
// the Databook target) join this read as the settings form and the grids
// arrive; until then start-up reads the folders and colours itself.
void ReadSetupPreferences();

} // namespace ff
