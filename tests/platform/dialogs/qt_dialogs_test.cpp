// The program's own message, question and input boxes show their text as
// written: they quote pages, layouts and settings, and a quoted "<hr>" or
// "<b>" must neither vanish nor turn into formatting.
#include "platform/dialogs/dialogs.h"
#include "support/shown_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QKeyEvent>
#include <QTimer>
#include <functional>

namespace ff {
namespace {

// The box shown, once it is.
QDialog* ShownBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// What the labels of the box `open` shows say; the box is then closed.
QStringList ShownInBox(const std::function<void()>& open)
{
    QStringList shown;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QDialog* box = ShownBox();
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

// Return presses the button the question names, else its first.
TEST(QtDialogs, ReturnPressesTheDefaultButton)
{
    QtDialogs boxes;
    const struct {
        Buttons buttons;
        std::optional<Answer> defaultButton;
        Answer returnPresses;
    } cases[] = {
        {Buttons::YesNo, std::nullopt, Answer::Yes},
        {Buttons::YesNo, Answer::No, Answer::No},
        {Buttons::YesNoCancel, Answer::No, Answer::No},
        {Buttons::YesNoCancel, Answer::Cancel, Answer::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.returnPresses));
        bool pressed = false;
        QTimer::singleShot(0, [&] {
            if (QDialog* box = ShownBox()) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(box, &press);
                pressed = true;
            }
        });
        // A box that Return left open is closed, and the case fails.
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [] {
            if (QDialog* box = ShownBox())
                box->done(QDialog::Rejected);
        });
        bound.start(10000);
        EXPECT_EQ(boxes.ask(QStringLiteral("Clear them all?"), QString(), c.buttons, c.defaultButton),
                  c.returnPresses);
        EXPECT_TRUE(pressed) << "no box was shown";
    }
}

} // namespace
} // namespace ff
