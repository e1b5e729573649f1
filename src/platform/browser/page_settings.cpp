#include "platform/browser/page_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace ff {

namespace {

class LocalPageFilter final : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (BlockedForLocalPage(info.firstPartyUrl(), info.requestUrl(), info.resourceType()))
            info.block(true);
    }
};

// What a page itself shows: its frames, pictures, styles, fonts, media and
// scripts, as its markup names them.
bool IsPagePart(QWebEngineUrlRequestInfo::ResourceType kind)
{
    switch (kind) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
    case QWebEngineUrlRequestInfo::ResourceTypeScript:
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
    case QWebEngineUrlRequestInfo::ResourceTypeMedia:
    case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
        return true;
    default:
        return false;
    }
}

// Whether the local file lies in the page's folder or below it.
bool InPageFolder(const QUrl& page, const QUrl& request)
{
    const QString folder = QDir::cleanPath(QFileInfo(page.toLocalFile()).absolutePath());
    const QString file = QDir::cleanPath(request.toLocalFile());
    return !folder.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

} // namespace

bool BlockedForLocalPage(const QUrl& page, const QUrl& request, QWebEngineUrlRequestInfo::ResourceType kind)
{
    if (!page.isLocalFile())
        return false; // a site's own page: the engine's rules
    if (kind == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        return false; // the page road decides where the browser goes
    if (!IsPagePart(kind))
        return true;
    if (request.isLocalFile())
        return !InPageFolder(page, request);
    return false;
}

void KeepLocalFilesPrivate(QWebEnginePage* page)
{
    static LocalPageFilter filter;
    page->setUrlRequestInterceptor(&filter);
    QWebEngineSettings* settings = page->settings();
    // Both on so that the page's own pictures load; the filter keeps its
    // scripts from reading anything.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
}

} // namespace ff
