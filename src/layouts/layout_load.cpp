/*
 * Reads a layout database into a PromptCells tree. Each PromptCells row becomes a prompt cell, and
 * for each prompt its rules, data cells and ORV cells are selected by prompt name, each data and
 * ORV cell with its own rules. LayoutFile2PromptCells2 runs LoadOnce in a loop that empties the
 * collection before every try. On a schema mismatch it retries once after bringing the file up to
 * the template, in place or in a temporary copy. It turns the known engine errors into messages.
 * The file also reads the profile tables, tests whether a file is a layout, and reads the
 * ContainsFrames setting.
 */
#include "layouts/layout_load.h"

#include "cells/cell_globals.h"
#include "common/clean_cell_name.h"
#include "common/error_handling.h"
#include "common/files.h"
#include "common/text_utils.h"
#include "databook/ado_connect.h"
#include "databook/ado_fields.h"
#include "databook/db_errors.h"
#include "layouts/layout_upgrade.h"
#include "layouts/non_empty_file.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QTemporaryFile>
#include <QFileInfo>
#include <optional>

namespace ff {

namespace {

constexpr std::int32_t kEngineReported = 3059;
constexpr std::int32_t kColumnMissing = static_cast<std::int32_t>(0x80040E10);

// Every number here sends the load to a single upgrade and retry, and after that to the "do not
// match" message, rather than to HandleError.
bool IsSchemaMismatch(std::int32_t n)
{
    return n == err::ItemNotFound || n == kEngineReported || n == err::Overflow
        || n == dberr::TableNotFound || n == kColumnMissing;
}

QString Text(DataControl& dc, const char* field)
{
    return adogetfield(dc, QString::fromLatin1(field));
}
QString Raw(DataControl& dc, const char* field)
{
    return adogetfieldNoTrim(dc, QString::fromLatin1(field));
}
QString Memo(DataControl& dc, const char* field)
{
    return adogetFieldmemo(dc, QString::fromLatin1(field));
}
bool Flag(DataControl& dc, const char* field)
{
    return adogetfieldtf(dc, QString::fromLatin1(field));
}
std::int16_t Number(DataControl& dc, const char* field)
{
    return adogetfieldInteger(dc, QString::fromLatin1(field));
}
// A key column: it must exist (a missing one is a schema mismatch); a Null
// key reads as "".
QString Key(DataControl& dc, const char* field)
{
    const QVariant v = dc.recordset().value(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString();
}

// Used for data-rule keys, so the rows "Rule 1:" and "Rule1" fill the same rule.
QString RemoveBlanksAndColons(QString s)
{
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char(':'));
    return s;
}

// Each call builds a new record source, so the filter from dc's previous selection is dropped. The
// optional second filter narrows the rows further, for example DataRules rows with DataName d and
// also PromptName p.
void Select(DataControl& dc, const char* table, const char* field, const QString& value,
            const char* ownerField = nullptr, const QString& owner = {})
{
    RecordSource source = RecordSource::all(QString::fromLatin1(table));
    source.filter(QString::fromLatin1(field), value);
    if (ownerField)
        source.filter(QString::fromLatin1(ownerField), owner);
    dc.setRecordSource(source);
    dc.Refresh();
}

// The record of `key` in `coll`, added when missing; nullptr when the key
// cleans to nothing or is held by a record renamed away from it.
template <class Coll>
typename Coll::Ptr ItemOrAdd(Coll& coll, const QString& key)
{
    // Add runs only when Item finds nothing, so a key repeated in the table updates the same
    // record again, and the later row's fields win.
    typename Coll::Ptr item = coll.Item(key);
    return item ? item : coll.Add(key);
}

// Runs `row` on each record of `dc`'s selection, from the first.
template <class Row>
void ForEachRow(DataControl& dc, Row row)
{
    Recordset& rs = dc.recordset();
    // The walk starts with AdoGotoTop, so it does not depend on where an earlier walk left the
    // cursor.
    for (AdoGotoTop(dc); !rs.eof(); rs.MoveNext())
        row();
}

// Runs `fill` on the cell of each row of `dc`, found in `into` by the row's
// `keyField` or added; a row whose key cleans to nothing is passed over.
template <class Coll, class Fill>
void ReadCellRows(DataControl& dc, Coll& into, const char* keyField, Fill fill)
{
    ForEachRow(dc, [&] {
        const QString key = Key(dc, keyField);
        if (NameKey(CleanCellName(key)).isEmpty())
            return;
        if (typename Coll::Ptr cell = ItemOrAdd(into, key))
            fill(*cell);
    });
}

// Only the spelling of the memo column differs between the rule tables (ParameterMemo or
// Parametermemo), so the caller passes it in.
void ReadRuleFields(DataControl& dc, Rule& r, const char* memoField)
{
    r.Description = Text(dc, "description");
    r.Parameter1 = Raw(dc, "Parameter1");
    r.Parameter2 = Raw(dc, "Parameter2");
    r.ParameterMemo = Memo(dc, memoField);
    r.regexp = Text(dc, "regexp");
    r.RegReplace = Text(dc, "regreplace");
    r.ruletype = Text(dc, "ruletype");
    r.TargetField = Text(dc, "TargetField");
}

// The rule of `key` in `into` (added when missing), renamed to `name` when
// one is given, with the fields of `dc`'s current row.
void ReadRule(DataControl& dc, rules& into, const QString& key, const std::optional<QString>& name,
              const char* memoField)
{
    std::shared_ptr<Rule> r = ItemOrAdd(into, key);
    if (!r)
        return;
    // ORV rules pass no name, so an existing ORV rule keeps its name and a new one keeps whatever
    // name Add gave it.
    if (name)
        r->Name = *name;
    ReadRuleFields(dc, *r, memoField);
}

// The fields data and report targets share, from `dc`'s current row.
template <class Target>
void ReadTargetFields(DataControl& dc, Target& t)
{
    // PromptName and Id are upper-cased, as in the prompt rows, so comparisons against these
    // values are made in one case.
    t.PromptCellName = Text(dc, "PromptName").toUpper();
    t.Index = Text(dc, "Index");
    t.id = Text(dc, "Id").toUpper();
    t.TargetField = Text(dc, "TargetField");
    t.TargetType = Text(dc, "TargetType");
    t.Default = Flag(dc, "Default");
    t.Enabled = Flag(dc, "Enabled");
    t.BreakText = Memo(dc, "BreakText");
    t.Celltype = Text(dc, "CellType");
    t.Direction = Number(dc, "Direction");
    t.RelationShip = Number(dc, "RelationShip");
}

// One pass over the file; throws on any error.
void LoadOnce(PromptCells& cells, const QString& file)
{
    // The connection and the six controls live only for this pass. Each control is reused for
    // every prompt, and each Select replaces its previous query.
    DbConnection db;
    db.openFile(file);
    DataControl prompts, promptRules, dataCells, dataRules, orvCells, orvRules;
    for (DataControl* dc : {&prompts, &promptRules, &dataCells, &dataRules, &orvCells, &orvRules})
        dc->attach(&db);

    prompts.setRecordSource(RecordSource::all(QStringLiteral("PromptCells")));
    prompts.Refresh();
    Recordset& prs = prompts.recordset();
    // The column is checked once before the walk; every per-row read below relies on it.
    prs.requireField(QStringLiteral("PromptName"));
    for (prs.MoveFirst(); !prs.eof(); prs.MoveNext()) {
        const QString name = Text(prompts, "PromptName").toUpper();
        // Rows with an empty name are passed over. Because the name is upper-cased, rows named
        // "name" and "NAME" fill the same cell.
        if (name.isEmpty())
            continue;
        std::shared_ptr<PromptCell> p = ItemOrAdd(cells, name);
        if (!p)
            continue; // a name that cleans to nothing
        p->BGColor = Text(prompts, "BgColor");
        p->Bold = Flag(prompts, "bold");
        p->Enabled = Flag(prompts, "Enabled");
        p->FGColor = Text(prompts, "FgColor");
        p->FontFace = Text(prompts, "FontFace");
        p->FontSize = Text(prompts, "FontSize");
        p->id = Text(prompts, "id").toUpper();
        p->Index = Text(prompts, "Index");
        p->Celltype = Text(prompts, "Celltype");
        p->Data = Memo(prompts, "Data");
        p->BreakText = Memo(prompts, "BreakText");
        p->DataId = Memo(prompts, "DataId");
        p->DataText = Memo(prompts, "DataText");
        p->Direction = Number(prompts, "Direction");
        // Child rows are selected by the cell's stored Name, trimmed, rather than by the
        // upper-cased text of the row.
        const QString pn = UTrim(p->Name);

        SelectPromptRules(promptRules, pn);
        ForEachRow(promptRules, [&] {
            // Key and name both come from Rulename here: Key reads it raw, with Null read as "",
            // while Text reads it through the field reader.
            ReadRule(promptRules, *p->rules(), Key(promptRules, "Rulename"), Text(promptRules, "Rulename"),
                     "ParameterMemo");
        });

        Select(dataCells, "DataCells", "PromptName", pn);
        ReadCellRows(dataCells, *p->datacells(), "DataName", [&](datacell& d) {
            ReadTargetFields(dataCells, d);
            d.Name = Text(dataCells, "DataName");
            d.Data = Memo(dataCells, "Data");
            d.Key = Flag(dataCells, "Key");
            d.DataIndex = Text(dataCells, "DataIndex");

            // Data rules are filtered by prompt name as well, so a data cell of the same name
            // under another prompt does not lend its rules.
            Select(dataRules, "DataRules", "DataName", UTrim(d.Name), "PromptName", pn);
            ForEachRow(dataRules, [&] {
                const QString ruleKey = RemoveBlanksAndColons(Key(dataRules, "RuleName"));
                ReadRule(dataRules, *d.rules(), ruleKey, ruleKey, "Parametermemo");
            });
        });

        Select(orvCells, "ORVCells", "PromptName", pn);
        ReadCellRows(orvCells, *p->Orvcells(), "OrvName", [&](orvcell& o) {
            // Everything the save writes comes back, so a load and a save lose nothing.
            ReadTargetFields(orvCells, o);
            o.Data = Text(orvCells, "Data");
            o.orvcell = Text(orvCells, "OrvCell");
            o.OrvRow = Text(orvCells, "OrvRow");
            o.HOffset = Text(orvCells, "Hoffset");
            o.Description = Text(orvCells, "Description");

            Select(orvRules, "ORVRules", "OrvName", UTrim(o.Name), "PromptName", pn);
            ForEachRow(orvRules, [&] {
                ReadRule(orvRules, *o.rules(), Key(orvRules, "RuleName"), std::nullopt, "ParameterMemo");
            });
        });
    }
}

// Called before each try and on failure, so a retry never mixes with rows from an earlier pass,
// and a reported failure leaves the collection empty.
void Empty(PromptCells& cells)
{
    for (const auto& p : cells.NewEnum())
        cells.Delete(p->Name.text());
}

QString DamagedLayoutMessage(const QString& shown, const QString& why)
{
    return QStringLiteral("The layout file %1 is damaged and could not be read (%2).  It was left as it is.")
        .arg(shown, why);
}

// Brings the file up to the template for reading: in place, or, when the
// file may not be written, in a temporary copy held by `copy`. Returns the
// file to read.
QString UpgradeForReading(const QString& file, std::unique_ptr<QTemporaryFile>& copy)
{
    // A writable file is upgraded in place by AdoDBCheckSchema. Only a read-only or permission
    // error falls through to the copy; any other error goes back to the caller.
    if (!IsReadOnlyFile(file)) {
        try {
            AdoDBCheckSchema(file);
            return file;
        } catch (const AppError& e) {
            if (e.number() != dberr::ReadOnlyDatabase && e.number() != err::PermissionDenied)
                throw;
        }
    }
    // QTemporaryFile replaces XXXXXX with a unique part and removes the file when copy is
    // destroyed. The caller holds copy across its reads.
    copy = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/fieldferry-layout-XXXXXX.mdb"));
    QFile in(file);
    // The whole file is read into memory, and a short write fails the copy. The copy is then
    // closed so that the schema check opens it by name.
    if (!copy->open() || !in.open(QIODevice::ReadOnly) || copy->write(in.readAll()) != in.size() || !copy->flush())
        throw AppError(err::PathFileAccess, QStringLiteral("The read-only layout could not be copied for reading."));
    copy->close();
    AdoDBCheckSchema(copy->fileName());
    return copy->fileName();
}

} // namespace

void AdoSetDataSource(DataControl& dc, const QString& path)
{
    // Only sets the connection string; no query runs until a record source is set and refreshed.
    dc.setConnectionString(JetConnectionText(path));
}

void SelectPromptRules(DataControl& dc, const QString& promptName)
{
    Select(dc, "PromptRules", "PromptName", UTrim(promptName));
}

void AdoSelectDataByFields(DataControl& dc, const QString& table, const QString& field1,
                           const QString& value1, const QString& field2, const QString& value2)
{
    ProcScope proc("AdoSelectDataByFields");
    RecordSource source = RecordSource::all(table.trimmed());
    // With no first field the whole table is selected and, unlike the filtered case, it is not
    // refreshed here.
    if (field1.trimmed().isEmpty()) {
        dc.setRecordSource(source);
        return;
    }
    source.filter(field1.trimmed(), value1);
    if (!field2.trimmed().isEmpty())
        source.filter(field2.trimmed(), value2);
    dc.setRecordSource(source);
    proc.step([&] { dc.Refresh(); });
}

void LayoutFile2PromptCells2(std::shared_ptr<PromptCells>& cells, const QString& filename)
{
    // cells always gets a new collection, so for "." or a missing or empty file the caller is left
    // with an empty one.
    cells = std::make_shared<PromptCells>();
    if (filename == u"." || !IsNonEmptyFile(filename))
        return;
    // The global working cells are reset to fresh objects before the read; LoadOnce itself does
    // not use them.
    gPromptCell = std::make_shared<PromptCell>();
    gPromptRules = std::make_shared<rules>();
    gOrvCells = std::make_shared<Orvcells>();
    gOrvCell = std::make_shared<orvcell>();
    gOrvRules = std::make_shared<rules>();
    gDataCells = std::make_shared<datacells>();
    gDataCell = std::make_shared<datacell>();
    gDataRules = std::make_shared<rules>();

    // Native separators make the message show the path the way the platform writes it, for example
    // C:\Layouts\a.mdb on Windows.
    const QString shown = QDir::toNativeSeparators(filename);
    const auto fail = [&](const QString& text) {
        Empty(*cells);
        CurrentDialogs().message(text);
    };
    // A layout on storage the program may not write is read through an
    // upgraded copy; the file itself stays as it is.
    std::unique_ptr<QTemporaryFile> copy;
    QString source = filename;
    bool upgraded = false;
    // Each pass empties the collection and loads from source. A pass repeats after the single
    // upgrade, or when HandleError answers ErrRetry.
    for (;;) {
        Empty(*cells);
        try {
            LoadOnce(*cells, source);
            return;
        } catch (const AppError& e) {
            if (e.number() == err::NoCurrentRecord)
                return; // what was read so far stays
            if (e.number() == dberr::UnrecognizedFormat || e.number() == dberr::FileNotFound) {
                fail(e.description());
                return;
            }
            if (e.number() == dberr::DamagedDatabase) {
                fail(DamagedLayoutMessage(shown, e.description()));
                return;
            }
            // On the first mismatch, upgraded becomes true, source switches to the upgraded file
            // (the file itself or the temporary copy), and the loop retries. A second mismatch, or
            // an upgrade that fails with any other error, ends with the "do not match" message
            // carrying the description of the load's error.
            if (IsSchemaMismatch(e.number())) {
                if (!upgraded) {
                    upgraded = true;
                    try {
                        source = UpgradeForReading(filename, copy);
                        continue;
                    } catch (const AppError& u) {
                        if (u.number() == dberr::UnrecognizedFormat) {
                            fail(u.description());
                            return;
                        }
                        if (u.number() == dberr::DamagedDatabase) {
                            fail(DamagedLayoutMessage(shown, u.description()));
                            return;
                        }
                        // otherwise reported below with the load's own message
                    }
                }
                fail(QStringLiteral("The layout file %1 could not be read: its tables do not match this "
                                    "version of the program (%2).").arg(shown, e.description()));
                return;
            }
            // Other errors go to the general handler. ErrRetry loads again from the same source,
            // ErrResumeNext and ErrLeave keep the cells read so far, and ErrRaise rethrows e.
            switch (HandleError(e)) {
            case ErrRetry:
                continue;
            case ErrResumeNext:
            case ErrLeave:
                return;
            case ErrRaise:
                throw;
            }
        }
    }
}

void ReadLayoutProfiles(const QString& filename, ProfileCells& promptProfiles, ProfileCells& dataProfiles)
{
    // A missing or empty file leaves both collections as they were.
    if (!IsNonEmptyFile(filename))
        return;
    DbConnection db;
    db.openFile(filename);
    // Each table gets its own control on the shared connection. Rows are keyed by Name, so a
    // repeated Name updates the same profile and the later row wins.
    const auto read = [&](const char* table, ProfileCells& into) {
        DataControl dc;
        dc.attach(&db);
        dc.setRecordSource(RecordSource::all(QString::fromLatin1(table)));
        dc.Refresh();
        Recordset& rs = dc.recordset();
        for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
            const QString name = Text(dc, "Name");
            std::shared_ptr<ProfileCell> pc = ItemOrAdd(into, name);
            if (!pc)
                continue;
            pc->Name = name;
            pc->BGColor = Text(dc, "bgcolor");
            pc->Bold = Flag(dc, "bold");
            pc->Enabled = Flag(dc, "Enabled");
            pc->FGColor = Text(dc, "FgColor");
            pc->FontFace = Text(dc, "FontFace");
            pc->FontSize = Text(dc, "FontSize");
        }
    };
    // An error in the second table leaves this function after the prompt profiles may already be
    // filled; no error is caught here.
    read("ProfilePromptCells", promptProfiles);
    read("ProfileDataCells", dataProfiles);
}

bool IsLayoutFile(const QString& filename)
{
    if (!IsNonEmptyFile(filename))
        return false;
    try {
        DbConnection db;
        db.openFile(filename);
        // A non-empty database counts as a layout only when resolveTable finds PromptCells. Any
        // AppError, including one for a file that is not a database, gives false.
        db.resolveTable(QStringLiteral("PromptCells"));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

bool ReadLayoutContainsFrames(const QString& filename)
{
    if (!IsNonEmptyFile(filename))
        return false;
    try {
        DataControl dc;
        // Opens through a connection string rather than a DbConnection; any AppError along the way
        // reads as false.
        AdoSetDataSource(dc, filename);
        dc.setRecordSource(RecordSource::all(QStringLiteral("Settings")));
        dc.Refresh();
        return adogetfieldtf(dc, QStringLiteral("ContainsFrames"));
    } catch (const AppError&) {
        return false;
    }
}

} // namespace ff
