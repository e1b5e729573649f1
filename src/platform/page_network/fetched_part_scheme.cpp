#include "platform/page_network/fetched_part_scheme.h"

#include "platform/page_network/capture_moment.h"
#include "platform/page_network/checked_fetch.h"
#include "platform/page_network/part_fetcher.h"
#include "platform/page_network/part_stream.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <memory>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace ff {

namespace {

// The program's scheme for each remote one it fetches.
const struct {
    QLatin1String remote;
    QLatin1String fetched;
    int port;
} kSchemes[] = {
    {QLatin1String("http"), QLatin1String("fferry-http"), 80},
    {QLatin1String("https"), QLatin1String("fferry-https"), 443},
};

// The browser's own headers that the site may answer by (a picture's
// format, the language of a text); a range is cut from the whole answer by
// the engine, and the program sends no cookies.
const char* const kHeadersPassedOn[] = {"User-Agent", "Accept", "Accept-Language"};

// The address with the program's scheme for its remote one, or back;
// empty when it has neither.
QUrl WithSchemeSwapped(const QUrl& address, bool toRemote)
{
    for (const auto& scheme : kSchemes) {
        if (address.scheme().compare(toRemote ? scheme.fetched : scheme.remote, Qt::CaseInsensitive) == 0) {
            QUrl swapped = address;
            swapped.setScheme(toRemote ? scheme.remote : scheme.fetched);
            return swapped;
        }
    }
    return {};
}

// The site's content type as the engine takes it from a scheme of ours:
// the type, and its character set if it names one; other parameters would
// be read as part of the type.
QByteArray EngineContentType(const QByteArray& sent)
{
    const QList<QByteArray> parts = sent.split(';');
    QByteArray type = parts.value(0).trimmed();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        if (parameter.toLower().startsWith("charset=") && !type.isEmpty()) {
            QByteArray charset = parameter.mid(8).trimmed();
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
            return type + "; charset=" + charset;
        }
    }
    return type;
}

// What the request filter said of the page parts it has sent to the
// program and the program has not started on yet: whether each blocks its
// page's rendering (it goes first), and the page. The window's thread only,
// as the filter and the handler run there.
struct ExpectedPart {
    bool blocksRendering = false;
    QUrl page;
};

QHash<QString, ExpectedPart>& ExpectedParts()
{
    static QHash<QString, ExpectedPart> expected;
    return expected;
}

// A page's parts that never reach the handler (the page went away) are not
// remembered past this many.
constexpr int kMostExpectedParts = 4096;

class FetchedPartHandler final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        if (job->requestMethod() != "GET")
            return job->fail(QWebEngineUrlRequestJob::RequestDenied);
        const QMap<QByteArray, QByteArray> sent = job->requestHeaders();
        CheckedFetch::Headers headers;
        for (const char* name : kHeadersPassedOn) {
            for (auto header = sent.cbegin(); header != sent.cend(); ++header) {
                if (header.key().compare(name, Qt::CaseInsensitive) == 0)
                    headers.append({name, header.value()});
            }
        }
        const ExpectedPart expected = ExpectedParts().take(job->requestUrl().toString());
        const QUrl remote = RemoteOfFetchedPart(job->requestUrl());
        // A part the program's cache keeps fresh is handed over whole, at
        // once, as the engine's own memory cache would; a picture of a page
        // waiting to be captured once the program has read the page
        // (capture_moment.h).
        const FetchedPartCache::Consulted kept = ConsultFetchedParts(remote, headers);
        if (kept.fresh) {
            auto* whole = new QBuffer;
            whole->setData(kept.fresh->body);
            whole->open(QIODevice::ReadOnly);
            connect(job, &QObject::destroyed, whole, &QObject::deleteLater);
            const auto reply = [job, whole, type = EngineContentType(kept.fresh->contentType)] {
                job->reply(type, whole);
            };
            if (expected.blocksRendering)
                return reply();
            return HoldUntilCaptured(expected.page, job, reply);
        }
        auto body = std::make_shared<PartBuffer>();
        auto* fetch = new PartFetch(kept, headers, expected.blocksRendering, expected.page, body);
        // Dropped when the engine no longer wants the answer.
        connect(job, &QObject::destroyed, fetch, &QObject::deleteLater);
        auto* stream = new PartStream(body);
        connect(job, &QObject::destroyed, stream, &QObject::deleteLater);
        connect(fetch, &PartFetch::answered, job, [job, stream](const QByteArray& contentType) {
            job->reply(EngineContentType(contentType), stream);
        });
        connect(fetch, &PartFetch::more, stream, &PartStream::tell);
        connect(fetch, &PartFetch::refused, job, [job, stream](FetchRefusal why) {
            job->fail(why == FetchRefusal::ThisMachine ? QWebEngineUrlRequestJob::RequestDenied
                                                       : QWebEngineUrlRequestJob::RequestFailed);
            // A part whose body had begun fails at the engine's next read of
            // it, which only news of more brings.
            stream->tell();
        });
        fetch->start();
    }
};

} // namespace

void RegisterFetchedPartSchemes()
{
    for (const auto& scheme : kSchemes) {
        const QByteArray name = QByteArray(scheme.fetched.data(), scheme.fetched.size());
        if (QWebEngineUrlScheme::schemeByName(name).name() == name)
            continue;
        QWebEngineUrlScheme fetched(name);
        // With a host and port, as the remote scheme has, so that addresses
        // relative to a style sheet resolve to the same site.
        fetched.setSyntax(QWebEngineUrlScheme::Syntax::HostAndPort);
        fetched.setDefaultPort(scheme.port);
        // Fonts and parts a page asks for with "crossorigin" are fetched in
        // CORS mode, which the engine allows a scheme of ours only with
        // this flag. A security policy the page sets names the remote
        // addresses, not ours, and the page loads them today.
        fetched.setFlags(QWebEngineUrlScheme::CorsEnabled | QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
        QWebEngineUrlScheme::registerScheme(fetched);
    }
}

bool IsFetchedPartAddress(const QUrl& address) { return !RemoteOfFetchedPart(address).isEmpty(); }

QUrl FetchedPartAddress(const QUrl& remote) { return WithSchemeSwapped(remote, false); }

QUrl RemoteOfFetchedPart(const QUrl& address) { return WithSchemeSwapped(address, true); }

// Every program with a browser view knows the schemes: the engine takes
// them as they stand when it starts, after the application object is made.
Q_COREAPP_STARTUP_FUNCTION(RegisterFetchedPartSchemes)

void ExpectFetchedPart(const QUrl& address, bool blocksRendering, const QUrl& page)
{
    QHash<QString, ExpectedPart>& expected = ExpectedParts();
    if (expected.size() >= kMostExpectedParts)
        expected.clear();
    expected.insert(address.toString(), {blocksRendering, page});
}

void ServeFetchedParts(QWebEngineProfile* profile)
{
    if (profile->urlSchemeHandler(QByteArray(kSchemes[0].fetched.data())))
        return;
    auto* handler = new FetchedPartHandler(profile);
    for (const auto& scheme : kSchemes)
        profile->installUrlSchemeHandler(QByteArray(scheme.fetched.data(), scheme.fetched.size()), handler);
}

} // namespace ff
