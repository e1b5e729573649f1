#pragma once
// The mass transfer's progress: a modal dialog "Record n of N" with Cancel.
// Application-modal, so no other command of the program starts while the
// walk runs; it lets the program's events run as it moves on.

#include <memory>

class QProgressDialog;
class QWidget;

namespace ff {

class MassTransferProgress {
public:
    MassTransferProgress(QWidget* parent, int total);
    ~MassTransferProgress();
    MassTransferProgress(const MassTransferProgress&) = delete;
    MassTransferProgress& operator=(const MassTransferProgress&) = delete;

    // Shows record n of total; false once the user pressed Cancel.
    bool step(int n, int total);
    bool cancelled() const;
    // Closes the dialog.
    void finish();

    static constexpr const char* kObjectName = "frmMassTransferProgress";

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace ff
