#pragma once
// pagelift's developer panel: buttons that show what the address-box
// readers find and the path splitter and file search behind them. The
// hand-over never shows it; it is kept for a developer's look.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

namespace Ui {
class frmmain;
}

namespace ff::pagelift {

// The outside browser's address: the first reader's text when it is not
// blank, else the second reader's ("" when no browser window is found,
// always so here).
QString GetIE6or7Address();

class frmmain : public QWidget {
    Q_OBJECT
public:
    explicit frmmain(QWidget* parent = nullptr);
    ~frmmain() override;

    // Splits the path in txturl (double quotes removed) into txtfilepath
    // (its folder) and txtfilename (its base name).
    void CopyViewSource2();
    // FindFilesAPI into List1.
    qint64 FindFilesAPI(QString& path, const QString& searchStr, std::int32_t& fileCount,
                        std::int32_t& dirCount);
    // Shows the second reader's address; GetIEAddressLength also gives the
    // number of characters it read.
    void ShowIE7Address();
    QString GetIEAddressLength();

public slots:
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

private:
    std::unique_ptr<Ui::frmmain> ui_;
};

} // namespace ff::pagelift
