#pragma once
// Clicks and mouse-overs of the live page, brought back to the page document
// (gdoc) through a QWebChannel. A script in the application's script world
// reports each event with the element's snapshot number and a token of the
// document it came from; an event is handled only when that document is the
// one bound as gdoc (bindDocument, called when gdoc is taken from the
// browser), so an event of a page that has since been replaced is dropped.
// Clicks are cancelled in the page only while capture mode is on and only
// on the bound page: out of capture mode links navigate and check boxes
// tick as in any browser.

#include <QObject>
#include <QString>

class QWebChannel;
class QWebEnginePage;

namespace ff {

class PageDocument;

class PageEventBridge : public QObject {
    Q_OBJECT
public:
    // Installs the channel and the scripts into the page; documents loaded
    // afterwards report their events.
    explicit PageEventBridge(QWebEnginePage* page, QObject* parent = nullptr);
    ~PageEventBridge() override;

    // `doc`'s page becomes the one whose events are handled, found by the
    // token its snapshot carries; a document without one (its page's script
    // had not run) binds the page shown now, or the next one to announce
    // itself when none has yet.
    void bindDocument(const PageDocument& doc);

    // Tells every bridge's page whether its clicks are to be cancelled
    // (capture mode on and the page bound); SetCaptureMode calls it as its
    // watcher.
    static void CaptureModeChanged();

    // From the page script.
    Q_INVOKABLE void documentReady(const QString& token);
    // A click on an element the bound document does not hold (the page's
    // scripts made it after the page was read) in capture mode has the page
    // read again (a re-capture); the page then reports the click once more
    // through clickAfterReading, with the number the element has now.
    Q_INVOKABLE void click(double uniqueNumber, const QString& token);
    Q_INVOKABLE void clickAfterReading(double uniqueNumber, const QString& token);
    Q_INVOKABLE void mouseOver(double uniqueNumber, const QString& token);

signals:
    // After a click of the bound document was handled (or ignored by the
    // handler itself).
    void clickHandled();

private:
    bool accepts(const QString& token) const;
    void takeLater(double uniqueNumber, const QString& token, bool mayReadAgain);
    void take(double uniqueNumber, const QString& token, bool mayReadAgain);
    void readAgainForClick();
    void bind(const QString& token);
    // Sends the page whether to cancel clicks; the page's script decides by
    // its own token, so only the bound page cancels.
    void sendClickCancelling();

    QWebEnginePage* page_;
    QWebChannel* channel_;
    QString latestToken_;
    QString boundToken_;
    bool bindNext_ = false;
};

} // namespace ff
