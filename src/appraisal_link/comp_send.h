#pragma once
// Sending the report grid's value column into comparable slot n of the
// open report: the question before overwriting an occupied slot, then one
// poke per field of the map of the slot's page, at the field address of
// comparable n.

#include <QString>
#include <functional>

namespace ff {

class DataControl;
class FlexGrid;
struct ReportState;

// What the send works on: the report (its link, name, form type and slot
// addresses), the main window's field-map control and the report grid.
struct CompSendParts {
    ReportState& report;
    DataControl& fieldMap;
    FlexGrid& msfOrv;
};

// The Write button of slot n (1 to 9) of a comparable type: `setSlotCaptions`
// first (the window's captions of the read and write frames), then, when
// the slot holds a comparable, "Overwrite " and its address (Yes / No; a
// slot whose address could not be read is named by its label and number);
// on Yes or for an empty slot, SendCompData. No sends nothing and gives
// false.
bool WriteCompToAppraisal(const CompSendParts& parts, int compType, int n,
                          const std::function<void()>& setSlotCaptions);

// Pokes the value column into slot n: for each record of the map of n's page
// (gridded or not, in the map's order) whose FIELDNAME has a row in the
// grid's column 5 and is not PROXIMITY, the row's column 4 (blank as "").
// The report program not answering ends the send with a message; fields
// sent before it stay written.
void SendCompData(const CompSendParts& parts, int n, const QString& compTypeCode);

} // namespace ff
