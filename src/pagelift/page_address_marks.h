#pragma once
// The address a saved page carries in itself: no browser's address box is
// there to read, so the page catcher takes the page's own word for it.
//
// In this order: the "saved from url" mark that browsers write at the top
// of a page saved whole (<!-- saved from url=(0044)https://... -->), the
// page's canonical link (<link rel="canonical" href="...">), its og:url
// (<meta property="og:url" content="...">). Only absolute http and https
// addresses count.

#include <QByteArray>
#include <QString>

namespace ff {

// The page's own address by the marks above; "" when it has none.
QString AddressInPage(const QByteArray& page);

// The text, trimmed, when it is an absolute http or https address with a
// host (markup's "&amp;" read as "&"); "" for anything else.
QString WebAddress(QString text);

} // namespace ff
