#include "databook/nocase_collation.h"

#include "databook/data_control_transaction.h"

#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace ff {

namespace {

QByteArray FoldedUtf8(QByteArrayView utf8)
{
    return FoldNoCase(QString::fromUtf8(utf8)).toUtf8();
}

// Byte order of UTF-8 is code-point order.
int CompareBytes(QByteArrayView a, QByteArrayView b)
{
    const int c = std::memcmp(a.data(), b.data(), static_cast<size_t>(std::min(a.size(), b.size())));
    if (c != 0)
        return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool IsAscii(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

unsigned char LowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

int CollateNoCase(void*, int n1, const void* p1, int n2, const void* p2)
{
    const QByteArrayView a(static_cast<const char*>(p1), n1);
    const QByteArrayView b(static_cast<const char*>(p2), n2);
    if (IsAscii(a) && IsAscii(b)) {
        // The common case, without a copy: what the engine's NOCASE does.
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i) {
            const int d = LowerAscii(static_cast<unsigned char>(a[i])) - LowerAscii(static_cast<unsigned char>(b[i]));
            if (d != 0)
                return d;
        }
        return static_cast<int>(a.size() - b.size());
    }
    return CompareBytes(FoldedUtf8(a), FoldedUtf8(b));
}

// nocase_fold(text): the text as NOCASE compares it, for the engine's LIKE,
// which ignores the case of A-Z only. NULL stays NULL; numbers are read as
// their text.
void FoldFunction(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const QByteArrayView utf8(text, sqlite3_value_bytes(args[0]));
    QByteArray folded;
    if (IsAscii(utf8)) {
        folded.resize(utf8.size());
        std::transform(utf8.begin(), utf8.end(), folded.begin(),
                       [](char c) { return static_cast<char>(LowerAscii(static_cast<unsigned char>(c))); });
    } else {
        folded = FoldedUtf8(utf8);
    }
    sqlite3_result_text(context, folded.constData(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

namespace {
constexpr QChar kCapitalSharpS(0x1E9E);
} // namespace

QString FoldNoCase(QStringView text)
{
    // Upper-casing writes "ß" as "SS" but keeps a capital "ẞ", which
    // lower-casing would make "ß" again.
    QString upper = text.toString().toUpper();
    if (upper.contains(kCapitalSharpS))
        upper.replace(kCapitalSharpS, QStringLiteral("SS"));
    return upper.toLower();
}

int CompareNoCase(QStringView a, QStringView b)
{
    return CompareBytes(FoldNoCase(a).toUtf8(), FoldNoCase(b).toUtf8());
}

void InstallNoCaseCollation(const QSqlDatabase& db)
{
    if (db.driverName() != QLatin1String("QSQLITE") || !db.driver())
        return;
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    sqlite3* engine = *static_cast<sqlite3* const*>(handle.constData());
    if (!engine)
        return;
    sqlite3_create_collation_v2(engine, "NOCASE", SQLITE_UTF8, nullptr, CollateNoCase, nullptr);
    sqlite3_create_function_v2(engine, "nocase_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, FoldFunction, nullptr, nullptr, nullptr);
}

bool RebuildNoCaseIndexes(DbConnection& db)
{
    if (db.dialect() != SqlDialect::Sqlite)
        return true;
    try {
        if (db.scalar(QStringLiteral("PRAGMA user_version")).toInt() >= kNoCaseFolding)
            return true;
        // Only the indexes that compare through NOCASE change order; the
        // engine finds them by the collation's name.
        InOneTransaction(db, [&] {
            db.exec(QStringLiteral("REINDEX NOCASE"));
            db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kNoCaseFolding));
        }, /*forWriting=*/true);
        return true;
    } catch (const AppError&) {
        return false;
    }
}

} // namespace ff
