// Building a PageDocument from the markup snapshot.
#include "platform/browser/page_document.h"

namespace ff {

std::shared_ptr<PageDocument> PageDocument::fromMarkupSnapshot(QStringView, QString* error, bool* notFaithful)
{
    if (error)
        *error = QStringLiteral("The markup snapshot is not read yet.");
    if (notFaithful)
        *notFaithful = true;
    return {};
}

} // namespace ff
