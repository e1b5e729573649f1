#pragma once
// Dates travel as text. They are read with United States conventions (month
// before day) whatever the user's locale, save a date written with dots,
// which only countries that put the day first write; they are written as
// "mm/dd/yyyy". "01/01/1900" (or "1/1/1900") stands for a missing date, and
// a time without a date reads as 30 December 1899.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace ff {

// A date with its time of day.
struct DateValue {
    QDate date;
    int seconds = 0; // since midnight
};

// Day 0 of the date scale: what a time alone reads as.
QDate ZeroDate();

// Reads a date text: numeric dates as month/day[/year] with "/" or "-"
// between the pieces, as day.month[.year] with dots ("10.02.2026" is 10
// February), year/month/day when the first part has 3 or 4 digits (a first
// part that cannot be a month, or a day where it stands, swaps with the
// second: "25/04/2017" and "5.15.2024" read as the only date they can be),
// month names and abbreviations of the languages listing sites write in
// (English, Portuguese, Spanish, French, German, Italian, Dutch; with or
// without accents: "Feb.", "fev.", "févr.", "mär", "18 de fevereiro de
// 2026", "18. Februar 2026", "1er mars 2026"), weekday names (ignored), a
// time of day ("10:30", "10:30:15 PM", "10 AM") alone or after the date. Two-digit
// years read 2000-2029 for 00-29 and 1930-1999 for 30-99; a date without a
// year takes the current year (from the clock). Valid years are 100-9999.
std::optional<DateValue> ReadDate(const QString& text);

// True when the text (at least 6 characters once trimmed, and not exactly
// "12/30/1899") reads as a date. Never raises.
bool IsDate(const QString& text);

// The year, month and day of a date text; error 13 for a text that is no
// date (under the error convention, as "SepDate").
void SepDate(const QString& text, std::int16_t& year, std::int16_t& month, std::int16_t& day);

// The date as "MM/DD/YYYY"; "1/1/1900" for a blank or non-date text and
// "01/01/1900" for a year from 100 to 999.
QString ReturnFullYear(const QString& text);

// True when the text reads as 1 January 1900.
bool IsNullDate(const QString& text);

// Writers used by the date rules: "MM/DD/YYYY", the short date "M/D/YYYY"
// and the time of day "h:mm:ss AM".
QString DateToMmDdYyyy(const QDate& date);
QString ShortDateText(const QDate& date);
QString TimeText(int seconds);

} // namespace ff
