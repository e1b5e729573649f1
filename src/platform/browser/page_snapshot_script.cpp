#include "platform/browser/page_snapshot_script.h"

#include "platform/browser/page_node.h"

namespace ff {

namespace {

// What both snapshot forms share: each function below is a stretch of the
// script's body.

// The page's own record of the program (this script world's `window.__ffPage`)
// and the watch on the page's changes.
const QString& WatchJs()
{
    static const QString js = QStringLiteral(R"JS(
  var W = window.__ffPage || (window.__ffPage = { next: 1, nodes: [], mut: 0 });
  // Changes the page makes to its nodes, texts and attributes are counted
  // from the first snapshot on, so that a later look can tell whether this
  // one still holds. The program's own changes (ids, highlights) are taken
  // out as the changes script makes them.
  if (!W.watch) {
    W.watch = new MutationObserver(function (records) { W.mut += records.length; });
    W.watchOptions = { childList: true, characterData: true, attributes: true, subtree: true };
    W.watch.observe(document, W.watchOptions);
  }
)JS");
    return js;
}

// Geometry: geo(n, i) reads element n's box and sends it as a row (the form's
// own row(i, offsetLeft, offsetTop, box, n, offsetParent info,
// offsetParent)), where i names n in the form's terms. Each form defines
// where(op), what an offsetParent's info keeps as its place (o.i), and row,
// which answers how the form names the offsetParent in a row of its own
// (null: it gets none).
//
// Layout reads are the dear part (each is a call into the engine): a
// container costs two, its box and its offsetParent. Its offsets are the
// box's distance from the offsetParent's padding edge, which is what the
// engine's own offsetLeft/offsetTop compute, rounded the same way.
// offsetParents whose edge the box does not tell (collapsed table borders,
// inline boxes, a root with a margin) and elements without an offsetParent
// read offsetLeft and offsetTop themselves.
const QString& GeometryJs()
{
    static const QString js = QStringLiteral(R"JS(
  var ops = new Map(), sx = window.scrollX || 0, sy = window.scrollY || 0, body = document.body;
  // What an offsetParent needs once: where offsets relative to it count
  // from (x, y in viewport pixels; ok false when its box does not tell) and
  // its place (i).
  function opInfo(op) {
    var cs = getComputedStyle(op), d = cs.display, r, o = { x: 0, y: 0, ok: true, i: where(op) };
    if (op === body && cs.position === 'static') {
      // Counted from the root element's box, which is also where boxes
      // positioned against the page count from unless the root has a margin.
      r = document.documentElement.getBoundingClientRect();
      o.x = r.left; o.y = r.top; o.ok = r.left + sx === 0 && r.top + sy === 0;
    } else if (op === body) {
      r = op.getBoundingClientRect();
      o.x = r.left; o.y = r.top;
    } else if (d === 'inline' || (cs.borderCollapse === 'collapse' &&
               (d === 'table' || d === 'inline-table' || d === 'table-cell'))) {
      o.ok = false;
    } else {
      r = op.getBoundingClientRect();
      o.x = r.left + parseFloat(cs.borderLeftWidth) - op.scrollLeft;
      o.y = r.top + parseFloat(cs.borderTopWidth) - op.scrollTop;
    }
    ops.set(op, o);
    return o;
  }
  function container(e) {
    var tg = e.tagName;
    return (tg === 'DIV' || tg === 'TD' || tg === 'TH' || tg === 'BODY') && e instanceof HTMLElement;
  }
  // The offset sizes are the box's, rounded as the engine rounds them. An
  // offsetParent that is no container (a container has its own row) gets
  // its row once, right after the first element under it.
  function geo(n, i) {
    var op = n.offsetParent, r = n.getBoundingClientRect(), o = null, fresh = false, k;
    if (op) { o = ops.get(op); if (o === undefined) { o = opInfo(op); fresh = true; } }
    if (o && o.ok) k = row(i, Math.round(r.left - o.x), Math.round(r.top - o.y), r, n, o, op);
    else k = row(i, n.offsetLeft, n.offsetTop, r, n, o, op);
    if (fresh && k !== null && !container(op)) geo(op, k);
  }
)JS");
    return js;
}

// Where the page lays its texts out preformatted: whiteSpaceTurns(styled)
// answers [element, mode, ...] for each element whose computed white-space
// differs from its parent's in what it does with line breaks (mode 0:
// normal, 1: pre-line, 2: pre, pre-wrap or break-spaces; the root's parent
// counts as normal). `styled`: the page's elements with a style attribute.
// Asking every element for its computed style would cost a call into the
// engine each: only the elements that the engine's own sheet, a style rule
// or a style attribute gives a white-space are asked, and those that may
// only turn it back to normal only when they lie inside one that keeps line
// breaks. A page without preformatted text costs a look at its style rules
// and at the few elements of the tags the engine shows preformatted (the
// page is searched by a selector only for rules that name a white-space).
// The rules of a style sheet from another origin cannot be read: what they
// say is not seen.
const QString& WhiteSpaceJs()
{
    static const QString js = QStringLiteral(R"JS(
  function whiteSpaceTurns(styled) {
    var keeping = [], normal = ['table', 'nobr', '[nowrap]'], MAYKEEP = /pre|break-spaces|revert|var\(/i;
    function rules(list) {
      for (var k = 0; k < list.length; k++) {
        var r = list[k], v = r.style && r.style.whiteSpace;
        if (v && r.selectorText) (MAYKEEP.test(v) ? keeping : normal).push(r.selectorText);
        if (r.styleSheet) sheet(r.styleSheet); else if (r.cssRules) rules(r.cssRules);
      }
    }
    function sheet(s) { try { rules(s.cssRules); } catch (e) {} }
    for (var k = 0; k < document.styleSheets.length; k++) sheet(document.styleSheets[k]);
    var modes = new Map(), kept = new Set(), turned = new Set(), keepers = [], others = [], out = [];
    function modeOf(e) {
      var m = modes.get(e);
      if (m === undefined) {
        var w = getComputedStyle(e).whiteSpace;
        m = w === 'pre-line' ? 1 : /^(pre|break-spaces)/.test(w) ? 2 : 0;
        modes.set(e, m);
      }
      return m;
    }
    function take(found, f) { for (var j = 0; j < found.length; j++) f(found[j]); }
    // One look through the page for all the selectors; one by one only when
    // one of them is none the page can look for (::before and the like).
    function each(selectors, f, root) {
      function query(q) {
        try { return root.querySelectorAll(q); } catch (e) { return null; }
      }
      if (!selectors.length) return;
      var all = query(selectors.join(','));
      (all ? [all] : selectors.map(query)).forEach(function (found) { if (found) take(found, f); });
    }
    function sort(e) {
      if (!modeOf(e)) others.push(e);
      else if (!kept.has(e)) { kept.add(e); keepers.push(e); }
    }
    ['pre', 'textarea', 'listing', 'xmp', 'plaintext'].forEach(function (t) { take(document.getElementsByTagName(t), sort); });
    take(styled, function (e) {
      var v = e.style && e.style.whiteSpace;
      if (v && MAYKEEP.test(v)) sort(e); else if (v) others.push(e);
    });
    each(keeping, sort, document);
    function turn(e) {
      if (turned.has(e)) return;
      turned.add(e);
      var m = modeOf(e), p = e.parentElement;
      if (m !== (p ? modeOf(p) : 0)) out.push(e, m);
    }
    keepers.forEach(turn);
    // What may turn back to normal matters only inside what keeps line
    // breaks: only there is it looked for.
    others.forEach(function (e) {
      for (var k = 0; k < keepers.length; k++) if (keepers[k] !== e && keepers[k].contains(e)) return turn(e);
    });
    keepers.forEach(function (k) { each(normal, turn, k); });
    return out;
  }
)JS");
    return js;
}

// The body's colours and the mark of this snapshot (stamp %1) that the
// unchanged look compares with.
const QString& ColoursAndStampJs()
{
    static const QString js = QStringLiteral(R"JS(
  var bg = '', fg = '';
  if (body && body.tagName === 'BODY') {
    var cs = getComputedStyle(body);
    bg = cs.backgroundColor; fg = cs.color;
  }
  W.stamp = { n: %1, mut: W.mut, w: innerWidth, h: innerHeight };
)JS");
    return js;
}

// The head's JSON text up to its closing brace: the form, the addresses,
// title, colours and event token. A page set from text without an address
// has the whole page as its (data:) address; its base, mostly the same text,
// goes only when it differs.
const QString& HeadJs()
{
    static const QString js = QStringLiteral(R"JS(
  function headOf(v) {
    var url = document.URL, base = document.baseURI;
    return JSON.stringify({ v: v, url: url, title: document.title, base: base === url ? null : base,
                            bg: bg, fg: fg, tok: window.__ffToken || null }).slice(0, -1);
  }
)JS");
    return js;
}

// The boxes and inline styles of the markup snapshot: boxesJson() answers
// the members "nc", "ns", "g" and "s" (JSON text without its braces).
// Only the containers and the styled elements get a script object here.
const QString& BoxesJs()
{
    static const QString js = GeometryJs() + WhiteSpaceJs() + QStringLiteral(R"JS(
  var G = [], S = [];
  function where(op) { return 0; }
  // How many levels above n its offsetParent is (0: none, or no ancestor).
  // The cells of a row share their parent and mostly their offsetParent:
  // the way up is walked once for them.
  var lastParent = null, lastOp = null, lastUp = 0;
  function row(i, ol, ot, r, n, o, op) {
    var up = 0, par = n.parentNode;
    if (op && par === lastParent && op === lastOp) {
      up = lastUp;
    } else if (op) {
      for (var p = par, k = 1; p; p = p.parentNode, k++) if (p === op) { up = k; break; }
      lastParent = par; lastOp = op; lastUp = up;
    }
    G.push(i, ol, ot, Math.round(r.width), Math.round(r.height), up);
    return up > 0 ? -up : null;
  }
  // `list`: the page's elements in document order, which "w" numbers.
  function boxesJson(list) {
    var boxes = document.querySelectorAll('div,td,th,body'), nc = 0;
    for (var k = 0; k < boxes.length; k++) if (container(boxes[k])) geo(boxes[k], nc++);
    var styled = document.querySelectorAll('[style]');
    for (k = 0; k < styled.length; k++) {
      var e = styled[k];
      if (e instanceof HTMLElement) {
        var s = e.style;
        S.push(k, s.color, s.backgroundColor, s.fontFamily, s.fontSize, s.fontWeight,
               s.textAlign, s.borderStyle, s.borderColor);
      }
    }
    var turns = whiteSpaceTurns(styled), T = [];
    for (k = 0; k < turns.length; k += 2) {
      var at = listPlace(list, turns[k]);
      if (at >= 0) T.push(at, turns[k + 1]);
    }
    return '"nc":' + nc + ',"ns":' + styled.length + ',' + JSON.stringify({ g: G, s: S, w: T }).slice(1, -1);
  }
  // The element's place in `list` (document order), found by halves.
  function listPlace(list, e) {
    for (var lo = 0, hi = list ? list.length - 1 : -1; lo <= hi;) {
      var mid = (lo + hi) >> 1, x = list[mid];
      if (x === e) return mid;
      if (e.compareDocumentPosition(x) & Node.DOCUMENT_POSITION_FOLLOWING) hi = mid - 1; else lo = mid + 1;
    }
    return -1;
  }
)JS");
    return js;
}

} // namespace

QString PageSnapshotScript(qint64 stamp)
{
    // Elements keep their number in an expando property of this script world
    // and in W.nodes, which also keeps their wrappers (and so the numbers)
    // alive for the document's life.
    static const QString walk = QStringLiteral(R"JS(
  function uid(n) {
    var u = n.__ffUid;
    if (u === undefined) { u = W.next++; n.__ffUid = u; W.nodes[u] = n; }
    return u;
  }
  // Nodes go out in chunks: on a large page one long array of fresh strings
  // keeps the collector busy.
  var chunks = [], N = [], G = [], S = [], T = [], count = 0;
  var turns = whiteSpaceTurns(document.querySelectorAll('[style]')), turnAt = new Map();
  for (var k = 0; k < turns.length; k += 2) turnAt.set(turns[k], turns[k + 1]);
  // What goes as numbers rather than text (see the format): names by their
  // first use, uids and geometry rows against the last ones sent.
  var tagNo = new Map(), attrNo = new Map(), lastUid = 0, last = [0, 0, 0];
  var anc = [], ancIdx = [];
  // An offsetParent is always an ancestor: its node index is on the stack.
  function where(op) {
    for (var k = anc.length - 1; k >= 0; k--) if (anc[k] === op) return ancIdx[k];
    return -1;
  }
  function row(i, ol, ot, r, n, o) {
    var L = last, opi = o ? o.i : -1;
    G.push(i - L[0], ol, ot - L[1], Math.round(r.width), Math.round(r.height), opi - L[2]);
    L[0] = i; L[1] = ot; L[2] = opi;
    return opi >= 0 ? opi : null;
  }
  // Whether v is the own key of element u (the prefix and u's digits),
  // read without making that text: a captured page has one per element.
  var KEY = '%1', KL = KEY.length;
  function isKey(v, u) {
    var L = v.length;
    if (L <= KL || L > KL + 15 || !v.startsWith(KEY) || v.charCodeAt(KL) === 48) return false;
    var x = 0;
    for (var k = KL; k < L; k++) {
      var c = v.charCodeAt(k) - 48;
      if (c < 0 || c > 9) return false;
      x = x * 10 + c;
    }
    return x === u;
  }
  var INDENT = /^[ \t\n\r\f]*[\t\n\r][ \t\n\r\f]*$/, BLANKS = /^[ \t\n\r\f]+$/;
  // Whether an element holds running text: a text child of its own that is
  // more than white space (asked once per element).
  var runs = new Map();
  function running(p) {
    var r = runs.get(p);
    if (r === undefined) {
      r = false;
      for (var c = p.firstChild; c && !r; c = c.nextSibling) r = c.nodeType === 3 && !BLANKS.test(c.data);
      runs.set(p, r);
    }
    return r;
  }
  function between(n) {
    var a = n.previousSibling, b = n.nextSibling;
    return a !== null && b !== null && a.nodeType === 1 && b.nodeType === 1 && !running(n.parentNode);
  }
  var root = document.documentElement;
  if (root) {
    var w = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT |
                                      NodeFilter.SHOW_COMMENT);
    for (var n = root; n; n = w.nextNode()) {
      var t = n.nodeType, d = t === 1 ? null : n.data; // a text's data is read once
      // Indentation between tags (white space holding a line break or a
      // tab) is no text of the page: the document model the layouts were
      // taught on kept no node for it, and cell names count child
      // positions without it. Blanks alone between two elements (around an
      // icon, between inline tags) are none either, unless the parent holds
      // running text, where they part its words. A non-breaking space stays.
      if (t === 3 && d.charCodeAt(0) <= 32 && (INDENT.test(d) || (BLANKS.test(d) && between(n)))) continue;
      var par = n.parentNode;
      var up = 0, i = count++;
      while (anc.length && anc[anc.length - 1] !== par) { anc.pop(); ancIdx.pop(); up++; }
      if (N.length > 30000) { chunks.push(JSON.stringify(N).slice(1, -1)); N = []; }
      if (t === 1) {
        var tg = n.tagName, styled = false, u = uid(n), tn = tagNo.get(tg);
        if (u === lastUid + 1) N.push(up * 4); else N.push(up * 4 + 1, u);
        lastUid = u;
        if (tn === undefined) { tagNo.set(tg, tagNo.size); N.push(tg); } else N.push(tn);
        if (n.hasAttributes()) {
          var names = n.getAttributeNames(), m = names.length, own = 0;
          // The own key as the last attribute (where setting it puts it)
          // goes as the count's low bit.
          if (names[m - 1] === 'id' && isKey(n.getAttribute('id'), u)) { own = 1; m--; }
          N.push(2 * m + own);
          for (var k = 0; k < m; k++) {
            var a = names[k], an = attrNo.get(a), v = n.getAttribute(a);
            if (a === 'style') styled = true;
            if (an === undefined) { attrNo.set(a, attrNo.size); N.push(a); } else N.push(an);
            N.push(a === 'id' && isKey(v, u) ? 0 : v); // 0: the element's own key
          }
        } else {
          N.push(0);
        }
        if (n instanceof HTMLElement) {
          if (styled) {
            var s = n.style;
            S.push(i, s.color, s.backgroundColor, s.fontFamily, s.fontSize, s.fontWeight,
                   s.textAlign, s.borderStyle, s.borderColor);
          }
          if (tg === 'DIV' || tg === 'TD' || tg === 'TH' || tg === 'BODY') geo(n, i);
        }
        if (turnAt.size && turnAt.has(n)) T.push(i, turnAt.get(n));
        anc.push(n); ancIdx.push(i);
      } else {
        N.push(up * 4 + (t === 3 ? 2 : 3), d);
      }
    }
  }
)JS");
    static const QString end = QStringLiteral(R"JS(
  if (N.length) chunks.push(JSON.stringify(N).slice(1, -1));
  var nodes = chunks.join(','), rest = JSON.stringify({ g: G, s: S, w: T });
  return headOf(5) + ',"ms":' + (performance.now() - t0) + ',"n":[' + nodes + '],' + rest.slice(1);
})())JS");
    return QStringLiteral("(function () {\n  var t0 = performance.now();") + WatchJs() + GeometryJs() +
           WhiteSpaceJs() + walk.arg(PageNode::kKeyPrefix.toString()) +
           ColoursAndStampJs().arg(stamp) + HeadJs() + end;
}

