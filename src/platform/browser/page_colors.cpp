#include "platform/browser/page_colors.h"

#include <QColor>
#include <QRegularExpression>

namespace ff {

QString NormalizedColor(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    if (t.compare(QLatin1String("transparent"), Qt::CaseInsensitive) == 0)
        return text;
    // The form the browser and our own output use already ("#rrggbb" in
    // lower case) is its own normal form: no pattern needed.
    if (t.size() == 7 && t.at(0) == QLatin1Char('#')) {
        bool lowerHex = true;
        for (qsizetype i = 1; i < 7 && lowerHex; ++i) {
            const char16_t u = t.at(i).unicode();
            lowerHex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f');
        }
        if (lowerHex)
            return t;
    }

    static const QRegularExpression rgb(
        QStringLiteral("^rgba?\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*(?:,\\s*([0-9.]+)\\s*)?\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = rgb.match(t);
    if (m.hasMatch()) {
        if (!m.captured(4).isEmpty() && m.captured(4).toDouble() == 0.0)
            return QStringLiteral("transparent");
        const QColor c(qBound(0, m.captured(1).toInt(), 255), qBound(0, m.captured(2).toInt(), 255),
                       qBound(0, m.captured(3).toInt(), 255));
        return c.name();
    }

    static const QRegularExpression bareHex(QStringLiteral("^[0-9a-fA-F]{6}$"));
    if (bareHex.match(t).hasMatch())
        return QLatin1Char('#') + t.toLower();

    // Only #rgb, #rrggbb and colour names; QColor's other forms (#aarrggbb...)
    // are not colours a page may write.
    if ((t.startsWith(QLatin1Char('#')) && (t.size() == 4 || t.size() == 7)) ||
        (!t.startsWith(QLatin1Char('#')) && QColor::isValidColor(t))) {
        const QColor c(t);
        if (c.isValid())
            return c.name();
    }
    return text;
}

} // namespace ff
