/*
 * Saves the prompt collection, both profile sets and the frames flag into a new database file. The
 * file is created beside the target under a hidden temporary name and then renamed over the
 * target. SaveLayoutFile checks the folder, clears what killed saves left behind and builds the
 * schema from the template. It then opens one control per table through LayoutWriters, all on the
 * same connection and transaction, and hands them to SaveCells, SaveProfiles and SaveSettings
 * before the commit. FileSave wraps this for the command: it loops over file choices, turns the
 * two error numbers defined here into a message and another choice, and records the saved path as
 * the current layout file.
 */
#include "layouts/layout_save.h"

#include "cells/cell_globals.h"
#include "common/disk_sync.h"
#include "common/error_handling.h"
#include "common/files.h"
#include "common/own_file.h"
#include "common/text_utils.h"
#include "databook/ado_fields.h"
#include "databook/data_control.h"
#include "databook/db_connection.h"
#include "layouts/layout_globals.h"
#include "layouts/layout_template.h"
#include "layouts/non_empty_file.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace ff {

namespace {

// Error number that FileSave answers by showing the error's own text and asking for another name.
// It is thrown here for a folder the program may not use and for a temporary file that cannot be
// created.
constexpr std::int32_t kPathFileAccessError = 75;
// Error number that FileSave answers with its "in use" message and another choice. It is thrown
// here for a read-only target and for a failed rename.
constexpr std::int32_t kPermissionDenied = 70;

// Passes the name to UTrim. It is used for every name that becomes a key or part of a key, but not
// for the prompt record's own PromptName.
QString Upper(const QString& name)
{
    return UTrim(name);
}

// One control per table, all on the same connection (one transaction).
struct LayoutWriters {
    // Every control is attached before any is opened, so all reads and writes of the save go
    // through `db` inside the transaction the caller has begun. The tables must already exist, so
    // the template is written first.
    explicit LayoutWriters(DbConnection& db)
    {
        for (DataControl* dc : {&prompts, &promptRules, &dataCells, &dataRules, &orvCells, &orvRules,
                                &settings, &promptProfiles, &dataProfiles})
            dc->attach(&db);
        open(prompts, "PromptCells");
        open(promptRules, "PromptRules");
        open(dataCells, "DataCells");
        open(dataRules, "DataRules");
        open(orvCells, "ORVCells");
        open(orvRules, "ORVRules");
        open(settings, "Settings");
        open(promptProfiles, "ProfilePromptCells");
        open(dataProfiles, "ProfileDataCells");
    }
    // Selects the whole table and refreshes it, so each control has a recordset ready for AddNew.
    // In the freshly created file the tables hold only the template's rows.
    static void open(DataControl& dc, const char* table)
    {
        dc.setRecordSource(RecordSource::all(QString::fromLatin1(table)));
        dc.Refresh();
    }

