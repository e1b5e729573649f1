#pragma once
// Clicks and mouse-overs of the live page, brought back to the page document
// (gdoc) through a QWebChannel. A script in the application's script world
// reports each event with the element's snapshot number and a token of the
// document it came from; an event is handled only when that document is the
// one bound as gdoc (bindDocument, called when gdoc is taken from the
// browser), so an event of a page that has since been replaced is dropped.
// Clicks are cancelled in the page: a link does not navigate while its page
// is bound.

#include <QObject>
#include <QString>

class QWebChannel;
class QWebEnginePage;

namespace ff {

class PageEventBridge : public QObject {
    Q_OBJECT
public:
    // Installs the channel and the scripts into the page; documents loaded
    // afterwards report their events.
    explicit PageEventBridge(QWebEnginePage* page, QObject* parent = nullptr);
    ~PageEventBridge() override;

    // The document shown now becomes the one whose events are handled (the
    // next one to announce itself, when none has yet).
    void bindDocument();

    // From the page script.
    Q_INVOKABLE void documentReady(const QString& token);
    Q_INVOKABLE void click(double uniqueNumber, const QString& token);
    Q_INVOKABLE void mouseOver(double uniqueNumber, const QString& token);

signals:
    // After a click of the bound document was handled (or ignored by the
    // handler itself).
    void clickHandled();

private:
    bool accepts(const QString& token) const;

    QWebChannel* channel_;
    QString latestToken_;
    QString boundToken_;
    bool bindNext_ = false;
};

} // namespace ff
