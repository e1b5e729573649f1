#pragma once
// The values the settings form shows and edits, held apart from the form:
// one entry per bound control of the form, named after the control, bound
// to its key of the settings files by the Tag the control carries. The
// preferences read at start-up goes through this model without any form;
// the settings form shows the same model, so both agree on every key, its
// default and how it is stored.
//
// Values are kept as the controls keep them: a text box or label its text,
// a check box 0, 1 or 2 (greyed), an option button 1 or 0.

#include <QHash>
#include <QString>
#include <vector>

namespace ff {

// Shown: a label that only shows a value another program keeps; it is
// loaded with the others and never saved.
enum class SetupControlKind { Text, Label, CheckBox, Option, Shown };

struct SetupBinding {
    const char* control; // the settings form's control ("ckbAllowPopups", "optVendor_0")
    SetupControlKind kind;
    const char* tag;     // "<APPRAISEDIR>FFERRY.INI[PREFERENCES]AllowPopups|1"
};

// Every bound control of the settings form, in the form's order.
const std::vector<SetupBinding>& SetupBindings();

class SetupSettings {
public:
    // Every bound value from its key (its default when the key is missing),
    // then the target labels: the Databook of the stored vendor when its
    // file is there, else the one the Windows folder's zolt700.ini names
    // when that file is there, else empty.
    void Load();
    // Every bound value back to its key; labels only with `labels` (only
    // the settings form's Ok writes them).
    void Save(bool labels) const;

    // The value of a bound control ("" for a name that is not bound).
    QString value(const QString& control) const { return values_.value(control); }
    void setValue(const QString& control, const QString& value) { values_[control] = value; }
    // A check box or option button that is set (a greyed box counts).
    bool isSet(const QString& control) const;
    // The case code of one group of three option buttons ("optPromptCase"):
    // 1 when button 0 (Uppercase) is set, else 2 for button 1 (Propercase),
    // else 3 for button 2 (Lowercase), else 0.
    int caseChoice(const QString& group) const;
    // The vendor the option buttons name: 0 while optVendor_0 (the maker's
    // Databook) is set, else 1 (ClickForms).
    int vendor() const;

    // The target labels (no binding; filled by Load and by a vendor choice).
    QString lblTargetDir, lblTargetDataFile, lblTargetTable;

private:
    void fillTargetLabels();

    QHash<QString, QString> values_;
};

// The target labels are kept when they name a Databook that is there;
// else they take the Databook the Windows folder's zolt700.ini names when
// that one is there; else all three are emptied.
void FillTargetLabels(QString& dir, QString& file, QString& table);

// The settings form's apply step: the folder globals from the boxes
// (absolute, with "/"; a blank box is the drive root's default folder),
// the target globals from the target labels, the column and capture
// flags, the colour-scheme file, the comparables program's folders from the
// Appraise folder's zolt700.ini; when that file names a Databook that is
// there, its path is written to [Directories] of the settings file,
// otherwise gTargetVendor follows the vendor buttons.
void ApplySetupSettings(const SetupSettings& settings);

// The comparables program's Databook as section [Directories] of the
// settings file keeps it: DatabookDir, DatabookDataFile, DatabookTable
// ("COMPS").
void WriteDatabookKeys(const QString& folder, const QString& file);

} // namespace ff
