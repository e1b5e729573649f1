#pragma once
// Menus of help programs: the programs, tutorials and manifest texts that an
// installation puts in the program folder's help folder, offered as menu
// items that start them.
//
// A help "program" is an entry named with ".exe" (as old installations
// ship them) or any executable file; a document of any other kind is
// opened by the desktop when the pop-up offers it. A marker "<name>.DEL"
// asks that the program of that name be removed: the next build of style 1
// or 2 deletes the marker and the program.
//
// Builders, by style:
//   1 every program, captioned by its name ("QUICK_TOUR" gives "Quick Tour");
//   2 the programs named for the form: "<prefix>-<caption>" where the
//     prefix holds the form's name ("frmMain-Getting Started.exe");
//   3 the entries of the form's section "[<FORM NAME>]" of a manifest text,
//     up to the first empty line or line holding "["; "-" is a separator.

#include <QString>
#include <QStringList>
#include <map>

namespace ff {

// A file list box: the files of one folder that match its pattern, in name
// order (names compared without case, as the patterns are).
class FileListBox {
public:
    QString formName; // the name of the form that holds the list
    QString Path;     // the folder
    // One or more patterns, ";" between, matched without case; "*.*" also
    // matches names without an extension, as it always has.
    QString Pattern = QStringLiteral("*.*");

    // Reads the folder again.
    void Refresh();
    int ListCount() const { return static_cast<int>(entries_.size()); }
    // Entry `i` (from 0) as listed: the file name without its folder.
    QString List(int i) const { return entries_.value(i); }
    const QStringList& entries() const { return entries_; }

private:
    QStringList entries_;
};

// One item of a menu array: a caption ("-" draws a separator line) and the
// path of the program it runs.
struct MenuItem {
    QString Caption;
    QString Tag;
    bool Visible = true;
    bool Enabled = true;
};

// A menu control array: items by index; an item is created once.
class MenuItemArray {
public:
    bool exists(int index) const { return items_.count(index) != 0; }
    // Creates item `index`; one already there raises error 360.
    MenuItem& create(int index);
    // Item `index`; a missing one raises error 340.
    MenuItem& item(int index);
    const std::map<int, MenuItem>& items() const { return items_; }

private:
    std::map<int, MenuItem> items_;
};

// The help folder of the last build, with a trailing "/".
extern QString gHelpFolder;
// Sets gHelpFolder to the program folder's "help" folder (found without case).
void SetHelpFolder(const QString& appDir);

// The program a help name stands for: "<name>.exe" in the help folder, else
// an executable file of that name; "" when there is none.
QString HelpProgramPath(const QString& namePart);

// Item `index`: created first when index is above 0, then captioned and tagged.
void AddMenuItem(MenuItemArray& menuItems, int index, const QString& caption, const QString& tag);

// Builds menuItems from startIndex on by `style` (1, 2 or 3; any other
// value does nothing). Errors of the file system and of the menu array
// (an item built twice) go to the caller.
void BuildFileMenu(FileListBox& fileList, MenuItemArray& menuItems, int startIndex, int style,
                   const QString& manifestName, const QString& appDir);
void BuildMenuFromAllFiles(FileListBox& fileList, MenuItemArray& menuItems, int startIndex,
                           const QString& appDir);
void BuildMenuFromFormFiles(FileListBox& fileList, MenuItemArray& menuItems, int startIndex,
                            const QString& appDir);
void BuildMenuFromManifest(FileListBox& fileList, MenuItemArray& menuItems, int startIndex,
                           const QString& manifestName, const QString& appDir);

// The caption the Help command's pop-up gives a list entry: the text
// before its first ".", and of that the text after its first "-" when it
// holds one ("MAIN-Getting Started.exe" gives "Getting Started").
QString HelpPopupCaption(const QString& entry);

} // namespace ff
