/*
 * Backs the developer panel: the constructor builds the generated form and wires its three
 * buttons, each of which shows one address reader's result in a message box titled with the
 * application's name. CopyViewSource2 and FindFilesAPI only move text between the form's boxes or
 * list and the shared path splitter and file search.
 */
#include "pagelift/frm_pagelift_panel.h"

#include "ui_frm_pagelift_panel.h"

#include "common/host_helpers.h"
#include "pagelift/file_utilities.h"
#include "pagelift/page_catcher.h"
#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>

namespace ff::pagelift {

namespace {
void Show(const QString& text) { CurrentDialogs().message(text, QCoreApplication::applicationName()); }
} // namespace

QString GetIE6or7Address()
{
    const QString first = GetIE6Address();
    // A first result of only blanks counts as none; a usable first result is returned untrimmed.
    return first.trimmed().isEmpty() ? GetIE7Address() : first;
}

frmmain::frmmain(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::frmmain>())
{
    ui_->setupUi(this);
    connect(ui_->Command2, &QPushButton::clicked, this, &frmmain::Command2_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, &frmmain::Command3_Click);
    connect(ui_->Command4, &QPushButton::clicked, this, &frmmain::Command4_Click);
}

frmmain::~frmmain() = default;

void frmmain::CopyViewSource2()
{
    QString path = ui_->txturl->text();
    // A quoted path such as "/a/b.htm" (with its quotes) splits into folder "/a/" and base name
    // "b" only once its quotes are gone.
    RemoveChar(path, QStringLiteral("\""));
    QString drive, folder, baseName, extension;
    ParseHiddenFileName(path, drive, folder, baseName, extension);
    ui_->txtfilepath->setText(folder);
    ui_->txtfilename->setText(baseName);
}

qint64 frmmain::FindFilesAPI(QString& path, const QString& searchStr, std::int32_t& fileCount,
                             std::int32_t& dirCount)
{
    QStringList found;
    const qint64 total = pagelift::FindFilesAPI(path, searchStr, fileCount, dirCount, found);
    // List1 is not cleared here, so a second search appends its lines to those of the first.
    ui_->List1->addItems(found);
    return total;
}

void frmmain::ShowIE7Address() { Show(GetIE7Address()); }

QString frmmain::GetIEAddressLength()
{
    // The count returned is the length of this band reader's text; the message shown next comes
    // from a separate second-reader call.
    const QString address = GetIEBandAddress();
    ShowIE7Address();
    return QString::number(address.size());
}

void frmmain::Command2_Click() { Show(GetIE6or7Address()); }
void frmmain::Command3_Click() { Show(GetIE7Address()); }
void frmmain::Command4_Click() { Show(GetIE6Address()); }

} // namespace ff::pagelift
