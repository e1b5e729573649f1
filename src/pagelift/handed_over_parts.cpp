#include "pagelift/handed_over_parts.h"

#include "common/app_error.h"
#include "common/error_handling.h"
#include "common/files.h"
#include "common/own_file.h"
#include "common/own_folder_tree.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ff::pagelift {

namespace {

// A page larger than this is handed over as it is, without its folder: no
// real listing page comes near it, and its references are looked for in
// memory.
constexpr qint64 kMostRepointedPageBytes = 16 * 1024 * 1024;
// More files and deeper folders than any browser's save of a page with a
// thousand pictures; what lies past them is left.
constexpr int kMostEntries = 16384;
constexpr int kMostDepth = 16;

// A descriptor closed with its scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f = -1) : fd(f) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

int OpenAt(int folder, const QByteArray& name, int flags, mode_t permissions = 0)
{
    int fd;
    do
        fd = ::openat(folder, name.constData(), flags | O_CLOEXEC, permissions);
    while (fd < 0 && errno == EINTR);
    return fd;
}

[[noreturn]] void RaiseNotWritten(const QString& where, int error)
{
    const bool full = error == ENOSPC || error == EDQUOT || error == EFBIG;
    RaiseError(full ? err::DiskFull : err::PathFileAccess,
               QStringLiteral("%1 could not be written: %2.")
                   .arg(where, full ? QStringLiteral("the disk is full") : QString::fromLocal8Bit(std::strerror(error))));
}

bool WriteAll(int fd, const char* data, qint64 size, int& error)
{
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size_t(size));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            error = wrote < 0 ? errno : ENOSPC;
            return false;
        }
        data += wrote;
        size -= wrote;
    }
    return true;
}

// What the copy took so far: what a page's own files may weigh together
// counts its bytes, and a folder may hold no more entries than the bounds.
struct Tally {
    qint64 bytes = 0;
    int entries = 0;
};

