/*
 * Tests the helpers that read and write one field of a DataControl's current record. Each test
 * opens a fresh record through the DatabookFile fixture, writes it with a setter and often calls
 * Update on the record set. It then checks both what the file holds, through stored(), and what
 * the getters hand back. The tables cover defaults for Null, missing and empty values, trimming
 * and cutting to the declared size, conversion by field type, rounding, and errors raised as
 * AppError.
 */
#include "databook/ado_fields.h"
#include "common/text_utils.h"
#include "databook_fixture.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::DatabookFile;

using AdoFields = DatabookFile;

// A Null field, a record set with no records and an unknown field name must all give each getter's
// default. Only the date getter tells one of them apart: the unknown field gives ZeroDate, the
// other two NoDate.
TEST_F(AdoFields, GettersGiveTheirDefaultsWithoutAMessage)
{
    test::ScriptedDialogs dialogs; // any box would be recorded
    DataControl withNull;
    openOnNewRecord(withNull); // every field but ADDRESS is Null
    DataControl empty;
    // The "empty record set" row below relies on this open giving a record set with no records.
    open(empty, QStringLiteral("EMPTYONE"));

    struct Case {
        const char* what;
        DataControl* dc;
        const char* field;
        QDate date;
    };
    const Case cases[] = {
        {"Null field", &withNull, "NOTE", NoDate()},
        {"empty record set", &empty, "NAME", NoDate()},
        {"missing field", &withNull, "NOSUCHFIELD", ZeroDate()},
    };
    // Each row goes through all eight getters, so a getter added here must keep the same default
    // for all three kinds of missing value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString f = QString::fromLatin1(c.field);
        EXPECT_EQ(adogetfield(*c.dc, f), QString());
        EXPECT_EQ(adogetfieldNoTrim(*c.dc, f), QString());
        EXPECT_EQ(adogetFieldmemo(*c.dc, f), QString());
        EXPECT_EQ(adogetfieldDate(*c.dc, f), c.date);
        EXPECT_EQ(adogetfieldSingle(*c.dc, f), 0.0);
        EXPECT_EQ(adogetfieldDouble(*c.dc, f), 0.0);
        EXPECT_EQ(adogetfieldInteger(*c.dc, f), 0);
        EXPECT_FALSE(adogetfieldtf(*c.dc, f));
    }
    // The type getter separates cases the value getters cannot. It gives 0 for a name not in the
    // record and the field's type code for a known one. The lower-case "street" shows names match
    // without regard to case.
    EXPECT_EQ(adogetfieldType(withNull, QStringLiteral("NOSUCHFIELD")), 0);
    EXPECT_EQ(adogetfieldType(withNull, QStringLiteral("street")), 202);
    // Never opened: the type getter gives -1, and the text getter still gives an empty string
    // without a box.
    DataControl closed;
    EXPECT_EQ(adogetfieldType(closed, QStringLiteral("STREET")), -1);
    EXPECT_EQ(adogetfield(closed, QStringLiteral("STREET")), QString());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(AdoFields, DateGetterReadsWordsAsNoDate)
{
    DataControl dc;
    openOnNewRecord(dc);
    // The setters take the value first and the field second, so this writes the word "sold" into
    // SHORTCODE.
    AdoSetField(dc, QStringLiteral("sold"), QStringLiteral("SHORTCODE"));
    EXPECT_EQ(adogetfieldDate(dc, QStringLiteral("SHORTCODE")), NoDate());
    // The memo holds "3/7/2004", which is read month first as 7 March 2004.
    AdoSetFieldMemo(dc, QStringLiteral("3/7/2004"), QStringLiteral("NOTE"));
    EXPECT_EQ(adogetfieldDate(dc, QStringLiteral("NOTE")), QDate(2004, 3, 7));
}