QString PageMarkupSnapshotScript(qint64 stamp, qint64 retakenStamp, int boxesWithMarkupFrom)
{
    // The elements' numbers are not read here: the reader gives them (from
    // the ids that are their own keys, else fresh from uid0 on), and the
    // program tells the page afterwards (the "bind" record of the changes
    // script), which finds the elements again in W.list.
    //
    // The counts cost one native call each and make no wrapper for the nodes
    // they count. Text and comments are counted below the root, as the
    // markup holds them (a comment ahead of the root is in no snapshot).
    // Elements outside the HTML namespace are all elements less the HTML
    // ones: a document holds no element beside its root, so both lists
    // count the root and the elements below it, as the markup holds them.
    static const QString body = QStringLiteral(R"JS(
  var root = document.documentElement, body = document.body, uid0 = W.next, list = document.querySelectorAll('*');
  function count(q) {
    return root ? document.evaluate(q, root, null, XPathResult.NUMBER_TYPE, null).numberValue : 0;
  }
  var T = count('count(.//text())'), C = count('count(.//comment())'),
      F = list.length - document.getElementsByTagNameNS('http://www.w3.org/1999/xhtml', '*').length;
  // A large page reads its boxes here, ahead of its markup: read after the
  // markup was handed over, the engine's collector, with the markup's text
  // to clear, slows the reading of each box more than reading the markup
  // meanwhile saves (at 100k cells, seconds).
  var boxesHere = list.length >= %1 ? ',' + boxesJson(list) : '';
  if (boxesHere) W.boxesWithMarkup = %2;
)JS");
    static const QString end = QStringLiteral(R"JS(
  // The numbers uid0 .. uid0 + e - 1 are this snapshot's, whichever of them
  // its reader hands out; the list is kept for the bind.
  W.next = uid0 + list.length;
  W.list = list; W.listStamp = %1; W.listUid0 = uid0;
  var markup = root ? root.outerHTML : '';
  return headOf(6) + ',"ms":' + (performance.now() - t0) + ',"uid0":' + uid0 + ',"e":' + list.length +
         ',"t":' + T + ',"c":' + C + ',"f":' + F + boxesHere + '}\n' + markup;
})())JS");
    // Taken again after the page changed under snapshot `retakenStamp`:
    // the numbers that one set aside go back first.
    const QString retake =
        retakenStamp == 0 ? QString()
                          : QStringLiteral("  if (W.listStamp === %1) W.next = W.listUid0;\n").arg(retakenStamp);
    // An XML document serialises otherwise: it gets the node walk, as does a
    // document whose markup once was not faithful (its page's script makes
    // what markup cannot tell, and may again: a second try costs).
    return QStringLiteral("(document.contentType !== 'text/html' || (window.__ffPage && window.__ffPage.walkOnly) ? ") +
           PageSnapshotScript(stamp) + QStringLiteral(" : (function () {\n  var t0 = performance.now();") +
           WatchJs() + retake + BoxesJs() + body.arg(boxesWithMarkupFrom).arg(stamp) + ColoursAndStampJs().arg(stamp) +
           HeadJs() + end.arg(stamp) +
           QStringLiteral(")");
}

