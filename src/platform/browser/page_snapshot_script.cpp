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
  var out = [], recs = [];
  var sx = window.scrollX || 0, sy = window.scrollY || 0;
  // Layout queries are the dear part: only containers and the elements
  // their offsetParent chains reach get offsets and a box.
  function geo(n, rec) {
    if (rec.g) return;
    rec.g = 1;
    var op = n.offsetParent, r = n.getBoundingClientRect();
    rec[5] = n.offsetLeft; rec[6] = n.offsetTop; rec[7] = n.offsetWidth; rec[8] = n.offsetHeight;
    rec[9] = op ? uid(op) : 0;
    rec[10] = r2(r.left + sx); rec[11] = r2(r.top + sy); rec[12] = r2(r.width); rec[13] = r2(r.height);
    if (op) { var orec = recs[uid(op)]; if (orec) geo(op, orec); }
  }
  var root = document.documentElement;
  if (root) {
    var w = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT |
                                      NodeFilter.SHOW_COMMENT);
    var anc = [], ancIdx = [];
    for (var n = root; n; n = w.nextNode()) {
      var par = n.parentNode;
      while (anc.length && anc[anc.length - 1] !== par) { anc.pop(); ancIdx.pop(); }
      var p = anc.length ? ancIdx[ancIdx.length - 1] : -1, t = n.nodeType;
      if (t === 1) {
        var i = out.length, at = n.attributes, a = [], u = uid(n), tg = n.tagName;
        for (var k = 0; k < at.length; k++) a.push(at[k].name, at[k].value);
        var rec = [1, p, u, tg, a];
        out.push(rec);
        recs[u] = rec;
        if (n.offsetParent !== undefined) {
          if (n.hasAttribute('style')) {
            var s = n.style;
            rec[5] = rec[6] = rec[7] = rec[8] = rec[9] = rec[10] = rec[11] = rec[12] = rec[13] = 0;
            rec[14] = [s.color, s.backgroundColor, s.fontFamily, s.fontSize, s.fontWeight,
                       s.textAlign, s.borderStyle, s.borderColor];
          }
          if (tg === 'DIV' || tg === 'TD' || tg === 'TH' || tg === 'BODY') geo(n, rec);
        }
        anc.push(n); ancIdx.push(i);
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
