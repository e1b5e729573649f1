#pragma once
// Site keys: the upper-case text under which a site's layout files and
// page-break text are stored in the link table.

#include <QString>

namespace ff {

// The site key of an address: the host part (port included) of an http or
// https address, the path after "FILE:///" of a file address, "" for a
// converted-text address and for a path with "\", the text itself
// otherwise; upper-cased and trimmed. A web address empties gImportFile.
QString WebSiteFromUrl(const QString& address);

} // namespace ff
