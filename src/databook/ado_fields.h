#pragma once
// Typed access to one field of a data control's current record. Values move
// through the program as text; these read a field with a fixed default in
// place of any failure (no message), and write a converted value into the
// current record (the caller updates the record set). Text setters trim the
// value and cut it to the field's defined size (its declared VARCHAR(n)).

#include "common/date_text.h"
#include "databook/data_control.h"

#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace ff {

// The date getters hand out for a value that is no date, and the date they
// give after any other failure (the zero date).
QDate NoDate(); // 1 January 1900 (the zero date, 30 December 1899, is ZeroDate() of common/date_text.h)

// Getters: the empty text, 0, false or the dates above for a Null value, a
// missing record or any failure.
QString adogetfield(DataControl& dc, const QString& field);
QString adogetfieldNoTrim(DataControl& dc, const QString& field);
QString adogetFieldmemo(DataControl& dc, const QString& field);
QDate adogetfieldDate(DataControl& dc, const QString& field);
// Fields of the whole-number list come back unchanged, others rounded to two
// decimals.
double adogetfieldSingle(DataControl& dc, const QString& field);
double adogetfieldDouble(DataControl& dc, const QString& field);
std::int16_t adogetfieldInteger(DataControl& dc, const QString& field);
bool adogetfieldtf(DataControl& dc, const QString& field);
// The field's type code; 0 for a field the record set lacks, -1 without a
// record set.
std::int16_t adogetfieldType(DataControl& dc, const QString& field);
// The field as text by its type: numbers in plain decimal form at full
// precision, dates as "mm/dd/yyyy" ("" for 1/1/1900 and no date), booleans
// "-1"/"0", text as adogetfield.
QString AdoGetTextByFieldName(DataControl& dc, const QString& field);

// The date a text holds, as the common date test reads it (blank, short
// texts and the zero date are no date).
std::optional<QDate> DateOfText(const QString& text);

// Setters. Errors follow the error convention (HandleError).
void AdoSetField(DataControl& dc, const QString& value, const QString& field);
void AdoSetFieldNoTrim(DataControl& dc, const QString& value, const QString& field);
void AdoSetFieldMemo(DataControl& dc, const QString& value, const QString& field);
void AdoSetFieldInteger(DataControl& dc, std::int16_t value, const QString& field);
void AdoSetFieldLong(DataControl& dc, std::int32_t value, const QString& field);
void AdoSetFieldSingle(DataControl& dc, double value, const QString& field);
void AdoSetFieldDouble(DataControl& dc, double value, const QString& field);
void AdoSetFieldDate(DataControl& dc, const QDate& value, const QString& field);
void AdoSetFieldTF(DataControl& dc, bool value, const QString& field);
// Converts the text by the field's type and writes it. A blank date becomes
// "1/1/1900" (in the caller's text too); a text that is no date writes the
// zero date, one that is no boolean false; an unknown field writes nothing.
// A date field's text that is no date is noted (DoubtfulNumbers).
// Numbers keep their full precision (whole numbers their full size); a
// blank number writes Null. A number field's text whose reading is in doubt
// (a text that is no number stores 0) is noted (DoubtfulNumbers).
void AdoSetFieldByName(DataControl& dc, QString& value, const QString& field);

// The field's defined size; a memo field overflows the 16-bit size (error 6,
// raised to the caller).
std::int16_t AdoGetSize(DataControl& dc, const QString& field);
QString AdoTrim(DataControl& dc, const QString& value, const QString& field);
QString AdoNoTrim(DataControl& dc, const QString& value, const QString& field);

// Whether the field is one of the prices and orders kept as whole numbers.
bool IsWholeNumberField(const QString& field);

} // namespace ff
