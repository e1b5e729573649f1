/*
 * LayoutMaker draws every value from a seeded Mersenne Twister, so a given seed gives the same
 * layout on each run. It fills the prompts, their rules, data cells and report cells with random
 * text, names, flags and small codes. The ExpectSame helpers compare prompts, cells and profiles
 * by position and rules by name, and tag each failure with the path of names that leads to it.
 * FileHash gives a file's SHA-256, which tests compare to show a file was not changed.
 */
#pragma once
// Layouts for the layout-file tests: random ones (every stored field set,
// within the template's sizes) and a field-by-field comparison.

#include "cells/profile_cells.h"
#include "cells/prompt_cells.h"
#include "common/text_utils.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace ff::test {

// All values come from rng_ in call order, so adding or reordering a draw changes every later
// value for the same seed.
class LayoutMaker {
public:
    explicit LayoutMaker(unsigned seed) : rng_(seed) {}

    // Text of up to `max` characters without blanks at either end (the
    // trimmed fields give them back trimmed), with quotes and stars mixed
    // in, and the tabs, line breaks and non-breaking spaces of page text,
    // which every field keeps.
    QString text(int max, bool keepBlanks = false)
    {
        // Besides blanks, the alphabet holds quote, star and percent characters and non-ASCII
        // letters.
        static const QString alphabet = QStringLiteral("abcXYZ019 '*\"%_-.,/$\u00e9\u4e2d\t\n\u00a0");
        // The length is drawn first, from 0 to max inclusive, so an empty string is possible.
        // Trimming only shortens it, so the result never exceeds max.
        const int n = pick(0, max);
        QString s;
        for (int i = 0; i < n; ++i)
            s += alphabet[pick(0, static_cast<int>(alphabet.size()) - 1)];
        // keepBlanks is used only for the two rule parameters, which are read back with their end
        // blanks.
        return keepBlanks ? s : TrimBlanks(s);
    }
    // Names are 1 to 12 characters with no blanks or lower-case letters. Callers skip any prompt,
    // cell or rule that Add does not return.
    QString name()
    {
        static const QString alphabet = QStringLiteral("ABCDEFGHIJ0123456789'*_-");
        QString s;
        const int n = pick(1, 12);
        for (int i = 0; i < n; ++i)
            s += alphabet[pick(0, static_cast<int>(alphabet.size()) - 1)];
        return s;
    }
    bool flag() { return pick(0, 1) == 1; }
    // Codes are 0 to 15, cast to the 16-bit width of the Direction fields.
    std::int16_t code() { return static_cast<std::int16_t>(pick(0, 15)); }

    // Sets all eight stored rule fields. The memo parameter is trimmed, unlike Parameter1 and
    // Parameter2.
    void fillRule(Rule& r)
    {
        r.Description = text(40);
        r.ruletype = text(10);
        r.regexp = text(60);
        r.RegReplace = text(30);
        r.Parameter1 = text(30, true);
        r.Parameter2 = text(30, true);
        r.ParameterMemo = text(300);
        r.TargetField = text(20);
    }
    // Adds 0 to 3 rules, so some collections stay empty and the zero case is covered.
    void addRules(rules& into)
    {
        const int n = pick(0, 3);
        for (int i = 0; i < n; ++i) {
            if (auto r = into.Add(name()))
                fillRule(*r);
        }
    }

