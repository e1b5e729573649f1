#pragma once
// Every conversation the program holds with the appraisal program (service
// "VRN"): the open reports, a report's forms, single fields read and
// written, macro files run and the request variables they fill.
//
// Each operation takes the link it talks through and makes its transactions
// in a fixed order (see the .cpp), all of them within one wait of the link
// (DdeStep). The link errors 282 (no conversation), 285 (refused) and 380
// (bad link property) are handled by each operation as it must, mostly by
// leaving quietly with what the link text holds; a transaction left
// unanswered (286) is handled as 282. When the program first lets a wait run
// out, an operation that leaves quietly tells the user once that it is not
// answering; until it answers again, every operation fails at once. Other
// errors go to HandleError, which raises them to the caller.

#include <QString>
#include <cstdint>

namespace ff {

class DdeLink;

inline constexpr auto kVrnService = "VRN";

// The command texts sent to the System topic (trimmed, ending in CR).
QString VrnMacroCommand(const QString& script);
QString VrnSetRequestCommand(const QString& variable);

// The open reports ("report," per report, the active one first) into the
// link text.
void VrnQueryActiveReports(DdeLink& link);
// The codes of the report's forms ("code," per form, the form type first)
// into the link text.
void VrnListForms(DdeLink& link, const QString& report);
// Opens the report (requests its UserID; the answer is not used).
void VrnOpenReport(DdeLink& link, const QString& report);
// One field of the report by its address ("form|row|cell"); "" for a blank
// item, an item without a form ("|..."), or a failed request.
QString VrnGetFieldInfo(DdeLink& link, const QString& report, const QString& item);
QString VrnGetAddress(DdeLink& link, const QString& report, const QString& item);
// One request variable into the link text; the result is always "".
QString VrnRequestGlobalVar2(DdeLink& link, const QString& name);
// Runs one macro file of the appraisal program.
void VrnSendScript(DdeLink& link, const QString& script);
// Sets LC_1..LC_9 (RC_1..RC_9) to one blank, in that order.
void ErrClearListings(DdeLink& link);
void ErrClearRentals(DdeLink& link);
// Writes one field; the conversation stays open until the next operation.
// Error 282 is raised to the caller.
void VrnPokeText(DdeLink& link, const QString& topic, const QString& item, const QString& value);
void VrnPoke(DdeLink& link, const QString& topic, const QString& item, const QString& value);

// The text before the first "," of a reply list; "" when it holds none.
QString VrnFirstListItem(const QString& text);
// Whether the appraisal program answers the ActiveReports request.
bool VrnAnswering(DdeLink& link);
// When no conversation is open: opens the active report and leaves its
// ListForms reply in the link text.
void VrnOpenActiveReport(DdeLink& link);
// The accepted value of a request-variable reply: "" for the appraisal
// program's "not set" markers and for a reply holding a control character;
// otherwise the reply trimmed of blanks (letters beyond ASCII are kept).
QString VrnCheckReply(const QString& reply);
// Empties a link text that still reads exactly "NULL".
void LoopWhileNull(DdeLink& link);
// 1 for 1-3, 4 for 4-6, 7 for 7-9, 10 for 10, else 0.
std::int16_t FirstCompOfPage(std::int16_t n);
// The active report's path (the first entry of ActiveReports), or "".
QString VrnActiveReportPath(DdeLink& link);

} // namespace ff
