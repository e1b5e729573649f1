#pragma once
// Settings files: one value read, one value written or one section removed
// per call, each a complete read or rewrite of the file. Nothing is cached,
// so a value another program wrote (pagelift shares fferry.ini) is seen by
// the next read.
//
// Section and key names match without case; blanks around keys and values
// are not part of them; the default comes back for a missing file, section
// or key, and "" for a key stored with an empty value. A bare file name
// names a file in the Windows folder; the empty path names no file (reads
// give the default, writes change nothing). Files are found without case.
//
// Files are read as UTF-8 (an older file in an 8-bit code page is read as
// Latin-1) and written as UTF-8. A write takes the file's lock (a QLockFile
// beside it, named after the file in lower case, shared by every program
// that writes the file), reads the file afresh, and replaces it through a
// temporary file and a rename, so a reader never sees half a file and two
// writers never lose each other's change.
//
// A write that cannot be carried out (missing folder, a folder where the
// file should be, an unreadable or read-only file, a lock that stays taken)
// raises AppError 70, 75 or 76 with a description that names the file; the
// file is left as it was. A value write that finds every key already
// holding its value changes nothing and takes no lock (a start-up writes
// back every preference it read).

#include <QList>
#include <functional>
#include <QString>
#include <QStringList>
#include <utility>

namespace ff {

class IniDocument;

// The path a settings call uses for `file`: a bare name in the Windows
// folder, then the spelling on disk when one matches without case.
QString IniFilePath(const QString& file);

QString IniRead(const QString& file, const QString& section, const QString& key,
                const QString& defaultValue);
void IniWrite(const QString& file, const QString& section, const QString& key,
              const QString& value);
// Several keys of one file in one rewrite, each as IniWrite writes it.
struct IniEntry {
    QString section;
    QString key;
    QString value;
};
void IniWriteAll(const QString& file, const QList<IniEntry>& entries);
// Several keys of one file from one read, each as IniRead reads it: an
// entry's value is its default.
QStringList IniReadAll(const QString& file, const QList<IniEntry>& keysAndDefaults);
void IniDeleteSection(const QString& file, const QString& section);
// Reads the file, runs `change` on its entries and writes them back when
// it returns true, all under the file's lock: a read-modify-write that no
// other writer (another program included) can come between. `change` may
// do other work that must not be split from the entries it reads (it runs
// with the lock held: it must not wait for another writer of this file). A
// missing file reads as empty and is created only by a change.
void IniUpdate(const QString& file, const std::function<bool(IniDocument&)>& change);

// Replaces the whole section with these entries in one rewrite, so a reader
// sees the old section or the new one; no entries removes the section.
void IniReplaceSection(const QString& file, const QString& section,
                       const QList<std::pair<QString, QString>>& entries);

} // namespace ff
