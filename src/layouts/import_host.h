#pragma once
// What the Browse and Import commands need of the main window besides the
// record pages: its folders, its Open dialog, address box and labels, the
// record counter, the layout lookup and loading, and the mining pass.

#include "layouts/record_page_view.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace ff {

class ImportHost : public RecordPageView {
public:
    virtual QString appDir() const = 0;
    virtual QString importDir() const = 0;
    virtual QString userDir() const = 0;

    // The Open dialog: nullopt when the user cancels. Filters are the
    // dialog's entries in order, the first shown as it opens: a pattern
    // ("*.csv") or a named list of them ("Import files (*.txt *.csv)").
    virtual std::optional<QString> chooseOpenFile(const QString& initialDir,
                                                  const QStringList& filters,
                                                  const QString& initialName) = 0;

    virtual QString addressText() const = 0;           // cboURL
    virtual void setAddressText(const QString& text) = 0;
    virtual void showRecordCount(bool visible) = 0;     // fraRecordCount
    virtual void displayUrl(const QString& text) = 0;   // lblUrl
    virtual void setLayoutFileLabel(const QString& text) = 0; // lblLayoutFile
    virtual void setDefaultPointer() = 0;

    // The site's layout from the link table (may ask the user to pick one).
    virtual QString findLayoutLink(const QString& siteKey, const QString& currentLayout) = 0;
    // Fills the prompt cells (created when absent) from the layout file.
    virtual void loadLayout(const QString& layoutFile) = 0;
    // Re-mines the page shown.
    virtual void reCapture() = 0;
};

} // namespace ff
