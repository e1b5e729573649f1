#pragma once
// The remote pictures, style sheets, fonts and media of a page shown from a
// file are fetched by the program, not by the engine.
//
// The engine follows a picture's or style sheet's redirect before the
// request filter sees the new address, and it looks names up on its own, so
// a check of the address in the filter comes too late for a redirect and
// may judge another address than the one the engine then connects to (a
// name that resolves elsewhere the second time). So the filter sends such a
// request on to an address of ours ("fferry-https://cdn.site.com/a.jpg" for
// "https://cdn.site.com/a.jpg"), and the program fetches it (checked_fetch.h):
// it connects only to addresses it has looked up and found outside this
// machine, and follows each redirect itself, judged the same way; all of it
// on a thread of its own (part_fetcher.h).
//
// The address keeps the remote one's host and path, so that the addresses
// inside a style sheet (its pictures, fonts and imports, often relative)
// come to the program the same way.

#include <QUrl>

class QWebEngineProfile;

namespace ff {

// Makes the engine know the program's schemes. Runs as the application
// object is made, in every program that has this module, before the engine
// starts.
void RegisterFetchedPartSchemes();

// Whether the address is one the program fetches.
bool IsFetchedPartAddress(const QUrl& address);

// The program's address for a remote (http or https) one, and back; empty
// for an address of another scheme.
QUrl FetchedPartAddress(const QUrl& remote);
QUrl RemoteOfFetchedPart(const QUrl& address);

// The request filter has sent the address to the program for the page at
// `page`: whether that part blocks the page's rendering (a style sheet, a
// font, a script), which the program then fetches ahead of the page's
// pictures (and gives up when the page's capture can wait no longer for its
// markup: part_fetcher.h).
void ExpectFetchedPart(const QUrl& address, bool blocksRendering, const QUrl& page);

// Makes the profile's pages get the program's addresses from the program
// (once per profile).
void ServeFetchedParts(QWebEngineProfile* profile);

} // namespace ff