    // Makes up to six prompts, each with up to three rules, three data cells and three report
    // cells. The cell loops count down from one draw, so each count is drawn only once.
    std::shared_ptr<PromptCells> prompts()
    {
        auto cells = std::make_shared<PromptCells>();
        const int n = pick(0, 6);
        for (int i = 0; i < n; ++i) {
            auto p = cells->Add(name());
            if (!p)
                continue;
            p->BGColor = text(20);
            p->Bold = flag();
            p->Enabled = flag();
            p->FGColor = text(20);
            p->FontFace = text(40);
            p->FontSize = text(5);
            p->id = text(20).toUpper();
            p->Index = text(6);
            p->Celltype = text(8);
            p->Data = text(400);
            p->BreakText = text(400);
            p->DataId = text(20);
            p->DataText = text(200);
            p->Direction = code();
            addRules(*p->rules());
            for (int k = pick(0, 3); k > 0; --k) {
                auto d = p->datacells()->Add(name());
                if (!d)
                    continue;
                d->Index = text(6);
                d->id = text(20).toUpper();
                d->Data = text(200);
                d->TargetField = text(30);
                d->TargetType = text(5);
                d->Key = flag();
                d->Default = flag();
                d->Enabled = flag();
                d->DataIndex = text(6);
                d->Celltype = text(8);
                d->BreakText = text(300);
                d->Direction = code();
                // RelationShip is drawn from 0 to 2, unlike the other codes.
                d->RelationShip = static_cast<std::int16_t>(pick(0, 2));
                // Each cell names its owning prompt through UTrim of the prompt's name.
                d->PromptCellName = UTrim(p->Name);
                addRules(*d->rules());
            }
            for (int k = pick(0, 3); k > 0; --k) {
                auto o = p->Orvcells()->Add(name());
                if (!o)
                    continue;
                o->Index = text(6);
                o->id = text(20).toUpper();
                o->Data = text(200);
                o->TargetField = text(30);
                o->TargetType = text(5);
                o->Enabled = flag();
                o->BreakText = text(300);
                o->orvcell = text(10);
                o->OrvRow = text(10);
                o->HOffset = text(10);
                o->Description = text(60);
                o->Default = flag();
                o->Celltype = text(8);
                o->Direction = code();
                o->RelationShip = static_cast<std::int16_t>(pick(0, 2));
                o->PromptCellName = UTrim(p->Name);
                addRules(*o->rules());
            }
        }
        return cells;
    }

    std::shared_ptr<ProfileCells> profiles()
    {
        auto out = std::make_shared<ProfileCells>();
        for (int n = pick(0, 3); n > 0; --n) {
            auto pc = out->Add(name());
            if (!pc)
                continue;
            pc->BGColor = text(20);
            pc->Bold = flag();
            pc->Enabled = flag();
            pc->FGColor = text(20);
            pc->FontFace = text(40);
            pc->FontSize = text(5);
        }
        return out;
    }

    // Both bounds are inclusive. A fresh distribution on each call draws from the one shared
    // engine.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

private:
    std::mt19937 rng_;
};

// Rules are matched by name, so their order may differ. A failed ASSERT returns only from this
// helper, and the caller then goes on to its next check.
inline void ExpectSameRules(const rules& a, const rules& b, const std::string& where)
{
    ASSERT_EQ(a.Count(), b.Count()) << where;
    for (int i = 1; i <= a.Count(); ++i) {
        const Rule& x = *a.itemnumber(i);
        const auto found = b.Item(x.Name.text());
        ASSERT_TRUE(found) << where << " rule " << x.Name.toStdString();
        const Rule& y = *found;
        const std::string at = where + " rule " + x.Name.toStdString();
        EXPECT_EQ(x.Name.text(), y.Name.text()) << at;
        EXPECT_EQ(x.Description, y.Description) << at;
        EXPECT_EQ(x.ruletype, y.ruletype) << at;
        EXPECT_EQ(x.regexp, y.regexp) << at;
        EXPECT_EQ(x.RegReplace, y.RegReplace) << at;
        EXPECT_EQ(x.Parameter1, y.Parameter1) << at;
        EXPECT_EQ(x.Parameter2, y.Parameter2) << at;
        EXPECT_EQ(x.ParameterMemo, y.ParameterMemo) << at;
        EXPECT_EQ(x.TargetField, y.TargetField) << at;
    }
}

