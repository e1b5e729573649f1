#pragma once
// The check every opened Databook passes: its table COMPS must hold the key
// CENTRALKEY; a Databook made before the listing fields existed gets them
// (with the values of older fields carried over) in one transaction, and
// then the template newdata.mdb gets them too.

#include <QString>

namespace ff {

class DataControl;

// Checks and, when needed, upgrades the Databook the control is connected
// to; an empty database on a server is first made a Databook. False when it is no Databook (no COMPS table or no CENTRALKEY, not a
// database at all), it is damaged, or its upgrade failed: the user has been
// told, naming the file, and the file is as it was. The message of a file
// that is no Databook or is damaged ends with `refusedNote` (what the
// caller does without it). True leaves the control on the Databook with
// every record of COMPS as its record source.
// The whole check waits at most one step's wait for another program that
// holds the Databook (databook_wait.h). Held past it, the check is false
// and changed nothing: with `held`, that gets what held it, in the
// program's words (DatabookHeld::whatHeldIt), and nothing is said (the
// caller keeps the Databook to open once it is free); without, the user is
// told.
bool Check4NewListingFields(DataControl& dc, const QString& refusedNote = {}, QString* held = nullptr);

// The words of a Databook held past the check's wait, whose check is put
// off: "The Databook <source> is held by another program...".
QString DatabookHeldAtCheck(const QString& source, const QString& why);

// The same key check and field additions for the template Databook,
// without the messages of the upgrade and without carrying values over. A
// missing template is passed over.
void OpenZolt700Databook();

// Carries the older fields over into the listing and address fields, on
// every record of COMPS (inside the caller's transaction).
void MigrateListingFields(DataControl& dc);

// The folder of the template newdata.mdb (the comparables program's folder)
// with a trailing "/", and the template's path.
QString DatabookTemplateFolder();
QString DatabookTemplatePath();

// "City, ST 12345" (or "City, ST, 12345") into its parts; a part that is not
// there, or a state that is no state code, is empty.
void GetFULLCityStateZIP(const QString& text, QString& city, QString& state, QString& zip);
// The five-digit ZIP code of the text's first five characters ("" for none).
QString ReturnProperZip(const QString& text);
// True for a two-letter US state code (any case, no blanks around it).
bool IsValidState(const QString& text);

} // namespace ff
