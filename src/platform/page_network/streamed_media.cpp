#include "platform/page_network/streamed_media.h"

#include "platform/page_network/own_part_scheme.h"

#include <QCoreApplication>
#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ff {

namespace {

const char kScheme[] = "fferry-stream";

// Names a caption file goes by: a track's text, which the engine reads
// whole, whatever its first bytes look like.
bool IsCaptionName(const QByteArray& fileName)
{
    const QByteArray name = fileName.toLower();
    for (const char* extension : {".vtt", ".webvtt", ".srt", ".ttml", ".dfxp", ".sbv"}) {
        if (name.endsWith(extension))
            return true;
    }
    return false;
}

// The first bytes of the containers the engine plays.
bool HasMediaSignature(const QByteArray& head)
{
    const auto at = [&head](int offset, const char* bytes) {
        return head.mid(offset, qsizetype(std::strlen(bytes))) == bytes;
    };
    const auto byte = [&head](int offset) { return offset < head.size() ? uchar(head[offset]) : 0; };
    // An MP4, QuickTime or 3GP file starts with a box: its size, then its
    // type (a fragmented one or an old QuickTime one with a box other than
    // its file type).
    for (const char* box : {"ftyp", "moov", "mdat", "free", "skip", "wide", "styp", "sidx", "moof"}) {
        if (at(4, box))
            return true;
    }
    return at(0, "\x1a\x45\xdf\xa3")                              // WebM, Matroska
           || at(0, "OggS")                                       // Ogg: Vorbis, Opus, Theora
           || ((at(0, "RIFF") || at(0, "RF64")) && at(8, "WAVE")) // WAV
           || at(0, "fLaC")                                       // FLAC
           || at(0, "ID3")                                        // MP3 with its tags first
           || (byte(0) == 0xff && (byte(1) & 0xe0) == 0xe0);      // an MP3 frame, or AAC as sent (ADTS)
}

bool AsksForARange(const QWebEngineUrlRequestJob* job)
{
    const QMap<QByteArray, QByteArray> sent = job->requestHeaders();
    for (auto header = sent.cbegin(); header != sent.cend(); ++header) {
        if (header.key().compare("Range", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

class StreamedMediaHandler final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        // The engine asks a video or a sound it plays for a range, from its
        // first byte on at the start, from where it seeks to later; what
        // asks for none (a track, a preload) would read it whole.
        const JudgedPart* judged = FindJudgedPart(job->requestUrl());
        if (job->requestMethod() != "GET" || !judged || judged->bytes != JudgedPart::kByRanges || !AsksForARange(job))
            return job->fail(QWebEngineUrlRequestJob::RequestDenied);
        const int descriptor = OpenJudgedPartFile(judged->file);
        auto* file = new QFile;
        if (descriptor < 0 || !file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            if (descriptor >= 0)
                ::close(descriptor);
            delete file;
            return job->fail(QWebEngineUrlRequestJob::RequestFailed);
        }
        connect(job, &QObject::destroyed, file, &QObject::deleteLater);
        // The engine cuts the range asked for from the file, and finds
        // what it holds by its bytes.
        job->reply("application/octet-stream", file);
    }
};

} // namespace

bool IsStreamedMedia(const QByteArray& fileName, const QByteArray& head)
{
    return !IsCaptionName(fileName) && HasMediaSignature(head);
}

int OpenJudgedPartFile(const JudgedPartFile& file)
{
    const int descriptor =
        ::open(file.realPath.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return -1;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_dev != file.device ||
        info.st_ino != file.inode) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

QUrl StreamedMediaAddress(const QUrl& file) { return PartAddressSwapped(file, "file", kScheme); }

QUrl FileOfStreamedMedia(const QUrl& address) { return PartAddressSwapped(address, kScheme, "file"); }

bool IsStreamedMediaAddress(const QUrl& address) { return address.scheme() == QLatin1String(kScheme); }

namespace {
// As the application object is made, before the engine starts.
void RegisterStreamedMediaScheme() { RegisterPagePartScheme(kScheme); }
} // namespace

Q_COREAPP_STARTUP_FUNCTION(RegisterStreamedMediaScheme)

void ServeStreamedMedia(QWebEngineProfile* profile)
{
    if (profile->urlSchemeHandler(kScheme))
        return;
    profile->installUrlSchemeHandler(kScheme, new StreamedMediaHandler(profile));
}

} // namespace ff
