// The Databook grid stands for the page captured: after the next record
// page was captured it shows that page's values and stored record, nothing
// the appraiser chose for the page before; the same page captured again
// (Alt+C) keeps what the appraiser chose to save.
#include "listing_pages_fixture.h"

#include "appraisal_link/databook_grid.h"
#include "platform/controls/flex_grid.h"
#include "ui_frm_main.h"

#include <QKeyEvent>
#include <QWindow>
#include <QLineEdit>
#include <QToolButton>

namespace ff::test {
namespace {

class DatabookGridPages : public ListingPagesWindow {
protected:
    FlexGrid& grid() const { return form->msfDatabook(); }
    QString city(int col) const
    {
        for (int row = 0; row < grid().Rows(); ++row)
            if (grid().TextMatrix(row, 0) == u"CITY")
                return grid().TextMatrix(row, col);
        ADD_FAILURE() << "no CITY row";
        return {};
    }
    void setCity(int col, const QString& text)
    {
        for (int row = 0; row < grid().Rows(); ++row)
            if (grid().TextMatrix(row, 0) == u"CITY")
                grid().SetTextMatrix(row, col, text);
    }
};

TEST_F(DatabookGridPages, TheGridFollowsThePageCapturedAndKeepsTheChosenValuesOfTheSamePage)
{
    form->show();
    form->ui().TabFieldferry->setCurrentIndex(2);
    ASSERT_EQ(city(kDatabookPageColumn), QStringLiteral("AVON"));
    ASSERT_EQ(city(kDatabookRecordColumn), QStringLiteral("Old A"));
    setCity(kDatabookValueColumn, QStringLiteral("Avon Lake"));

    QKeyEvent altC(QEvent::KeyPress, Qt::Key_C, Qt::AltModifier);
    QCoreApplication::sendEvent(form->windowHandle(), &altC);
    EXPECT_EQ(city(kDatabookPageColumn), QStringLiteral("AVON"));
    EXPECT_EQ(city(kDatabookValueColumn), QStringLiteral("Avon Lake"));

    // The record page button, on the Databook tab: the next page is shown
    // (on the browser tab) and captured; back on the Databook tab the grid
    // shows that page and its stored record.
    form->ui().imaPageDown->click();
    ASSERT_TRUE(waitForKey(QStringLiteral("2 BIRCH ST")));
    form->ui().TabFieldferry->setCurrentIndex(2);
    EXPECT_EQ(city(kDatabookPageColumn), QStringLiteral("BATH"));
    EXPECT_EQ(city(kDatabookValueColumn), QStringLiteral("BATH"));
    EXPECT_EQ(form->ui().txtDataBookAddress->text(), QStringLiteral("2 BIRCH ST"));
    EXPECT_EQ(city(kDatabookRecordColumn), QString()); // not in the Databook
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace ff::test
