/*
 * Drives the conversation with the appraisal program over a DDE link. Converse runs each public
 * operation as a fixed list of link steps under one DdeStep and ProcScope. A LinkErrors table
 * says, per error kind, whether the error goes to the handler, ends the operation quietly, or ends
 * it after letting queued events run. Requests leave the program's reply in the link's text: the
 * field requests return it, and the other operations leave the caller to read link.Text(). The
 * builders format the RunMacro strings that executes send; small helpers read list replies, check
 * address replies and map comparables to pages.
 */
#include "appraisal_link/vrn_conversation.h"

#include "common/error_handling.h"
#include "common/text_utils.h"
#include "platform/dde_link/dde_link.h"
#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>
#include <functional>
#include <initializer_list>

namespace ff {

namespace {

const QString kCR = QStringLiteral("\r");

// Name "System" gives the service name, a '|', then "System"; report, System and Query topics are
// all made this way.
QString Topic(const QString& name) { return QLatin1String(kVrnService) + QLatin1Char('|') + name; }

// What an operation does with each link error it handles itself; an error
// it does not name goes to HandleError.
enum class OnError { Handle, Leave, YieldThenLeave };

struct LinkErrors {
    OnError noAnswer = OnError::Handle;  // 282
    OnError refused = OnError::Handle;   // 285
    OnError badValue = OnError::Handle;  // 380
};

// A program that let a wait run out is told of once, where the operation
// leaves quietly; an operation that raises the error leaves the telling to
// its caller.
void TellOfSilence(OnError what)
{
    // TakeDdeServiceSilenceNotice is called first whatever the mode; the message shows only when
    // it returns true and the operation leaves quietly.
    if (TakeDdeServiceSilenceNotice(QLatin1String(kVrnService)) && what != OnError::Handle)
        CurrentDialogs().message(QStringLiteral(
            "The Appraisal Program is not answering.  Fieldferry will not wait for it again until it answers."));
}

std::function<ErrAnswer(const AppError&)> Expected(LinkErrors on)
{
    return [on](const AppError& e) {
        // Errors the table does not name keep Handle and are raised to HandleError.
        OnError what = OnError::Handle;
        // A transaction left unanswered ends the conversation as surely as
        // one that never opened.
        if (e.number() == err::DdeNoAnswer || e.number() == err::DdeTimeout) {
            what = on.noAnswer;
            TellOfSilence(what);
        }
        // A no-answer or timeout error has neither of these numbers, so the mode set above is not
        // overwritten.
        if (e.number() == err::DdeRefused)
            what = on.refused;
        else if (e.number() == err::InvalidProperty)
            what = on.badValue;
        if (what == OnError::YieldThenLeave)
            QCoreApplication::processEvents();
        // Handle raises the error to the procedure's handler; Leave and YieldThenLeave both end
        // the procedure quietly.
        return what == OnError::Handle ? ErrRaise : ErrLeave;
    };
}

// Runs the steps in order under the procedure's name, all within one wait;
// false when one of them made the procedure leave.
bool Converse(const char* procName, LinkErrors on, DdeLink& link,
              std::initializer_list<std::function<void()>> steps)
{
    // The DdeStep and ProcScope are held across every step; a step whose error handler answers
    // leave stops the loop at once.
    DdeStep bound(link);
    ProcScope proc(procName);
    const auto expected = Expected(on);
    for (const auto& s : steps)
        if (!proc.step(s, expected))
            return false;
    return true;
}

constexpr OnError Leave = OnError::Leave;
constexpr OnError Handle = OnError::Handle;
constexpr OnError YieldThenLeave = OnError::YieldThenLeave;

// A report-topic request: the item is set before the conversation opens.
QString RequestFromReport(const char* procName, LinkErrors on, DdeLink& link,
                          const QString& topic, const QString& item)
{
    // Mode 0 first ends any conversation left open, the item is set before mode 2 opens the link,
    // and the last mode 0 closes it again.
    const bool done = Converse(procName, on, link,
                               {[&] { link.SetLinkMode(0); },
                                [&] { link.SetLinkTopic(topic); },
                                [&] { link.SetLinkItem(item); },
                                [&] { link.SetLinkMode(2); },
                                [&] { link.LinkRequest(); },
                                [&] { link.SetLinkMode(0); }});
    // A request that left early returns "" rather than the link's text, which may still hold an
    // earlier reply.
    return done ? link.Text() : QString();
}

QString FieldRequest(const char* procName, DdeLink& link, const QString& report, const QString& item)
{
    // A blank item, or one starting with '|' (no form name before the address), gives "" without
    // opening a conversation.
    if (TrimBlanks(item).isEmpty() || item.startsWith(QLatin1Char('|')))
        return {};
    // After any of the link errors the result is empty, never the text an
    // earlier reply left in the link.
    return RequestFromReport(procName, {Leave, Leave, Leave}, link, Topic(report), item);
}

void ClearVariables(const char* procName, OnError onNoAnswer, DdeLink& link, const QString& prefix)
{
    DdeStep bound(link);
    ProcScope proc(procName);
    // Only the no-answer mode differs between the two clearers; refusals and bad values go to the
    // handler.
    const auto expected = Expected({onNoAnswer, Handle, Handle});
    if (!proc.step([&] { link.SetLinkMode(0); }, expected) ||
        !proc.step([&] { link.SetLinkTopic(Topic(QStringLiteral("System"))); }, expected) ||
        !proc.step([&] { link.SetLinkMode(2); }, expected))
        return;
    // Prefix "LC_" clears LC_1 through LC_9 with one execute each; the first step that leaves
    // stops the rest and skips the closing step.
    for (int n = 1; n <= 9; ++n)
        if (!proc.step([&] { link.LinkExecute(VrnSetRequestCommand(prefix + QString::number(n))); }, expected))
            return;
    proc.step([&] { link.SetLinkMode(0); }, expected);
}

} // namespace

QString VrnMacroCommand(const QString& script)
{
    // Script "Foo" gives "[RunMacro(Foo)]" and a carriage return; the script is trimmed inside,
    // the whole command outside.
    return TrimBlanks(QStringLiteral("[RunMacro(") + TrimBlanks(script) + QStringLiteral(")]")) + kCR;
}

QString VrnSetRequestCommand(const QString& variable)
{
    // Variable "RC_2" gives [RunMacro( SetRequest "RC_2",  " ") ] and a carriage return; the inner
    // spaces stay because only the ends are trimmed.
    return TrimBlanks(QStringLiteral("[RunMacro( SetRequest \"") + variable +
                      QStringLiteral("\",  \" \") ]")) + kCR;
}

void VrnQueryActiveReports(DdeLink& link)
{
    // Here the item is set after mode 2 opens the Query topic; the list of active reports is left
    // in link.Text() for the caller.
    Converse("VrnQueryActiveReports", {Leave, Handle, Handle}, link,
             {[&] { link.SetLinkMode(0); },
              [&] { link.SetLinkTopic(Topic(QStringLiteral("Query"))); },
              [&] { link.SetLinkMode(2); },
              [&] { link.SetLinkItem(QStringLiteral("ActiveReports")); },
              [&] { link.LinkRequest(); },
              [&] { link.SetLinkMode(0); }});
}

void VrnListForms(DdeLink& link, const QString& report)
{
    // The form list is left in link.Text(); the returned text is not used here.
    RequestFromReport("VrnListForms", {Leave, Handle, Leave}, link, Topic(report),
                      QStringLiteral("ListForms"));
}

void VrnOpenReport(DdeLink& link, const QString& report)
{
    // Service names match without case; this one was always spelled so.
    RequestFromReport("VrnOpenReport", {Leave, Handle, Leave}, link,
                      QStringLiteral("Vrn|") + report, QStringLiteral("UserID"));
}

// The same request as VrnGetAddress; only the procedure name reported with errors differs.
QString VrnGetFieldInfo(DdeLink& link, const QString& report, const QString& item)
{
    return FieldRequest("VrnGetFieldInfo", link, report, item);
}

QString VrnGetAddress(DdeLink& link, const QString& report, const QString& item)
{
    return FieldRequest("VrnGetAddress", link, report, item);
}

QString VrnRequestGlobalVar2(DdeLink& link, const QString& name)
{
    Converse("VrnRequestGlobalVar2", {YieldThenLeave, Leave, Handle}, link,
             {[&] { link.SetLinkMode(0); },
              [&] { link.SetLinkTopic(Topic(QStringLiteral("System"))); },
              [&] { link.SetLinkMode(2); },
              [&] { link.SetLinkItem(name); },
              [&] { link.LinkRequest(); },
              [&] { link.SetLinkMode(0); }});
    return {};
}

void VrnSendScript(DdeLink& link, const QString& script)
{
    // The script goes as a RunMacro execute on the System topic, not a request, so no reply is
    // read.
    Converse("VrnSendScript", {Leave, Handle, Handle}, link,
             {[&] { link.SetLinkMode(0); },
              [&] { link.SetLinkTopic(Topic(QStringLiteral("System"))); },
              [&] { link.SetLinkMode(2); },
              [&] { link.LinkExecute(VrnMacroCommand(script)); },
              [&] { link.SetLinkMode(0); }});
}

void ErrClearListings(DdeLink& link)
{
    ClearVariables("ErrClearListings", YieldThenLeave, link, QStringLiteral("LC_"));
}

void ErrClearRentals(DdeLink& link)
{
    ClearVariables("ErrClearRentals", Leave, link, QStringLiteral("RC_"));
}

void VrnPokeText(DdeLink& link, const QString& topic, const QString& item, const QString& value)
{
    // The value is trimmed before the poke; a bad-value error leaves quietly, the other link
    // errors go to the handler.
    Converse("VrnPokeText", {Handle, Handle, Leave}, link,
             {[&] { link.SetLinkMode(0); },
              [&] { link.SetLinkTopic(topic); },
              [&] { link.SetLinkMode(2); },
              [&] { link.SetLinkItem(item); },
              [&] { link.SetText(TrimBlanks(value)); },
              [&] { link.LinkPoke(); }});
}

void VrnPoke(DdeLink& link, const QString& topic, const QString& item, const QString& value)
{
    VrnPokeText(link, topic, item, value);
}

QString VrnFirstListItem(const QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // "A.vrn,B.vrn" gives "A.vrn"; text with no comma gives "".
    return comma < 0 ? QString() : text.left(comma);
}

bool VrnAnswering(DdeLink& link)
{
    // Cleared first, so an earlier reply left in the link cannot count as an answer now.
    link.SetText(QString());
    VrnQueryActiveReports(link);
    return !TrimBlanks(link.Text()).isEmpty();
}

void VrnOpenActiveReport(DdeLink& link)
{
    // Runs only when no conversation is open (mode 0); otherwise it does nothing.
    if (link.LinkMode() != 0)
        return;
    // One DdeStep spans all three operations: the query's reply names the report that the open and
    // the form list then use.
    DdeStep bound(link);
    VrnQueryActiveReports(link);
    const QString report = VrnFirstListItem(link.Text());
    VrnOpenReport(link, report);
    VrnListForms(link, report);
}

QString VrnCheckReply(const QString& reply)
{
    const QString upper = reply.toUpper();
    // Replies beginning "MACRO(GET" or "ERAL)", in any case, count as no address and give "".
    if (upper.startsWith(QLatin1String("MACRO(GET")) || upper.startsWith(QLatin1String("ERAL)")))
        return {};
    // A control character (a line break, a tab) means the variable holds
    // something other than one address. Letters beyond ASCII are an
    // address's own (the link carries UTF-8) and are kept.
    for (const QChar c : reply)
        if (c.category() == QChar::Other_Control)
            return {};
    return TrimBlanks(reply);
}

void LoopWhileNull(DdeLink& link)
{
    ProcScope proc("LoopWhileNull");
    // Only an exact "NULL" reply is turned into empty text; any other text is left as it is.
    if (link.Text() == QLatin1String("NULL"))
        link.SetText(QString());
}

std::int16_t FirstCompOfPage(std::int16_t n)
{
    // Pages hold three comparables: 5 gives (4 / 3) * 3 + 1 = 4, 9 gives 7; 10 stands alone and
    // any other number gives 0.
    if (n >= 1 && n <= 9)
        return std::int16_t((n - 1) / 3 * 3 + 1);
    return n == 10 ? 10 : 0;
}

QString VrnActiveReportPath(DdeLink& link)
{
    // The first listed active report, by the same comma rule as VrnFirstListItem.
    VrnQueryActiveReports(link);
    return VrnFirstListItem(link.Text());
}

} // namespace ff
