#pragma once
// Where a page in a test tries to go, and whether the try was decided. A page
// shown from a file cancels its own navigations inside itself before the
// engine would ask the program about them (file_page_navigation.h), so a
// try shows either way: the page announces it to itself, cancelled, or the
// engine asks the program, which decides at once. A test waits for one of
// them, then looks at what the page shows.

#include "support/wait_for.h"

#include <QObject>
#include <QStringList>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <memory>

namespace ff::test {

class NavigationTries {
public:
    // Watches the pages shown in `page` from the next one on.
    explicit NavigationTries(QWebEnginePage& page) : page_(page)
    {
        // After the page's guard, so that it sees what the guard did.
        record_.setName(QStringLiteral("test-navigation-tries"));
        record_.setInjectionPoint(QWebEngineScript::DocumentCreation);
        record_.setWorldId(QWebEngineScript::MainWorld);
        record_.setRunsOnSubFrames(false);
        record_.setSourceCode(QStringLiteral(
            "window.__navigationTries = [];\n"
            "if (window.navigation)\n"
            "  navigation.addEventListener('navigate', function (event) {\n"
            "    if (event.defaultPrevented)\n"
            "      window.__navigationTries.push(event.destination.url);\n"
            "  });\n"));
        page.scripts().insert(record_);
        QObject::connect(&page, &QWebEnginePage::navigationRequested, &context_,
                         [this](QWebEngineNavigationRequest& request) { asked << request.url().toString(); });
    }
    ~NavigationTries() { page_.scripts().remove(record_); }
    NavigationTries(const NavigationTries&) = delete;
    NavigationTries& operator=(const NavigationTries&) = delete;

    // Waits until the page has tried to go to an address that begins with
    // `start`, and the try was cancelled in the page or asked of the program.
    bool waitFor(const QString& start, int ms = 60000)
    {
        auto looking = std::make_shared<bool>(false);
        auto cancelled = std::make_shared<QStringList>();
        return WaitFor(
            [&] {
                if (!*looking) {
                    *looking = true;
                    page_.runJavaScript(QStringLiteral("window.__navigationTries || []"),
                                        [looking, cancelled](const QVariant& tries) {
                                            *cancelled = tries.toStringList();
                                            *looking = false;
                                        });
                }
                return anyBegins(*cancelled, start) || anyBegins(asked, start);
            },
            ms);
    }

    QStringList asked; // every navigation the engine asked the program about

private:
    static bool anyBegins(const QStringList& addresses, const QString& start)
    {
        for (const QString& address : addresses) {
            if (address.startsWith(start))
                return true;
        }
        return false;
    }

    QWebEnginePage& page_;
    QWebEngineScript record_;
    QObject context_;
};

} // namespace ff::test
