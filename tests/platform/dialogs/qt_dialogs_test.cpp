// The program's own message, question and input boxes show their text as
// written: they quote pages, layouts and settings, and a quoted "<hr>" or
// "<b>" must neither vanish nor turn into formatting.
#include "platform/dialogs/dialogs.h"
#include "support/shown_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <functional>

namespace ff {
namespace {

// What the labels of the box `open` shows say; the box is then closed.
QStringList ShownInBox(const std::function<void()>& open)
{
    QStringList shown;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QDialog* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                box = d;
        if (!box)
            return;
        for (QLabel* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                shown << test::ShownText(label);
        seen = true;
        box->reject();
    });
    open();
    EXPECT_TRUE(seen) << "no box was shown";
    return shown;
}

TEST(QtDialogs, QuotedMarkupIsShownAsWritten)
{
    const QString text = QStringLiteral("<hr class=\"record\"> is the page break of <b>WWW.LISTINGS.COM</b>");
    QtDialogs boxes;
    const struct {
        const char* what;
        std::function<void()> open;
    } cases[] = {
        {"message", [&] { boxes.message(text, QString()); }},
        {"question", [&] { boxes.ask(text, QString(), Buttons::YesNo); }},
        {"input", [&] { boxes.input(text, QString(), QString()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(ShownInBox(c.open).contains(text));
    }
}

} // namespace
} // namespace ff