QString PageMarkupBoxesScript(qint64 stamp)
{
    // The markup's numbers hold only for the page as it stood: pending
    // records of the page's changes are taken first.
    static const QString check = QStringLiteral(R"JS((function () {
  var t0 = performance.now(), W = window.__ffPage, st = W && W.stamp;
  if (!st || st.n !== %1 || W.listStamp !== %1 || W.boxesWithMarkup === %1) return null;
  W.mut += W.watch.takeRecords().length;
  if (st.mut !== W.mut || st.w !== innerWidth || st.h !== innerHeight) return 'changed';
)JS");
    static const QString end = QStringLiteral(R"JS(
  var members = boxesJson(W.list);
  return '{"ms":' + (performance.now() - t0) + ',' + members + '}';
})())JS");
    return check.arg(stamp) + BoxesJs() + end;
}

QString PageJoinedIndentationScript(qint64 stamp)
{
    // Texts side by side read back from markup as one. Where each of them is
    // indentation, so is the one they read as, and both snapshot forms leave
    // it out: the document is the same. Anything else (an empty text, words
    // beside a text) answers -1, as does a page changed since the snapshot.
    // This visits every text node (a script object for each), which the
    // markup snapshot spared: it runs only for a page that needs it.
    return QStringLiteral(R"JS((function () {
  var W = window.__ffPage, s = W && W.stamp, root = document.documentElement;
  if (!s || s.n !== %1 || !root) return -1;
  W.mut += W.watch.takeRecords().length;
  if (s.mut !== W.mut) return -1;
  var INDENT = /^[ \t\n\r\f]*[\t\n\r][ \t\n\r\f]*$/, joined = 0, n;
  var w = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  while ((n = w.nextNode())) {
    var p = n.previousSibling;
    if (p === null || p.nodeType !== 3) continue;
    if (!INDENT.test(n.data) || !INDENT.test(p.data)) return -1;
    joined++;
  }
  return joined;
})())JS").arg(stamp);
}

