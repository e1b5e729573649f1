// The main window's widget tree at the size the user's screen gives it and at
// the smallest size it allows, on each tab and in both toolbar modes: every
// visible control lies inside its container (a grid area's content may
// scroll) and no two visible controls of one container overlap.
#include "main_window_fixture.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollArea>
#include <QTabWidget>

using namespace ff;

namespace {

// The controls of the form: named widgets that are not a Qt widget's own
// parts ("qt_..."), and not windows of their own.
bool IsControl(const QWidget* w)
{
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) && !w->isWindow();
}

// The nearest ancestor that is a control (the container the user sees).
QWidget* Container(const QWidget* w)
{
    QWidget* p = w->parentWidget();
    while (p && !IsControl(p) && !p->isWindow())
        p = p->parentWidget();
    return p;
}

// A scroll area's content widget may be larger than its view.
bool IsScrolledContent(const QWidget* w)
{
    const QWidget* viewport = w->parentWidget();
    return viewport && qobject_cast<const QScrollArea*>(viewport->parentWidget())
           && static_cast<const QScrollArea*>(viewport->parentWidget())->widget() == w;
}

QStringList LayoutFaults(QWidget* window)
{
    QStringList faults;
    QHash<QWidget*, QList<QWidget*>> byContainer;
    const auto controls = window->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (!IsControl(w) || !w->isVisible() || w->width() <= 0 || w->height() <= 0)
            continue;
        QWidget* container = Container(w);
        if (!container)
            continue;
        byContainer[container].append(w);
        if (IsScrolledContent(w))
            continue;
        const QRect inContainer(w->mapTo(container, QPoint(0, 0)), w->size());
        if (!container->rect().contains(inContainer))
            faults << QStringLiteral("%1 %2 outside %3 %4")
                          .arg(w->objectName(), QVariant(inContainer).toString(), container->objectName(),
                               QVariant(container->rect()).toString());
    }
    for (auto it = byContainer.cbegin(); it != byContainer.cend(); ++it) {
        const QList<QWidget*>& ws = it.value();
        for (int i = 0; i < ws.size(); ++i) {
            for (int j = i + 1; j < ws.size(); ++j) {
                // A control inside another is its content, not on top of it.
                if (ws[i]->isAncestorOf(ws[j]) || ws[j]->isAncestorOf(ws[i]))
                    continue;
                const QRect a(ws[i]->mapTo(it.key(), QPoint(0, 0)), ws[i]->size());
                const QRect b(ws[j]->mapTo(it.key(), QPoint(0, 0)), ws[j]->size());
                if (a.intersects(b))
                    faults << QStringLiteral("%1 overlaps %2 in %3")
                                  .arg(ws[i]->objectName(), ws[j]->objectName(), it.key()->objectName());
            }
        }
    }
    return faults;
}

class WindowLayout : public test::StartedMainWindow {
protected:
    void settle()
    {
        // Layouts and the grid areas follow the size on the next passes of
        // the event loop.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(WindowLayout, NoControlOutsideItsContainerOrOnTopOfAnother)
{
    form->show();
    const QSize smallest = form->minimumSize().expandedTo(form->minimumSizeHint());
    // The window cannot be made smaller than it allows.
    form->resize(100, 100);
    settle();
    EXPECT_GE(form->width(), smallest.width());
    EXPECT_GE(form->height(), smallest.height());

    for (const QSize size : {QSize(1280, 800), smallest}) {
        for (const bool expert : {false, true}) {
            form->ExpertModeOn(expert);
            for (int tab = 0; tab < 3; ++tab) {
                SCOPED_TRACE(QStringLiteral("%1x%2 expert %3 tab %4")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(expert)
                                 .arg(tab)
                                 .toStdString());
                find<QTabWidget>(QStringLiteral("TabFieldferry"))->setTabEnabled(tab, true);
                find<QTabWidget>(QStringLiteral("TabFieldferry"))->setCurrentIndex(tab);
                form->resize(size);
                settle();
                EXPECT_EQ(form->size(), size);
                const QStringList faults = LayoutFaults(form.get());
                EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            }
        }
    }
}

} // namespace
