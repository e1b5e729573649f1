#pragma once
// The mass transfer's closing words on numbers and dates: a walk over many record
// pages cannot stop at each to ask, so it stores a number field's value as
// the converters read it and, once it ends, names each record stored with a
// value the page may mean as another number ("184.500 €" stored as 184.5,
// "30 a 50 años" as 3050, "₹ 45 Lac" as 45, "1800 Sq.ft." as 0) or that is
// no number (stored as 0), and each stored with a date field's text that is
// no date (stored as 12/30/1899, the date that stands for none).

#include "databook/number_doubts.h"

#include <QList>
#include <QString>

namespace ff {

struct DoubtfulRecord {
    QString key;
    QList<DoubtfulNumber> values;
};

// At most this many records are named; the rest are counted.
inline constexpr int kMostDoubtfulRecordsNamed = 20;

// One message naming the records and their values; nothing for none.
void TellDoubtfulRecords(const QList<DoubtfulRecord>& records);

} // namespace ff
