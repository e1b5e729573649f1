#pragma once
// "Select A Layout File": the user picks one of a site's layout files, and
// may delete entries from the list first.

#include "layouts/layout_picker.h"

#include <QDialog>

class QListWidget;

namespace ff {

class SelectLayoutDialog final : public QDialog, public LayoutPicker {
    Q_OBJECT
public:
    explicit SelectLayoutDialog(QWidget* parent = nullptr);
    LayoutPick pick(const QStringList& entries) override;

private slots:
    void cmdDelete_Click();

private:
    QListWidget* lstLayout_;
};

} // namespace ff
