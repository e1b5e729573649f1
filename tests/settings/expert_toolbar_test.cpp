// Expert mode reached by both of its doors in the real main window: the
// window's own key (Ctrl+Alt+Shift+X) and the about box (Ctrl on its OK
// button, then today's code in the password form). Both give the one
// expert toolbar, every button and caption in a place of its own; a wrong
// code gives the plain toolbar back, laid out as the window starts.
#include "main_window/main_window_fixture.h"

#include "common/clock.h"
#include "settings/expert_mode.h"
#include "settings/frm_about_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

using namespace ff;

namespace {

// Where each shown control of the toolbar stands; hidden ones are left out.
using ToolbarPlaces = QMap<QString, QRect>;

class ExpertToolbar : public test::StartedMainWindow {
protected:
    void SetUp() override
    {
        StartedMainWindow::SetUp();
        gExpertGranted = false;
        form->show();
    }
    void TearDown() override
    {
        gExpertGranted = false;
        StartedMainWindow::TearDown();
    }

    QWidget* toolbar() const { return find<QWidget>(QStringLiteral("fraToolbar")); }

    ToolbarPlaces places() const
    {
        ToolbarPlaces shown;
        for (QWidget* w : toolbar()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isVisibleTo(form.get()) && !w->objectName().isEmpty())
                shown.insert(w->objectName(), w->geometry());
        }
        return shown;
    }

    // Pairs of shown controls that lie on one another, and controls that
    // stick out of the toolbar.
    QStringList faults() const
    {
        QStringList found;
        const ToolbarPlaces shown = places();
        for (auto a = shown.cbegin(); a != shown.cend(); ++a) {
            if (!toolbar()->rect().contains(a.value()))
                found << a.key() + QStringLiteral(" outside the toolbar");
            for (auto b = std::next(a); b != shown.cend(); ++b) {
                if (a.value().intersects(b.value()))
                    found << a.key() + QStringLiteral(" on ") + b.key();
            }
        }
        return found;
    }

    void pressExpertKey()
    {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        QCoreApplication::sendEvent(form->windowHandle(), &event);
    }

    // Help > About and a mouse press on its OK with Ctrl held: the
    // password form it opens.
    QPointer<frmProPassword> openPasswordForm()
    {
        QPointer<frmAboutBox> box = ShowAboutBox(form.get());
        auto* ok = box->findChild<QPushButton*>(QStringLiteral("Cmd_OK"));
        EXPECT_NE(ok, nullptr);
        if (!ok)
            return nullptr;
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, ok->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::ControlModifier);
        QApplication::sendEvent(ok, &press);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull()) << "the press closes the about box";
        QPointer<frmProPassword> password;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* f = qobject_cast<frmProPassword*>(w); f && f->isVisible())
                password = f;
        }
        EXPECT_FALSE(password.isNull()) << "no password form";
        return password;
    }

    // The code typed into the password form and OK pressed.
    void enterCodeThroughAboutBox(const QString& code)
    {
        QPointer<frmProPassword> password = openPasswordForm();
        ASSERT_FALSE(password.isNull());
        password->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(code);
        password->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(password.isNull());
    }

    // The password form left by its close box, without OK.
    void closePasswordFormUnanswered()
    {
        QPointer<frmProPassword> password = openPasswordForm();
        ASSERT_FALSE(password.isNull());
        // Its Cancel does nothing.
        password->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(password.isNull());
        EXPECT_TRUE(password->isVisible());
        password->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(password.isNull());
    }

    bool shown(const char* name) const { return places().contains(QString::fromLatin1(name)); }

    const FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
};

TEST_F(ExpertToolbar, BothDoorsGiveOneToolbarWithNoButtonOnAnother)
{
    const ToolbarPlaces plain = places();
    EXPECT_TRUE(faults().isEmpty()) << faults().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(shown("imaFieldferry_3"));

    pressExpertKey();
    const ToolbarPlaces byKey = places();
    EXPECT_TRUE(faults().isEmpty()) << faults().join(QLatin1Char('\n')).toStdString();
    for (const char* name : {"imaFieldferry_1", "lblFieldferry_0", "imaFieldferry_2", "lblFieldferry_1",
                             "imaFieldferry_3", "lblFieldferry_2", "imahelp", "lblTutorials"})
        EXPECT_TRUE(shown(name)) << name;

    // A wrong code: the plain toolbar, as the window started.
    enterCodeThroughAboutBox(QStringLiteral("12-15"));
    EXPECT_EQ(places(), plain);

    // Today's code: the toolbar the key gives, control for control.
    enterCodeThroughAboutBox(QStringLiteral("12-14"));
    EXPECT_TRUE(faults().isEmpty()) << faults().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(places(), byKey);
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblFieldferry_0"))->text(), QStringLiteral("Idle"));
}

TEST_F(ExpertToolbar, ThePasswordFormAppliesItsLastOkHoweverItCloses)
{
    // Closed unanswered before any right code: the plain toolbar stays.
    closePasswordFormUnanswered();
    EXPECT_FALSE(shown("imaFieldferry_3"));
    EXPECT_TRUE(shown("imaFieldferry_2"));

    enterCodeThroughAboutBox(QStringLiteral("12-14"));
    EXPECT_TRUE(gExpertGranted);
    EXPECT_TRUE(shown("imaFieldferry_3"));
    closePasswordFormUnanswered();
    EXPECT_TRUE(shown("imaFieldferry_3"));

    // A right code followed by a wrong one: plain again, its Fieldferry
    // button kept.
    enterCodeThroughAboutBox(QStringLiteral("12-15"));
    EXPECT_FALSE(gExpertGranted);
    EXPECT_FALSE(shown("imaFieldferry_3"));
    EXPECT_FALSE(shown("imaFieldferry_1"));
    EXPECT_TRUE(shown("imaFieldferry_2"));
    EXPECT_TRUE(faults().isEmpty()) << faults().join(QLatin1Char('\n')).toStdString();
}

} // namespace
