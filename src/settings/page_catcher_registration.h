#pragma once
// Offering the page catcher for saved web pages: a desktop entry for the
// user, so the file manager's "Open with" (and a browser's "Open with"
// after a download) lists pagelift for HTML pages. It is what the page
// source tool's "Run" button does on this system.

#include <QString>

namespace ff {

// The desktop entry's text for the pagelift program at `pageliftPath`.
QString PageCatcherDesktopEntry(const QString& pageliftPath);

// The pagelift program installed beside the running program; "" when it
// is not there.
QString InstalledPagelift();

// Writes the entry for `pageliftPath` into `applicationsFolder` (made when
// missing) as "pagelift.desktop"; an entry that already says the same is
// left alone. False with the reason in `error` when it cannot be written.
bool RegisterPageCatcher(const QString& pageliftPath, const QString& applicationsFolder, QString* error);

// The page source tool's "Run": registers the installed pagelift for the
// user and says what happened (registered, or why not).
void OfferPageCatcher();

// The user's applications folder: $XDG_DATA_HOME/applications, else
// ~/.local/share/applications.
QString UserApplicationsFolder();

} // namespace ff
