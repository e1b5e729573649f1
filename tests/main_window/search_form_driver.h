#pragma once
// Works the comparables search form that a main-window button opens: the
// button returns only once the modal form is closed, so the test's steps
// run on the open form from the event loop, and the form is closed after
// them when they left it open.

#include "databook/frm_sql.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace ff::test {

inline void WorkSearchForm(QToolButton* button, const std::function<void(frmSql&)>& onForm)
{
    ASSERT_NE(button, nullptr);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        frmSql* open = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmSql*>(w); f && f->isVisible())
                open = f;
        ASSERT_NE(open, nullptr);
        onForm(*open);
        open->close(); // when the form is still open
        ran = true;
    });
    // A window started without a Databook keeps its tabs disabled; the
    // button's own signal stands for the user's click.
    emit button->clicked();
    EXPECT_TRUE(ran) << button->objectName().toStdString();
}

} // namespace ff::test
