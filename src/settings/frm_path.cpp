/*
 * A folder picker backed by a QFileSystemModel that shows folders only, in a tree. The drive
 * combo, filled from the mounted volumes, sets the tree's root. Selecting a folder writes its full
 * path into txtFilename, which is both the input and the result. On show, ShowCurrentPath moves
 * the drive and the tree to txtFilename's folder and keeps it in view while the model loads.
 * reject clears txtFilename, so ChoosePath returns "" for Cancel, Esc and the close box.
 */
#include "settings/frm_path.h"

#include "ui_frm_path.h"

#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <algorithm>

namespace ff {

namespace {

QString WithSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

QStringList MountedDrives()
{
    QStringList drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Invalid volumes and repeated roots are skipped.
        if (volume.isValid() && !drives.contains(volume.rootPath()))
            drives << volume.rootPath();
    }
    // The file-system root is added even when no volume reports it, so the list is never empty.
    if (!drives.contains(QDir::rootPath()))
        drives << QDir::rootPath();
    std::sort(drives.begin(), drives.end());
    return drives;
}

QString DriveOfFolder(const QString& folder, const QStringList& drives)
{
    const QString path = WithSlash(QDir::cleanPath(folder));
    QString best;
    for (const QString& drive : drives) {
        // Example: for folder "/mnt/data/x" with drives "/" and "/mnt/data", both "/" and
        // "/mnt/data/" are prefixes, and the longer "/mnt/data" wins. The trailing slash on both
        // sides stops "/mnt/database" from matching "/mnt/data".
        if (path.startsWith(WithSlash(QDir::cleanPath(drive))) && drive.size() > best.size())
            best = drive;
    }
    // Empty when no drive holds the folder, for example when the list is empty.
    return best;
}

frmPath::frmPath(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmPath>()), model_(new QFileSystemModel(this))
{
    ui_->setupUi(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());
    ui_->DirPath->setModel(model_);
    // Only the name column stays visible; the model's other columns are hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        ui_->DirPath->hideColumn(column);
    ui_->drvDrive->addItems(MountedDrives());
    // The home folder's drive is shown until showEvent moves to the folder in txtFilename.
    setDrive(DriveOfFolder(QDir::homePath(), MountedDrives()));

    connect(ui_->drvDrive, &QComboBox::currentIndexChanged, this, &frmPath::drvDrive_Change);
    connect(ui_->DirPath->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                // Any other current index means the user has moved, so the start is dropped and no
                // longer scrolled back into view.
                if (index != start_)
                    start_ = QPersistentModelIndex();
                if (index.isValid())
                    ui_->txtFilename->setText(model_->filePath(index));
            });
    // The model reads folders in the background: the starting folder's row
    // moves down as its siblings arrive and are sorted, so one scroll at the
    // start would leave it out of sight.
    connect(model_, &QFileSystemModel::directoryLoaded, this, &frmPath::scrollToStart);
    connect(model_, &QAbstractItemModel::layoutChanged, this, &frmPath::scrollToStart);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &frmPath::scrollToStart);
    connect(ui_->cmdOk, &QPushButton::clicked, this, &frmPath::cmdOk_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmPath::cmdCancel_Click);
}

frmPath::~frmPath() = default;

QString frmPath::currentFolder() const
{
    const QModelIndex index = ui_->DirPath->currentIndex();
    return index.isValid() ? model_->filePath(index) : QString();
}

void frmPath::setDrive(const QString& drive)
{
    // An empty drive, the result when no root holds the folder, leaves the combo and the tree as
    // they are.
    if (drive.isEmpty())
        return;
    drive_ = drive;
    {
        // Blocked so that adding or choosing the text does not run drvDrive_Change and its
        // readiness check again.
        const QSignalBlocker block(ui_->drvDrive);
        if (ui_->drvDrive->findText(drive) < 0)
            ui_->drvDrive->addItem(drive);
        ui_->drvDrive->setCurrentText(drive);
    }
    ui_->DirPath->setRootIndex(model_->index(drive));
}

void frmPath::ShowCurrentPath()
{
    const QString text = ui_->txtFilename->text().trimmed();
    const QFileInfo folder(text);
    // Relative paths, files and missing folders are ignored, and the tree stays where it is.
    if (text.isEmpty() || !folder.isAbsolute() || !folder.isDir())
        return;
    const QString path = folder.absoluteFilePath();
    setDrive(DriveOfFolder(path, MountedDrives()));
    const QModelIndex index = model_->index(path);
    // start_ is stored before setCurrentIndex, so the currentChanged handler finds the two equal
    // and keeps it, while still writing the path into txtFilename.
    start_ = index;
    ui_->DirPath->setCurrentIndex(index);
    scrollToStart();
}

void frmPath::scrollToStart()
{
    if (start_.isValid())
        ui_->DirPath->scrollTo(start_, QAbstractItemView::PositionAtCenter);
}

void frmPath::drvDrive_Change()
{
    const QString drive = ui_->drvDrive->currentText();
    const QStorageInfo volume(drive);
    // A drive that is not mounted or not ready puts the combo back on the last good drive. Signals
    // are blocked so this handler does not run again.
    if (!volume.isValid() || !volume.isReady()) {
        CurrentDialogs().message(
            QStringLiteral("Device unavailable (could be an empty floppy drive, unwritable cdrom, "
                           "or unavailable network drive).  Correct and try again."));
        const QSignalBlocker block(ui_->drvDrive);
        ui_->drvDrive->setCurrentText(drive_);
        return;
    }
    setDrive(drive);
}

void frmPath::showEvent(QShowEvent* event)
{
    // Runs before the dialog appears, so the tree opens at the folder that ChoosePath wrote before
    // exec.
    ShowCurrentPath();
    QDialog::showEvent(event);
}

void frmPath::cmdOk_Click() { accept(); }

void frmPath::cmdCancel_Click() { reject(); }

void frmPath::reject()
{
    // Cleared so the caller reads "". This runs for the Cancel button, Esc and the close box.
    ui_->txtFilename->clear();
    QDialog::reject();
}

QString ChoosePath(QWidget* parent, const QString& start)
{
    frmPath form(parent);
    form.ui().txtFilename->setText(start);
    form.exec();
    // Read however the form closed. After OK this is the last folder selected, or the text as
    // started or typed when nothing was selected.
    return form.ui().txtFilename->text();
}

} // namespace ff
