// The about box, the door it opens to expert mode, and the expert code.
// What the door does to the main window's toolbar: expert_toolbar_test.
#include "settings/expert_mode.h"
#include "settings/frm_about_box.h"


#include "common/ini_file.h"
#include "common/program_version.h"
#include "support/temp_drive_root.h"

#include "support/form_child.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace ff;

namespace {

QList<frmProPassword*> PasswordForms()
{
    QList<frmProPassword*> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmProPassword*>(w); f && f->isVisible())
            forms << f;
    return forms;
}

// Sends a raw left-button press with the given modifiers instead of calling click(), because only
// a press event carries the keys held; the box reads those keys to decide whether the password
// form opens.
void PressOk(frmAboutBox* box, Qt::KeyboardModifiers modifiers)
{
    QPushButton* ok = test::Child<QPushButton>(box, "Cmd_OK");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), ok->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, modifiers);
    QApplication::sendEvent(ok, &press);
}

// Destroys every object waiting for deferred deletion right away, so a QPointer to a form that
// unloaded itself reads null immediately after.
void Unload() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

TEST(ExpertCode, TodaysMonthThenDayOpensExpertMode)
{
    // A fixed today keeps the expected codes independent of the clock: month 03 then day 07.
    const QDate today(2024, 3, 7);
    struct Case {
        const char* typed;
        bool length;
        bool code;
    } cases[] = {
        {"03-07", true, true},
        {"0307", true, true},
        {"03 / 07", true, true},    // other characters are ignored
        {"x03-2024-07", true, true}, // only the ends count
        {"07-03", true, false},     // day first is wrong
        {"03-06", true, false},
        {"037", false, false},      // too short to be looked at
        {"    ", false, false},     // blanks only
        {"03-0", true, false},
        {"ab03", true, false},      // digits "03" are too few
    };
    // The code column is expected only as length && code, so any case that fails the length check,
    // like "037" or four blanks, must expect false for both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(CheckPasswordLength(typed), c.length);
        // "x03-2024-07" passes because only the first two and last two digits are compared, e.g.
        // 03 and 07; "ab03" passes length yet holds only two digits, so the code fails.
        EXPECT_EQ(CheckPasswordLength(typed) && CheckPasswordCode(typed, today), c.code);
    }
}

TEST(AboutBox, ShowsTheProductNameFromTheSettingsFileAndTheVersion)
{
    test::TempDriveRoot root;
    // Writes the alias the box must show as the product name; the label is compared with this
    // value, not with a built-in name.
    IniWrite(root.file(QStringLiteral("Windows/FFERRY.INI")), QStringLiteral("Program Alias"),
             QStringLiteral("Fieldferry"), QStringLiteral("Fieldferry Office"));
    QMainWindow main;
    QPointer<frmAboutBox> box = ShowAboutBox(&main);
    EXPECT_EQ(test::Child<QLabel>(box, "lblProductname")->text(), QStringLiteral("Fieldferry Office"));
    EXPECT_EQ(test::Child<QLabel>(box, "LblVersion")->text(), QStringLiteral("Version ") + ProgramVersionText());
    // The version must be exactly three dot-separated numbers such as "1.2.3", and the label adds
    // only the "Version " prefix.
    EXPECT_TRUE(ProgramVersionText().contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))));
    test::Child<QPushButton>(box, "Cmd_OK")->click();
    Unload();
    // Null means OK deleted the box rather than just hiding it.
    EXPECT_TRUE(box.isNull());
}

TEST(AboutBox, OnlyCtrlAloneOnTheOkButtonOpensThePasswordForm)
{
    test::TempDriveRoot root;
    struct Case {
        const char* what;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    } cases[] = {
        {"Ctrl", Qt::ControlModifier, true},
        {"Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier, false},
        {"Ctrl+Alt", Qt::ControlModifier | Qt::AltModifier, false},
        {"no key", Qt::NoModifier, false},
    };
    // Each case builds a fresh window and box. The password forms are top-level, so they are
    // deleted at the end of each case, or they would be counted again in the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMainWindow main;
        QPointer<frmAboutBox> box = ShowAboutBox(&main);
        PressOk(box, c.modifiers);
        Unload();
        // The press unloads the box in every case, whether or not the password form opens.
        EXPECT_TRUE(box.isNull()) << "the press closes the box at once";
        const QList<frmProPassword*> forms = PasswordForms();
        EXPECT_EQ(forms.size(), c.opens ? 1 : 0);
        for (frmProPassword* f : forms)
            delete f;
    }
}
