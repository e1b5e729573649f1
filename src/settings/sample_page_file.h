#pragma once
// The sample page the settings form shows ("websample.htm"): it ships
// inside the program and is written into the program folder when that
// folder lacks it, so an installation that lost it still shows a sample.

#include <QByteArray>
#include <QString>

namespace ff {

// The page as shipped.
QByteArray ShippedSamplePage();

// The page catcher's desktop entry as shipped (data/pagelift.desktop).
QByteArray ShippedPageCatcherEntry();

// The sample page's path in `programFolder` (made when missing); "" when
// it cannot be written there.
QString SamplePageFile(const QString& programFolder);

} // namespace ff
