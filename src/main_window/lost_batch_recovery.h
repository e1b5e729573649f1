#pragma once
// The mass transfer's road when its connection to the Databook goes in the
// middle of a batch (the server ended it or restarted, the network dropped
// it): the records the batch held uncommitted went with it. The connection
// is opened anew, waiting as long as a save waits for a key (a server
// restarting is back within it); the records the lost batch held are
// written again and the walk goes on. Where that cannot be done, the walk
// stops and says, once, from which record page on nothing was kept: those
// records are counted no more, and running the transfer again stores them.

#include "main_window/mass_transfer.h"

#include <QList>
#include <QString>

namespace ff {

class DataControl;
class SaveBatch;
struct BatchRecord;

// How long the walk waits for its Databook's connection to come back.
inline constexpr int kReconnectWaitMs = 10000;

// After the batch was found lost (SaveBatch::lost()) at record page `page`
// with key `key` (0 and "" after the last page): true when the connection
// is back and the batch holds again every record it had held; false after
// the walk was stopped and the user told (result.failed).
// A record the user let be overwritten is overwritten again only while it
// is still the one they were asked about. Where another program stored or
// changed it meanwhile, the overwrite question is asked again through
// `host` (unless a "to all" answer holds): No leaves that program's record,
// Cancel stops the walk there, naming the record.
bool RecoverLostBatch(MassTransferHost& host, DataControl& databook, SaveBatch& batch, int page,
                      const QString& key, MassTransferResult& result, int waitMs = kReconnectWaitMs);

// Stops the walk over records it had counted that are not in the Databook:
// `notKept` (the first from the earliest record page), or where none, the
// record of page `page`. They are counted no more; the user is told `why`
// and from which record page on nothing was kept.
void StopWithRecordsNotKept(const QList<BatchRecord>& notKept, int page, const QString& key, const QString& why,
                            MassTransferResult& result);

} // namespace ff
