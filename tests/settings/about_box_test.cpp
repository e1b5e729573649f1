// The about box, the door it opens to expert mode, and the expert code.
#include "settings/expert_mode.h"
#include "settings/frm_about_box.h"


#include "common/clock.h"
#include "common/ini_file.h"
#include "common/program_version.h"
#include "support/temp_drive_root.h"

#include "support/form_child.h"

#include <gtest/gtest.h>

#include <QAction>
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

// A main window with the expert controls as the toolbar names them.
class ExpertWindow {
public:
    ExpertWindow()
    {
        for (int i = 0; i <= 2; ++i) {
            auto* image = new QAction(&window);
            image->setObjectName(QStringLiteral("imaFieldferry_%1").arg(i));
            images << image;
            auto* label = new QLabel(&window);
            label->setObjectName(QStringLiteral("lblFieldferry_%1").arg(i));
            labels << label;
        }
        window.show();
    }
    // Images 0-2 and labels 1-2 as visible flags, then label 0.
    QList<bool> state() const
    {
        return {images[0]->isVisible(), images[1]->isVisible(), images[2]->isVisible(),
                labels[1]->isVisible(), labels[2]->isVisible(), labels[0]->isVisible()};
    }
    QMainWindow window;
    QList<QAction*> images;
    QList<QLabel*> labels;
};

QList<frmProPassword*> PasswordForms()
{
    QList<frmProPassword*> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmProPassword*>(w); f && f->isVisible())
            forms << f;
    return forms;
}

void PressOk(frmAboutBox* box, Qt::KeyboardModifiers modifiers)
{
    QPushButton* ok = test::Child<QPushButton>(box, "Cmd_OK");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), ok->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, modifiers);
    QApplication::sendEvent(ok, &press);
}

void Unload() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

TEST(ExpertCode, TodaysMonthThenDayOpensExpertMode)
{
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(CheckPasswordLength(typed), c.length);
        EXPECT_EQ(CheckPasswordLength(typed) && CheckPasswordCode(typed, today), c.code);
    }
}

TEST(ExpertCode, ShowExpertButtonsLeavesTheCaptureLabelAlone)
{
    ExpertWindow main;
    main.labels[0]->setVisible(false);
    ShowExpertButtons(&main.window, false);
    EXPECT_EQ(main.state(), (QList<bool>{false, false, false, false, false, false}));
    main.labels[0]->setVisible(true);
    ShowExpertButtons(&main.window, true);
    EXPECT_EQ(main.state(), (QList<bool>{true, true, true, true, true, true}));
    main.labels[0]->setVisible(false);
    ShowExpertButtons(&main.window, true);
    EXPECT_FALSE(main.labels[0]->isVisible());
}

TEST(AboutBox, ShowsTheProductNameFromTheSettingsFileAndTheVersion)
{
    test::TempDriveRoot root;
    IniWrite(root.file(QStringLiteral("Windows/FFERRY.INI")), QStringLiteral("Program Alias"),
             QStringLiteral("Fieldferry"), QStringLiteral("Fieldferry Office"));
    ExpertWindow main;
    QPointer<frmAboutBox> box = ShowAboutBox(&main.window);
    EXPECT_EQ(test::Child<QLabel>(box, "lblProductname")->text(), QStringLiteral("Fieldferry Office"));
    EXPECT_EQ(test::Child<QLabel>(box, "LblVersion")->text(), QStringLiteral("Version ") + ProgramVersionText());
    EXPECT_TRUE(ProgramVersionText().contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))));
    test::Child<QPushButton>(box, "Cmd_OK")->click();
    Unload();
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpertWindow main;
        QPointer<frmAboutBox> box = ShowAboutBox(&main.window);
        PressOk(box, c.modifiers);
        Unload();
        EXPECT_TRUE(box.isNull()) << "the press closes the box at once";
        const QList<frmProPassword*> forms = PasswordForms();
        EXPECT_EQ(forms.size(), c.opens ? 1 : 0);
        for (frmProPassword* f : forms)
            delete f;
    }
}

TEST(AboutBox, PasswordFormShowsOrHidesTheExpertButtonsByItsLastOk)
{
    const FixedClock clock(QDateTime(QDate(2024, 11, 5), QTime(9, 0)));
    ExpertWindow main;
    gExpertGranted = false;

    auto enter = [&](const QString& typed) {
        QPointer<frmProPassword> form = new frmProPassword(&main.window);
        form->show();
        test::Child<QLineEdit>(form, "txtPassword")->setText(typed);
        test::Child<QPushButton>(form, "cmdOk")->click();
        Unload();
        EXPECT_TRUE(form.isNull());
    };

    enter(QStringLiteral("11-05"));
    EXPECT_TRUE(gExpertGranted);
    EXPECT_EQ(main.state().mid(0, 5), (QList<bool>{true, true, true, true, true}));

    enter(QStringLiteral("11-06"));
    EXPECT_FALSE(gExpertGranted);
    EXPECT_EQ(main.state().mid(0, 5), (QList<bool>{false, false, false, false, false}));

    // Cancel does nothing; the close box applies the last result again.
    ShowExpertButtons(&main.window, true);
    QPointer<frmProPassword> form = new frmProPassword(&main.window);
    form->show();
    test::Child<QPushButton>(form, "cmdCancel")->click();
    Unload();
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(main.images[0]->isVisible());
    form->close();
    Unload();
    EXPECT_TRUE(form.isNull());
    EXPECT_FALSE(main.images[0]->isVisible());
}
