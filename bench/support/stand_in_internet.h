#pragma once
// Whether this process sees the stand-in internet
// (../shared/tools/stand-in-internet, run through `net.sh run`): the
// benchmarks of a page's network reach no address but its own, so they run
// only behind it and are skipped elsewhere; or no network at all, where the
// offline ones run.

#include <QString>

namespace ff::bench {

// The stand-in's net; it resolves every name into it. net.sh's SINET_NET
// (its /24, "10.77.0" unless set) names another, so that several stand-ins
// can stand side by side: give it to `net.sh run` as to `net.sh up`.
QString StandInNet();

// True when every resolver this process asks is the stand-in's and it
// answers a name into its net. Nothing is asked of another resolver: the
// resolver list is read first. `why` tells what was missing.
bool SeesStandInInternet(QString* why = nullptr);

// True when this process has no network at all (no interface but loopback
// is up: `unshare -n`), where a page's offline figures are measured; `why`
// tells what is up.
bool SeesNoNetwork(QString* why = nullptr);

} // namespace ff::bench
