#pragma once
// A record-page view for tests: keeps the counter texts and records every
// navigation and re-mining request.

#include "layouts/record_page_view.h"

#include <QByteArray>
#include <QFile>
#include <QDir>
#include <QDirIterator>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace ff::test {

class RecordingPageView final : public RecordPageView {
public:
    QString recordNumberText() const override { return number; }
    void setRecordNumberText(const QString& text) override { number = text; }
    void setRecordCountText(const QString& text) override { count = text; }
    void navigate(const QUrl& page) override { navigations << page; }
    void reCaptureIfLayoutExists() override { ++reCaptures; }
    void yieldEvents(int) override {}

    QString number;
    QString count;
    QList<QUrl> navigations;
    int reCaptures = 0;
};

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A page's lines without their CR LF ends (which the split checks are there).
inline QList<QByteArray> PageLines(const QByteArray& page)
{
    QList<QByteArray> lines = page.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        else
            line += "<missing CR>";
    }
    return lines;
}

inline void WriteFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

// Every file of a folder with its content, to show what a conversion left.
inline QMap<QString, QByteArray> FolderContents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        files.insert(it.fileName(), ReadAll(it.filePath()));
    }
    return files;
}

} // namespace ff::test
