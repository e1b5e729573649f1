// W's save of keys that hold "ss" many times, for the Databook benchmark
// (bench/databook.cpp):
//   databook_save_probe SOURCE RECORDS SAVES [ss|plain]
// SOURCE is a Databook file to make (a path that does not exist yet) or an
// empty database on a server ("postgresql://..."): the probe makes it a
// Databook from its own build's schema and stores RECORDS records, half of
// them with "ß" in their keys (not timed). Then it times W's save
// (SaveDatabookGrid) of SAVES listings whose keys hold six "ss", written
// with "ß" (or, with "plain", keys without any, for comparison): each a new
// record, then each again in lower case, which W finds, asks about
// (answered Yes) and overwrites. It prints one JSON line:
//   save_ms   the time of one save, over both rounds
//   new_ms    of a save of a new record
//   again_ms  of a save over a record found
//   records   the records afterwards (RECORDS + SAVES when every save of
//             the second round found its record)
// A save that shows a message, or a question other than the overwrite, ends
// the probe with {"error": ...} and a non-zero status. It compiles against
// older trees too (scripts/bench_baseline).
#include "databook/ado_connect.h"
#include "databook/data_control.h"
#include "databook/databook_host.h"
#include "databook/databook_save.h"
#include "databook/databook_schema.h"
#include "databook/db_connection.h"
#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

// Answers the overwrite question Yes; anything else is a failure.
class YesToOverwrite final : public ff::Dialogs {
public:
    void message(const QString& text, const QString&) override { unexpected = text; }
    ff::Answer ask(const QString& text, const QString&, ff::Buttons, std::optional<ff::Answer>) override
    {
        if (!text.startsWith(QLatin1String("Overwrite ")))
            unexpected = text;
        return ff::Answer::Yes;
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override
    {
        unexpected = prompt;
        return std::nullopt;
    }
    std::optional<QString> chooseFile(const ff::FileDialogRequest& request) override
    {
        unexpected = request.title;
        return std::nullopt;
    }
    QString unexpected;
};

QString ListingKey(int n, bool plain)
{
    return (plain ? QStringLiteral("%1 Grand Street, Castle Lane, Eden-Greenfield")
                  : QStringLiteral("%1 Große Straße, Schloßgasse, Essen-Grossrosseln"))
        .arg(n);
}

ff::FieldValueRows Listing(const QString& key, int n)
{
    return ff::FieldValueRows({{QStringLiteral("FRONT"), QString()},
                               {QStringLiteral("CENTRALKEY"), key},
                               {QStringLiteral("ADDRESS"), key.section(QLatin1Char(','), 0, 0)},
                               {QStringLiteral("CITY"), QStringLiteral("Essen")},
                               {QStringLiteral("SELLINGPR"), QString::number(250000 + n * 7)},
                               {QStringLiteral("SALEDATE"), QStringLiteral("3/%1/2004").arg(1 + n % 28)},
                               {QStringLiteral("GLA"), QString::number(1200 + n % 900)},
                               {QStringLiteral("NOTES"), QStringLiteral("Listing page %1").arg(n)}});
}

int Fail(const QString& why)
{
    std::printf("%s\n", QJsonDocument(QJsonObject{{QStringLiteral("error"), why}}).toJson(QJsonDocument::Compact).constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4 && argc != 5)
        return Fail(QStringLiteral("usage: databook_save_probe SOURCE RECORDS SAVES [ss|plain]"));
    const bool plain = argc == 5 && qstrcmp(argv[4], "plain") == 0;
    const QString source = QString::fromLocal8Bit(argv[1]);
    const int records = QString::fromLatin1(argv[2]).toInt();
    const int saves = QString::fromLatin1(argv[3]).toInt();
    YesToOverwrite dialogs;
    ff::InstallDialogs(&dialogs);
    try {
        if (ff::IsServerDataSource(source)) {
            ff::DbConnection db;
            db.openDataSource(source);
            ff::WriteDatabookSchema(db);
        } else {
            ff::WriteDatabookTemplate(source);
        }
        {
            ff::DbConnection db;
            db.openDataSource(source);
            const QString comps = ff::DbConnection::quoted(db.resolveTable(QStringLiteral("COMPS")));
            db.begin();
            for (int i = 0; i < records; ++i) {
                const QString key = i % 2 ? QStringLiteral("%1 Großmannstraße, Essen").arg(i)
                                          : QStringLiteral("%1 Elm St, Dover").arg(i);
                db.exec(QStringLiteral("INSERT INTO %1 (\"CENTRALKEY\", \"ADDRESS\", \"CITY\") VALUES (?, ?, ?)").arg(comps),
                        {key, key.section(QLatin1Char(','), 0, 0), key.section(QLatin1String(", "), 1)});
            }
            db.commit();
            if (db.dialect() == ff::SqlDialect::Postgres)
                db.exec(QStringLiteral("ANALYZE %1").arg(comps));
        }

        ff::DataControl dc;
        ff::Adoconnect(dc, QString(), source, QStringLiteral("COMPS"));
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < saves; ++i) {
            if (!ff::SaveDatabookGrid(dc, Listing(ListingKey(i, plain), i)) || !dialogs.unexpected.isEmpty())
                return Fail(QStringLiteral("new record %1: %2").arg(i).arg(dialogs.unexpected));
        }
        const double newMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        for (int i = 0; i < saves; ++i) {
            if (!ff::SaveDatabookGrid(dc, Listing(ListingKey(i, plain).toLower(), i + 1)) || !dialogs.unexpected.isEmpty())
                return Fail(QStringLiteral("record %1 again: %2").arg(i).arg(dialogs.unexpected));
        }
        const double againMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;

        ff::DbConnection db;
        db.openDataSource(source);
        const int stored = db.scalar(QStringLiteral("SELECT count(*) FROM %1")
                                         .arg(ff::DbConnection::quoted(db.resolveTable(QStringLiteral("COMPS")))))
                               .toInt();
        const QJsonObject line{{QStringLiteral("save_ms"), (newMs + againMs) / (2.0 * saves)},
                               {QStringLiteral("new_ms"), newMs / saves},
                               {QStringLiteral("again_ms"), againMs / saves},
                               {QStringLiteral("records"), stored}};
        std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
        return 0;
    } catch (const ff::AppError& e) {
        return Fail(e.description());
    }
}
