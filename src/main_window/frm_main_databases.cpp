// The main form's working databases: the field map, the link database and
// the target Databook with its table and field lists.
#include "main_window/frm_main.h"

#include "ui_frm_main.h"

#include "appraisal_link/databook_grid.h"
#include "appraisal_link/field_map.h"
#include "common/files.h"
#include "databook/ado_connect.h"
#include "databook/ado_connection_class.h"
#include "databook/databook_check.h"
#include "databook/databook_save.h"
#include "databook/databook_target.h"
#include "databook/databook_wait.h"
#include "databook/db_connection.h"
#include "databook/shown_data_source.h"
#include "databook/working_connections.h"
#include "layouts/layout_load.h"
#include "main_window/main_shell.h"
#include "main_window/preference_globals.h"
#include "main_window/working_databases.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>

namespace ff {

void frmMain::OpenWorkingDatabases()
{
    // A first start gets the built-in field map in the program folder.
    gFieldMapConnection = FieldMapConnectionText(gAppDir, gZolt700AppDir);
    const QString links = QStringLiteral("LayoutLink.mdb");
    const QString linkPath = WorkingDatabaseFolder(links) + links;
    gLayoutLinkConnection = JetConnectionText(linkPath);
    adoComp2vrn10.setConnectionString(gFieldMapConnection);
    // Created from its schema on the first run.
    OpenLayoutLink(linkPath);
    CheckLayoutLinkTable(linkPath);
    databookStep([this] { ConnectTargetDatabook(); });
}

void frmMain::ConnectTargetDatabook()
{
    if (TargetDatabookPresent())
        AdoSetDataSource(AdoDataBook, TargetDatabookPath());
}

void frmMain::ListDatabookTables()
{
    if (TargetDatabookPresent())
        listDatabook(TargetDatabookPath(), gTargetTable);
}

void frmMain::listDatabook(const QString& path, const QString& table)
{
    ListTables(path, state.lstTables);
    if (!connection_)
        connection_ = std::make_unique<AdoConnectionClass>();
    connection_->OpenAccess(path, QString());
    LstFieldNames(connection_->Connection(), table, state.lstDatFields, state.lstFieldTypes);
}

void frmMain::SetClickFormsTarget()
{
    gClickFormsDir = ReadClickFormsDataBasePath();
    if (gTargetVendor == kClickForms) {
        QString folder = gClickFormsDir;
        CkRSlash(folder);
        const QString path = folder + QStringLiteral("comparables.mdb");
        if (!Fileexists(path)) {
            CurrentDialogs().message(
                path + QStringLiteral(" does not exist.  Please reinstall the software or contact your software provider."));
            return;
        }
        CkRSlash(gClickFormsDir);
        gTargetDir = gClickFormsDir;
        gTargetDataFile = QStringLiteral("Comparables.mdb");
        gTargetTable = QStringLiteral("comps");
    }
    CheckTargetMenu(*this, gTargetVendor);
}

void frmMain::setTargetMenuChecks(bool makersDatabook, bool clickForms)
{
    ui_->SetupMenuItem_3->setChecked(makersDatabook);
    ui_->SetupMenuItem_4->setChecked(clickForms);
}

QString frmMain::activeReportPath()
{
    return services.activeReportPath ? services.activeReportPath() : QString();
}

void frmMain::databookConnected(bool checkPutOff)
{
    heldDatabook_.clear();
    if (checkPutOff)
        heldDatabook_.held(AdoDataBook.dataSource(), true);
}

bool frmMain::databookPresent() const
{
    if (databookRefused_)
        return false;
    return TargetDatabookPresent();
}

void frmMain::databookStep(const std::function<void()>& step)
{
    // Its check put off, the Databook's steps wait until it is made.
    if (databookRefused_ || heldDatabook_.checkPending())
        return;
    const QString source = AdoDataBook.dataSource();
    try {
        DatabookWait wait(source);
        step();
    } catch (const DatabookHeld& e) {
        // Held since its check: kept, and checked again once it is free.
        heldDatabook_.held(source, true);
        CurrentDialogs().message(DatabookHeldAtCheck(source, e.whatHeldIt()));
    } catch (const AppError& e) {
        refuseDatabook(e.description());
    }
}

void frmMain::checkTargetDatabook()
{
    heldDatabook_.clear();
    if (AdoDataBook.connectionString().isEmpty())
        return;
    QString held;
    if (Check4NewListingFields(AdoDataBook, WorksWithoutDatabookNote(), &held))
        return;
    if (held.isEmpty()) {
        refuseDatabook(QString());
        return;
    }
    // Not refused: the window keeps its Databook and opens it once the
    // other program lets go of it.
    heldDatabook_.held(AdoDataBook.dataSource(), true);
    CurrentDialogs().message(DatabookHeldAtCheck(AdoDataBook.dataSource(), held));
}

bool frmMain::openHeldDatabook()
{
    if (!heldDatabook_.checkPending())
        return true;
    // A page handed over while the check waits comes after it.
    const PagesHeld held(*this);
    checkTargetDatabook();
    if (databookRefused_ || heldDatabook_.isHeld())
        return false;
    // What the start or the choice left for after the check.
    databookStep([this] { ListDatabookTables(); });
    databookStep([this] { FillDatabookGridFields(AdoDataBook, msfDatabook()); });
    SetMainTitle();
    SetTabCaptions();
    CurrentDialogs().message(QStringLiteral("The Databook %1 is open now: the other program has let go of it.")
                                 .arg(QDir::toNativeSeparators(ShownDataSource(AdoDataBook.dataSource()))));
    return true;
}

void frmMain::databookFree()
{
    if (unloaded_ || !openHeldDatabook())
        return;
    // The stored record of the page shown, which its look-up passed over.
    const int tab = ui_->TabFieldferry->currentIndex();
    if (tab == 1)
        ShowOrvKeyRecord();
    else if (tab == 2)
        ShowDatabookKeyRecord();
}

void frmMain::lookUpDatabook(const QString& key, const std::function<void()>& lookUp)
{
    if (!databookPresent() || heldDatabook_.isHeld())
        return;
    const QString source = AdoDataBook.dataSource();
    // A page handed over while the look-up waits comes after it: the
    // record shown is the page's it was looked up for.
    const PagesHeld held(*this);
    try {
        DatabookWait wait(source);
        lookUp();
    } catch (const DatabookHeld& e) {
        // The pages that come meanwhile pass it over; the record of the
        // page shown then is looked up once the Databook is free.
        heldDatabook_.held(source, false);
        CurrentDialogs().message(QStringLiteral("The Databook's record of %1 could not be read: %2  Fieldferry shows it "
                                                "once the other program has let go of the Databook.")
                                     .arg(UTrim(key), e.whatHeldIt()));
    }
}

void frmMain::refuseDatabook(const QString& message)
{
    databookRefused_ = true;
    heldDatabook_.clear();
    AdoDataBook.Close();
    AdoDataBook.setConnectionString(QString());
    SetMainTitle();
    if (!message.isEmpty())
        CurrentDialogs().message(message);
}

} // namespace ff
