// What a page shown from a local file may load: the filter's decisions.
#include "platform/browser/page_settings.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

// BlockedForLocalPage returns true when a page shown from a local file must not load the request.
TEST(LocalPageRequests, ScriptsReadNothingAndLocalFilesComeOnlyFromThePagesFolder)
{
    using R = QWebEngineUrlRequestInfo;
    // The page handed over from a local file. Its own folder is the only local folder its requests
    // may reach.
    const QUrl handedOver = QUrl::fromLocalFile(QStringLiteral("/home/ann/Fieldferry/User/ViewSource.Htm"));
    const QUrl site(QStringLiteral("https://www.listings.com/homes/12"));
    // Each case: the page making the request, the requested address, the kind of request and
    // whether it must be blocked.
    const struct {
        QUrl page;
        const char* request;
        R::ResourceType kind;
        bool blocked;
    } cases[] = {
        {handedOver, "file:///home/ann/Fieldferry/User/ViewSource_files/front.jpg", R::ResourceTypeImage, false},
        {handedOver, "file:///home/ann/Fieldferry/User/ViewSource_files/site.css", R::ResourceTypeStylesheet, false},
        {handedOver, "file:///home/ann/Fieldferry/User/ViewSource_files/frame.htm", R::ResourceTypeSubFrame, false},
        {handedOver, "https://cdn.listings.com/12/front.jpg", R::ResourceTypeImage, false},
        {handedOver, "https://cdn.listings.com/site.css", R::ResourceTypeStylesheet, false},
        {handedOver, "file:///home/ann/Fieldferry/User/PAGE2.htm", R::ResourceTypeMainFrame, false},
        // Scripts' own requests, local or remote.
        {handedOver, "file:///home/ann/Appraise/fferry.ini", R::ResourceTypeXhr, true},
        {handedOver, "file:///home/ann/Fieldferry/User/PAGE2.htm", R::ResourceTypeXhr, true},
        {handedOver, "https://evil.example/collect", R::ResourceTypeXhr, true},
        {handedOver, "https://evil.example/collect", R::ResourceTypePing, true},
        {handedOver, "https://evil.example/worker.js", R::ResourceTypeWorker, true},
        {handedOver, "https://evil.example/other", R::ResourceTypeSubResource, true},
        // Local files outside the page's folder, whatever asks for them.
        {handedOver, "file:///home/ann/Appraise/fferry.ini", R::ResourceTypeSubFrame, true},
        {handedOver, "file:///home/ann/Fieldferry/Userx/a.png", R::ResourceTypeImage, true},
        {handedOver, "file:///home/ann/Fieldferry/User/../../Appraise/fferry.ini", R::ResourceTypeSubFrame, true},
        {handedOver, "file:///etc/passwd", R::ResourceTypeScript, true},
        // A site's own page keeps the engine's rules.
        {site, "https://www.listings.com/api/photos", R::ResourceTypeXhr, false},
    };
    // From the local page: images, stylesheets and frames from its folder or the web pass, and so
    // does opening another file in that folder. Script requests (XHR, ping, worker, other
    // subresources) are blocked wherever they point. Local files outside the folder are blocked
    // for any kind, including a sibling folder whose name merely starts the same and a ".." path
    // that climbs out. A page from a website keeps its XHR.
    for (const auto& c : cases)
        EXPECT_EQ(BlockedForLocalPage(c.page, QUrl(QString::fromLatin1(c.request)), c.kind), c.blocked)
            << c.request << " as " << int(c.kind);
}

} // namespace
} // namespace ff
