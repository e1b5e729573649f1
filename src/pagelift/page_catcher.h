#pragma once
// pagelift's run: a listing page saved from any browser is handed over to
// Fferry. The page is copied to "ViewSource.Htm" in the user folder and the
// keys of section [Fieldferry] of the settings file say where it came from
// and, last, that it is waiting:
//
//   Original Source   the saved page's path
//   Original Url      the page's web address
//   ViewSource        the copy's full path, the sign that a page waits
//
// The copy and the three keys are written in one step under the settings
// file's lock, so Fferry, which takes a page under the same lock, never sees
// a page with another page's address, nor the sign before the page. Fferry
// clears ViewSource once it has taken the page. While a page waits, the next
// run does not replace it: it wakes (or starts) Fferry, waits until Fferry
// has taken the waiting page and only then hands its own over, so pages
// handed over quickly one after the other all reach Fferry, in turn. A run
// that cannot hand the page over (no such page, no user folder, a failed
// copy, no address, an earlier page Fferry does not take in time) tells the
// user why, writes no key and ends with a non-zero exit code.
//
// The page's address comes from the command line (--url), else from the
// page itself (page_address_marks.h), else the user is asked; an answer
// that is no http or https address (a blank one, "javascript:...", a file's)
// is asked again, as Fferry takes no page without a web address. A --url
// that is no such address is refused with a message: nothing is handed over.

#include <QString>
#include <QStringList>
#include <chrono>

namespace ff::pagelift {

// Exit codes of a run.
enum Exit : int {
    kHandedOver = 0,
    kNoPage = 1,       // no page named, or no such file
    kNotCopied = 2,    // no user folder, or the copy failed
    kNoAddress = 3,    // no web address: the question cancelled, or --url gave another kind
    kStillWaiting = 4, // Fferry did not take the page handed over before
};

// How long a run waits for Fferry to take the page handed over before its
// own: Fferry takes one page per timer tick (3 s), a start of Fferry takes
// some seconds more, and a question Fferry asks holds the tick.
extern std::chrono::milliseconds gHandoverWait;

// The settings folder, with a trailing "/", set once per run.
extern QString gSettingsDir;
// The Appraise folder with a trailing "/" when FindAppraiseDir found it.
extern QString gFoundAppraiseDir;
// The user folder read from the settings file.
extern QString gUserDir;

// The command line as the run reads it.
struct CommandLine {
    QString pageFile; // the saved page, double quotes removed
    QString address;  // --url, when given
};
// `arguments` without the program's name. "--url ADDRESS" or
// "--url=ADDRESS" give the address; the rest, joined by blanks, is the
// page's path (a file: address is taken as its path).
CommandLine ParseCommandLine(const QStringList& arguments);

// The whole run; returns the exit code.
int RunPagelift(const QStringList& arguments);

// Removes every `character` from the caller's text; returns the result.
QString RemoveChar(QString& text, const QString& character);

// The settings folder: the Appraise folder when it exists (its settings
// file is the one Fferry reads), unless only the Windows folder holds a
// settings file, which Fferry then reads; else the Windows folder; else the
// program's own folder. Without an Appraise folder the user is told once.
QString GetWinDir();
QString ChooseSettingsDir();
QString FindAppraiseDir();
QString GetWindowsDir();

// The address of the page in `pageFile`: `given` when not blank (told and
// "" when it is no http or https address), else the page's own marks, else
// what the user types (asked again until it is an http or https address;
// "" when the user cancels).
QString PageAddress(const QString& given, const QString& pageFile);

// True when the program of that title runs; it has been asked to come
// forward. "Fieldferry" is the main program's title.
bool fIsAppRunning(const QString& strAppName, bool fActivate);

// Wakes the running Fferry or starts it (the program folder's "Fferry.exe",
// as the settings name it, or the Fferry installed beside pagelift). Does
// not wait for Fferry.
void ActivateOrStartMain();

// The program Fferry is started from.
QString MainProgramPath();

} // namespace ff::pagelift
