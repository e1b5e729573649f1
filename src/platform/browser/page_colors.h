#pragma once
// Colours in the form the old browser control reported them, so colours
// stored in layouts and style profiles keep matching: "#rrggbb" in lower
// case where the text names a colour, "transparent" kept as written, and
// any other text (inherit, a broken value) passed through unchanged.

#include <QString>

namespace ff {

// "red", "#F00", "rgb(255, 0, 0)" and the legacy attribute form "ff0000"
// all give "#ff0000"; a fully transparent rgba() gives "transparent".
QString NormalizedColor(const QString& text);

} // namespace ff
