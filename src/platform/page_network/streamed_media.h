#pragma once
// A page's own videos and sounds, handed to the engine only as it streams
// them.
//
// The engine reads a video or a sound of a page by ranges as it plays,
// holding a little of it at a time, so a saved walk-through of any size
// plays. Every other part it reads whole into the page's process, and the
// engine files some of those as media too: a `<track>`'s captions and a
// `<link rel=preload as=track>` come as media requests and are read whole,
// whatever the file holds (a sparse caption file of 100 GB grew the page's
// process past 2 GB, and a track naming a real sound read the sound whole,
// at some 100 MB a second). So
// a local part asked for as media counts as a video or a sound only when it
// is one, by its name and its first bytes (StreamedMediaKind), and it then
// reaches the engine through an address of ours ("fferry-stream:///...")
// whose answer gives only the ranges the engine asks for: a read of it
// whole, which asks for no range, is refused. Any other media part (a
// caption file, a file that is no video) is weighed as every part the
// engine reads whole is (page_settings.h); a caption file stays the page's
// own address, so that the page's tracks load as before.

#include <QByteArray>
#include <QUrl>
#include <sys/types.h>

class QWebEngineProfile;

namespace ff {

// Whether a file of that name whose first bytes are `head` (the first 16
// bytes, or all of a shorter file) is a video or a sound the engine streams:
// an MP4, QuickTime or 3GP file, a WebM or Matroska file, an Ogg, WAV, FLAC
// or MP3 file, or AAC as it is sent; never a caption file (WebVTT, SubRip,
// TTML), whatever its bytes.
bool IsStreamedMedia(const QByteArray& fileName, const QByteArray& head);

// How many of a file's first bytes IsStreamedMedia looks at.
inline constexpr int kStreamedMediaHeadBytes = 16;

// A page's own part as its judge found it: the file itself, links followed,
// and which file it was (a file put in its place since is another).
struct JudgedPartFile {
    QByteArray realPath;
    dev_t device = 0;
    ino_t inode = 0;
};

// Opens the judged file for reading, without following a link and without
// waiting (a FIFO put in its place since would wait for a writer): its
// descriptor, or -1 when it is no longer that plain file.
int OpenJudgedPartFile(const JudgedPartFile& file);

// The program's address for a page's own video or sound at the local
// address `file`, and back; empty for any other address.
QUrl StreamedMediaAddress(const QUrl& file);
QUrl FileOfStreamedMedia(const QUrl& address);
bool IsStreamedMediaAddress(const QUrl& address);

// Makes the profile's pages get the program's addresses for their videos
// and sounds from the program (once per profile).
void ServeStreamedMedia(QWebEngineProfile* profile);

} // namespace ff
