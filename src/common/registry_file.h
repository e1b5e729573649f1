#pragma once
// Read-only registry values from <drive root>/Windows/registry.ini, one
// section per key path, named after its root and path as a registry editor
// writes them:
//
//   [HKEY_CURRENT_USER\Software\Bradford\ClickForms\ann]
//   PathDirDatabases=/home/ann/ClickForms/Databases
//
// A plain value is a string value. A value written "hex(2):..." (an
// expandable string), "dword:..." or any other "hex...:" form is of another
// type and reads as "". The key's default value is "@". The text "\0" stands
// for a NUL, before which a value ends. Nothing is written.

#include <QString>

namespace ff {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

// The registry file of the current drive root.
QString RegistryFilePath();

// The string value's text before any NUL, or "" when the key or value is
// missing or of another type.
QString RegGetString(RegistryRoot root, const QString& subkey, const QString& valueName);

} // namespace ff
