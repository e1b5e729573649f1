#pragma once
// Where the program's settings files are: the main settings file fferry.ini
// and the comparables program's zolt700.ini, each the Appraise folder's copy
// when that one is present (exists and is not empty), else the Windows
// folder's. Located once at start-up; every reader of the main settings file
// uses gSettingsIniPath.

#include <QString>

namespace ff {

extern QString gWinDir;          // the Windows folder, with a trailing "/"
extern QString gAppraiseDir;     // the Appraise folder, with a trailing "/"
extern QString gSettingsIniPath; // fferry.ini
extern QString gZolt700IniPath;  // zolt700.ini (whether or not it exists)

// Sets the four globals. Returns false when neither folder holds a present
// fferry.ini (gSettingsIniPath then names the Windows folder's copy); the
// caller tells the user and ends the program.
bool LocateSettingsFiles();

// Locates the settings files (as LocateSettingsFiles) and makes a first
// start work: on a drive root where neither folder holds any fferry.ini, the
// drive root's folders are made and the shipped defaults are written to the
// Appraise folder's copy. Returns "" when gSettingsIniPath then names a
// readable settings file, else the message to show the user, naming the path
// looked at (a copy that is empty, a folder or unreadable; a drive root
// where the file cannot be made). Nothing is written but on a first start.
QString PrepareSettingsFiles();

// Empties the four globals (tests).
void ResetSettingsFileGlobals();

} // namespace ff
