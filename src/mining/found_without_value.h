#pragma once
// The prompts a capture found whose targets all read nothing there: a label
// found on a listing shaped otherwise than the one it was taught on (its
// value cell missing, or fewer fields after it than a rule counts). The
// user is told of them, so that a found label does not pass for captured
// values.

#include <QList>
#include <QString>
#include <QStringList>

namespace ff {

class PromptCells;

struct PromptWithoutValue {
    QString prompt;     // the prompt's name
    QStringList fields; // its Databook fields, then its other report cells, by name
};

// The found prompts of `prompts`, in layout order, with at least one target
// given a field and every such target reading nothing (its value after its
// rules is blank).
QList<PromptWithoutValue> FoundPromptsWithoutValue(const PromptCells& prompts);

} // namespace ff
