#pragma once
// Brings an older layout file up to the template: every table and field of
// the template that the layout lacks is added (records are kept), and rules
// stored before they named their prompt get their owner. One transaction:
// a failure leaves the file as it was.

#include <QString>

namespace ff {

// A blank path does nothing. Throws AppError when the template or the
// layout cannot be opened or the change fails, and 3343 (leaving the file
// as it is) for a database without the layout's PromptCells table.
void AdoDBCheckSchema(const QString& TheEntireFileName);

} // namespace ff
