// The main window reads each page from a queued loadFinished handler. A
// snapshot taken there, right after the page has loaded, must answer at once
// (it used to wait out its time limit), page after page.
#include "platform/browser/page_loader.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace ff {
namespace {

TEST(SnapshotAfterLoad, ASnapshotRightAfterLoadFinishedAnswersAtOnce)
{
    QTemporaryDir dir;
    auto page = [&dir](int n) {
        return QUrl::fromLocalFile(QDir(dir.path()).filePath(QStringLiteral("PAGE%1.htm").arg(n % 3 + 1)));
    };
    for (int i = 0; i < 3; ++i) {
        QFile f(page(i).toLocalFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<html><body><table><tr><td>Price</td><td>%1</td></tr></table></body></html>")
                    .arg(i * 100)
                    .toUtf8());
    }
    // The loader keeps its usual limit: a shorter one fails on a busy machine,
    // and a snapshot that waits it out still fails here, on its error or on
    // the pages the loop's bound leaves unloaded.
    PageLoader loader(QSize(800, 600));
    const int pages = 12;
    int loads = 0, snapshots = 0;
    QStringList failures;
    QEventLoop loop;
    QObject::connect(
        loader.view(), &QWebEngineView::loadFinished, &loop,
        [&](bool) {
            ++loads;
            auto doc = loader.snapshot();
            if (!doc)
                failures << QStringLiteral("page %1: %2").arg(loads).arg(loader.lastError());
            else if (doc->getElementsByTagName(QStringLiteral("TD")).size() != 2)
                failures << QStringLiteral("page %1: the wrong document").arg(loads);
            else
                ++snapshots;
            if (loads < pages)
                loader.view()->load(page(loads));
            else
                loop.quit();
        },
        Qt::QueuedConnection);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loader.view()->load(page(0));
    loop.exec();
    EXPECT_EQ(loads, pages);
    EXPECT_EQ(snapshots, loads) << failures.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace ff
