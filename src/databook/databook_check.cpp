#include "databook/databook_check.h"

#include "common/date_text.h"
#include "common/error_handling.h"
#include "common/files.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/path_case.h"
#include "common/system_folders.h"
#include "common/text_utils.h"
#include "databook/address_search.h"
#include "databook/ado_connect.h"
#include "databook/ado_fields.h"
#include "databook/data_control.h"
#include "databook/data_control_transaction.h"
#include "databook/databook_schema.h"
#include "databook/databook_target.h"
#include "databook/databook_wait.h"
#include "databook/databook_key_fold.h"
#include "databook/nocase_rebuild.h"
#include "databook/number_converters.h"
#include "databook/shown_data_source.h"
#include "databook/sql_errors.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace ff {

namespace {

const QString kComps = QStringLiteral("COMPS");

// The listing fields, in the order they are added, with their types.
const std::pair<const char*, const char*> kListingFields[] = {
    {"OrigListPrice", "DOUBLE"}, {"OrigListDate", "DATE"},   {"ListingDOM", "CHAR(4)"},
    {"Selected", "CHAR(1)"},     {"LastListPrice", "DOUBLE"}, {"LastListDate", "DATE"},
    {"ContractDate", "DATE"},    {"ListCancelDate", "DATE"}};

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(ShownDataSource(path));
}

void ShowNotADatabook(const QString& path, const QString& note = {})
{
    CurrentDialogs().message(QStringLiteral("A required field 'CentralKey' in '") + Shown(path)
                             + QStringLiteral("' was not found.   This database appears to be invalid.  "
                                              "Reinstall the software and contact you software provider.")
                             + note);
}

// Opens every record of COMPS on the control, the schema read afresh. A
// file that is no database, is damaged, or has no COMPS table, gives false
// after a message naming it, followed by `note`.
bool OpenComps(DataControl& dc, const QString& note = {})
{
    try {
        dc.setRecordSource(RecordSource::all(kComps));
        dc.connection().refreshSchema();
        dc.Refresh();
        return true;
    } catch (const DatabookHeld&) {
        throw; // the check is put off, not refused
    } catch (const AppError& e) {
        if (e.number() == dberr::TableNotFound)
            ShowNotADatabook(dc.dataSource(), note);
        else if (e.number() == dberr::DamagedDatabase)
            // The engine's own words name no file.
            CurrentDialogs().message(QStringLiteral("The Databook %1 is damaged and could not be read (%2).  "
                                                    "It was left as it is.")
                                         .arg(Shown(dc.dataSource()), e.description())
                                     + note);
        else
            CurrentDialogs().message(e.description() + note);
        return false;
    }
}

// An office's new, empty database on a server becomes a Databook: it gets
// the server's Databook schema, in one transaction, and the user is told.
// A server database that holds any table is left as it is (the check then
// says whether it is a Databook). False after a message when the database
// cannot be reached or the schema cannot be written; only a database that
// was reached and found empty is called so.
bool MakeEmptyServerDatabook(DataControl& dc)
{
    const QString source = dc.dataSource();
    if (!IsServerDataSource(source))
        return true;
    bool empty = false;
    try {
        DbConnection& db = dc.connection();
        db.refreshSchema();
        empty = db.tables().isEmpty();
    } catch (const DatabookHeld&) {
        throw;
    } catch (const ServerNotOpened& e) {
        // Nothing was tried on the database: the server is away or refused
        // the sign-in.
        CurrentDialogs().message(e.description()
                                 + QStringLiteral("  The Databook '%1' was not opened.").arg(Shown(source)));
        return false;
    } catch (const AppError& e) {
        // An address that names no database, a driver missing: its words
        // name the address where it matters.
        CurrentDialogs().message(e.description() + QStringLiteral("  The Databook was not opened."));
        return false;
    }
    if (!empty)
        return true;
    try {
        WriteDatabookSchema(dc.connection());
    } catch (const AppError& e) {
        CurrentDialogs().message(QStringLiteral("A Databook could not be made in the empty database '%1': %2")
                                     .arg(Shown(source), e.description()));
        return false;
    }
    CurrentDialogs().message(QStringLiteral("The empty database '%1' is now a Databook.").arg(Shown(source)));
    return true;
}

bool HasField(DataControl& dc, const char* name)
{
    QString field = QString::fromLatin1(name);
    return AdoFieldexists(dc, field);
}

// Adds the listing fields the table lacks, on the control's connection.
void AddListingFields(DataControl& dc)
{
    for (const auto& [name, type] : kListingFields)
        AppendColumn(dc.connection(), kComps, QString::fromLatin1(name).toUpper(), QString::fromLatin1(type));
}