TEST_F(AdoFields, TextSettersTrimAndCutToTheDeclaredSize)
{
    struct Case {
        void (*setter)(DataControl&, const QString&, const QString&);
        const char* value;
        const char* field;
        const char* expected;
    };
    // STREET holds 6 characters and SHORTCODE 5. Blanks are trimmed before the cut: "  Main Street
    // " becomes "Main Street", then "Main S"; cutting first would have left "Main". For "abc
    // def" the cut leaves "abc  ", and its trailing blanks are trimmed again. The NoTrim setter
    // only cuts, so " abcdefgh" keeps its leading blank as " abcd".
    const Case cases[] = {
        {AdoSetField, "  Main Street  ", "STREET", "Main S"},
        {AdoSetField, "abc   def", "SHORTCODE", "abc"},      // blanks left at the cut go
        {AdoSetField, "  12 Oak  ", "ADDRESS", "12 Oak"},
        {AdoSetFieldNoTrim, " ab ", "ADDRESS", " ab "},       // blanks kept
        {AdoSetFieldNoTrim, " abcdefgh", "SHORTCODE", " abcd"},
        {AdoSetFieldMemo, "  long text  ", "NOTE", "  long text  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        DataControl dc;
        openOnNewRecord(dc);
        const QString field = QString::fromLatin1(c.field);
        c.setter(dc, QString::fromLatin1(c.value), field);
        // The record is written before stored() reads the file back; the NoTrim getter then shows
        // the record sees the same cut text.
        dc.recordset().Update();
        EXPECT_EQ(stored(field).toString(), QString::fromLatin1(c.expected));
        EXPECT_EQ(adogetfieldNoTrim(dc, field), QString::fromLatin1(c.expected));
        closeAndEmpty(dc);
    }
}

// Page text keeps its tabs, line breaks and non-breaking spaces through the
// Databook: the text setters and getters trim blanks and nothing else, the
// kept-text pair nothing at all.
TEST_F(AdoFields, TextRoundTripsTrimBlanksOnly)
{
    // Four samples hold tabs, line breaks or U+00A0 that TrimBlanks must leave. The last holds
    // only spaces, and its inner double blanks stay.
    const QString samples[] = {
        QStringLiteral("\n      Status:\n    "),
        QStringLiteral("\t"),
        QStringLiteral("\r\n"),
        QStringLiteral(" \u00a0Pool\u00a0 "),
        QStringLiteral("  12  Oak  "),
    };
    const QString address = QStringLiteral("ADDRESS"), note = QStringLiteral("NOTE");
    for (const QString& s : samples) {
        SCOPED_TRACE(s.toStdString());
        const QString blanksTrimmed = TrimBlanks(s);
        DataControl dc;
        openOnNewRecord(dc);

        // Each setter is read back at once by its own getter, because the first two writes share
        // ADDRESS and the later one replaces the earlier.
        AdoSetField(dc, s, address);
        EXPECT_EQ(adogetfield(dc, address), blanksTrimmed);
        AdoSetFieldNoTrim(dc, s, address);
        EXPECT_EQ(adogetfieldNoTrim(dc, address), s);
        AdoSetFieldMemo(dc, s, note);
        EXPECT_EQ(adogetFieldmemo(dc, note), blanksTrimmed);

        // AdoSetFieldByName writes both fields last, so the stored values checked after Update are
        // its own. The text field is stored trimmed and the memo whole, while
        // AdoGetTextByFieldName trims either when reading.
        for (const QString& field : {address, note}) {
            // A copy, because AdoSetFieldByName takes its text by non-const reference and may
            // rewrite it, as the blank-date test below shows.
            QString value = s;
            AdoSetFieldByName(dc, value, field);
            EXPECT_EQ(AdoGetTextByFieldName(dc, field), blanksTrimmed) << field.toStdString();
        }
        dc.recordset().Update();
        EXPECT_EQ(stored(address).toString(), blanksTrimmed);
        EXPECT_EQ(stored(note).toString(), s); // a memo is written whole
        closeAndEmpty(dc);
    }
}

// AdoGetSize answers in a 16-bit number. A six-character field fits, but a memo's size does not
// and throws AppError with err::Overflow rather than giving a cut value.
TEST_F(AdoFields, MemoFieldsHaveNoSixteenBitSize)
{
    DataControl dc;
    openOnNewRecord(dc);
    EXPECT_EQ(AdoGetSize(dc, QStringLiteral("STREET")), 6);
    try {
        AdoGetSize(dc, QStringLiteral("NOTE"));
        FAIL() << "a memo size fits no 16-bit number";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
}

TEST_F(AdoFields, SetByNameConvertsByTypeAndKeepsFullPrecision)
{
    struct Case {
        const char* field;
        const char* value;
        QVariant stored;       // what the file holds
        const char* asText;    // what AdoGetTextByFieldName hands back
    };
    // The text is parsed by the field's type. Dollar signs and thousands separators are dropped. A
    // single field is rounded to two places (1,234.567 gives 1234.57), but SELLINGPR is a
    // whole-number field and keeps 12500000 exactly. Dates read month first, but dotted ones day
    // first, so 10.02.2026 is 10 February. Text that is no date stores 1899-12-30 and reads back
    // empty. A true flag is stored as 1 and read back as -1.
    const Case cases[] = {
        {"PRICE", "$1,234,567.891234", 1234567.891234, "1234567.891234"},
        {"UNITS", "2,000,000,001", qlonglong(2000000001), "2000000001"},
        {"ROOMS", "7", qlonglong(7), "7"},
        {"FEE", "$12,345.6789", 12345.6789, "12345.6789"},
        {"GLA", "1,234.567", 1234.57, "1234.57"},           // single fields keep cents
        {"SELLINGPR", "$12,500,000", 12500000.0, "12500000"}, // whole-number field, past a single's digits
        {"SALEDATE", "3/7/2004", QStringLiteral("2004-03-07"), "03/07/2004"},
        {"SALEDATE", "10.02.2026", QStringLiteral("2026-02-10"), "02/10/2026"}, // dotted: day first
        {"SALEDATE", "no date", QStringLiteral("1899-12-30"), ""},
        {"POOL", "True", qlonglong(1), "-1"},
        {"POOL", "0", qlonglong(0), "0"},
        {"STREET", "  Main Street  ", QStringLiteral("Main S"), "Main S"},
        {"NOTE", " memo ", QStringLiteral(" memo "), "memo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.value);
        DataControl dc;
        openOnNewRecord(dc);
        const QString field = QString::fromLatin1(c.field);
        QString value = QString::fromLatin1(c.value);
        AdoSetFieldByName(dc, value, field);
        dc.recordset().Update();
        const QVariant s = stored(field);
        // Doubles are compared within a few units in the last place. Every other stored value is
        // compared as text, so a date compares by its ISO form.
        if (c.stored.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(s.toDouble(), c.stored.toDouble());
        else
            EXPECT_EQ(s.toString(), c.stored.toString());
        EXPECT_EQ(AdoGetTextByFieldName(dc, field), QString::fromLatin1(c.asText));
        closeAndEmpty(dc);
    }
}

// A blank date is stored as 1/1/1900, and that text is also written back into the caller's string.
// The same date then reads back as empty text and as NoDate.
TEST_F(AdoFields, BlankDateBecomesTheEmptyDateInTheCallersTextToo)
{
    DataControl dc;
    openOnNewRecord(dc);
    QString value = QStringLiteral("   ");
    AdoSetFieldByName(dc, value, QStringLiteral("SALEDATE"));
    EXPECT_EQ(value, QStringLiteral("1/1/1900"));
    dc.recordset().Update();
    EXPECT_EQ(stored(QStringLiteral("SALEDATE")).toString(), QStringLiteral("1900-01-01"));
    EXPECT_EQ(AdoGetTextByFieldName(dc, QStringLiteral("SALEDATE")), QString());
    EXPECT_EQ(adogetfieldDate(dc, QStringLiteral("SALEDATE")), NoDate());

    QString unknown = QStringLiteral("x");
    AdoSetFieldByName(dc, unknown, QStringLiteral("NOSUCHFIELD")); // quietly nothing
    // A blank field name is ignored too; the test passes if neither call throws.
    AdoSetFieldByName(dc, unknown, QStringLiteral("  "));
}

TEST_F(AdoFields, SingleGetterRoundsAllButWholeNumberFields)
{
    DataControl dc;
    openOnNewRecord(dc);
    AdoSetFieldDouble(dc, 123456.789, QStringLiteral("SELLINGPR"));
    AdoSetFieldDouble(dc, 1234.567, QStringLiteral("GLA"));
    dc.recordset().Update();
    EXPECT_DOUBLE_EQ(adogetfieldSingle(dc, QStringLiteral("SELLINGPR")), 123456.789);
    EXPECT_DOUBLE_EQ(adogetfieldSingle(dc, QStringLiteral("GLA")), 1234.57);
    EXPECT_DOUBLE_EQ(adogetfieldDouble(dc, QStringLiteral("GLA")), 1234.567);
    EXPECT_TRUE(IsWholeNumberField(QStringLiteral("pr"))); // the end of a listed name counts
    EXPECT_FALSE(IsWholeNumberField(QStringLiteral("GLA")));
}

// Rounding goes half to even: 2.5 gives 2, 3.5 gives 4 and -7.4 gives -7. 40000 lies outside
// std::int16_t, so the getter gives 0 rather than a wrapped value. Each write replaces PRICE on
// the same record, and no Update is needed before reading.
TEST_F(AdoFields, IntegerGetterRoundsHalfToEvenAndRefusesOverflow)
{
    DataControl dc;
    openOnNewRecord(dc);
    const std::pair<double, std::int16_t> cases[] = {{2.5, 2}, {3.5, 4}, {-7.4, -7}, {40000, 0}};
    for (const auto& [value, expected] : cases) {
        AdoSetFieldDouble(dc, value, QStringLiteral("PRICE"));
        EXPECT_EQ(adogetfieldInteger(dc, QStringLiteral("PRICE")), expected) << value;
    }
}

// A write through the record set itself does no cutting. A value longer than STREET's six
// characters throws AppError with number 3163.
TEST_F(AdoFields, TooLongTextThroughTheRecordSetIsRefusedNotCut)
{
    DataControl dc;
    openOnNewRecord(dc);
    try {
        dc.recordset().setValue(QStringLiteral("STREET"), QStringLiteral("Main Street"));
        FAIL() << "the field holds 6 characters";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 3163);
    }
}
