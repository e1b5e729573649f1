#include "platform/browser/page_snapshot_script.h"

#include <QJsonDocument>

namespace ff {

QString PageSnapshotScript()
{
    // Elements keep their number in an expando property of this script world
    // and in W.nodes, which also keeps their wrappers (and so the numbers)
    // alive for the document's life.
    return QStringLiteral(R"JS((function () {
  var t0 = performance.now();
  var W = window.__ffPage || (window.__ffPage = { next: 1, nodes: [] });
  function uid(n) {
    var u = n.__ffUid;
    if (u === undefined) { u = W.next++; n.__ffUid = u; W.nodes[u] = n; }
    return u;
  }
  function r2(x) { return Math.round(x * 100) / 100; }
  var out = [];
  var sx = window.scrollX || 0, sy = window.scrollY || 0;
  var root = document.documentElement;
  if (root) {
    var stack = [root], parents = [-1];
    while (stack.length) {
      var n = stack.pop(), p = parents.pop(), t = n.nodeType;
      if (t === 1) {
        var i = out.length, at = n.attributes, a = [];
        for (var k = 0; k < at.length; k++) a.push(at[k].name, at[k].value);
        var rec = [1, p, uid(n), n.tagName, a];
        if (n.offsetParent !== undefined) {
          var op = n.offsetParent, r = n.getBoundingClientRect();
          rec.push(n.offsetLeft, n.offsetTop, n.offsetWidth, n.offsetHeight, op ? uid(op) : 0,
                   r2(r.left + sx), r2(r.top + sy), r2(r.width), r2(r.height));
          if (n.hasAttribute('style')) {
            var s = n.style;
            rec.push([s.color, s.backgroundColor, s.fontFamily, s.fontSize, s.fontWeight,
                      s.textAlign, s.borderStyle, s.borderColor]);
          }
        }
        out.push(rec);
        var kids = n.childNodes;
        for (var c = kids.length - 1; c >= 0; c--) { stack.push(kids[c]); parents.push(i); }
      } else if (t === 3) {
        out.push([3, p, n.data]);
      } else if (t === 8) {
        out.push([8, p, n.data]);
      }
    }
  }
  var bg = '', fg = '', b = document.body;
  if (b && b.tagName === 'BODY') {
    var cs = getComputedStyle(b);
    bg = cs.backgroundColor; fg = cs.color;
  }
  return JSON.stringify({ v: 1, url: document.URL, title: document.title,
                          base: document.baseURI, bg: bg, fg: fg,
                          ms: performance.now() - t0, n: out });
})())JS");
}

QString PageChangesScript(const QJsonArray& changes)
{
    const QString data = QString::fromUtf8(QJsonDocument(changes).toJson(QJsonDocument::Compact));
    return QStringLiteral(R"JS((function (ch) {
  var W = window.__ffPage;
  if (!W) return 0;
  var done = 0;
  for (var i = 0; i < ch.length; i++) {
    var c = ch[i], n = W.nodes[c[1]];
    if (!n) continue;
    if (c[0] === 'attr') {
      if (c[3] === null) n.removeAttribute(c[2]); else n.setAttribute(c[2], c[3]);
    } else if (c[0] === 'style') {
      n.style[c[2]] = c[3];
    }
    done++;
  }
  return done;
})()JS") + data + QStringLiteral(")");
}

} // namespace ff
