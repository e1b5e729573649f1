#pragma once
// WebRTC opens sockets of its own to the STUN and TURN servers and the peers
// a page names (UDP and TCP), past the request filter, and the engine has no
// switch that keeps them off some addresses for some pages only. So a page
// shown from a local file, and every frame inside it, gets no WebRTC: its
// constructors are taken from each frame's window before the frame's own
// scripts run. A site's own page keeps them.

#include <QUrl>
#include <QWebEngineScript>

namespace ff {

// The page script that does so; its name tells whether a page has it. The
// top document at `framelessTop`, whose markup holds no frame-making tag,
// is spared the watch over its parser (page_markup_scan.h).
QWebEngineScript NoPeerConnectionsScript(const QUrl& framelessTop = {});

} // namespace ff