// Copies the plain file `name` of `from`, as `found` by its stat, into `to`:
// opened without following a link and without waiting, and only while it
// is still the file found; read no further than the size found, which a
// file that grows meanwhile is cut to.
void CopyFile(int from, int to, const QByteArray& name, const struct stat& found, const QString& where,
              Tally& copy)
{
    const Descriptor in(OpenAt(from, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    if (in.fd < 0 || ::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_dev != found.st_dev ||
        info.st_ino != found.st_ino)
        return;
    const Descriptor out(OpenAt(to, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666));
    if (out.fd < 0)
        RaiseNotWritten(where, errno);
    std::vector<char> buffer(1 << 20);
    qint64 left = found.st_size;
    while (left > 0) {
        const ssize_t got = ::read(in.fd, buffer.data(), size_t(std::min<qint64>(left, qint64(buffer.size()))));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // the file shrank: what there was is all it holds
        int error = 0;
        if (!WriteAll(out.fd, buffer.data(), got, error))
            RaiseNotWritten(where, error);
        left -= got;
        copy.bytes += got;
    }
}

// Copies what a browser saves from the open folder `from` into the open
// folder `to` (`where` for messages), within the bounds: plain files and
// real folders. A link, a FIFO, a socket or a device is left where it is,
// and so is what lies past the bounds.
void CopyTree(int from, int to, const QString& where, int depth, Tally& copy)
{
    for (const QByteArray& name : NamesInFolder(from)) {
        struct stat info {};
        if (++copy.entries > kMostEntries || ::fstatat(from, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(info.st_mode)) {
            if (info.st_size <= kMostOwnPartBytes && info.st_size <= kMostOwnPartsBytes - copy.bytes)
                CopyFile(from, to, name, info, where, copy);
            continue;
        }
        if (!S_ISDIR(info.st_mode) || depth >= kMostDepth)
            continue;
        const Descriptor inner(OpenFolderIn(from, name));
        if (inner.fd < 0)
            continue;
        if (::mkdirat(to, name.constData(), 0777) != 0)
            RaiseNotWritten(where, errno);
        const Descriptor innerCopy(OpenFolderIn(to, name));
        if (innerCopy.fd < 0)
            RaiseNotWritten(where, errno);
        CopyTree(inner.fd, innerCopy.fd, where, depth + 1, copy);
    }
}

// Whether the process `tag` names is gone (or is this one): what it left in
// the user folder is no one's then.
bool GoneOrThisRun(const QByteArray& tag)
{
    bool number = false;
    const qint64 pid = tag.toLongLong(&number);
    if (!number || pid <= 0)
        return false;
    return pid == ::getpid() || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
}

// What earlier hand-overs left in the user folder beside `parts` (the name
// of the hand-over's folder): the copies of runs that ended before handing
// their page over (killed part way: their process is gone and none holds
// their lock), and the folders moved aside for a newer one, by a run that
// ended before removing its own or by Fferry's taking of a page (tagged "t"
// and a time, never removed by Fferry: it would hold the window). With
// `onlyThisRun`, only those named for this run, which would stand in its way.
void RemoveLeftovers(int userFolder, const QByteArray& parts, bool onlyThisRun)
{
    const QByteArray staged = parts + ".part-";
    const QByteArray aside = PartsFolderAside(parts, {});
    const QByteArray thisRun = QByteArray::number(qint64(::getpid()));
    for (const QByteArray& name : NamesInFolder(userFolder)) {
        if (name.startsWith(staged)) {
            const QByteArray tag = name.mid(staged.size());
            if (onlyThisRun ? tag != thisRun : !GoneOrThisRun(tag))
                continue;
            const Descriptor left(OpenFolderIn(userFolder, name));
            if (left.fd >= 0 && ::flock(left.fd, LOCK_EX | LOCK_NB) == 0)
                RemoveOwnTree(userFolder, name);
        } else if (name.startsWith(aside)) {
            const QByteArray tag = name.mid(aside.size());
            const bool left = tag.startsWith('t') || GoneOrThisRun(tag);
            if (onlyThisRun ? tag == thisRun : left)
                RemoveOwnTree(userFolder, name);
        }
    }
}

// The markup with its escapes decoded (%XX, character references), and
// where each decoded byte's spelling starts in the markup.
struct DecodedMarkup {
    QByteArray bytes;
    std::vector<qint32> at; // one more than bytes: the markup's end
};

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The character reference at `i` ("&amp;", "&#1583;", "&#x62F;"): its
// bytes (UTF-8) and its length; none when it is no such reference.
bool CharacterReference(const QByteArray& m, qsizetype i, QByteArray& bytes, qsizetype& length)
{
    static const struct {
        const char* name;
        char byte;
    } named[] = {{"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
    for (const auto& n : named) {
        if (m.mid(i, qsizetype(std::strlen(n.name))) == n.name) {
            bytes = QByteArray(1, n.byte);
            length = qsizetype(std::strlen(n.name));
            return true;
        }
    }
    if (i + 3 >= m.size() || m[i + 1] != '#')
        return false;
    const bool hex = m[i + 2] == 'x' || m[i + 2] == 'X';
    qsizetype j = i + (hex ? 3 : 2);
    char32_t code = 0;
    const qsizetype digits = j;
    for (; j < m.size() && j - digits < 8; ++j) {
        const int v = hex ? HexValue(m[j]) : (m[j] >= '0' && m[j] <= '9' ? m[j] - '0' : -1);
        if (v < 0)
            break;
        code = code * (hex ? 16 : 10) + char32_t(v);
    }
    if (j == digits || j >= m.size() || m[j] != ';' || code == 0 || code > 0x10FFFF)
        return false;
    bytes = QString::fromUcs4(&code, 1).toUtf8();
    length = j + 1 - i;
    return true;
}

DecodedMarkup Decode(const QByteArray& m)
{
    DecodedMarkup d;
    d.bytes.reserve(m.size());
    d.at.reserve(size_t(m.size()) + 1);
    for (qsizetype i = 0; i < m.size();) {
        if (m[i] == '%' && i + 2 < m.size() && HexValue(m[i + 1]) >= 0 && HexValue(m[i + 2]) >= 0) {
            d.bytes += char(HexValue(m[i + 1]) * 16 + HexValue(m[i + 2]));
            d.at.push_back(qint32(i));
            i += 3;
            continue;
        }
        QByteArray bytes;
        qsizetype length = 0;
        if (m[i] == '&' && CharacterReference(m, i, bytes, length)) {
            for (const char b : bytes) {
                d.bytes += b;
                d.at.push_back(qint32(i));
            }
            i += length;
            continue;
        }
        d.bytes += m[i];
        d.at.push_back(qint32(i));
        ++i;
    }
    d.at.push_back(qint32(m.size()));
    return d;
}

bool EndsAReferenceStart(char c) { return c != 0 && std::strchr("\"'(=,; \t\r\n\f>`", c) != nullptr; }

// Whether a reference starts at `s` of the markup: at its start, after a
// quote, a bracket, "=", ",", ";" or a blank, also with "./" before it.
bool StartsAReference(const QByteArray& m, qsizetype s)
{
    if (s == 0 || EndsAReferenceStart(m[s - 1]))
        return true;
    return s >= 2 && m[s - 1] == '/' && m[s - 2] == '.' && (s == 2 || EndsAReferenceStart(m[s - 3]));
}

} // namespace

QByteArray RepointPartsFolder(const QByteArray& markup, const QByteArray& fromStem, const QByteArray& toStem)
{
    if (fromStem.isEmpty() || markup.size() > kMostRepointedPageBytes)
        return markup;
    const QByteArray wanted = fromStem + kSavedPartsSuffix + '/';
    // A page that names no such folder has nothing to point elsewhere.
    if (!markup.contains(QByteArray(kSavedPartsSuffix) + '/'))
        return markup;
    const DecodedMarkup decoded = Decode(markup);
    QByteArray out;
    out.reserve(markup.size());
    qsizetype copied = 0;
    for (qsizetype d = decoded.bytes.indexOf(wanted); d >= 0; d = decoded.bytes.indexOf(wanted, d + 1)) {
        const qsizetype start = decoded.at[size_t(d)];
        const qsizetype end = decoded.at[size_t(d + fromStem.size())];
        if (start < copied || !StartsAReference(markup, start))
            continue;
        out += markup.mid(copied, start - copied);
        out += toStem;
        copied = end;
    }
    out += markup.mid(copied);
    return out;
}

HandedOverParts::HandedOverParts(const QString& page, const QString& target) : page_(page), target_(target)
{
    try {
        stage();
    } catch (...) {
        leave();
        if (userFolder_ >= 0)
            ::close(userFolder_);
        throw;
    }
}

void HandedOverParts::stage()
{
    const QString& page = page_;
    const QString& target = target_;
    const QString targetParts = SavedPartsFolderOf(target);
    const QString userFolder = QFileInfo(target).absolutePath();
    QString problem;
    userFolder_ = OpenOwnFolder(userFolder, &problem);
    if (userFolder_ < 0)
        RaiseError(err::PathFileAccess,
                   (problem.isEmpty() ? QStringLiteral("%1 could not be opened").arg(userFolder) : problem) +
                       QLatin1Char('.'));
    partsName_ = QFile::encodeName(QFileInfo(targetParts).fileName());
    RemoveLeftovers(userFolder_, partsName_, true);

    // The folder beside the page, itself no link: a page shown from its
    // place loads no part through a linked folder either.
    const Descriptor pageFolder(OpenAt(AT_FDCWD, QFile::encodeName(QFileInfo(page).absolutePath()),
                                       O_RDONLY | O_DIRECTORY));
    const Descriptor parts(pageFolder.fd < 0 ? -1
                                             : OpenFolderIn(pageFolder.fd, QFile::encodeName(QFileInfo(
                                                                              SavedPartsFolderOf(page)).fileName())));
    if (parts.fd < 0)
        return;
    QFile in(page);
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMostRepointedPageBytes)
        return;
    markup_ = in.readAll();

    stagedName_ = partsName_ + ".part-" + QByteArray::number(qint64(::getpid()));
    if (::mkdirat(userFolder_, stagedName_.constData(), 0700) != 0)
        RaiseNotWritten(targetParts, errno);
    staged_ = OpenFolderIn(userFolder_, stagedName_);
    if (staged_ < 0 || ::flock(staged_, LOCK_EX | LOCK_NB) != 0)
        RaiseNotWritten(targetParts, errno);
    Tally copy;
    CopyTree(parts.fd, staged_, targetParts, 0, copy);
    brought_ = true;
}

HandedOverParts::~HandedOverParts()
{
    leave();
    if (userFolder_ < 0)
        return;
    // The page is handed over (or not at all) and Fferry woken: what the
    // hand-overs left aside goes now, however long that takes.
    RemoveLeftovers(userFolder_, partsName_, false);
    ::close(userFolder_);
}

void HandedOverParts::leave()
{
    if (!stagedName_.isEmpty())
        RemoveOwnTree(userFolder_, stagedName_);
    stagedName_.clear();
    if (staged_ >= 0)
        ::close(staged_);
    staged_ = -1;
}

void HandedOverParts::handOver()
{
    const QString targetParts = SavedPartsFolderOf(target_);
    if (const QString problem = OwnFolderWayProblem(targetParts); !problem.isEmpty())
        RaiseError(err::PathFileAccess, problem + QLatin1Char('.'));
    if (brought_)
        WriteFileWhole(target_, RepointPartsFolder(markup_, QFile::encodeName(QFileInfo(page_).completeBaseName()),
                                                   QFile::encodeName(QFileInfo(target_).completeBaseName())));
    else
        CopyFileWhole(page_, target_);
    const QString problem =
        ReplaceOwnFolder(userFolder_, brought_ ? stagedName_ : QByteArray(), userFolder_, targetParts, userFolder_,
                         PartsFolderAside(partsName_, QByteArray::number(qint64(::getpid()))));
    if (!problem.isEmpty())
        RaiseError(err::PathFileAccess, problem + QLatin1Char('.'));
    if (brought_)
        stagedName_.clear(); // it is the hand-over's folder now
}

} // namespace ff::pagelift
