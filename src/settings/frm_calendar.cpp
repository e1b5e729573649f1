/*
 * A date picker built from two calendars. The step buttons move calcCalendar, and each change of
 * its selection is copied to calCalendar, whose date is the result. Quick Exit is read into its
 * check box at construction and saved when the form is destroyed. PickDate runs the form modally
 * and reads the visible calendar afterwards.
 */
#include "settings/frm_calendar.h"

#include "ui_frm_calendar.h"

#include "common/clock.h"
#include "common/error_handling.h"
#include "platform/controls/tag_form_binding.h"

namespace ff {

QDate CalendarDayZero() { return QDate(1899, 12, 30); }

frmCalendar::frmCalendar(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmCalendar>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    for (QCalendarWidget* calendar : {ui_->calCalendar, ui_->calcCalendar})
        calendar->setMinimumDate(CalendarDayZero());
    const QDate today = CurrentDateTime().date();
    ui_->calcCalendar->setSelectedDate(today);
    ui_->calCalendar->setSelectedDate(today);
    ErrTagReadBkBoxTag(ui_->ckbQuickExit);

    connect(ui_->calcCalendar, &QCalendarWidget::selectionChanged, this,
            [this] { ui_->calCalendar->setSelectedDate(ui_->calcCalendar->selectedDate()); });
    // activated comes from a double click or Enter on a date and accepts at once.
    connect(ui_->calCalendar, &QCalendarWidget::activated, this, &frmCalendar::cmdOk_Click);
    const std::tuple<QPushButton*, int, int> steps[] = {
        {ui_->cmdYesterDay, -1, 0}, {ui_->cmdTomorrow, 1, 0}, {ui_->cmdLastWeek, -7, 0},
        {ui_->cmdNextWeek, 7, 0},   {ui_->cmdLastMonth, 0, -1}, {ui_->cmdNextMonth, 0, 1},
    };
    for (const auto& [button, days, months] : steps)
        // Copied into captures of their own: clang before 16 does not let a
        // lambda capture a structured binding (frmYesNo does the same).
        connect(button, &QPushButton::clicked, this, [this, days = days, months = months] {
            // Days are added before months. Example: from 31 January, Next Month adds 0 days and
            // then one month, and addMonths clamps the result to 28 or 29 February.
            step(days, months);
            CheckExit();
        });
    connect(ui_->cmdToday, &QPushButton::clicked, this, [this] {
        ui_->calcCalendar->setSelectedDate(CurrentDateTime().date());
        ui_->calCalendar->setSelectedDate(CurrentDateTime().date());
        CheckExit();
    });
    connect(ui_->cmdDayZero, &QPushButton::clicked, this, [this] {
        ui_->calcCalendar->setSelectedDate(QDate(1900, 1, 1));
        ui_->calCalendar->setSelectedDate(QDate(1900, 1, 1));
        CheckExit();
    });
    connect(ui_->cmdOk, &QPushButton::clicked, this, &frmCalendar::cmdOk_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmCalendar::cmdCancel_Click);
}

frmCalendar::~frmCalendar()
{
    // Saved on destruction, so Cancel and the close box keep the box's state as OK does.
    RunEvent("frmCalendar_Unload", [this] { TagSaveCheckBox(ui_->ckbQuickExit); });
}

QDate frmCalendar::Value() const { return ui_->calCalendar->selectedDate(); }

void frmCalendar::step(int days, int months)
{
    const QDate from = ui_->calcCalendar->selectedDate();
    ui_->calcCalendar->setSelectedDate(from.addDays(days).addMonths(months));
}

void frmCalendar::CheckExit()
{
    if (ui_->ckbQuickExit->isChecked())
        cmdOk_Click();
}

void frmCalendar::cmdOk_Click() { accept(); }

void frmCalendar::cmdCancel_Click()
{
    // Only the Cancel button sets day zero. Esc and the close box go straight to QDialog::reject
    // and leave the date as shown.
    ui_->calCalendar->setSelectedDate(CalendarDayZero());
    reject();
}

QDate PickDate(QWidget* parent, QDate start)
{
    frmCalendar form(parent);
    // An invalid start keeps the today the constructor selected.
    if (start.isValid()) {
        form.ui().calcCalendar->setSelectedDate(start);
        form.ui().calCalendar->setSelectedDate(start);
    }
    form.exec();
    // The exec result is not looked at; the visible calendar's date is returned whichever way the
    // form closed.
    return form.Value();
}

} // namespace ff
