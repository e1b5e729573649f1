/*
 * Keeps one process-wide host pointer that starts at a built-in plain host; CurrentMiningHost
 * reads it and MiningHostScope swaps it in and back. The plain host never vouches for an unchanged
 * document, so for it browserDocumentAgain takes a fresh one.
 */
#include "mining/mining_host.h"

#include "platform/browser/current_page.h"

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

std::shared_ptr<PageDocument> MiningHost::browserDocument() { return CurrentPage().doc; }

std::shared_ptr<PageDocument> MiningHost::browserDocumentIfUnchanged(const std::shared_ptr<PageDocument>&)
{
    return nullptr;
}

std::shared_ptr<PageDocument> MiningHost::browserDocumentAgain(const std::shared_ptr<PageDocument>& taken)
{
    if (std::shared_ptr<PageDocument> same = browserDocumentIfUnchanged(taken))
        return same;
    return browserDocument();
}

MiningHost& CurrentMiningHost() { return *Installed(); }

// Scopes must end in reverse order of their start, or an outer scope restores a host an inner one
// replaced.
MiningHostScope::MiningHostScope(MiningHost& host) : previous_(Installed()) { Installed() = &host; }
MiningHostScope::~MiningHostScope() { Installed() = previous_; }

} // namespace ff
