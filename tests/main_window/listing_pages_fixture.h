#pragma once
// The real window over a Databook holding two listings (1 Ash St, 3 Cedar
// St) and a listing page handed over by the page catcher: its site's layout
// ("Address:" gives the key and the address, "City:" the city) splits it
// into five record pages (Ash, Birch, Cedar, Dogwood, Elm), the first of
// which is shown and mined when SetUp ends.

#include "main_window_fixture.h"

#include <QString>

namespace ff {
class DataControl;
}

namespace ff::test {

// "KEY=CITY|..." of every record of the Databook, by key.
QString Records(const QString& databook);
// Saves a record of that key with that city.
void Store(DataControl& dc, const QString& key, const QString& city);

class ListingPagesWindow : public MainWindowTest {
protected:
    void SetUp() override;

    // The key the page shown gave (CENTRALKEY's rule-applied value).
    static QString shownKey();
    // Every data cell: target:data:rule-applied:found.
    static QString minedValues();
    // Waits until the page shown gave this key.
    bool waitForKey(const QString& key);
    // The page catcher hands the listing page over (again): the window's
    // next tick, or another program's start over the drive root, takes it.
    void handOverListing();

    QString databook, layout;

private:
    void saveLayout();
    void showListing();
};

} // namespace ff::test
