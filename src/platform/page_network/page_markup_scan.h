#pragma once
// What a page's markup tells before the browser reads it: the remote hosts
// it names (looked up together as soon as the page is taken) and whether
// its parser can make frames at all (the WebRTC guard watches the parser
// only where it can). Both read the file's bytes as they are, whatever the
// page's character set: the names and tags that matter are ASCII.

#include <QByteArray>
#include <QStringList>

namespace ff {

// The distinct host names of the http, https and protocol-relative ("//")
// addresses the markup names, lower case, at most `most` of them, in the
// order first named.
QStringList HostsNamedIn(const QByteArray& markup, int most = 256);

// Whether the markup holds a tag the parser makes a frame from ("iframe",
// "frame", "frameset", "object", "embed", "portal", "fencedframe"), in any
// case; also true when the bytes are not of an ASCII-based character set
// (UTF-16), which this scan cannot read.
bool MarkupMayMakeFrames(const QByteArray& markup);

} // namespace ff
