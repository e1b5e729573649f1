#include "settings/sample_page_style.h"

#include "cells/cell_globals.h"
#include "cells/profile_cell.h"
#include "common/error_handling.h"
#include "platform/browser/live_page.h"
#include "platform/browser/page_document.h"

namespace ff {

namespace {

// Each statement of a restyle runs on its own: one that has no object to
// work on (error 91) passes, any other error goes to the shared handler.
ErrAnswer PassMissingObject(const AppError& e)
{
    return e.number() == err::ObjectNotSet ? ErrResumeNext : ErrRaise;
}

// The object a statement works on; error 91 when there is none.
PageNode* Need(PageNode* e)
{
    if (!e)
        RaiseError(err::ObjectNotSet);
    return e;
}

PageNode* FirstElementInside(PageNode* e)
{
    for (PageNode* inner : e->all()) {
        if (inner->isElement())
            return inner;
    }
    RaiseError(err::ObjectNotSet);
}

void SendChanges(PageDocument* doc, LivePage* live)
{
    if (!doc || !doc->hasPendingChanges())
        return;
    if (live)
        live->applyChanges(doc->takePendingChangesJson());
    else
        doc->dropPendingChanges();
}

void Highlight(ProcScope& scope, PageDocument* doc, const QString& id, const QString& color,
               const QString& style, const QString& fontColor)
{
    PageNode* e = nullptr;
    auto run = [&](auto&& statement) { scope.step(statement, PassMissingObject); };
    run([&] { e = Need(doc ? doc->getElementById(id) : nullptr); });
    // The element is found first: without a document there is none, and
    // nothing may be called on the missing document.
    auto setStyle = [&](const QString& name, const QString& value) {
        run([&] {
            PageNode* found = Need(e);
            doc->setStyle(found, name, value);
        });
    };
    setStyle(QStringLiteral("backgroundColor"), color);
    setStyle(QStringLiteral("borderColor"), color);
    setStyle(QStringLiteral("borderStyle"), style);
    setStyle(QStringLiteral("color"), fontColor);
}

void ProfileStyle(const char* procName, PageDocument* doc, LivePage* live, const QString& id,
                  const ProfileCell& profile)
{
    ProcScope scope(procName);
    PageNode* e = nullptr;
    PageNode* inner = nullptr;
    auto run = [&](auto&& statement) { scope.step(statement, PassMissingObject); };
    run([&] { e = Need(doc ? doc->getElementById(id) : nullptr); });
    // As in Highlight: the element first, then the document's call.
    run([&] {
        PageNode* found = Need(e);
        doc->setStyle(found, QStringLiteral("backgroundColor"), profile.BGColor);
    });
    run([&] {
        PageNode* found = Need(e);
        doc->setStyle(found, QStringLiteral("color"), profile.FGColor);
    });
    run([&] {
        inner = FirstElementInside(Need(e));
        doc->setAttribute(inner, QStringLiteral("face"), profile.FontFace);
    });
    run([&] {
        PageNode* found = Need(inner);
        doc->setAttribute(found, QStringLiteral("size"), profile.FontSize);
    });
    SendChanges(doc, live);
}

} // namespace

void HTMLREFRESH(PageDocument* doc, LivePage* live)
{
    ProcScope scope("HTMLREFRESH");
    Highlight(scope, doc, QStringLiteral("PROMPT"), gColors.PromptColor, gColors.PromptStyle,
              gColors.PromptFontColor);
    Highlight(scope, doc, QStringLiteral("DATA"), gColors.DataColor, gColors.DataStyle,
              gColors.DataFontColor);
    SendChanges(doc, live);
}

void HTMLREFRESHPrompt(PageDocument* doc, LivePage* live, const ProfileCell& profile)
{
    ProfileStyle("HTMLREFRESHPrompt", doc, live, QStringLiteral("PROMPT"), profile);
}

void HTMLREFRESHData(PageDocument* doc, LivePage* live, const ProfileCell& profile)
{
    ProfileStyle("HTMLREFRESHData", doc, live, QStringLiteral("Data"), profile);
}

} // namespace ff
