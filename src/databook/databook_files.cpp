#include "databook/databook_files.h"

#include "common/error_handling.h"
#include "common/default_settings.h"
#include "common/files.h"
#include "common/ini_file.h"
#include "common/settings_files.h"
#include "databook/ado_connect.h"
#include "databook/data_control.h"
#include "databook/database_file.h"
#include "databook/db_errors.h"
#include "databook/db_connection.h"
#include "databook/nocase_collation.h"
#include "databook/databook_check.h"
#include "databook/databook_host.h"
#include "databook/databook_schema.h"
#include "databook/databook_target.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace ff {

QString FindDestination(const QString& title, const QString& defaultFileName)
{
    ProcScope proc("FindDestination");
    try {
        QString folder = gZolt700ExportDir;
        CkRSlash(folder);
        const auto chosen = CurrentDialogs().chooseFile(
            FileDialogRequest{title, folder, defaultFileName, QStringLiteral("Databooks (*.mdb)")});
        return chosen ? chosen->trimmed() : QString();
    } catch (const AppError&) {
        return {};
    }
}

bool CreateDatabookFile(const QString& path)
{
    ProcScope proc("CreateDatabookFile");
    const QFileInfo target(path);
    QString why;
    // The new file is made beside the old one and renamed over it only when
    // complete, so a failure leaves what was there.
    QTemporaryFile made(target.absolutePath() + QStringLiteral("/.newdatabook-XXXXXX"));
    made.setAutoRemove(true);
    if (!made.open()) {
        why = made.errorString();
    } else {
        made.close();
        const QString tpl = DatabookTemplatePath();
        try {
            if (Fileexists(tpl) && IsSqliteFile(tpl)) {
                QFile::remove(made.fileName());
                // Copied by the engine: a descriptor of the program's own on
                // the template, once closed, would drop any lock a connection
                // of the program holds on it.
                try {
                    DbConnection source;
                    source.openFile(tpl, /*readOnly=*/true);
                    source.exec(QStringLiteral("VACUUM INTO ?"), {made.fileName()});
                } catch (const AppError&) {
                    throw AppError(dberr::EngineFailure, QStringLiteral("The template '%1' could not be copied.")
                                                             .arg(QDir::toNativeSeparators(tpl)));
                }
                QFile(made.fileName()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                      | QFile::ReadOther);
                // A template an older version wrote is brought up to date in
                // the copy, which no one else has open yet.
                DbConnection copy;
                copy.openFile(made.fileName());
                const NoCaseRebuild rebuilt = RebuildNoCaseIndexes(copy);
                if (rebuilt.outcome == NoCaseRebuild::NotRebuilt)
                    throw AppError(dberr::EngineFailure, rebuilt.why);
            } else {
                WriteDatabookTemplate(made.fileName());
            }
            QFile::remove(path);
            if (!QFile::rename(made.fileName(), path))
                throw AppError(dberr::EngineFailure, QStringLiteral("The file could not be written."));
            made.setAutoRemove(false);
            return true;
        } catch (const AppError& e) {
            why = e.description();
        }
    }
    CurrentDialogs().message(QStringLiteral("The new Databook '%1' could not be created: %2")
                                 .arg(QDir::toNativeSeparators(path), why));
    return false;
}

bool MakeShippedDatabook()
{
    ProcScope proc("MakeShippedDatabook");
    if (GetTargetVendor() != kMakersDatabook)
        return true;
    // The maker's target as the comparables settings name it (the target
    // globals are read from there, and only for a Databook that exists).
    const QString section = QStringLiteral("DIRECTORIES");
    QString dir = IniRead(gZolt700IniPath, section, QStringLiteral("DATADIR"), QString());
    const QString file = IniRead(gZolt700IniPath, section, QStringLiteral("DATAFILE"), QString());
    if (dir.trimmed().isEmpty() || file.trimmed().isEmpty() || FileExistsIn(dir, file))
        return true;
    QString shippedDir = DefaultZolt700Setting(QStringLiteral("DATADIR"));
    const QString shipped = CkRSlash(shippedDir) + DefaultZolt700Setting(QStringLiteral("DATAFILE"));
    const QString path = CkRSlash(dir) + file.trimmed();
    if (QDir::cleanPath(path).compare(QDir::cleanPath(shipped), Qt::CaseInsensitive) != 0)
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!Fileexists(DatabookTemplatePath())) {
        const QString folder = DatabookTemplateFolder();
        QDir().mkpath(folder);
        try {
            WriteDatabookTemplate(folder + QStringLiteral("newdata.mdb"));
        } catch (const AppError&) {
            // The new Databook is then written from the built-in schema.
        }
    }
    return CreateDatabookFile(path);
}

void ConnectDestination(DataControl& dc, const QString& path)
{
    const QFileInfo file(path.trimmed());
    Adoconnect(dc, file.absolutePath() + QLatin1Char('/'), file.fileName(), QStringLiteral("COMPS"));
}

void FileNewDatabase(DatabookHost& host, DataControl& dc)
{
    ProcScope proc("FileNewDatabase");
    QString defaultName;
    const QString report = host.activeReportPath();
    if (!report.trimmed().isEmpty()) {
        QString drive, folder, name, extension;
        ParseFileName(report, drive, folder, name, extension);
        defaultName = name;
    }
    const QString path = FindDestination(QStringLiteral("Create a New Database"), defaultName);
    if (path.isEmpty())
        return;
    if (Fileexists(path)
        && CurrentDialogs().ask(QStringLiteral("Overwrite ") + path, QString(), Buttons::YesNo) != Answer::Yes)
        return;
    if (!CreateDatabookFile(path))
        return;
    ConnectDestination(dc, path);
    host.SetMainTitle();
    host.databookConnected(false);
}

void FileOpenDatabase(DatabookHost& host, DataControl& dc)
{
    ProcScope proc("FileOpenDatabase");
    const QString path = FindDestination(QStringLiteral("Open A Database"), QString());
    if (path.isEmpty())
        return;
    if (!Fileexists(path)) {
        CurrentDialogs().message(QStringLiteral("File '") + path + QStringLiteral("' was not found.  Please retry."));
        return;
    }
    // The chosen file is checked on a control of its own: the main window's
    // Databook stays connected until the new one has passed. One that
    // another program holds past the check's wait is the user's choice all
    // the same: it is checked once it is free.
    QString held;
    {
        DataControl candidate;
        ConnectDestination(candidate, path);
        if (!Check4NewListingFields(candidate, QString(), &held) && held.isEmpty())
            return;
    }
    ConnectDestination(dc, path);
    host.SetMainTitle();
    if (!held.isEmpty())
        CurrentDialogs().message(DatabookHeldAtCheck(path, held));
    host.databookConnected(!held.isEmpty());
}

} // namespace ff