// Prompts, data cells and report cells are matched by position. The label grows from "prompt P" to
// "prompt P data D rule R", so a failure names where it lies.
inline void ExpectSameLayout(const PromptCells& a, const PromptCells& b)
{
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 1; i <= a.Count(); ++i) {
        const PromptCell& x = *a.itemnumber(i);
        const PromptCell& y = *b.itemnumber(i); // the file keeps the collection's order
        const std::string at = "prompt " + x.Name.toStdString();
        EXPECT_EQ(x.Name.text(), y.Name.text()) << at;
        EXPECT_EQ(x.BGColor, y.BGColor) << at;
        EXPECT_EQ(x.Bold, y.Bold) << at;
        EXPECT_EQ(x.Enabled, y.Enabled) << at;
        EXPECT_EQ(x.FGColor, y.FGColor) << at;
        EXPECT_EQ(x.FontFace, y.FontFace) << at;
        EXPECT_EQ(x.FontSize, y.FontSize) << at;
        EXPECT_EQ(x.id, y.id) << at;
        EXPECT_EQ(x.Index, y.Index) << at;
        EXPECT_EQ(x.Celltype, y.Celltype) << at;
        EXPECT_EQ(x.Data, y.Data) << at;
        EXPECT_EQ(x.BreakText, y.BreakText) << at;
        EXPECT_EQ(x.DataId, y.DataId) << at;
        EXPECT_EQ(x.DataText, y.DataText) << at;
        EXPECT_EQ(x.Direction, y.Direction) << at;
        ExpectSameRules(*x.rules(), *y.rules(), at);

        // A count mismatch ends the helper here, before itemnumber(k) would run past the end of
        // y's cells.
        ASSERT_EQ(x.datacells()->Count(), y.datacells()->Count()) << at;
        for (int k = 1; k <= x.datacells()->Count(); ++k) {
            const datacell& d = *x.datacells()->itemnumber(k);
            const datacell& e = *y.datacells()->itemnumber(k);
            const std::string dat = at + " data " + d.Name.toStdString();
            EXPECT_EQ(d.Name.text(), e.Name.text()) << dat;
            EXPECT_EQ(d.Index, e.Index) << dat;
            EXPECT_EQ(d.id, e.id) << dat;
            EXPECT_EQ(d.Data, e.Data) << dat;
            EXPECT_EQ(d.TargetField, e.TargetField) << dat;
            EXPECT_EQ(d.TargetType, e.TargetType) << dat;
            EXPECT_EQ(d.Key, e.Key) << dat;
            EXPECT_EQ(d.Default, e.Default) << dat;
            EXPECT_EQ(d.Enabled, e.Enabled) << dat;
            EXPECT_EQ(d.DataIndex, e.DataIndex) << dat;
            EXPECT_EQ(d.Celltype, e.Celltype) << dat;
            EXPECT_EQ(d.BreakText, e.BreakText) << dat;
            EXPECT_EQ(d.Direction, e.Direction) << dat;
            EXPECT_EQ(d.RelationShip, e.RelationShip) << dat;
            EXPECT_EQ(d.PromptCellName, e.PromptCellName) << dat;
            ExpectSameRules(*d.rules(), *e.rules(), dat);
        }
        ASSERT_EQ(x.Orvcells()->Count(), y.Orvcells()->Count()) << at;
        for (int k = 1; k <= x.Orvcells()->Count(); ++k) {
            const orvcell& o = *x.Orvcells()->itemnumber(k);
            const orvcell& q = *y.Orvcells()->itemnumber(k);
            const std::string oat = at + " report " + o.Name.toStdString();
            EXPECT_EQ(o.Name.text(), q.Name.text()) << oat;
            EXPECT_EQ(o.Index, q.Index) << oat;
            EXPECT_EQ(o.id, q.id) << oat;
            EXPECT_EQ(o.Data, q.Data) << oat;
            EXPECT_EQ(o.TargetField, q.TargetField) << oat;
            EXPECT_EQ(o.TargetType, q.TargetType) << oat;
            EXPECT_EQ(o.Enabled, q.Enabled) << oat;
            EXPECT_EQ(o.BreakText, q.BreakText) << oat;
            EXPECT_EQ(o.orvcell, q.orvcell) << oat;
            EXPECT_EQ(o.OrvRow, q.OrvRow) << oat;
            EXPECT_EQ(o.HOffset, q.HOffset) << oat;
            EXPECT_EQ(o.Description, q.Description) << oat;
            EXPECT_EQ(o.Default, q.Default) << oat;
            EXPECT_EQ(o.Celltype, q.Celltype) << oat;
            EXPECT_EQ(o.Direction, q.Direction) << oat;
            EXPECT_EQ(o.RelationShip, q.RelationShip) << oat;
            EXPECT_EQ(o.PromptCellName, q.PromptCellName) << oat;
            ExpectSameRules(*o.rules(), *q.rules(), oat);
        }
    }
}

// Profiles are compared by position, on their name and six fields.
inline void ExpectSameProfiles(const ProfileCells& a, const ProfileCells& b)
{
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 1; i <= a.Count(); ++i) {
        const ProfileCell& x = *a.itemnumber(i);
        const ProfileCell& y = *b.itemnumber(i);
        EXPECT_EQ(x.Name.text(), y.Name.text());
        EXPECT_EQ(x.BGColor, y.BGColor);
        EXPECT_EQ(x.Bold, y.Bold);
        EXPECT_EQ(x.Enabled, y.Enabled);
        EXPECT_EQ(x.FGColor, y.FGColor);
        EXPECT_EQ(x.FontFace, y.FontFace);
        EXPECT_EQ(x.FontSize, y.FontSize);
    }
}

// A file that cannot be opened gives an empty array instead of a hash.
inline QByteArray FileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace ff::test
