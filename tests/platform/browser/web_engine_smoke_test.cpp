// The test main can host the embedded browser offscreen: a page loads and an
// element is read back through a script.
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

TEST(WebEngineSmoke, LoadsHtmlAndReadsAnElementBack)
{
    QWebEngineView view;
    view.resize(800, 600);
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    view.setHtml(QStringLiteral("<html><body><div id='price'>$250,000</div></body></html>"));
    loop.exec();
    ASSERT_TRUE(ok);

    QString text;
    QEventLoop scriptLoop;
    view.page()->runJavaScript(QStringLiteral("document.getElementById('price').textContent"),
                               [&](const QVariant& v) {
                                   text = v.toString();
                                   scriptLoop.quit();
                               });
    QTimer::singleShot(30000, &scriptLoop, &QEventLoop::quit);
    scriptLoop.exec();
    EXPECT_EQ(text, QStringLiteral("$250,000"));
}
