// frmName: the name of a new target cell, as its caller reads it.
#include "editors/frm_name.h"
#include "ui_frm_name.h"

#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace ff {
namespace {

// Builds a bare form with no caller: the label text is fixed, and OK on "  lot size " gives "LOT
// SIZE" because the outer spaces are dropped, the inner space is kept and the letters are
// upper-cased.
TEST(FrmName, OkGivesTheNameTrimmedAndUpperCasedAndCancelGivesNone)
{
    frmName form;
    EXPECT_EQ(form.ui().lblDataName->text(), QStringLiteral("Name: (it must be unique)"));
    form.ui().txtname->setText(QStringLiteral("  lot size "));
    form.ui().cmdOk->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.name(), QStringLiteral("LOT SIZE"));

    // Cancel on the same form after an accepted OK empties the name, so a caller gets no name from
    // a cancelled form even if one was typed and taken before.
    form.ui().cmdCancel->click();
    EXPECT_EQ(form.name(), QString());
}

TEST(FrmName, EnterInTheNameBoxActsAsOk)
{
    frmName form;
    int shown = 0;
    // A zero-delay timer runs only once exec() has started its event loop, so the text and the
    // Return key reach a dialog that is already showing; shown proves it ran exactly once.
    QTimer::singleShot(0, &form, [&] {
        ++shown;
        form.ui().txtname->setText(QStringLiteral("garage"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(form.ui().txtname, &enter);
    });
    // If Return did not close the dialog, this rejects it, exec() returns Rejected and the test
    // fails instead of hanging.
    QTimer::singleShot(10000, &form, &QDialog::reject); // the bound on the wait
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(form.name(), QStringLiteral("GARAGE"));
}

} // namespace
} // namespace ff