    DataControl prompts, promptRules, dataCells, dataRules, orvCells, orvRules, settings,
        promptProfiles, dataProfiles;
};

void SetText(DataControl& dc, const QString& value, const char* field)
{
    AdoSetField(dc, value, QString::fromLatin1(field));
}
// Used for the two rule parameters, which go through AdoSetFieldNoTrim rather than the AdoSetField
// that SetText uses.
void SetKept(DataControl& dc, const QString& value, const char* field)
{
    AdoSetFieldNoTrim(dc, value, QString::fromLatin1(field));
}
void SetMemo(DataControl& dc, const QString& value, const char* field)
{
    AdoSetFieldMemo(dc, value, QString::fromLatin1(field));
}
void SetFlag(DataControl& dc, bool value, const char* field)
{
    AdoSetFieldTF(dc, value, QString::fromLatin1(field));
}
void SetNumber(DataControl& dc, std::int16_t value, const char* field)
{
    AdoSetFieldInteger(dc, value, QString::fromLatin1(field));
}

// The seven fields every rule table has, from `description` to `ruletype`,
// and the rule's target field.
void SetRuleFields(DataControl& dc, const Rule& r, const char* memoField)
{
    // The memo field's name comes from the caller: the data rules table is written with
    // "Parametermemo", the other two rule tables with "ParameterMemo".
    SetText(dc, r.Description, "description");
    SetKept(dc, r.Parameter1, "Parameter1");
    SetKept(dc, r.Parameter2, "Parameter2");
    SetMemo(dc, r.ParameterMemo, memoField);
    SetText(dc, r.regexp, "regexp");
    SetText(dc, r.RegReplace, "regreplace");
    SetText(dc, r.ruletype, "ruletype");
    SetText(dc, r.TargetField, "TargetField");
}

// For each prompt, its rules, its data cells with their rules and its report cells with their
// rules are added first, then the prompt's own record. Child rows are tied to their prompt by
// PromptName and by joined keys: prompt "P1" with data cell "D2" gives PromptNameDataName "P1D2".
// `afterPrompt`, when set, receives the running count, 1 after the first prompt, so a throw from
// it breaks off the save after that many prompts.
void SaveCells(LayoutWriters& w, const PromptCells& prompts, const std::function<void(int)>& afterPrompt)
{
    int written = 0;
    for (const auto& p : prompts) {
        const QString pn = Upper(p->Name);
        for (const auto& r : *p->rules()) {
            Recordset& rs = w.promptRules.recordset();
            rs.AddNew();
            SetText(w.promptRules, Upper(r->Name), "Rulename");
            SetText(w.promptRules, pn, "PromptName");
            SetText(w.promptRules, pn + Upper(r->Name), "PromptNameRuleName");
            SetRuleFields(w.promptRules, *r, "ParameterMemo");
            rs.Update();
        }
        for (const auto& d : *p->datacells()) {
            const QString dn = Upper(d->Name);
            Recordset& rs = w.dataCells.recordset();
            rs.AddNew();
            SetText(w.dataCells, pn, "PromptName");
            SetText(w.dataCells, pn + dn, "PromptNameDataName");
            SetText(w.dataCells, dn, "DataName");
            SetText(w.dataCells, d->Index, "Index");
            SetText(w.dataCells, d->id, "Id");
            SetMemo(w.dataCells, d->Data, "Data");
            SetText(w.dataCells, d->TargetField, "TargetField");
            SetText(w.dataCells, d->TargetType, "TargetType");
            SetFlag(w.dataCells, d->Key, "Key");
            SetFlag(w.dataCells, d->Default, "Default");
            SetFlag(w.dataCells, d->Enabled, "Enabled");
            SetText(w.dataCells, d->DataIndex, "DataIndex");
            SetText(w.dataCells, d->Celltype, "CellType");
            SetMemo(w.dataCells, d->BreakText, "BreakText");
            SetNumber(w.dataCells, d->Direction, "Direction");
            SetNumber(w.dataCells, d->RelationShip, "RelationShip");
            rs.Update();
            for (const auto& r : *d->rules()) {
                Recordset& rr = w.dataRules.recordset();
                rr.AddNew();
                // A data rule with a blank name is stored with the prompt's name as RuleName and
                // no DataName, and the rule in memory gets its prompt in PromptCellName. A named
                // rule gets DataName and the DataNameRuleName key.
                if (TrimBlanks(r->Name).isEmpty()) {
                    SetText(w.dataRules, pn, "RuleName");
                    r->PromptCellName = pn;
                } else {
                    SetText(w.dataRules, Upper(r->Name), "RuleName");
                    SetText(w.dataRules, dn, "DataName");
                    SetText(w.dataRules, dn + Upper(r->Name), "DataNameRuleName");
                }
                SetText(w.dataRules, pn, "PromptName"); // the owner: rules stay with their prompt's cell
                SetRuleFields(w.dataRules, *r, "Parametermemo");
                rr.Update();
            }
        }
        for (const auto& o : *p->Orvcells()) {
            const QString on = Upper(o->Name);
            Recordset& rs = w.orvCells.recordset();
            rs.AddNew();
            SetText(w.orvCells, pn + on, "PromptNameOrvName");
            SetText(w.orvCells, pn, "PromptName");
            SetText(w.orvCells, on, "OrvName");
            SetText(w.orvCells, o->Index, "Index");
            SetText(w.orvCells, o->id, "Id");
            SetMemo(w.orvCells, o->Data, "Data");
            SetText(w.orvCells, o->TargetField, "TargetField");
            SetText(w.orvCells, o->TargetType, "TargetType");
            SetFlag(w.orvCells, o->Enabled, "Enabled");
            SetMemo(w.orvCells, o->BreakText, "BreakText");
            SetText(w.orvCells, o->orvcell, "OrvCell");
            SetText(w.orvCells, o->OrvRow, "OrvRow");
            SetText(w.orvCells, o->HOffset, "Hoffset");
            SetText(w.orvCells, o->Description, "Description");
            SetFlag(w.orvCells, o->Default, "Default");
            SetText(w.orvCells, o->Celltype, "CellType");
            SetNumber(w.orvCells, o->Direction, "Direction");
            SetNumber(w.orvCells, o->RelationShip, "RelationShip");
            rs.Update();
            for (const auto& r : *o->rules()) {
                Recordset& rr = w.orvRules.recordset();
                rr.AddNew();
                // Unlike data rules, RuleName takes the rule's own name even when it is blank. A
                // blank-named report rule gets no OrvName, and its PromptCellName is set in memory
                // as for data rules.
                SetText(w.orvRules, Upper(r->Name), "RuleName");
                if (TrimBlanks(r->Name).isEmpty()) {
                    r->PromptCellName = pn;
                } else {
                    SetText(w.orvRules, on, "OrvName");
                    SetText(w.orvRules, on + Upper(r->Name), "OrvNameRuleName");
                }
                SetText(w.orvRules, pn, "PromptName");
                SetRuleFields(w.orvRules, *r, "ParameterMemo");
                rr.Update();
            }
        }
        // The prompt's own record comes last, after all of its children.
        Recordset& rs = w.prompts.recordset();
        rs.AddNew();
        // This PromptName goes through TrimBlanks only, while the children's PromptName values and
        // keys use Upper(p->Name).
        SetText(w.prompts, TrimBlanks(p->Name), "PromptName");
        SetText(w.prompts, p->BGColor, "BgColor");
        SetFlag(w.prompts, p->Bold, "bold");
        SetFlag(w.prompts, p->Enabled, "Enabled");
        SetText(w.prompts, p->FGColor, "FgColor");
        SetText(w.prompts, p->FontFace, "FontFace");
        SetText(w.prompts, p->FontSize, "FontSize");
        SetText(w.prompts, p->id, "id");
        SetText(w.prompts, p->Index, "Index");
        SetText(w.prompts, p->Celltype, "Celltype");
        SetMemo(w.prompts, p->Data, "Data");
        SetMemo(w.prompts, p->BreakText, "BreakText");
        SetText(w.prompts, p->DataId, "DataId");
        SetMemo(w.prompts, p->DataText, "DataText");
        SetNumber(w.prompts, p->Direction, "Direction");
        rs.Update();
        if (afterPrompt)
            afterPrompt(++written);
    }
}

void SaveProfiles(DataControl& dc, const ProfileCells* profiles)
{
    if (!profiles)
        return;
    for (const auto& pc : *profiles) {
        Recordset& rs = dc.recordset();
        rs.AddNew();
        SetText(dc, pc->BGColor, "bgcolor");
        SetFlag(dc, pc->Bold, "bold");
        SetFlag(dc, pc->Enabled, "Enabled");
        SetText(dc, pc->FGColor, "FgColor");
        SetText(dc, pc->FontFace, "FontFace");
        SetText(dc, pc->FontSize, "FontSize");
        SetText(dc, pc->Name, "Name");
        rs.Update();
    }
}

// Settings keeps a single row: the first row the template brought is overwritten, or one is added
// when the template had none, so the table never gets a second row.
void SaveSettings(DataControl& dc, bool containsFrames)
{
    Recordset& rs = dc.recordset();
    if (rs.RecordCount() == 0)
        rs.AddNew();
    else
        rs.MoveFirst();
    SetFlag(dc, containsFrames, "ContainsFrames");
    rs.Update();
}

// A save that was killed leaves its hidden temporary file (and the engine's
// journal) behind; the next save of the same layout clears them away.
void RemoveLeftovers(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    // For "a.mdb" the stem is ".a.mdb.". Both ".a.mdb.x1Y2z3" and ".a.mdb.x1Y2z3-journal" leave
    // the six-character id "x1Y2z3" (chopped(8) drops "-journal") and are removed, while
    // ".a.mdb.old" is kept.
    const QString stem = QStringLiteral(".") + fileName + QStringLiteral(".");
    // QDir::Hidden is needed because these names start with a dot.
    for (const QString& name : dir.entryList({stem + QStringLiteral("*")}, QDir::Files | QDir::Hidden)) {
        const QString rest = name.mid(stem.size());
        const QString id = rest.endsWith(QStringLiteral("-journal")) ? rest.chopped(8) : rest;
        // Six characters match the XXXXXX that the temporary file's template below fills in.
        if (id.size() == 6)
            QFile::remove(dir.filePath(name));
    }
}

} // namespace

