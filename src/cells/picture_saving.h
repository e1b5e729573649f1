#pragma once
// The SAVE PICTURES rule: every picture of the page shown in the browser is
// downloaded into the comparables program's picture folder as " 1.jpg",
// " 2.jpg", ... (the first free numbers).

#include <QString>
#include <QtGlobal>
#include <chrono>

namespace ff {

// The picture folder: [Directories] CaptureDir of ZOLT700.INI in the Windows
// folder, with a trailing "/"; empty when not set.
QString PictureFolder();

// The largest picture SAVE PICTURES fetches: listing photos are far
// smaller, and a page must not make the program fetch whatever it names.
inline constexpr qint64 kMaxPictureBytes = 20 * 1024 * 1024;

// What one run of SAVE PICTURES may take in all: the bytes of the pictures it
// saves and the time it waits for them. A page may name any number of
// pictures, each up to the largest one, and a site may send them a byte at
// a time; past either bound the run stops and says how many it saved.
// A listing's photos are a few megabytes in all and come in seconds. Tests
// lower them.
struct PictureRunBudget {
    qint64 bytes = qint64(100) << 20;
    std::chrono::milliseconds time = std::chrono::seconds(60);
};
PictureRunBudget& SavePicturesBudget();

// Copies the resource at an http or https address into the file. False for
// any other scheme, a failed or timed-out fetch, an answer larger than
// maxBytes, or a file that cannot be written whole; the file is then left as
// it was.
bool DownloadFile(const QString& address, const QString& file,
                  std::chrono::milliseconds timeout = std::chrono::seconds(30),
                  qint64 maxBytes = kMaxPictureBytes);

// As DownloadFile, and only an answer whose content type is a picture's
// ("image/...") is saved.
bool DownloadPicture(const QString& address, const QString& file,
                     std::chrono::milliseconds timeout = std::chrono::seconds(30),
                     qint64 maxBytes = kMaxPictureBytes);

// Saves the pictures of CurrentPage().doc at http and https addresses;
// returns how many were saved. They are fetched a few at once, as a browser
// fetches them, so that a picture that trickles in holds up no other, and
// saved in the page's order. A picture the page shows twice, or one the
// rule saved already from this snapshot of the page (the rule may run for
// several cells of one capture), is saved once. Without a picture folder it
// says so and saves nothing; likewise, naming it in the words of
// OwnFolderWayProblem, when the folder is no folder of the program's own (a
// link below the drive root to one elsewhere, a file, a FIFO). A run stops,
// saying how many pictures it saved, at its budget (SavePicturesBudget) and
// at a full disk; a later run on the same snapshot of the page then saves
// nothing more.
int SavePictures();

void RegisterPictureSavingRules();

} // namespace ff