void MigrateNeighborhood(DataControl& dc)
{
    const QString neighborhood = adogetfield(dc, QStringLiteral("neighborhd"));
    const QString address2 = adogetfield(dc, QStringLiteral("address2"));
    bool kept = address2.isEmpty() || address2 == neighborhood;
    if (address2.isEmpty() && !neighborhood.isEmpty()) {
        AdoSetField(dc, neighborhood, QStringLiteral("address2"));
        // The text is kept only when the field held it whole.
        kept = adogetfield(dc, QStringLiteral("address2")) == neighborhood;
    }
    QString city, state, zip;
    GetFULLCityStateZIP(neighborhood, city, state, zip);
    if (adogetfield(dc, QStringLiteral("city")).isEmpty())
        AdoSetField(dc, city, QStringLiteral("city"));
    if (adogetfield(dc, QStringLiteral("st")).isEmpty())
        AdoSetField(dc, state, QStringLiteral("ST"));
    if (adogetfield(dc, QStringLiteral("zip")).isEmpty())
        AdoSetField(dc, zip, QStringLiteral("ZIP"));
    // The neighbourhood field is emptied only where its text now stands in
    // the second address line; elsewhere it would be lost.
    if (!state.isEmpty() && kept)
        AdoSetField(dc, QString(), QStringLiteral("NEIGHBORHD"));
}

void MigrateOrigListPrice(DataControl& dc)
{
    AdoSetFieldDouble(dc, CDouble(adogetfield(dc, QStringLiteral("OtherArea1"))), QStringLiteral("OrigListPrice"));
}

void MigrateLastListDate(DataControl& dc)
{
    QString d = ReturnFullYear(adogetfield(dc, QStringLiteral("ContrKDate")));
    if (d.trimmed().isEmpty() || !IsDate(d))
        d = QStringLiteral("01/01/1900");
    if (adogetfieldDate(dc, QStringLiteral("LastListDate")) == NoDate()) {
        if (const auto value = ReadDate(d))
            AdoSetFieldDate(dc, value->date, QStringLiteral("LastListDate"));
    }
}

void MigrateLastListPrice(DataControl& dc)
{
    if (adogetfieldDouble(dc, QStringLiteral("LastListPrice")) == 0.0)
        AdoSetFieldDouble(dc, CDouble(adogetfield(dc, QStringLiteral("ERCFinal"))), QStringLiteral("LastListPrice"));
}

// The check itself; a hold past its wait is thrown (DatabookHeld).
bool CheckDatabook(DataControl& dc, const QString& refusedNote)
{
    const QString path = dc.dataSource();
    if (!MakeEmptyServerDatabook(dc) || !OpenComps(dc, refusedNote))
        return false;
    if (!HasField(dc, "CENTRALKEY")) {
        ShowNotADatabook(path, refusedNote);
        return false;
    }
    // A Databook file made before the address-part search had its index
    // gets it now (once; quietly: without it the search is only slower).
    EnsureAddressSearchIndex(dc.connection());
    // A file's indexes built under an older folding of keys are rebuilt
    // once, so every key is found again where the folding now puts it; a
    // server's key gets the index its "ss" look-up uses.
    BringDatabookKeysUpToDate(dc);
    EnsureKeySpellingIndex(dc.connection());
    if (HasField(dc, "ORIGLISTPRICE"))
        return true;

    CurrentDialogs().message(QStringLiteral("New Listing Fields will be added to your database for compatibility."));
    // A writer from its start: a file whose keys were not brought up to
    // date above (another program was writing) is, before the fields are
    // carried over.
    try {
        InOneTransaction(dc.connection(), [&] {
            AddListingFields(dc);
            MigrateListingFields(dc);
        }, /*forWriting=*/true);
    } catch (const DatabookHeld&) {
        throw;
    } catch (const AppError& e) {
        if (dc.hasRecordset())
            dc.recordset().CancelUpdate();
        const QString why = DatabookHindrance(e);
        CurrentDialogs().message(QStringLiteral("The New Listing Fields could not be added to '%1': %2  "
                                                "The database was left as it was.")
                                     .arg(Shown(path), why.isEmpty() ? e.description() : why));
        return false;
    }
    CurrentDialogs().message(QStringLiteral("The New Listing Fields were added successfully."));
    OpenZolt700Databook();
    dc.setRecordSource(RecordSource::all(kComps));
    return true;
}

} // namespace

QString DatabookTemplateFolder()
{
    QString folder = gZolt700AppDir;
    if (folder.trimmed().isEmpty()) {
        QString appraise = GetAppraiseDir();
        CkRSlash(appraise);
        folder = IniRead(appraise + QStringLiteral("zolt700.ini"), QStringLiteral("DIRECTORIES"),
                         QStringLiteral("APPDIR"), WinDirDrive() + QStringLiteral("/ZOLT700"));
    }
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    CkRSlash(folder);
    return folder;
}

QString DatabookTemplatePath()
{
    return FindPathNoCase(DatabookTemplateFolder() + QStringLiteral("newdata.mdb"));
}