void SaveLayoutFile(const QString& path, const LayoutContent& content,
                    const std::function<void(int)>& afterPrompt)
{
    // Order matters: the folder is checked first, and leftovers are removed before the new
    // temporary name is taken. The temporary file already exists at the read-only check, so a
    // throw there also leaves nothing behind, because its destructor deletes it.
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    // A layout goes only into the program's own folders: a folder on the way
    // that is a link to one elsewhere is named and left.
    if (const QString problem = OwnFolderWayProblem(folder); !problem.isEmpty())
        throw AppError(kPathFileAccessError, problem + QLatin1Char('.'));
    RemoveLeftovers(folder, target.fileName());
    // The name is hidden and sits in the target's own folder, so the final rename stays within one
    // folder.
    QTemporaryFile temp(folder + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw AppError(kPathFileAccessError,
                       QStringLiteral("The layout cannot be written in the folder '%1' (%2).")
                           .arg(QDir::toNativeSeparators(folder), temp.errorString()));
    // A read-only layout is the user's to keep: it is not replaced.
    if (IsReadOnlyFile(path))
        throw AppError(kPermissionDenied, QStringLiteral("The layout '%1' is read-only.")
                                              .arg(QDir::toNativeSeparators(path)));
    const QString tempPath = temp.fileName();
    // The file is closed but kept, which holds its name; the connection then creates the database
    // at that path.
    temp.close();
    try {
        DbConnection db;
        db.createFile(tempPath);
        db.begin();
        WriteLayoutTemplate(db);
        {
            // The writers' controls end with this block, before the commit and the close.
            LayoutWriters writers(db);
            if (content.prompts)
                SaveCells(writers, *content.prompts, afterPrompt);
            SaveProfiles(writers.promptProfiles, content.promptProfiles.get());
            SaveProfiles(writers.dataProfiles, content.dataProfiles.get());
            SaveSettings(writers.settings, content.containsFrames);
        }
        db.commit(); // the engine syncs the new file here
        db.close();
    } catch (...) {
        // The engine's journal is not owned by `temp`, so it is removed here; the rethrow keeps
        // the error number for FileSave.
        QFile::remove(tempPath + QStringLiteral("-journal"));
        throw; // the temporary file goes with `temp`
    }

    // A replaced layout keeps its permissions; a new one gets read-write for the owner and read
    // for group and others.
    QFile::setPermissions(tempPath, target.exists() ? QFile::permissions(path)
                                                    : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // On POSIX systems std::rename replaces an existing target in one step, so the path holds
    // either the old layout or the new one.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) != 0)
        throw AppError(kPermissionDenied, QStringLiteral("The layout could not replace '%1'.")
                                              .arg(QDir::toNativeSeparators(path)));
    // After the rename the temporary name no longer exists; turning auto-removal off stops the
    // destructor from acting on it.
    temp.setAutoRemove(false);
    // The rename changed the folder's entries, which the commit's sync of the file itself does not
    // cover.
    SyncFolder(folder);
}

// "x" and "x." both give "x.mdb"; "x.db" and "" are returned unchanged.
QString LayoutSaveName(const QString& chosen)
{
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    QString name = chosen;
    if (!name.endsWith(QLatin1Char('.')))
        name += QLatin1Char('.');
    return name + kLayoutFileExtension;
}

// A loaded "/data/a.mdb" offers folder "/data/" and name "a.mdb". A relative path is made absolute
// against the working folder, and a blank one falls back to userDir with no name.
LayoutSaveOffer OfferedLayoutSave(const QString& userDir, const QString& currentLayoutFile)
{
    const QString loaded = currentLayoutFile.trimmed();
    if (loaded.isEmpty())
        return {userDir, QString()};
    const QFileInfo file(loaded);
    return {file.absolutePath() + QLatin1Char('/'), file.fileName()};
}

bool FileSave(const std::function<QString()>& chooseFile, bool containsFrames)
{
    ProcScope proc("FileSave");
    // Each pass asks for a name again, so a declined overwrite or a handled error brings back the
    // file choice. Only an empty choice, a written file or a failure that is not retried ends the
    // loop.
    for (;;) {
        // A null chooser counts as an empty choice and ends the command with false.
        const QString file = LayoutSaveName(chooseFile ? chooseFile().trimmed() : QString());
        if (file.isEmpty())
            return false;
        // Only a file that exists and has content is asked about; an empty file is replaced
        // without a question.
        if (IsNonEmptyFile(file)
            && CurrentDialogs().ask(file + QStringLiteral(" already exists.  Overwrite?"), DefaultTitle(),
                                    Buttons::YesNo) != Answer::Yes)
            continue;
        LayoutContent content{gPromptCells.get(), gPromptProfiles.get(), gDataProfiles.get(), containsFrames};
        bool again = false;
        bool saved = false;
        proc.step(
            [&] {
                SaveLayoutFile(file, content);
                saved = true;
            },
            [&](const AppError& e) {
                // Both numbers thrown by SaveLayoutFile lead back to the file choice. A read-only
                // target and a failed rename share number 70, and so they share the "in use"
                // message.
                if (e.number() == kPermissionDenied) {
                    CurrentDialogs().message(
                        QStringLiteral("The destination file is in use.. please select another name."));
                    again = true;
                    return ErrLeave;
                }
                if (e.number() == kPathFileAccessError) {
                    CurrentDialogs().message(e.description());
                    again = true;
                    return ErrLeave;
                }
                return ErrRaise;
            });
        if (again)
            continue;
        // Abort, or Ignore after a failed write: nothing was saved, so the
        // file does not become the current layout.
        if (!saved)
            return false;
        gCurrentLayoutFile = file;
        return true;
    }
}

} // namespace ff
