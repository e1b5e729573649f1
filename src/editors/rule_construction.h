#pragma once
// Rules made from the rules catalogue: the row of a picked Description
// says whether the rule needs parameters and which form asks for them; the
// answers go into the rule's parameters and the rule gets a new key. Also
// the editing of a listed rule's parameters by a double-click.

#include <QString>
#include <memory>

class QWidget;

namespace ff {

class DataControl;
class rules;
struct Rule;

// Builds the rule of the catalogue row `description` (looked up through
// `adorules`), its key new among `among`. The parameter forms are those in
// use (CurrentRuleParameterForms), the prompt choosers the hooks of
// prompt_choosers.h (listing every prompt but `editedPromptName`), the
// input box CurrentDialogs(). nullptr when nothing is to be added: the
// catalogue has no such row, an input box was cancelled (gInputCancelled
// then holds true), or a prompt chooser closed with no prompt selected.
// gInputCancelled is false otherwise.
std::shared_ptr<Rule> RuleFromCatalogue(DataControl& adorules, const QString& description, rules& among,
                                        const QString& editedPromptName, QWidget* parent = nullptr);

// Whether a picked name is a character rule, whose characters the prompt
// list's Add asks for: the text, upper-cased and trimmed, holds
// "APPEND CHARACTER(S)" or "REMOVE CHARACTER(S)".
bool IsCharacterRule(const QString& text);

// A double-click on a listed rule: a rule of a Databook or report target
// whose Description holds "FROM A LIST" is edited in the pair list form;
// every other rule (and every prompt rule) in frmRule. The rule changes
// only when the form closes with OK; its key, Description, type and
// pattern never change. A target's rule without a key is not edited.
// Returns whether the rule changed.
bool EditRuleParameters(Rule& rule, bool targetRule);

} // namespace ff
