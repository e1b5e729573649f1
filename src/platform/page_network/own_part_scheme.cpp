#include "platform/page_network/own_part_scheme.h"

#include <QCoreApplication>
#include <QHash>
#include <QIODevice>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace ff {

namespace {

const char kScheme[] = "fferry-part";

// The page's own parts its filter judged, by their program's address.
QHash<QString, JudgedPart>& JudgedParts()
{
    static QHash<QString, JudgedPart> judged;
    return judged;
}

// Judged parts of pages gone are not remembered past this many.
constexpr int kMostJudgedParts = 4096;

// `count` bytes of an open file from `from` on, read where they lie: the
// engine reads them on a thread of its own, and the file is closed with the
// device. A file cut short since ends the load of it as failed, rather than
// leaving the engine waiting for bytes that never come.
class JudgedBytes final : public QIODevice {
public:
    JudgedBytes(int descriptor, qint64 from, qint64 count) : descriptor_(descriptor), from_(from), count_(count)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~JudgedBytes() override { ::close(descriptor_); }

    qint64 size() const override { return count_; }

protected:
    qint64 readData(char* data, qint64 most) override
    {
        const qint64 wanted = std::min(most, count_ - pos());
        if (wanted <= 0)
            return -1;
        const ssize_t read = ::pread(descriptor_, data, size_t(wanted), off_t(from_ + pos()));
        return read > 0 ? read : -1;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const int descriptor_;
    const qint64 from_;
    const qint64 count_;
};

// The type the engine takes the file for, by its name's extension, as it
// takes a local file's: a style sheet must come as one.
QByteArray ContentTypeOf(const QUrl& address)
{
    static const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(address.path(), QMimeDatabase::MatchExtension);
    return type.isDefault() ? QByteArray() : type.name().toLatin1();
}

class OwnPartHandler final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const JudgedPart* judged = FindJudgedPart(job->requestUrl());
        if (job->requestMethod() != "GET" || !judged || judged->bytes == JudgedPart::kByRanges)
            return job->fail(QWebEngineUrlRequestJob::RequestDenied);
        const int descriptor = OpenJudgedPartFile(judged->file);
        struct stat info {};
        if (descriptor < 0 || ::fstat(descriptor, &info) != 0) {
            if (descriptor >= 0)
                ::close(descriptor);
            return job->fail(QWebEngineUrlRequestJob::RequestFailed);
        }
        // Its last judged bytes: the whole part as judged, and of a file
        // that grew since, the end it grew by.
        const qint64 count = std::min<qint64>(judged->bytes, info.st_size);
        auto* bytes = new JudgedBytes(descriptor, qint64(info.st_size) - count, count);
        connect(job, &QObject::destroyed, bytes, &QObject::deleteLater);
        job->reply(ContentTypeOf(job->requestUrl()), bytes);
    }
};

} // namespace

QUrl PartAddressSwapped(const QUrl& address, const char* from, const char* to)
{
    if (address.scheme() != QLatin1String(from))
        return {};
    QUrl swapped = address;
    swapped.setScheme(QLatin1String(to));
    return swapped;
}

QUrl OwnPartAddress(const QUrl& file) { return PartAddressSwapped(file, "file", kScheme); }

QUrl FileOfOwnPart(const QUrl& address) { return PartAddressSwapped(address, kScheme, "file"); }

bool IsOwnPartAddress(const QUrl& address) { return address.scheme() == QLatin1String(kScheme); }

void ServeJudgedPart(const QUrl& address, const JudgedPart& part)
{
    QHash<QString, JudgedPart>& judged = JudgedParts();
    if (judged.size() >= kMostJudgedParts)
        judged.clear();
    judged.insert(address.toString(), part);
}

const JudgedPart* FindJudgedPart(const QUrl& address)
{
    const auto judged = JudgedParts().constFind(address.toString());
    return judged == JudgedParts().cend() ? nullptr : &*judged;
}

void RegisterPagePartScheme(const char* name)
{
    if (QWebEngineUrlScheme::schemeByName(name).name() == name)
        return;
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::CorsEnabled | QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(scheme);
}

namespace {
// As the application object is made, before the engine starts.
void RegisterOwnPartScheme() { RegisterPagePartScheme(kScheme); }
} // namespace

Q_COREAPP_STARTUP_FUNCTION(RegisterOwnPartScheme)

void ServeOwnParts(QWebEngineProfile* profile)
{
    if (profile->urlSchemeHandler(kScheme))
        return;
    profile->installUrlSchemeHandler(kScheme, new OwnPartHandler(profile));
}

} // namespace ff
