#pragma once
// Servers that stopped answering. Once a wait for a server runs out, later
// conversations with it fail at once rather than each waiting its full time
// on the window's thread. The silence ends as soon as the server answers
// again: a late answer on the conversation it left hanging, or the answer to
// the opening of a fresh conversation tried in the background. Nothing here
// waits: every look takes only what has already arrived.

#include <QByteArray>
#include <QString>
#include <memory>

class QLocalSocket;

namespace ff {

// The server at `serverName` did not answer in time. `hung` is the
// connection it left unanswered (kept to see a late answer; may be null);
// `opening` the frame that opens a conversation with it, sent on a fresh
// connection to see whether it answers again.
void BeginDdeSilence(const QString& serverName, std::unique_ptr<QLocalSocket> hung, const QByteArray& opening);

// Whether the server is still silent. Looks, without waiting, at what came
// on the kept connections: any answer, or either connection ending, ends the
// silence.
bool DdeServerSilent(const QString& serverName);

// True once per silence: the user has yet to be told of it.
bool TakeDdeSilenceNotice(const QString& serverName);

// Forgets every silence (tests start clean).
void ResetDdeSilence();

} // namespace ff
