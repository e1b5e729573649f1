/*
 * A hidden, frameless tool window used only for its pop-up menu. setHelpMenu lists the help
 * folder's files that match a prefix and pattern, and captions up to kItems menu actions from
 * them. A chosen item starts its file through the shell launcher. ShowHelpMenu creates the window,
 * pops the menu up, and closes the window when the menu hides; WA_DeleteOnClose then deletes it.
 */
#include "settings/frm_help.h"

#include "ui_frm_help.h"

#include "common/files.h"
#include "common/path_case.h"
#include "common/shell_launch.h"

#include <QMenu>
#include <algorithm>

namespace ff {

frmhelp::frmhelp(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::frmhelp>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    // The menu is popped up on its own, never opened from the menu bar.
    ui_->HelpMenu->menuAction()->setVisible(false);
    filhelpfiles_.formName = objectName();
    filhelpfiles_.Pattern = QStringLiteral("*.exe");
    for (int i = 1; i <= kItems; ++i)
        connect(HelpMenuItem(i), &QAction::triggered, this, [this, i] { HelpMenuItem_Click(i); });
}

frmhelp::~frmhelp() = default;

QMenu* frmhelp::HelpMenu() const { return ui_->HelpMenu; }

QAction* frmhelp::HelpMenuItem(int index) const
{
    // Actions are found by object name, HelpMenuItem_1 to HelpMenuItem_20; a name missing from the
    // form yields null.
    return findChild<QAction*>(QStringLiteral("HelpMenuItem_%1").arg(index));
}

void frmhelp::setHelpMenu(const QString& appDir, const QString& prefix, const QString& pattern)
{
    QString folder = appDir;
    CkRSlash(folder);
    // Path keeps the case given here; HelpMenuItem_Click resolves the folder's real case before it
    // builds the program path.
    filhelpfiles_.Path = folder + QStringLiteral("HELP");
    filhelpfiles_.Pattern = prefix + pattern;
    filhelpfiles_.Refresh();
    ui_->filhelpfiles->clear();
    ui_->filhelpfiles->addItems(filhelpfiles_.entries());
    // Only the first kItems entries get a menu item; any further entries stay in the list without
    // one.
    const int n = std::min(filhelpfiles_.ListCount(), kItems);
    for (int i = 1; i <= n; ++i) {
        QAction* item = HelpMenuItem(i);
        item->setText(HelpPopupCaption(filhelpfiles_.List(i - 1)));
        item->setVisible(true);
        item->setEnabled(true);
    }
}

void frmhelp::HelpMenuItem_Click(int index)
{
    // Item numbers start at 1 and list entries at 0, so item 1 runs entry 0.
    const QString entry = filhelpfiles_.List(index - 1);
    if (!entry.isEmpty()) {
        QString folder = FindPathNoCase(filhelpfiles_.Path);
        CkRSlash(folder);
        const QString program = folder + entry;
        if (Fileexists(program)) {
            // The program or document opens as the user would open it; a
            // failure has nothing to say beyond the help not appearing.
            const ShellRequest request = PlanShellRequest(program, kShowNormal, {}, {}, QStringLiteral("open"));
            if (!request.failure)
                CurrentShellLauncher().launch(request);
        }
    }
    // The form closes on every path, including an empty entry or a missing file.
    close();
}

void ShowHelpMenu(const QString& appDir, const QPoint& at, const QString& prefix)
{
    auto* form = new frmhelp;
    form->setHelpMenu(appDir, prefix, QStringLiteral("*"));
    // Unloads after the chosen item has run (its handler closes the form
    // first) or when the menu is dismissed.
    QObject::connect(form->HelpMenu(), &QMenu::aboutToHide, form, [form] {
        // Queued, so the close runs after the menu has finished and after any action it triggered.
        QMetaObject::invokeMethod(form, &QWidget::close, Qt::QueuedConnection);
    });
    form->HelpMenu()->popup(at);
}

} // namespace ff
