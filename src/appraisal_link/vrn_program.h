#pragma once
// The appraisal program as a program: whether it runs, starting it, and
// the question to start it when it does not answer.

#include <QString>

namespace ff {

class DdeLink;

// Whether the appraisal program's link server is up (it does not talk: a
// connection is made and dropped).
bool VrnRunning();

// True when the appraisal program answers, also after opening the active
// report. Otherwise asks "... Launch it?" and on Yes starts it; the result
// is then false either way (the started program is not waited for). Where
// there is no program to launch (VrnLaunch would only say so), Return
// answers No: the user goes on without it.
bool VrnEnsureRunning(DdeLink& link);

// Starts the appraisal program: "vrn32/vrn.exe", else "vrn.exe", under the
// folder APPDIR of [DIRECTORIES] in the Windows folder's vrn.ini, by its
// absolute path with no arguments. A folder that is not set, or is not a
// full path (never taken as the current folder), or that holds neither
// file, is named in a message that tells the user what to do instead: start
// the program (or the report peer) themselves. Returns the file started, or
// "".
QString VrnLaunch();

// The form type of the active report (its first form code), or "" (after
// the launch question when the appraisal program does not answer).
QString VrnGetFormType(DdeLink& link);

} // namespace ff
