#pragma once
// Restyling the settings form's sample page: its elements with the ids
// PROMPT and DATA (any case) take the page highlight colours now in force
// (gColors), or a text profile's colours and font, so the appraiser sees a
// prompt and a data cell as listing pages will show them. The words go to
// the page as they stand ("Yellow", "None", or "FFFFFF" from an old
// settings file): what the browser accepts is its matter.
//
// The changes are made on the page's snapshot and sent to the live page in
// one batch. No document yet, or an element the page lacks, leaves those
// statements without effect and shows nothing.

namespace ff {

class LivePage;
class PageDocument;
struct ProfileCell;

// Background and border colour from PromptColor (DataColor), border style
// from PromptStyle (DataStyle), text colour from PromptFontColor
// (DataFontColor). Border widths stay as the page has them.
void HTMLREFRESH(PageDocument* doc, LivePage* live);

// Background and text colour from the profile, and its font face and size
// on the first element inside the prompt (data) element.
void HTMLREFRESHPrompt(PageDocument* doc, LivePage* live, const ProfileCell& profile);
void HTMLREFRESHData(PageDocument* doc, LivePage* live, const ProfileCell& profile);

} // namespace ff
