#pragma once
// Whether a window shows a person everything it offers at the size it opens
// with: the window fits a 1280x800 screen with its title bar and frame, and
// every control it shows (buttons, lists, grids, boxes, captions) lies
// wholly inside the window and inside every frame and scroll view that holds
// it, with room for its whole text.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSize>
#include <QStringList>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

namespace ff::test {

// The screen the windows are laid out for, and what a window manager takes
// of it for the window's title bar and borders and for a panel.
inline constexpr QSize kSmallScreen{1280, 800};
inline constexpr QSize kFrameAllowance{16, 64};

inline QString ControlName(const QWidget* w)
{
    QString name = w->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        name = QString::fromLatin1(w->metaObject()->className());
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        name += QStringLiteral(" \"") + b->text() + QLatin1Char('"');
    else if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty())
        name += QStringLiteral(" \"") + l->text() + QLatin1Char('"');
    return name;
}

// The piece of `w` a person sees: its rectangle in the window's coordinates,
// cut by each widget that holds it.
inline QRect VisiblePart(const QWidget* w, const QWidget* window)
{
    QRect seen(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* holder = w->parentWidget(); holder && holder != window; holder = holder->parentWidget())
        seen &= QRect(holder->mapTo(window, QPoint(0, 0)), holder->size());
    return seen & window->rect();
}

// A control a person is meant to use or read; the pieces Qt builds inside
// other controls (scroll bars, a spin box's editor, a list's viewport) are
// judged with their control.
inline bool IsControl(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QTabBar*>(p))
            return false;
    if (qobject_cast<const QScrollBar*>(w) || w->objectName().startsWith(QLatin1String("qt_")))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || (qobject_cast<const QLabel*>(w) && !static_cast<const QLabel*>(w)->text().isEmpty());
}

// Whether a control's text has the room it needs; a caption that wraps
// has it by wrapping.
inline bool TextFits(const QWidget* w)
{
    if (const auto* list = qobject_cast<const QListWidget*>(w)) {
        for (int i = 0; i < list->count(); ++i)
            if (list->fontMetrics().horizontalAdvance(list->item(i)->text()) > list->viewport()->width())
                return false;
        return true;
    }
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap() || !label->pixmap().isNull())
            return true;
        return label->width() >= label->fontMetrics().horizontalAdvance(label->text()) - 1;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        const auto* tool = qobject_cast<const QToolButton*>(w);
        if (button->text().isEmpty()
            || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()))
            return true; // a picture button shows no text
        QString shown = button->text();
        shown.remove(QLatin1Char('&'));
        return button->width() >= button->fontMetrics().horizontalAdvance(shown);
    }
    return true;
}

// What a person would miss in `window` as it is laid out now: each shown
// control cut off by the window or by a frame or scroll view, each text
// without room, and the window itself when it is larger than the screen.
// Empty when the window shows everything.
inline QStringList ControlsOutOfView(QWidget* window, QSize screen = kSmallScreen)
{
    QStringList faults;
    const QSize room = screen - kFrameAllowance;
    if (window->width() > room.width() || window->height() > room.height())
        faults << QStringLiteral("the window is %1x%2, more than a %3x%4 screen holds")
                      .arg(window->width())
                      .arg(window->height())
                      .arg(screen.width())
                      .arg(screen.height());
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !IsControl(w))
            continue;
        const QRect whole(w->mapTo(window, QPoint(0, 0)), w->size());
        if (VisiblePart(w, window) != whole || w->width() <= 1 || w->height() <= 1)
            faults << ControlName(w) + QStringLiteral(" is cut off or out of view");
        else if (!TextFits(w))
            faults << ControlName(w) + QStringLiteral(" cuts its text");
    }
    return faults;
}

// Shows the window as it opens (its show handling and layout run) without
// running its modal loop.
inline void ShowAsOpened(QWidget* window)
{
    window->show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace ff::test
