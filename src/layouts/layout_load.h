#pragma once
// Reading a layout file into a prompt collection: every PromptCells record
// becomes a prompt cell with its rules, data cells and report cells (each
// with their rules). Children are selected by their owner's name as a bound
// value; data and report rules by their cell's name and their prompt.

#include "cells/profile_cells.h"
#include "cells/prompt_cells.h"
#include "databook/data_control.h"

#include <QString>
#include <memory>

namespace ff {

// Replaces `cells` with a new collection filled from the file. "." or a
// file that is absent or empty gives the empty collection. A file whose
// tables do not match is upgraded (AdoDBCheckSchema) and read once more; a
// second mismatch, or a file that is no layout, shows a message naming the
// file and leaves the collection empty.
void LayoutFile2PromptCells2(std::shared_ptr<PromptCells>& cells, const QString& filename);

// Points a control at a layout file.
void AdoSetDataSource(DataControl& dc, const QString& path);
// The prompt's rules (name trimmed, upper-cased, bound).
void SelectPromptRules(DataControl& dc, const QString& promptName);
// Every record of the table (not refreshed) when the first field is blank;
// else the records whose fields equal the values (bound), refreshed.
void AdoSelectDataByFields(DataControl& dc, const QString& table, const QString& field1,
                           const QString& value1, const QString& field2 = {},
                           const QString& value2 = {});

// Whether the file is a layout: a database with the layout's PromptCells
// table (false for anything else, and for a file that cannot be opened).
bool IsLayoutFile(const QString& filename);

// What the loader does not read but a layout holds: its text-style profiles
// and its frames flag (false for a file without them).
void ReadLayoutProfiles(const QString& filename, ProfileCells& promptProfiles, ProfileCells& dataProfiles);
bool ReadLayoutContainsFrames(const QString& filename);

} // namespace ff
