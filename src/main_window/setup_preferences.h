#pragma once
// The preferences the rest of the program consults while it works, copied
// from the settings into their globals (preference_globals.h, the rule
// steps, the highlight colours, the grid colour schemes, the Databook
// target). Start-up reads them; the Configuration command reads them again
// after the settings form has closed.

namespace ff {

class SetupSettings;

// The settings are loaded as the settings form loads them (the model of
// setup_settings.h), copied into the globals, and written back as the
// form's unload writes them: every value but the labels, so a first start
// leaves every key stored with its default; then the form's apply step
// runs. A missing key takes the settings form's default: every rule step
// on, upper case, pop-ups allowed.
void ReadSetupPreferences();

// The eight grid schemes from the colour pages' values: background and text
// colour words and boldness of the report grid's appraisal, page and
// Databook columns and of the Databook grid's record and page columns; the
// write column takes the Databook column's colours and the page column's
// boldness; plain cells are WHITE, BLACK, bold and the prompt dialog's
// marked row Blue, White, bold.
void ReadGridColorSchemes(const SetupSettings& settings);

} // namespace ff
