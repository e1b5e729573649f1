#pragma once
// Stands in for the hosts file and DNS in tests of the program's lookups
// (SetHostResolver): each name of the table answers with its addresses, any
// other with none. The system's resolver is put back when it goes.

#include "platform/page_network/host_lookup.h"

#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

namespace ff::test {

class NamedHosts {
public:
    explicit NamedHosts(QHash<QString, QStringList> names)
    {
        SetHostResolver([names = std::move(names), asked = asked_](const QString& host) {
            ++*asked;
            QList<QHostAddress> addresses;
            for (const QString& address : names.value(host))
                addresses << QHostAddress(address);
            return addresses;
        });
    }
    ~NamedHosts() { SetHostResolver({}); }
    NamedHosts(const NamedHosts&) = delete;
    NamedHosts& operator=(const NamedHosts&) = delete;

    // How many lookups reached it.
    int asked() const { return *asked_; }

private:
    // Shared with the lookups' threads, which may outlive a test.
    std::shared_ptr<std::atomic<int>> asked_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace ff::test
