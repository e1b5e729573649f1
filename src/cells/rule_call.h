#pragma once
// What one rule sees while the engine runs it: the arguments of ApplyRule,
// the normal form of the rule's name and a read-only view of the cell whose
// rules run. Rule handlers of every family take a RuleCall.

#include <QString>
#include <functional>
#include <optional>

namespace ff {

// The members of the owning cell that rules read, whatever the cell's class
// (data cell, report cell or prompt cell). Copied when the rules start, so a
// rule never changes the cell through it.
struct RuleOwner {
    QString Data;      // the cell's captured text (not the text being rewritten)
    QString id;        // id of the web cell the cell is bound to
    QString Index;     // page-order position of that web cell, as text
    int Direction = 0; // direction code of the cell's value
    QString BreakText; // inner HTML of the block holding the cell's element
    // Identity of the cell object, used only to stop a rule from reading a
    // field whose rules are already running; never dereferenced.
    const void* identity = nullptr;
};

struct RuleCall {
    QString BreakText;   // handed to ApplyRule (normally the cell's BreakText)
    QString text;        // the text being rewritten
    QString pattern;     // the rule's regular expression
    QString Description; // the rule's vocabulary name as stored
    QString ruletype;    // "REMOVE", "APPEND", "REPLACE" or "FUNCTION"
    QString RegReplace;  // carried along, never read
    QString P1;          // Parameter1, character tokens expanded
    QString P2;          // Parameter2, character tokens expanded
    QString memo;        // ParameterMemo: CRLF-separated lines
    QString kind;        // "DATACELL", "ORVCELL" or "RULES"
    RuleOwner cell;
    QString name;        // Description upper-cased, trimmed, NULs removed
};

// A rule's handler returns the new text, or nullopt when the engine is to go
// on testing the later names (a handler may also change call.pattern before
// it does, as REMOVE SPECIFIED CHARACTER(S) does for the fall-back).
using RuleHandler = std::function<std::optional<QString>(RuleCall& call)>;

} // namespace ff
