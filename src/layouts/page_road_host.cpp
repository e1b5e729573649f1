/*
 * Reads every hand-over key, lets a callback edit them and writes back only the keys it changed;
 * PageRoadHost's default update runs this through its own unlocked read and write members.
 */
#include "layouts/page_road_host.h"

namespace ff {

bool ChangeHandoverKeys(const std::function<QString(const QString& key)>& read,
                        const std::function<void(const QString& key, const QString& value)>& write,
                        const std::function<bool(HandoverKeys&)>& change)
{
    HandoverKeys before;
    for (const auto& [name, member] : kHandoverKeyNames)
        before.*member = read(QString::fromLatin1(name));
    // The callback edits a copy, so the snapshot stays for the key-by-key comparison below.
    HandoverKeys keys = before;
    if (!change(keys))
        return false;
    for (const auto& [name, member] : kHandoverKeyNames) {
        // A key left equal is not written, even when the callback returns true.
        if (keys.*member != before.*member)
            write(QString::fromLatin1(name), keys.*member);
    }
    return true;
}

void PageRoadHost::updateHandover(const std::function<bool(HandoverKeys&)>& change)
{
    ChangeHandoverKeys([this](const QString& key) { return handoverValue(key); },
                       [this](const QString& key, const QString& value) { writeHandoverValue(key, value); },
                       change);
}

} // namespace ff
