#pragma once
// What the Databook commands need of the main window, which implements it
// (tests implement it in a few lines): its caption, the Setup menu's target
// ticks, the appraisal program's active report, and the rows of the
// Databook grid that a save writes.

#include <QList>
#include <QtGlobal>
#include <QString>
#include <utility>

namespace ff {

class DatabookHost {
public:
    virtual ~DatabookHost() = default;
    // Shows the connected Databook in the window's caption (SetMainTitle).
    virtual void SetMainTitle() = 0;
    // Ticks the Setup menu's target items: 3 the maker's Databook, 4
    // ClickForms.
    virtual void setTargetMenuChecks(bool makersDatabook, bool clickForms) = 0;
    // The file path of the appraisal program's active report; "" when the
    // program is not running.
    virtual QString activeReportPath() = 0;
    // File, New or Open Database connected another Databook. `checkPutOff`:
    // another program held it past its check's wait (the user was told); it
    // is to be checked once it is free.
    virtual void databookConnected(bool checkPutOff) { Q_UNUSED(checkPutOff); }
};

// The Databook grid as a save reads it: one row per field of the table, in
// table order; column 0 the field name, column 3 the value to save (both
// trimmed; a row past the end reads "").
class DatabookGridRows {
public:
    virtual ~DatabookGridRows() = default;
    virtual int rowCount() const = 0;
    virtual QString fieldName(int row) const = 0;
    virtual QString valueToSave(int row) const = 0;
};

// Grid rows held in a list (field name, value to save).
class FieldValueRows : public DatabookGridRows {
public:
    FieldValueRows() = default;
    explicit FieldValueRows(QList<std::pair<QString, QString>> rows) : rows_(std::move(rows)) {}
    void append(const QString& field, const QString& value) { rows_.append({field, value}); }
    void set(const QString& field, const QString& value);
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    QString fieldName(int row) const override;
    QString valueToSave(int row) const override;

private:
    QList<std::pair<QString, QString>> rows_;
};

} // namespace ff
