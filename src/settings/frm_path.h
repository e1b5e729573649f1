#pragma once
// "Select A Path": a folder picked from a drive list (the mounted volumes)
// and a folder tree. The caller writes the starting folder into
// txtFilename, shows the form modally and reads txtFilename: the chosen
// folder's full path, or "" after Cancel or the close box.

#include <QDialog>
#include <QPersistentModelIndex>
#include <QStringList>
#include <memory>

class QFileSystemModel;

namespace Ui {
class frmPath;
}

namespace ff {

// The mounted volumes' root folders, as the drive list offers them.
QStringList MountedDrives();
// The drive (of `drives`) that holds `folder`: the longest root that the
// folder lies in; "" when none does.
QString DriveOfFolder(const QString& folder, const QStringList& drives);

class frmPath : public QDialog {
    Q_OBJECT
public:
    explicit frmPath(QWidget* parent = nullptr);
    ~frmPath() override;

    Ui::frmPath& ui() { return *ui_; }
    // The folder the folder list shows as current; "" when none.
    QString currentFolder() const;

public slots:
    void cmdOk_Click();
    void cmdCancel_Click();
    void drvDrive_Change();
    void reject() override; // the close box and Esc: as Cancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    // When txtFilename names an existing folder, the drive list takes its
    // drive and the folder list that folder; otherwise both stay.
    void ShowCurrentPath();
    void setDrive(const QString& drive);
    // Brings the starting folder into view, again as its folders are read.
    void scrollToStart();

    std::unique_ptr<Ui::frmPath> ui_;
    QFileSystemModel* model_;
    QString drive_; // the drive the folder list shows
    // The folder ShowCurrentPath selected, kept in view until the user
    // moves; invalid once the user has.
    QPersistentModelIndex start_;
};

// Shows the picker modally starting at `start`; the chosen folder or "".
QString ChoosePath(QWidget* parent, const QString& start);

} // namespace ff
