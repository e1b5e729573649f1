#pragma once
// What the prompt editors read of the main window, which lies below them:
// the open report's form type (its hidden txtFormType), the Databook's
// field names and their type numbers (its hidden lstDatFields and
// lstFieldTypes, item for item), and the program folder, where the rules
// catalogue lies. The main window installs a host that reads its own
// controls; until then (and in tests) a plain host answers from its fields.

#include <QString>
#include <QStringList>

namespace ff {

class PromptEditorHost {
public:
    virtual ~PromptEditorHost() = default;

    // The open report's form code; blank when no report is known.
    virtual QString formType() const { return formType_; }
    // The target Databook table's field names in table order, and the type
    // number of each, item for item.
    virtual QStringList databookFieldNames() const { return fieldNames_; }
    virtual QStringList databookFieldTypes() const { return fieldTypes_; }
    // The program folder with a trailing "/" (the drive root's Fieldferry
    // folder unless set).
    virtual QString appDir() const;

    void setFormType(const QString& formType) { formType_ = formType; }
    void setDatabookFields(const QStringList& names, const QStringList& types)
    {
        fieldNames_ = names;
        fieldTypes_ = types;
    }
    void setAppDir(const QString& dir) { appDir_ = dir; }

private:
    QString formType_;
    QStringList fieldNames_;
    QStringList fieldTypes_;
    QString appDir_;
};

// The installed host (a plain one until someone installs another).
PromptEditorHost& CurrentPromptEditorHost();

// Installs a host while the scope lives; the previous one comes back after.
class PromptEditorHostScope {
public:
    explicit PromptEditorHostScope(PromptEditorHost& host);
    ~PromptEditorHostScope();
    PromptEditorHostScope(const PromptEditorHostScope&) = delete;
    PromptEditorHostScope& operator=(const PromptEditorHostScope&) = delete;

private:
    PromptEditorHost* previous_;
};

} // namespace ff