QString DatabookHeldAtCheck(const QString& source, const QString& why)
{
    return QStringLiteral("The Databook %1 was not opened: %2  Fieldferry opens it once the other program has let go "
                          "of it, and says so; a save, a look-up or a search meanwhile waits for it again.")
        .arg(Shown(source), why);
}

bool Check4NewListingFields(DataControl& dc, const QString& refusedNote, QString* held)
{
    ProcScope proc("Check4NewListingFields");
    const QString path = dc.dataSource();
    // Another program bringing the file up to date holds it for long: its
    // records are read once it is done.
    if (!IsServerDataSource(path))
        AwaitRebuildByAnother(path);
    // One wait for the whole check, however many statements another
    // program's hold keeps out.
    DatabookWait step(path);
    try {
        return CheckDatabook(dc, refusedNote);
    } catch (const DatabookHeld& e) {
        // Nothing the check wrote was kept.
        if (dc.hasRecordset())
            dc.recordset().CancelUpdate();
        if (held)
            *held = e.whatHeldIt();
        else
            CurrentDialogs().message(DatabookHeldAtCheck(path, e.whatHeldIt()));
        return false;
    }
}

void OpenZolt700Databook()
{
    ProcScope proc("OpenZolt700Databook");
    const QString path = DatabookTemplatePath();
    if (!Fileexists(path))
        return;
    DataControl tpl;
    Adoconnect(tpl, QFileInfo(path).absolutePath() + QLatin1Char('/'), QFileInfo(path).fileName(), kComps);
    if (!OpenComps(tpl))
        return;
    if (!HasField(tpl, "CENTRALKEY")) {
        ShowNotADatabook(path);
        return;
    }
    if (HasField(tpl, "ORIGLISTPRICE"))
        return;
    const QString why = RunInTransaction(tpl, [&] { AddListingFields(tpl); });
    if (!why.isEmpty())
        CurrentDialogs().message(QStringLiteral("The New Listing Fields could not be added to '%1': %2")
                                     .arg(Shown(path), why));
}

void MigrateListingFields(DataControl& dc)
{
    ProcScope proc("MigrateListingFields");
    dc.setRecordSource(RecordSource::all(kComps));
    dc.Refresh();
    Recordset& rs = dc.recordset();
    if (rs.RecordCount() == 0)
        return;
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
        MigrateNeighborhood(dc);
        MigrateOrigListPrice(dc);
        MigrateLastListDate(dc);
        MigrateLastListPrice(dc);
        rs.Update();
    }
}

void GetFULLCityStateZIP(const QString& text, QString& city, QString& state, QString& zip)
{
    city.clear();
    state.clear();
    zip.clear();
    if (!text.contains(QLatin1Char(',')))
        return;
    city = SplitLR(text, QStringLiteral("L"), QStringLiteral(",")).trimmed();
    const QString rest = SplitLR(text, QStringLiteral("R"), QStringLiteral(",")).trimmed();
    auto splitAt = [&](const QString& delimiter) {
        state = RemoveAll(SplitLR(rest, QStringLiteral("L"), delimiter).trimmed(), QStringLiteral("."));
        zip = ReturnProperZip(UTrim(SplitLR(rest, QStringLiteral("R"), delimiter)));
    };
    if (rest.contains(QLatin1Char(','))) {
        splitAt(QStringLiteral(","));
    } else if (rest.contains(QLatin1Char(' '))) {
        splitAt(QStringLiteral(" "));
    } else {
        const QString r = RemoveAll(rest, QStringLiteral("."));
        if (r.size() == 2)
            state = r;
        else if (r.size() == 5 || r.contains(QLatin1Char('-')))
            zip = ReturnProperZip(r);
    }
    if (!IsValidState(state))
        state.clear();
}

QString ReturnProperZip(const QString& text)
{
    if (text.size() <= 4)
        return {};
    double number = 0;
    try {
        number = Val(text.left(5));
    } catch (const AppError&) {
        return {};
    }
    const QString digits = DoubleToText(number);
    if (digits == u"0")
        return {};
    return PadLeft(digits, 5, QStringLiteral("0"));
}

bool IsValidState(const QString& text)
{
    if (text.trimmed().size() != 2)
        return false;
    static const QString codes = QStringLiteral(
        "AL,AK,AZ,AR,CA,CO,CT,DE,DC,FL,GA,HI,ID,IL,IN,IA,KS,KY,LA,ME,MD,MA,MI,MN,MS,MO,MT,NE,NV,"
        "NH,NJ,NM,NY,NC,ND,OH,OK,OR,PA,RI,SC,SD,TN,TX,UT,VT,VA,WA,WV,WI,WY,");
    return codes.contains(text.toUpper() + QLatin1Char(','));
}

} // namespace ff
