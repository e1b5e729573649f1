/*
 * Fills the global prompt cells with the benchmarks' 50-prompt layout, resets what a capture wrote
 * into its targets, and builds listing pages whose labels those prompts match. MakeLayout adds
 * prompts, rules, data cells and Orv cells to gPromptCells. ClearTargets then resets only the
 * found flags and values of each data and Orv cell, leaving prompts and rules in place, so a
 * capture can be repeated on the same layout.
 */
#include "listing_layout.h"

#include "cells/cell_globals.h"
#include "mining/direction_codes.h"

namespace ff::bench {

void MakeLayout(int promptsWithRules)
{
    // Data cells take these in turn by p % 3: prompt 0 gets EAST, 1 DEFAULT, 2 INDEX, and 3 EAST
    // again.
    const std::int16_t directions[] = {direction::EAST, direction::DEFAULT, direction::INDEX};
    for (int p = 0; p < 50; ++p) {
        const auto prompt = gPromptCells->Add(QStringLiteral("PROMPT%1").arg(p));
        // Prompts 47 to 49 get no label and no Orv cell; their rule's Parameter1 is 2p+2, so 96,
        // 98 and 100.
        if (p >= 47) { // SAMECELL prompts found by their place in page order
            prompt->Direction = direction::SAMECELL;
            auto r = prompt->rules()->Add(QStringLiteral("M%1").arg(p));
            r->Description = QStringLiteral("MATCH FIELD NUMBER");
            r->Parameter1 = QString::number(2 * p + 2);
            auto d = prompt->datacells()->Add(QStringLiteral("SAME%1").arg(p));
            d->Direction = direction::SAMECELL;
            continue;
        }
        // Labels step by 7, so prompt 3 reads "FIELD 21:", which ListingHtml writes as "Field
        // 21:". The highest, prompt 46, needs "Field 322:", which a page has once it holds at
        // least 646 cells.
        prompt->Data = QStringLiteral("FIELD %1:").arg(p * 7); // matched through the prompt case step
        // Only prompts below 47 reach this point, so a value above 47 adds no further rules.
        if (p < promptsWithRules) {
            auto r = prompt->rules()->Add(QStringLiteral("P%1").arg(p));
            r->Description = QStringLiteral("REMOVE BOTH LEADING AND TRAILING SPACES");
            r->ruletype = QStringLiteral("REMOVE");
            r->regexp = QStringLiteral("^[ \\t]+|[ \\t]+$");
        }
        auto data = prompt->datacells()->Add(QStringLiteral("DATA%1").arg(p));
        data->Direction = directions[p % 3];
        data->TargetField = QStringLiteral("FIELD%1").arg(p);
        auto rule = data->rules()->Add(QStringLiteral("D%1").arg(p));
        rule->Description = QStringLiteral("REMOVE ANY OF THE ITEMS WITHIN THIS LIST");
        // The items to remove, "$" and ",", one per line.
        rule->ParameterMemo = QStringLiteral("$\r\n,");
        auto orv = prompt->Orvcells()->Add(QStringLiteral("ORV%1").arg(p));
        orv->Direction = direction::EAST;
        orv->Default = true;
    }
}

void ClearTargets()
{
    for (const auto& prompt : *gPromptCells) {
        for (const auto& d : *prompt->datacells()) {
            d->found = false;
            d->Data.clear();
            d->DataRulesApplied.clear();
        }
        for (const auto& o : *prompt->Orvcells()) {
            o->found = false;
            o->Data.clear();
            o->DataRulesApplied.clear();
        }
    }
}

QString ListingHtml(int cells)
{
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"en\">\n  <head>\n    <meta charset=\"utf-8\">\n"
        "    <title>Listing</title>\n    <style>\n"
        "      body { font-family: 'DejaVu Sans', sans-serif; font-size: 13px; }\n"
        "      .facts td { padding: 2px 6px; }\n      .facts td.label { color: #555555; }\n"
        "    </style>\n  </head>\n  <body>\n    <div class=\"listing\">\n"
        "      <table class=\"facts\">\n        <tbody>\n");
    html.reserve(cells * 64);
    // Each row holds two cells, so an odd count drops one and 0 or 1 gives an empty table. Labels
    // wrap at 500, so row 501 reads "Field 1:" with the value "$501,000".
    for (int i = 0; i < cells / 2; ++i)
        html += QStringLiteral("          <tr>\n            <td class=\"label\">Field %1:</td>\n"
                               "            <td class=\"value\"><b> $%2,000 </b></td>\n          </tr>\n")
                    .arg(i % 500)
                    .arg(i);
    return html + QStringLiteral("        </tbody>\n      </table>\n    </div>\n  </body>\n</html>\n");
}

} // namespace ff::bench
