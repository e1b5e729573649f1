#include "platform/page_network/file_page_document.h"

namespace ff {

bool IsFilePageDocument(const QUrl& address)
{
    if (address.isLocalFile())
        return true;
    if (address.scheme().compare(QLatin1String("blob"), Qt::CaseInsensitive) != 0)
        return false;
    // QUrl keeps what follows "blob:" as the path.
    const QString maker = address.path();
    return QUrl(maker).isLocalFile() || maker.startsWith(QLatin1String("null/"), Qt::CaseInsensitive);
}

} // namespace ff
