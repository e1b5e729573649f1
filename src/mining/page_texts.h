#pragma once
// The page's texts as a prompt without rules of its own sees them: each web
// cell's text after the built-in prompt case step, trimmed of blanks. A pass
// builds the table once for all such prompts (and the next pass over the
// same page keeps it), so matching them costs one look-up each.
//
// With no case step or the upper-case one, the table keeps no texts of its
// own: it hashes each cell's trimmed text as the step would change it and
// compares against the cells' texts, so building it copies nothing.

#include "mining/web_cell_index.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

namespace ff {

class PageTexts {
public:
    struct Match {
        int first = -1; // position of the first cell with the text
        int count = 0;  // how many cells have it
    };

    // Whether the table was built from this very index (so from the page it
    // is current for) under the case settings now in force.
    bool builtFrom(const WebCellIndex& page) const;
    void build(const WebCellIndex& page);

    // The cells whose text, stepped and trimmed, equals `text` exactly;
    // nothing (count 0) for an empty text. Asked only while builtFrom holds
    // for a current index: the table reads that page's cells.
    Match find(const QString& text) const;

private:
    enum class Step { None, Upper, Other };
    struct Entry {
        std::uint32_t hash = 0;
        const webcell* first = nullptr;
        Match match;
    };

    std::uint64_t serial_ = 0; // of the index built from; 0 for none
    bool caseStep_ = false;
    std::int16_t caseChoice_ = 0;
    Step step_ = Step::None;
    // None and Upper: distinct texts and an open-addressed table of them.
    std::vector<Entry> entries_;
    std::vector<std::int32_t> table_; // entry + 1; 0 is empty
    // Other steps (proper and lower case) change lengths and letters in ways
    // only the step itself knows: their texts are made and kept.
    QHash<QString, Match> byText_;
};

} // namespace ff
