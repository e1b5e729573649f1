#pragma once
// What the main window's status bar says of the page shown: what had not
// come when the page was captured (said when the browser tells the page
// ready, or ready again), and the labels the capture found whose values
// read nothing (said after each capture). Each part is said anew at its own
// moment and the other kept; a new page takes the capture's word away
// until it is captured. With neither part the bar is hidden.

#include <QString>
#include <QStringList>

class QMainWindow;

namespace ff {

class PromptCells;

class StatusWords {
public:
    explicit StatusWords(QMainWindow& window) : window_(window) {}

    // The page's capture moment: `missing` names what had not come; a page
    // captured again once its text came says so. The last capture's word is
    // for the page before.
    void pageReady(const QStringList& missing);
    void pageReadyAgain(const QStringList& missing);
    // A capture of the page has ended with `prompts` as it bound them.
    void pageCaptured(const PromptCells& prompts);

private:
    void show();

    QMainWindow& window_;
    QString arrival_;
    QString capture_;
};

} // namespace ff
