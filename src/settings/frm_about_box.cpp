/*
 * Builds the about box and the expert-mode password form. The about box filters its OK button's
 * mouse presses, so it closes on the press itself; with Ctrl alone held it first opens the
 * password form, owned by the main window. The password form's OK writes gExpertGranted, and its
 * first done() passes that value to the main window's expert buttons and deletes the form.
 */
#include "settings/frm_about_box.h"

#include "ui_frm_about_box.h"
#include "ui_frm_pro_password.h"

#include "common/program_version.h"
#include "platform/controls/form_helpers.h"
#include "platform/controls/tag_form_binding.h"
#include "settings/expert_mode.h"

#include <QIcon>
#include <QMouseEvent>

// The pictures live in the static library, whose resources register only
// when asked.
static void InitSettingsIcons() { Q_INIT_RESOURCE(settings_icons); }

namespace ff {

QIcon ProgramPicture()
{
    // A function-local static runs the resource registration once, on the first call, before the
    // icon path is looked up.
    static const bool registered = (InitSettingsIcons(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/settings/program.svg"));
}

frmAboutBox::frmAboutBox(QWidget* mainWindow)
    : QDialog(mainWindow), ui_(std::make_unique<Ui::frmAboutBox>()), mainWindow_(mainWindow)
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    ui_->Image1->setPixmap(ProgramPicture().pixmap(ui_->Image1->maximumSize()));
    TagLoadForm(this);
    ui_->LblVersion->setText(QStringLiteral("Version ") + ProgramVersionText());
    SetTop(this);
    connect(ui_->Cmd_OK, &QPushButton::clicked, this, &frmAboutBox::Cmd_OK_Click);
    ui_->Cmd_OK->installEventFilter(this);
}

frmAboutBox::~frmAboutBox() = default;

void frmAboutBox::Cmd_OK_Click() { close(); }

bool frmAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->Cmd_OK && event->type() == QEvent::MouseButtonPress) {
        Cmd_OK_MouseDown(static_cast<QMouseEvent*>(event)->modifiers());
        // Returning true swallows the press, so the button never goes down and a mouse click never
        // reaches clicked or Cmd_OK_Click; that slot still answers clicks that come from the
        // keyboard.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAboutBox::Cmd_OK_MouseDown(Qt::KeyboardModifiers shift)
{
    // Ctrl alone; with Shift or Alt as well it does not count.
    if ((shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier) {
        // The form is parented to the main window, not to the box, so it survives the close that
        // follows; the box deletes itself on close.
        auto* password = new frmProPassword(mainWindow_);
        password->show();
    }
    // The box goes with the press, before the button is released.
    close();
}

frmProPassword::frmProPassword(QWidget* mainWindow)
    : QDialog(mainWindow), ui_(std::make_unique<Ui::frmProPassword>()), mainWindow_(mainWindow)
{
    ui_->setupUi(this);
    setModal(false);
    connect(ui_->cmdOk, &QPushButton::clicked, this, &frmProPassword::cmdOk_Click);
}

frmProPassword::~frmProPassword() = default;

void frmProPassword::cmdOk_Click()
{
    const QString typed = ui_->txtPassword->text();
    // The length check runs first. The result replaces any earlier grant, so a wrong code after a
    // right one turns expert mode off again.
    gExpertGranted = CheckPasswordLength(typed) && CheckPasswordCode(typed);
    accept();
}

void frmProPassword::done(int result)
{
    QDialog::done(result);
    // The flag lets only the first close update the buttons and queue the deletion.
    if (unloaded_)
        return;
    unloaded_ = true;
    ShowExpertButtons(mainWindow_, gExpertGranted);
    // The form has no WA_DeleteOnClose, so it is deleted here, after the dialog has finished.
    deleteLater();
}

frmAboutBox* ShowAboutBox(QWidget* mainWindow)
{
    auto* box = new frmAboutBox(mainWindow);
    box->show();
    return box;
}

} // namespace ff