QString PageSnapshotRetakeScript(qint64 stamp, qint64 markupStamp)
{
    // The numbers the markup snapshot set aside go back: the node walk then
    // numbers the elements as it would have without it.
    return QStringLiteral("(function () {\n  var W = window.__ffPage;\n"
                          "  if (W && W.listStamp === %1) {\n"
                          "    W.next = W.listUid0; W.list = null; W.listStamp = 0; W.walkOnly = true;\n  }\n"
                          "})(), ")
               .arg(markupStamp) +
           PageSnapshotScript(stamp);
}

QString PageUnchangedScript(qint64 stamp)
{
    // Pending mutation records are taken first: a change made just before
    // this look has not reached the observer's callback yet.
    return QStringLiteral(R"JS((function () {
  var W = window.__ffPage, s = W && W.stamp;
  if (!s || s.n !== %1) return false;
  W.mut += W.watch.takeRecords().length;
  return s.mut === W.mut && s.w === innerWidth && s.h === innerHeight;
})())JS").arg(stamp);
}

QString PageChangesScript(const QString& changesJson)
{
    return QStringLiteral(R"JS((function (ch) {
  var W = window.__ffPage;
  if (!W) return 0;
  // What the page changed before counts; what follows is the program's,
  // made while the watch is off: a capture's ids are one change per element,
  // and records of them, made only to be dropped, cost the page more than
  // the changes themselves.
  if (W.watch) {
    W.mut += W.watch.takeRecords().length;
    W.watch.disconnect();
  }
  var done = 0;
  for (var i = 0; i < ch.length; i++) {
    var c = ch[i];
    if (c[0] === 'bind') { // the numbers a markup snapshot's reader gave the elements it listed
      // Only for the latest such snapshot: an older one's list is gone.
      if (W.list && W.listStamp === c[1]) {
        for (var k = 3; k + 2 < c.length; k += 3) {
          for (var j = 0, at = c[k], u = c[k + 1]; j < c[k + 2]; j++, u++) {
            var e = W.list[at + j];
            if (e) { e.__ffUid = u; W.nodes[u] = e; }
          }
        }
        if (W.next < c[2]) W.next = c[2]; // past every number handed out
        W.list = null;
      }
      continue;
    }
    if (c[0] === 'keys') { // elements taking their own keys as ids
      // A number, or (negative) how many numbers follow the last one.
      for (var k = 1, last = 0; k < c.length; k++) {
        var to = c[k] < 0 ? last - c[k] : c[k];
        for (var u = c[k] < 0 ? last + 1 : c[k]; u <= to; u++) {
          var e = W.nodes[u];
          if (e) { e.setAttribute('id', '%1' + u); done++; }
        }
        last = to;
      }
      continue;
    }
    var n = W.nodes[c[1]];
    if (!n) continue;
    if (c[0] === 'attr') {
      if (c[3] === null) n.removeAttribute(c[2]); else n.setAttribute(c[2], c[3]);
    } else if (c[0] === 'style') {
      n.style[c[2]] = c[3];
    }
    done++;
  }
  if (W.watch) W.watch.observe(document, W.watchOptions);
  return done;
})()JS").arg(PageNode::kKeyPrefix) + changesJson + QStringLiteral(")");
}

} // namespace ff
