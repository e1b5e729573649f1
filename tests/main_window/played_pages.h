#pragma once
// The mass transfer's walk with a host that plays the record pages: each
// page a key and a city, shown at once (no event loop runs unless a test's
// hook runs one), the overwrite question answered from a list.

#include "main_window/mass_transfer.h"

#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/prompt_cells.h"
#include "common/dialog_results.h"
#include "databook/db_connection.h"
#include "support/talking_child.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>

namespace ff::test {

struct Page {
    QString key;
    QString city;
};

class PlayedPages final : public MassTransferHost {
public:
    explicit PlayedPages(QList<Page> pages) : pages_(std::move(pages)) {}
    int recordCount() override { return static_cast<int>(pages_.size()); }
    bool progress(int n, int) override
    {
        if (beforeProgress)
            beforeProgress(n);
        return n != cancelAt;
    }
    bool showRecord(int n) override
    {
        shown << n;
        if (whileShowing)
            whileShowing(n);
        if (n == failShowingAt)
            return false;
        auto prompts = std::make_shared<PromptCells>();
        auto address = prompts->Add(QStringLiteral("ADDRESS"));
        auto key = address->datacells()->Add(QStringLiteral("KEY"));
        key->TargetField = keyField;
        key->Data = key->DataRulesApplied = pages_[n - 1].key;
        auto city = prompts->Add(QStringLiteral("CITY"))->datacells()->Add(QStringLiteral("CITY"));
        city->TargetField = QStringLiteral("CITY");
        city->DataRulesApplied = pages_[n - 1].city;
        gPromptCells = prompts;
        return true;
    }
    std::int16_t askOverwrite(const QString& question) override
    {
        asked << question;
        if (onQuestion)
            onQuestion();
        return answers.isEmpty() ? gYesNoAnswer : answers.takeFirst();
    }

    bool sessionEnded() override { return ended; }

    QString keyField = QStringLiteral("CENTRALKEY");
    bool ended = false;     // the session ended (tests of its end set it)
    int cancelAt = 0;       // the progress dialog's Cancel before this page
    int failShowingAt = 0;  // this page could not be shown
    std::function<void(int)> beforeProgress; // what happens at the progress step of page n
    std::function<void()> onQuestion;
    std::function<void(int)> whileShowing; // what happens while page n loads
    QList<std::int16_t> answers;
    QStringList asked;
    QList<int> shown;

private:
    QList<Page> pages_;
};

// Every record of a Databook as "<key>=<city>", ordered by the number each
// key starts with, read on a connection of its own.
inline QString KeysAndCities(const QString& book)
{
    DbConnection db;
    db.openDataSource(book);
    QSqlQuery q(db.database());
    q.exec(QStringLiteral("SELECT \"CENTRALKEY\", \"CITY\" FROM \"COMPS\""));
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char(' '), 0, 0).toInt() < b.section(QLatin1Char(' '), 0, 0).toInt();
    });
    return out.join(QLatin1Char('|'));
}

// While record page n loads (the window's event loop runs meanwhile), the
// writer (tests/programs/databook_writer) presses W and is waited for.
inline void SaveWhilePageLoads(PlayedPages& pages, int n, TalkingChild& writer)
{
    pages.whileShowing = [n, &writer](int shown) {
        if (shown != n)
            return;
        ASSERT_TRUE(WaitFor([&] { return writer.said(QStringLiteral("READY")); }, 20000));
        writer.go();
        ASSERT_TRUE(WaitFor([&] { return writer.finished(); }, 30000));
    };
}

} // namespace ff::test
