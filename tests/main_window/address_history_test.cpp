// The address box's history: every page the browser shows heads the list,
// which starts empty on a fresh drive root and grows from its first page;
// an address shown again moves to the top instead of being listed twice,
// and the next start lists what the last one left.
#include "main_window_fixture.h"

#include <QComboBox>
#include <QUrl>
#include <QWebEngineView>

using namespace ff;

namespace {

class AddressHistory : public test::StartedMainWindow {
protected:
    QComboBox* box() const { return find<QComboBox>(QStringLiteral("cboURL")); }

    QStringList listed() const
    {
        QStringList items;
        for (int i = 0; i < box()->count(); ++i)
            items << box()->itemText(i);
        return items;
    }

    // Shows the page as the browser does and waits until its arrival has
    // been handled, which ends with the history.
    void show(const QString& address, const QStringList& expected)
    {
        find<QWebEngineView>(QStringLiteral("web"))->load(QUrl(address));
        EXPECT_TRUE(test::WaitFor([&] { return listed() == expected; }, 30000))
            << listed().join(QLatin1Char(' ')).toStdString();
    }
};

TEST_F(AddressHistory, EachPageShownHeadsTheListAndTheNextStartListsItAgain)
{
    form->show();
    ASSERT_EQ(box()->count(), 0) << "a fresh drive root has no history";
    const QString elm = QUrl::fromLocalFile(QStringLiteral(FF_FIXTURES_DIR "/pagelift/listing_12_elm.htm")).toString();
    const QString oak = QUrl::fromLocalFile(QStringLiteral(FF_FIXTURES_DIR "/pagelift/listing_34_oak.htm")).toString();

    show(elm, {elm});
    show(oak, {oak, elm});
    show(elm, {elm, oak});

    closeWindow();
    ResetAll();
    start();
    EXPECT_EQ(listed(), (QStringList{elm, oak}));
}

} // namespace
