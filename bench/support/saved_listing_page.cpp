/*
 * Builds the indented markup of a saved listing page, and the set of host names it refers to, from
 * one SavedListingPage. HostsOf turns the page's settings into host names for each kind of part.
 * SavedListingHtml and SavedListingHosts both call it with the same page, so the markup and the
 * host list agree. SavedListingHtml walks the page top to bottom (Head, Header, Gallery, Facts,
 * the map, Footer), each appending lines to one Markup whose take hands over the finished text.
 * The facts list comes from SavedListingFacts, so a capture can be checked against the very pairs
 * the page shows.
 */
#include "support/saved_listing_page.h"

#include <QPair>
#include <algorithm>

namespace ff::bench {

namespace {

// Any host count other than 1 is raised to this. At 12 there are 3 style, 2 font, 2 script, 2
// pixel and 2 picture hosts besides the site.
constexpr int kFewestHosts = 12;
// Shared by the canonical address, the dataLayer push, the picture paths, the pixel queries and
// the main element's id.
const QString kListingId = QStringLiteral("4471823");

// The hosts a saved listing page names, by what the page takes from them.
struct Hosts {
    QString site;        // the listing site: links and its logo
    QStringList styles;  // its style sheets
    QString fontStyles;  // a web-font service's style sheet
    QString fontFiles;   // and its font files
    QStringList scripts; // the site's and its partners' scripts
    QStringList pixels;  // trackers' pixels
    QStringList pictures; // the gallery's CDN shards
};

// Names the way real sites spread their parts: a few well-known partners,
// then numbered shards of the same services.
QStringList Named(const QStringList& known, const QString& shard, int count)
{
    // Takes up to `count` known names and numbers the shards from where they stop. Six known
    // script hosts and a count of 8 add shards 7 and 8.
    QStringList names = known.mid(0, count);
    for (int k = int(names.size()); k < count; ++k)
        names << shard.arg(k + 1);
    return names;
}

Hosts HostsOf(const SavedListingPage& page)
{
    Hosts h;
    h.site = QStringLiteral("www.homefinder-example.com");
    // With one host every list holds just the site, so all parts point there and the head gets no
    // connection hints.
    if (page.hosts == 1) {
        // A small site serves all of its page itself.
        h.styles = h.scripts = h.pixels = h.pictures = QStringList{h.site};
        h.fontStyles = h.fontFiles = h.site;
    } else {
        // For 30 hosts: 3 script hosts (30 / 8), 5 pixel hosts (30 / 6), 3 style and 2 font hosts,
        // which leaves 30 - 1 - 3 - 2 - 3 - 5 = 16 picture hosts.
        const int total = std::max(page.hosts, kFewestHosts);
        const int scripts = std::max(2, total / 8);
        const int pixels = std::max(2, total / 6);
        h.styles = Named({}, QStringLiteral("static%1.hf-assets-example.com"), 3);
        const int fontHosts = page.webFonts ? 2 : 0;
        if (page.webFonts) {
            h.fontStyles = QStringLiteral("fonts.webtype-example.com");
            h.fontFiles = QStringLiteral("files.webtype-static-example.com");
        }
        h.scripts = Named({QStringLiteral("tags.tagmanager-example.com"), QStringLiteral("js.hf-assets-example.com"),
                           QStringLiteral("maps.mapsapi-example.com"), QStringLiteral("widgets.mortgagecalc-example.com"),
                           QStringLiteral("chat.livechat-example.io"), QStringLiteral("cdn.jslib-example.net")},
                          QStringLiteral("js%1.hf-assets-example.com"), scripts);
        h.pixels = Named({QStringLiteral("pixel.trackpoint-example.net"), QStringLiteral("stats.sitemetrics-example.com"),
                          QStringLiteral("collect.adpulse-example.net"), QStringLiteral("beacon.heatmapper-example.io"),
                          QStringLiteral("px.retarget-example.com"), QStringLiteral("sync.bidexchange-example.net"),
                          QStringLiteral("t.socialshare-example.com"), QStringLiteral("log.sessioncam-example.com")},
                         QStringLiteral("px%1.trackpoint-example.net"), pixels);
        // Pictures take whatever is left, so the distinct names add up to `total`. Without web
        // fonts the two font hosts go to pictures instead; at the 12-host floor this is still 2.
        const int pictures = total - 1 - int(h.styles.size()) - fontHosts - scripts - pixels;
        h.pictures = Named({}, QStringLiteral("img%1.photos-cdn-example.com"), pictures);
    }
    // Replaces the picture hosts with one name per picture: prefix "x-" and 48 pictures give
    // "x-img1" to "x-img48" under the photo domain. This runs before the host prefix below, so
    // that prefix goes in front of these names too.
    if (!page.ownPictureNames.isEmpty()) {
        h.pictures.clear();
        for (int k = 1; k <= page.pictures; ++k)
            h.pictures << QStringLiteral("%1img%2.photos-cdn-example.com").arg(page.ownPictureNames).arg(k);
    }

    // Empty names stay empty. A page without web fonts therefore keeps blank font hosts, which
    // SavedListingHosts later drops.
    if (!page.hostPrefix.isEmpty()) {
        const auto prefixed = [&](QString& host) {
            if (!host.isEmpty())
                host.prepend(page.hostPrefix);
        };
        // Pointers let one lambda prefix the single names and every list entry in place.
        for (QString* one : {&h.site, &h.fontStyles, &h.fontFiles})
            prefixed(*one);
        for (QStringList* list : {&h.styles, &h.scripts, &h.pixels, &h.pictures})
            std::for_each(list->begin(), list->end(), prefixed);
    }
    return h;
}

// Writes lines indented two spaces a level, as a site's templates leave them.
class Markup {
public:
    // Returns the Markup itself, so lines chain as m(2, a)(3, b); depth 0 adds no indent.
    Markup& operator()(int depth, const QString& line)
    {
        text_ += QString(depth * 2, u' ') + line + u'\n';
        return *this;
    }
    // An element whose text stands on its own line, indented below it.
    Markup& block(int depth, const QString& open, const QString& text, const QString& close)
    {
        return (*this)(depth, open)(depth + 1, text)(depth, close);
    }
    // A label and its value, each in an element of its own.
    Markup& labelled(int depth, const QString& labelTag, const QString& valueTag, const QString& label,
                     const QString& value)
    {
        block(depth, QStringLiteral("<%1 class=\"label\">").arg(labelTag), label, QStringLiteral("</%1>").arg(labelTag));
        return block(depth, QStringLiteral("<%1 class=\"value\">").arg(valueTag), value,
                     QStringLiteral("</%1>").arg(valueTag));
    }
    // Moves the text out. SavedListingHtml calls this once, after the last line.
    QString take() { return std::move(text_); }

private:
    QString text_;
};

const QStringList kNav = {QStringLiteral("Buy"),           QStringLiteral("Rent"),      QStringLiteral("Sell"),
                          QStringLiteral("Home Loans"),    QStringLiteral("Agent Finder"), QStringLiteral("Open Houses"),
                          QStringLiteral("Market Trends"), QStringLiteral("Sign In")};

const QList<QPair<QString, QString>> kDetails = {
    {QStringLiteral("Roof:"), QStringLiteral("Architectural shingle (2019)")},
    {QStringLiteral("Foundation:"), QStringLiteral("Poured concrete")},
    {QStringLiteral("Exterior:"), QStringLiteral("Brick, vinyl siding")},
    {QStringLiteral("Flooring:"), QStringLiteral("Hardwood, tile, carpet")},
    {QStringLiteral("Appliances:"), QStringLiteral("Range, dishwasher, refrigerator, microwave")},
    {QStringLiteral("Water:"), QStringLiteral("Public")},
    {QStringLiteral("Sewer:"), QStringLiteral("Public sewer")},
    {QStringLiteral("Parcel Number:"), QStringLiteral("14-22-301-017")},
    {QStringLiteral("Zoning:"), QStringLiteral("R-1")},
    {QStringLiteral("Subdivision:"), QStringLiteral("Maple Ridge Estates")},
    {QStringLiteral("Elementary School:"), QStringLiteral("Lincoln Elementary")},
    {QStringLiteral("High School:"), QStringLiteral("Springfield Southeast")},
};

// The site's and its partners' scripts: a tag manager, and bundles that do
// not block the parser.
void Scripts(Markup& m, const Hosts& h, bool blockingTagManager)
{
    // The first script host serves the tag manager, and only the blocking form leaves out async.
    // The list is never empty: it holds at least the site.
    m(2, QStringLiteral("<script src=\"http://%1/js/gtm.js?id=GTM-5XK2P\"%2></script>")
             .arg(h.scripts[0], blockingTagManager ? QString() : QStringLiteral(" async")));
    m(2, QStringLiteral("<script>"));
    m(3, QStringLiteral("window.dataLayer = window.dataLayer || [];"));
    m(3, QStringLiteral("dataLayer.push({ pageType: 'homedetails', listingId: '%1' });").arg(kListingId));
    m(2, QStringLiteral("</script>"));
    // Each further script host gets one bundle numbered by its index, with defer for odd indices
    // and async for even: bundle-1 defer, bundle-2 async. A one-host page gets no bundles.
    for (qsizetype i = 1; i < h.scripts.size(); ++i)
        m(2, QStringLiteral("<script src=\"http://%1/js/bundle-%2.js\" %3></script>")
                 .arg(h.scripts[i])
                 .arg(i)
                 .arg(i % 2 ? QStringLiteral("defer") : QStringLiteral("async")));
}

// The site's style sheets by name, in the head's order; a page of more
// numbers the rest.
QString SheetName(int k)
{
    static const QStringList names = {QStringLiteral("site"),    QStringLiteral("listing"), QStringLiteral("print"),
                                      QStringLiteral("gallery"), QStringLiteral("forms"),   QStringLiteral("map")};
    // k from 0 to 5 takes a name from the list; k 6 gives "extra-7", numbered from one.
    return k < names.size() ? names[k] : QStringLiteral("extra-%1").arg(k + 1);
}

void Head(Markup& m, const Hosts& h, const SavedListingPage& page)
{
    // Built on the site host, so with a host prefix the canonical and og:url addresses carry the
    // prefix too.
    const QString address = QStringLiteral("http://%1/homedetails/1418-Maple-Ridge-Dr-Springfield-IL-62704/%2_hid/")
                                .arg(h.site, kListingId);
    m(2, QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"));
    m(2, QStringLiteral("<title>1418 Maple Ridge Dr, Springfield, IL 62704 | HomeFinder</title>"));
    m(2, QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"));
    m(2, QStringLiteral("<meta name=\"description\" content=\"4 bed, 2.5 bath, 2,316 sq ft house for sale at "
                        "1418 Maple Ridge Dr, Springfield, IL.\">"));
    m(2, QStringLiteral("<meta property=\"og:url\" content=\"%1\">").arg(address));
    m(2, QStringLiteral("<link rel=\"canonical\" href=\"%1\">").arg(address));
    // A site preconnects to its busiest hosts and only prefetches the
    // names of the rest; a site that serves it all itself needs neither.
    QStringList hints = h.styles + h.scripts + h.pixels + h.pictures;
    if (!h.fontStyles.isEmpty())
        hints << h.fontStyles << h.fontFiles;
    // Removing duplicates and then the site leaves each other host once, in the order styles,
    // scripts, pixels, pictures, fonts. With 30 hosts the four preconnects go to the three style
    // hosts and the tag manager's host; the rest get dns-prefetch.
    hints.removeDuplicates();
    hints.removeAll(h.site);
    for (qsizetype i = 0; i < hints.size(); ++i) {
        m(2, i < 4 ? QStringLiteral("<link rel=\"preconnect\" href=\"http://%1\" crossorigin>").arg(hints[i])
                   : QStringLiteral("<link rel=\"dns-prefetch\" href=\"//%1\">").arg(hints[i]));
    }
    // A tag manager loaded async goes first, as its makers advise; an inline
    // script after a style sheet would wait for the sheet.
    if (!page.blockingTagManager)
        Scripts(m, h, false);
    const QString late = page.sheetDelayMs > 0 ? QStringLiteral("/slow/%1").arg(page.sheetDelayMs) : QString();
    // Sheets cycle over the style hosts by k % count, so a fourth sheet returns to the first host.
    // The sheet named print gets media="print".
    for (int k = 0; k < page.sheets; ++k) {
        const QString name = SheetName(k);
        m(2, QStringLiteral("<link rel=\"stylesheet\" href=\"http://%1%2/css/%3.css?v=20240611\"%4>")
                 .arg(h.styles[k % h.styles.size()], late, name,
                      name == QLatin1String("print") ? QStringLiteral(" media=\"print\"") : QString()));
    }
    if (page.webFonts)
        m(2, QStringLiteral("<link rel=\"stylesheet\" href=\"http://%1/css/family.css?family=Listing+Sans:400,700\">")
                 .arg(h.fontStyles));
    m(2, QStringLiteral("<style>"));
    // Writes two faces, weights 400 and 700, each offering woff2 and then woff from the font-file
    // host. Without web fonts nothing is written here, and the body rule falls back to the local
    // families.
    if (page.webFonts) {
        for (const char* weight : {"400", "700"}) {
            m(3, QStringLiteral("@font-face {"));
            m(4, QStringLiteral("font-family: 'Listing Sans';"));
            m(4, QStringLiteral("font-weight: %1;").arg(QLatin1String(weight)));
            m(4, QStringLiteral("src: url(http://%1/fonts/listing-sans-%2.woff2) format('woff2'),")
                     .arg(h.fontFiles, QLatin1String(weight)));
            m(5, QStringLiteral("url(http://%1/fonts/listing-sans-%2.woff) format('woff');")
                     .arg(h.fontFiles, QLatin1String(weight)));
            m(4, QStringLiteral("font-display: swap;"));
            m(3, QStringLiteral("}"));
        }
    }
    m(3, QStringLiteral("body { margin: 0; font-family: 'Listing Sans', 'DejaVu Sans', sans-serif; font-size: 14px; }"));
    m(3, QStringLiteral(".site-header { height: 64px; border-bottom: 1px solid #dddddd; }"));
    m(3, QStringLiteral(".primary-nav li { display: inline-block; margin-right: 18px; }"));
    m(3, QStringLiteral(".thumbs li { display: inline-block; width: 160px; height: 120px; margin: 2px; }"));
    m(3, QStringLiteral(".facts dt { float: left; clear: left; width: 140px; color: #555555; }"));
    m(3, QStringLiteral(".facts dd { margin-left: 150px; font-weight: 700; }"));
    m(3, QStringLiteral(".details td.label { color: #555555; padding-right: 12px; }"));
    m(2, QStringLiteral("</style>"));
    // Placed after the sheets and the inline style, so this parser-blocking script also waits for
    // the sheets above it.
    if (page.blockingTagManager)
        Scripts(m, h, true);
}

void Header(Markup& m, const Hosts& h)
{
    m(2, QStringLiteral("<header class=\"site-header\">"));
    m(3, QStringLiteral("<div class=\"wrap\">"));
    m(4, QStringLiteral("<a class=\"logo\" href=\"http://%1/\">").arg(h.site));
    m(5, QStringLiteral("<img src=\"http://%1/img/brand/logo.png\" alt=\"HomeFinder\" width=\"140\" height=\"32\">")
             .arg(h.site));
    m(4, QStringLiteral("</a>"));
    m(4, QStringLiteral("<nav class=\"primary-nav\">"));
    m(5, QStringLiteral("<ul>"));
    // Each link path is the item lowercased with spaces turned to dashes: "Home Loans" links to
    // /home-loans/.
    for (const QString& item : kNav)
        m(6, QStringLiteral("<li><a href=\"http://%1/%2/\">%3</a></li>")
                 .arg(h.site, item.toLower().replace(u' ', u'-'), item));
    m(5, QStringLiteral("</ul>"));
    m(4, QStringLiteral("</nav>"));
    m(3, QStringLiteral("</div>"));
    m(2, QStringLiteral("</header>"));
}

void Gallery(Markup& m, const Hosts& h, int pictures)
{
    m(3, QStringLiteral("<section class=\"gallery\">"));
    m(4, QStringLiteral("<ul class=\"thumbs\">"));
    // Numbered from 1, so alt reads "Photo 3 of 48". Picture k sits on host (k - 1) % count, so
    // with 16 picture hosts photo17 goes back to the first. With own picture names the counts
    // match and each picture has a host of its own.
    for (int k = 1; k <= pictures; ++k) {
        m(5, QStringLiteral("<li class=\"thumb\">"));
        m(6, QStringLiteral("<img src=\"http://%1/img/%2/photo%3.jpg\" alt=\"Photo %3 of %4\" width=\"160\" height=\"120\">")
                 .arg(h.pictures[(k - 1) % h.pictures.size()], kListingId)
                 .arg(k)
                 .arg(pictures));
        m(5, QStringLiteral("</li>"));
    }
    m(4, QStringLiteral("</ul>"));
    m(3, QStringLiteral("</section>"));
}

void Facts(Markup& m)
{
    m(3, QStringLiteral("<section class=\"summary\">"));
    m.block(4, QStringLiteral("<h1 class=\"address\">"), QStringLiteral("1418 Maple Ridge Dr, Springfield, IL 62704"),
            QStringLiteral("</h1>"));
    // The site's sheets give class c8 a margin (the stand-in's give it 8px
    // all round): the note's box tells whether they apply.
    m(4, QStringLiteral("<div class=\"listing-flags\">"));
    m.block(5, QStringLiteral("<div class=\"flag c8\">"), QStringLiteral("Open house Sunday, June 16, 1:00-3:00 pm"),
            QStringLiteral("</div>"));
    m(4, QStringLiteral("</div>"));
    m(4, QStringLiteral("<dl class=\"facts\">"));
    // These are SavedListingFacts' own pairs, so what a capture reads matches that list in the
    // same order.
    for (const auto& [label, value] : SavedListingFacts())
        m.labelled(5, QStringLiteral("dt"), QStringLiteral("dd"), label, value);
    m(4, QStringLiteral("</dl>"));
    m(3, QStringLiteral("</section>"));
    m(3, QStringLiteral("<section class=\"description\">"));
    m(4, QStringLiteral("<h2>About this home</h2>"));
    m.block(4, QStringLiteral("<p>"),
            QStringLiteral("Light-filled two-story home on a quiet cul-de-sac with an updated kitchen, quartz "
                           "counters and a walk-in pantry. The primary suite has a vaulted ceiling and a tiled "
                           "shower; the finished basement adds a family room and a fifth sleeping area."),
            QStringLiteral("</p>"));
    m(3, QStringLiteral("</section>"));
    m(3, QStringLiteral("<section class=\"details\">"));
    m(4, QStringLiteral("<h2>Interior and exterior details</h2>"));
    m(4, QStringLiteral("<table>"));
    m(5, QStringLiteral("<tbody>"));
    // These rows use td for both label and value, unlike the facts' dt and dd, so the page offers
    // two label shapes.
    for (const auto& [label, value] : kDetails) {
        m(6, QStringLiteral("<tr>"));
        m.labelled(7, QStringLiteral("td"), QStringLiteral("td"), label, value);
        m(6, QStringLiteral("</tr>"));
    }
    m(5, QStringLiteral("</tbody>"));
    m(4, QStringLiteral("</table>"));
    m(3, QStringLiteral("</section>"));
}

void Footer(Markup& m, const Hosts& h)
{
    m(2, QStringLiteral("<footer class=\"site-footer\">"));
    m(3, QStringLiteral("<ul class=\"footer-links\">"));
    for (const QString& item : {QStringLiteral("About"), QStringLiteral("Careers"), QStringLiteral("Privacy"),
                                QStringLiteral("Terms of Use"), QStringLiteral("Fair Housing"), QStringLiteral("Help")})
        m(4, QStringLiteral("<li><a href=\"http://%1/%2/\">%3</a></li>").arg(h.site, item.toLower().replace(u' ', u'-'), item));
    m(3, QStringLiteral("</ul>"));
    m.block(3, QStringLiteral("<p class=\"legal\">"),
            QStringLiteral("Listing information is deemed reliable but not guaranteed. &copy; 2024 HomeFinder"),
            QStringLiteral("</p>"));
    m(2, QStringLiteral("</footer>"));
    // Every tracker leaves a pixel, out of sight.
    for (qsizetype i = 0; i < h.pixels.size(); ++i)
        m(2, QStringLiteral("<img src=\"http://%1/collect?ev=pageview&amp;lid=%2&amp;n=%3\" width=\"1\" height=\"1\" "
                            "alt=\"\" style=\"display:none\">")
                 .arg(h.pixels[i], kListingId)
                 .arg(i));
}

} // namespace

// Built once on first call and returned by reference; Facts writes these pairs in this order.
const QList<QPair<QString, QString>>& SavedListingFacts()
{
    static const QList<QPair<QString, QString>> facts = {
        {QStringLiteral("Address:"), QStringLiteral("1418 Maple Ridge Dr")},
        {QStringLiteral("City:"), QStringLiteral("Springfield, IL 62704")},
        {QStringLiteral("Price:"), QStringLiteral("$389,900")},
        {QStringLiteral("Status:"), QStringLiteral("Active")},
        {QStringLiteral("Bedrooms:"), QStringLiteral("4")},
        {QStringLiteral("Bathrooms:"), QStringLiteral("2.5")},
        {QStringLiteral("Living Area:"), QStringLiteral("2,316 sq ft")},
        {QStringLiteral("Lot Size:"), QStringLiteral("0.31 acres")},
        {QStringLiteral("Year Built:"), QStringLiteral("1998")},
        {QStringLiteral("Property Type:"), QStringLiteral("Single Family")},
        {QStringLiteral("Stories:"), QStringLiteral("2")},
        {QStringLiteral("Garage:"), QStringLiteral("2 car attached")},
        {QStringLiteral("Heating:"), QStringLiteral("Forced air, gas")},
        {QStringLiteral("Cooling:"), QStringLiteral("Central air")},
        {QStringLiteral("Basement:"), QStringLiteral("Finished")},
        {QStringLiteral("HOA Fee:"), QStringLiteral("$25/month")},
        {QStringLiteral("Annual Taxes:"), QStringLiteral("$6,842")},
        {QStringLiteral("MLS #:"), QStringLiteral("RMLS-24-118305")},
        {QStringLiteral("Days on Market:"), QStringLiteral("12")},
        {QStringLiteral("Listed By:"), QStringLiteral("Prairie Gate Realty")},
    };
    return facts;
}

QStringList SavedListingHosts(const SavedListingPage& page)
{
    // Lists the site first, then styles, fonts, scripts, pixels and pictures. Removing empties
    // drops the font names when there are no web fonts, and removing duplicates folds a one-host
    // page down to the site alone. A 30-host page gives 30 names; asking for 5 gives 12, the
    // floor.
    const Hosts h = HostsOf(page);
    QStringList names = QStringList{h.site} + h.styles + QStringList{h.fontStyles, h.fontFiles} + h.scripts + h.pixels +
                        h.pictures;
    names.removeAll(QString());
    names.removeDuplicates();
    return names;
}

QString SavedListingHtml(const SavedListingPage& page)
{
    const Hosts h = HostsOf(page);
    Markup m;
    const QString saved =
        QStringLiteral("http://%1/homedetails/1418-Maple-Ridge-Dr-Springfield-IL-62704/%2_hid/").arg(h.site, kListingId);
    m(0, QStringLiteral("<!DOCTYPE html>"));
    // The address's length, zero-padded to four digits, goes before it, as in "(0080)" for an
    // address of 80 characters.
    m(0, QStringLiteral("<!-- saved from url=(%1)%2 -->").arg(saved.size(), 4, 10, QLatin1Char('0')).arg(saved));
    m(0, QStringLiteral("<html lang=\"en\" class=\"no-js\">"));
    m(1, QStringLiteral("<head>"));
    Head(m, h, page);
    m(1, QStringLiteral("</head>"));
    m(1, QStringLiteral("<body class=\"page-homedetails\">"));
    Header(m, h);
    m(2, QStringLiteral("<main class=\"listing\" id=\"listing-%1\">").arg(kListingId));
    Gallery(m, h, page.pictures);
    Facts(m);
    m(3, QStringLiteral("<section class=\"map\">"));
    // The map image comes from the third script host when there are three or more, and otherwise
    // from the last one; a one-host page takes it from the site.
    m(4, QStringLiteral("<img src=\"http://%1/staticmap?center=39.7817,-89.6501&amp;zoom=15&amp;size=640x320\" "
                        "alt=\"Map of 1418 Maple Ridge Dr\" width=\"640\" height=\"320\">")
             .arg(h.scripts[std::min<qsizetype>(2, h.scripts.size() - 1)]));
    m(3, QStringLiteral("</section>"));
    m(2, QStringLiteral("</main>"));
    Footer(m, h);
    m(1, QStringLiteral("</body>"));
    m(0, QStringLiteral("</html>"));
    return m.take();
}

} // namespace ff::bench
