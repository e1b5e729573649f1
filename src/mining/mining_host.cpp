#include "mining/mining_host.h"

#include <QCoreApplication>

namespace ff {

namespace {

MiningHost*& Installed()
{
    static MiningHost plain;
    static MiningHost* host = &plain;
    return host;
}

} // namespace

void MiningHost::yieldEvents(int n)
{
    for (int i = 0; i < n; ++i)
        QCoreApplication::processEvents();
}

MiningHost& CurrentMiningHost() { return *Installed(); }

MiningHostScope::MiningHostScope(MiningHost& host) : previous_(Installed()) { Installed() = &host; }
MiningHostScope::~MiningHostScope() { Installed() = previous_; }

} // namespace ff
