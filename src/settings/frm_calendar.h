#pragma once
// "Calendar": a date picked on a month calendar, with buttons that step a
// day, a week or a month, jump to today or to 1/1/1900 (which stored
// records use for a pending sale). With Quick Exit ticked, any of those
// buttons closes the form at once as OK would.

#include <QDate>
#include <QDialog>
#include <memory>

namespace Ui {
class frmCalendar;
}

namespace ff {

// The date Cancel leaves in the visible calendar: the platform's day 0.
QDate CalendarDayZero();

class frmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit frmCalendar(QWidget* parent = nullptr);
    // Unloading saves Quick Exit.
    ~frmCalendar() override;

    Ui::frmCalendar& ui() { return *ui_; }
    // The visible calendar's date: the result.
    QDate Value() const;

public slots:
    // OK when Quick Exit is ticked.
    void CheckExit();
    void cmdOk_Click();
    void cmdCancel_Click();

private:
    // Moves the hidden calendar, which the visible one follows.
    void step(int days, int months);

    std::unique_ptr<Ui::frmCalendar> ui_;
};

// Shows the calendar modally on `start` (today when invalid) and returns
// its date after OK, double click or Quick Exit; day zero after Cancel.
QDate PickDate(QWidget* parent, QDate start = {});

} // namespace ff
