// The notice the program shows while a long step runs beside its window:
// the step's words as written (a Databook's path may hold anything), the
// time it has taken, the words of a step inside it while that one lasts,
// and nothing once the step has ended.
#include "platform/dialogs/busy_notice.h"
#include "support/shown_text.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>

namespace ff {
namespace {

QDialog* ShownNotice()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == QLatin1String("BusyNotice") && d->isVisible())
            return d;
    return nullptr;
}

// The notice's words, and the time it shows.
QStringList ShownWords()
{
    QStringList shown;
    if (QDialog* notice = ShownNotice())
        for (QLabel* label : notice->findChildren<QLabel*>())
            shown << test::ShownText(label);
    return shown;
}

TEST(BusyNotices, TheStepsWordsAndItsTimeShowUntilItEnds)
{
    const QString outer = QStringLiteral("Bringing the Databook /home/ann/<b>Books</b>/comps.mdb up to date");
    const QString inner = QStringLiteral("Waiting for Fieldferry of bob on office-2");
    {
        const BusyNotice step(outer);
        ASSERT_TRUE(test::WaitFor([] { return ShownNotice() != nullptr; }, 10000));
        const QStringList first = ShownWords();
        ASSERT_EQ(first.size(), 2);
        EXPECT_EQ(first[0], outer);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^0:0[0-9]$")).match(first[1]).hasMatch()) << first[1].toStdString();
        // The seconds count on.
        EXPECT_TRUE(test::WaitFor([&] { return ShownWords().value(1) > first[1]; }, 10000))
            << ShownWords().join(u'|').toStdString();
        {
            const BusyNotice within(inner);
            EXPECT_EQ(ShownWords().value(0), inner);
        }
        EXPECT_EQ(ShownWords().value(0), outer);
    }
    EXPECT_EQ(ShownNotice(), nullptr);
}

} // namespace
} // namespace ff
