// The main form's working databases: the field map, the link database and
// the target Databook with its table and field lists.
#include "main_window/frm_main.h"

#include "ui_frm_main.h"

#include "appraisal_link/field_map.h"
#include "common/files.h"
#include "databook/ado_connect.h"
#include "databook/ado_connection_class.h"
#include "databook/databook_check.h"
#include "databook/databook_save.h"
#include "databook/databook_target.h"
#include "databook/db_connection.h"
#include "databook/working_connections.h"
#include "layouts/layout_load.h"
#include "main_window/main_shell.h"
#include "main_window/preference_globals.h"
#include "main_window/working_databases.h"
#include "platform/dialogs/dialogs.h"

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

bool frmMain::databookPresent() const
{
    if (databookRefused_)
        return false;
    return TargetDatabookPresent();
}

void frmMain::databookStep(const std::function<void()>& step)
{
    if (databookRefused_)
        return;
    try {
        step();
    } catch (const AppError& e) {
        refuseDatabook(e.description());
    }
}

void frmMain::refuseDatabook(const QString& message)
{
    databookRefused_ = true;
    AdoDataBook.Close();
    AdoDataBook.setConnectionString(QString());
    SetMainTitle();
    if (!message.isEmpty())
        CurrentDialogs().message(message);
}

} // namespace ff
