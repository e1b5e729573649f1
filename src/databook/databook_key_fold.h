#pragma once
// A Databook file written under an older folding of its keys (before every
// spelling of "ss" was one, nocase_collation.h) is brought up to date at its
// check, and the user hears of what could not be done and of what the older
// folding left behind.

namespace ff {

class DataControl;

// Rebuilds the file's NOCASE indexes (RebuildNoCaseIndexes). Tells the user
// when the file cannot be brought up to date (read-only...): its keys are
// then looked up without those indexes and nothing is saved into it. After
// a rebuild, tells of the keys the older folding let in as two or more
// records (spellings of "ss" now one key), and of a UNIQUE index made again
// without UNIQUE over them; the records are kept for the user to choose.
// Another program's write puts the rebuild off to the file's first save,
// quietly. A server and a file up to date are left as they are.
void BringDatabookKeysUpToDate(DataControl& dc);

} // namespace ff
