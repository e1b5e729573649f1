#pragma once
// Rules that check, produce, format and compute dates. Dates are read as
// ReadDate reads them (month first, a dotted date day first) and written
// "MM/DD/YYYY" or "M/D/YYYY" whatever the locale;
// today's date and time come from the clock (common/clock.h).

#include <QString>

namespace ff {

// The year of the first date less the year of the second (calendar-year
// boundaries, not whole years), e.g. "01/01/2024" and "12/31/2023" give
// "1". A blank text gives ""; a text that is no date is reduced to its
// digits and "-" and read again (a bare year "1995" reads as that year);
// one that still reads as no date gives "".
QString YearDifference(const QString& first, const QString& second);

// The date less a number of days, as "MM/DD/YYYY": ("05/15/2024", "30
// days") gives "04/15/2024". A blank text gives ""; a date text that is no
// date counts from 12/30/1899; a days text whose digits and "-" make no
// whole number gives "".
QString DateLessDays(const QString& dateText, const QString& daysText);

void RegisterDateRules();

} // namespace ff
