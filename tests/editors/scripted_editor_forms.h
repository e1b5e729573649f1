#pragma once
// The editors' small forms for tests: each question is answered from a
// script and recorded; a question nobody scripted fails the test.

#include "editors/editor_forms.h"

#include <QStringList>
#include <deque>
#include <gtest/gtest.h>

namespace ff::test {

class ScriptedEditorForms final : public EditorForms {
public:
    ScriptedEditorForms() : scope_(*this) {}

    ScriptedEditorForms& name(const QString& typed) { names_.push_back(typed); return *this; }

    QString askTargetName() override
    {
        asked << QStringLiteral("frmName");
        if (names_.empty()) {
            ADD_FAILURE() << "frmName shown with no scripted name";
            return {};
        }
        const QString typed = names_.front();
        names_.pop_front();
        return typed;
    }

    QStringList asked;

private:
    std::deque<QString> names_;
    EditorFormsScope scope_;
};

} // namespace ff::test
