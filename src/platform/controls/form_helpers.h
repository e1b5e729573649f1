#pragma once
// Placing, clearing and focusing forms and controls, showing a message in a
// label, the open-file dialog, and the pair lists of the editors.

#include <QString>
#include <cstdint>

class QWidget;
class QLabel;
class QFileDialog;

namespace ff {

class ListControl;

// Moves the form to the top left corner of the screen.
void SetTop(QWidget* form);
// True when a top-level form of that objectName (UTrim-equal) exists.
bool IsFormLoaded(const QString& name);
// Empties a text box, or a list or combo box's items and text, then focuses it.
void ClearAndFocus(QWidget* control);
// Positions and sizes kept in twips (15 to a pixel, the unit of the stored
// widths and places) and the pixels they take on the screen.
inline constexpr int kTwipsPerPixel = 15;
constexpr int TwipsToPixels(int twips) { return twips / kTwipsPerPixel; }
constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }
// Lays `target` exactly over `source` (same left and top).
void AlignTopLeft(const QWidget* source, QWidget* target);
// Puts `target` at the right edge of `source`, same top.
void PlaceRightOf(const QWidget* source, QWidget* target);
// Sets the label's text colour (a stored colour, red in the lowest byte), then its text.
void DisplayMsg(QLabel* label, const QString& text, std::uint32_t vbColor);
// Moves the keyboard focus to the next control of the active window.
void SendTab();

// Prepares and shows `dialog` for opening a file: the filter's pairs
// ("description|pattern|..."), the first selected, the initial folder, and
// "*." with the normalised default extension in the name box. A cancelled
// dialog sets gDialogCancelled; the chosen path is dialog.selectedFiles().
void OpenDialog(QFileDialog& dialog, const QString& title, const QString& initialFolder,
                const QString& defaultExtension, const QString& filter);
// OpenDialog titled "Open Source: "; false when the user cancelled.
bool BrowseForSource(QFileDialog& dialog, const QString& defaultExtension, const QString& filter,
                     const QString& initialFolder);

// Clears both lists and fills them from the text's CR LF lines: the piece
// before the first "|" to the left, after it to the right; a line without
// "|" goes whole into both. A final CR LF ends the last line; an empty text
// is one empty pair.
void FillPairLists(ListControl left, ListControl right, const QString& text);

} // namespace ff
