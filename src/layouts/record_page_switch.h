#pragma once
// How a new set of record pages takes the place of the set before it, so
// that a kill or a power cut at any moment leaves the user folder holding
// wholly the old set or wholly the new one.
//
// The pages keep their names and their folder (PAGE<n>.htm in the user
// folder): the browser's addresses, the record counter, the mass transfer
// and the user folders of earlier versions all find them there, so the set
// is not switched by renaming a folder of its own. A note written last
// switches it instead, a journal of one line:
//   1. every page of the new set is written beside its place, as
//      PAGE<n>.htm.part (RecordPageSet::add);
//   2. the file system is synced: the new pages are on the disk before
//      anything that points at them is;
//   3. the note RecordPages.switch, naming how many pages the new set has,
//      is written whole (a new file renamed into place) and synced with its
//      folder. This is the moment of the switch: from here on the folder's
//      set is the new one, whatever stops the program;
//   4. each .part file takes its page's name, the pages above the new count
//      go, and the folder is synced;
//   5. the note goes.
// A run stopped before the note is whole has not touched one old page: what
// it leaves are .part files, which the next start removes. A run stopped
// after it leaves the note, and whoever next starts, reads or writes the
// folder's record pages finishes steps 4 and 5 from it before anything else.
// Doing them again is harmless: a .part file is gone only once it has taken
// its name, and the pages above the count are gone for good.

#include <QString>

#include <functional>

namespace ff {

// The note's path in the user folder; "" when there is no user folder.
QString RecordPageSwitchNotePath(const QString& userDir);

// Steps 2 and 3 for a set of `count` pages whose .part files are written.
// AppError 61 (the disk is full) or device I/O when the pages cannot be
// synced or the note cannot be written: the folder then holds the old set,
// and the caller removes its .part files. No user folder: nothing is done.
void CommitRecordPageSet(const QString& userDir, qint64 count);

// Steps 4 and 5 for the set the note names. Should a page not take its
// name, the folder is switched to no record page at all (never some new
// pages among old ones) and device I/O names the page.
void PutCommittedRecordPagesInPlace(const QString& userDir, qint64 count);

// Finishes the switch an earlier run left part way (its note is there);
// false when none was left. AppError as PutCommittedRecordPagesInPlace, and
// device I/O naming the note's name when something else than a note of the
// program's stands there (a FIFO, a link, a folder: own_file.h), which is
// left as it is, and so are the record pages. A switch meets the same
// before it writes its note.
bool FinishInterruptedRecordPageSwitch(const QString& userDir);

// The start-up's step: finishes an interrupted switch, or else removes the
// .part files of a set that never reached its note.
void SettleRecordPages(const QString& userDir);

// Called at each step of writing and switching a set (each page written,
// each page put in place, the syncs, the note), for the tests that kill a
// write part way; nothing in the program sets it. A step calls it through
// RecordPageWriteStep.
std::function<void()>& RecordPageWriteStepHook();
void RecordPageWriteStep();

} // namespace ff
