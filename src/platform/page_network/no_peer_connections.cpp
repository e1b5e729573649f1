#include "platform/page_network/no_peer_connections.h"

#include "platform/page_network/document_script.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ff {

namespace {

// Runs in every frame's own scripts' world as its document is made, before
// its scripts. A frame made on the spot (an iframe a script adds, one the
// parser adds before its address has loaded) starts with an empty document
// the engine runs no page script in, and its window is the parent's to use
// at once: so each frame guards the frames below it as soon as they can be
// made, after every call that inserts markup or nodes, before a frame's
// first load reaches the page's own handlers, and before the parser runs
// the page's next script. (Page code that runs inside the inserting call
// itself, a script inserted in the same call or a mutation event handler,
// comes before that.) What it calls later is taken now, so that a page that
// replaces those functions learns nothing from them.
const char kSource[] = R"JS((function () {
    'use strict';
    var ancestors = location.ancestorOrigins;
    var topOrigin = ancestors && ancestors.length ? ancestors[ancestors.length - 1] : location.origin;
    if (location.protocol !== 'file:' && topOrigin !== 'file://')
        return;
    var names = ['RTCPeerConnection', 'webkitRTCPeerConnection'];
    var define = Object.defineProperty;
    var describe = Object.getOwnPropertyDescriptor;
    var call = Reflect.apply;
    var lengthOf = describe(window, 'length').get;
    var root = window.top;
    // The top document of a page whose markup holds no frame-making tag:
    // its parser makes no frame, so it needs no watch over the parser.
    var framelessTop = %1;
    var watchesParser = !(window === root && location.href === framelessTop);

    function guarded(win) {
        var own = describe(win, names[0]);
        return own !== undefined && !own.configurable && own.value === undefined;
    }
    function framesOf(win) {
        try {
            return call(lengthOf, win, []);
        } catch (e) {
            return win.length;
        }
    }
    function guard(win) {
        try {
            if (!guarded(win)) {
                for (var n = 0; n < names.length; ++n)
                    define(win, names[n], {value: undefined, writable: false, configurable: false});
                watch(win);
            }
        } catch (e) {
            // A frame of another origin: its own document guards it.
        }
        var count = 0;
        try {
            count = framesOf(win);
        } catch (e) {
        }
        for (var i = 0; i < count; ++i)
            guard(win[i]);
    }
    function sweep() {
        guard(root);
    }
    function sweepAfter(win, owner, name) {
        var type = win[owner];
        var proto = type && type.prototype;
        var own = proto && describe(proto, name);
        if (!own)
            return;
        var key = typeof own.set === 'function' ? 'set' : 'value';
        var original = own[key];
        if (typeof original !== 'function')
            return;
        own[key] = function () {
            try {
                return call(original, this, arguments);
            } finally {
                sweep();
            }
        };
        define(proto, name, own);
    }
    function watch(win) {
        var inserting = {
            Node: ['appendChild', 'insertBefore', 'replaceChild'],
            Element: ['append', 'prepend', 'before', 'after', 'replaceWith', 'replaceChildren',
                      'insertAdjacentElement', 'insertAdjacentHTML', 'innerHTML', 'outerHTML', 'setHTML'],
            CharacterData: ['before', 'after', 'replaceWith'],
            DocumentType: ['before', 'after', 'replaceWith'],
            DocumentFragment: ['append', 'prepend', 'replaceChildren'],
            ShadowRoot: ['innerHTML', 'setHTML'],
            Document: ['append', 'prepend', 'replaceChildren', 'write', 'writeln', 'open', 'execCommand'],
            Range: ['insertNode', 'surroundContents']
        };
        for (var owner in inserting) {
            for (var k = 0; k < inserting[owner].length; ++k)
                sweepAfter(win, owner, inserting[owner][k]);
        }
        // A frame's first load, fired while it is inserted: seen before the
        // page's own handlers (it does not reach the window).
        win.document.addEventListener('load', sweep, true);
        // Frames the parser inserts: seen before it runs the next script.
        // This is the guard's main cost (its records: on a 10,000-cell page
        // shown from a file the load takes about 0.15 s longer), and nothing
        // cheaper sees a parsed frame in time; so it is paid only where the
        // markup can make a frame.
        if (win !== window || watchesParser)
            new win.MutationObserver(sweep).observe(win.document, {childList: true, subtree: true});
    }
    guard(window);
})();)JS";

} // namespace

QWebEngineScript NoPeerConnectionsScript(const QUrl& framelessTop)
{
    // The address as the page's location gives it; an address written
    // otherwise only keeps the watch on.
    const QString top = framelessTop.isEmpty()
                            ? QStringLiteral("null")
                            : QString::fromUtf8(QJsonDocument(QJsonArray{QString::fromLatin1(framelessTop.toEncoded())})
                                                    .toJson(QJsonDocument::Compact))
                                  .mid(1)
                                  .chopped(1);
    return DocumentCreationScript(QStringLiteral("fieldferry-no-peer-connections"), QWebEngineScript::MainWorld, true,
                                  QString::fromLatin1(kSource).arg(top));
}

} // namespace ff
