// Which of a page's own parts asked for as media are videos or sounds the
// engine streams, and which it reads whole (a track's captions, anything
// else): by the file's name and first bytes, as the engine files both kinds
// as media; and the program's addresses that serve either.
#include "platform/page_network/own_part_scheme.h"
#include "platform/page_network/streamed_media.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

QByteArray Bytes(const char* bytes, int size) { return QByteArray(bytes, size); }

TEST(StreamedMedia, IsAVideoOrASoundByItsFirstBytesAndNeverACaptionFile)
{
    const QByteArray wave = Bytes("RIFF\x24\x00\x00\x80WAVEfmt ", 16);
    const struct {
        const char* name;
        QByteArray head;
        bool streamed;
    } cases[] = {
        // Containers the engine plays, as cameras, phones and sites save them.
        {"walkthrough.mp4", Bytes("\x00\x00\x00\x20" "ftypisom\x00\x00\x02\x00", 16), true},
        {"tour.mov", Bytes("\x00\x00\x00\x14" "ftypqt  \x20\x05\x03\x00", 16), true},
        {"old-tour.mov", Bytes("\x00\x00\x00\x08" "wide\x00\x12\x34\x56" "mdat", 16), true},
        {"clip.3gp", Bytes("\x00\x00\x00\x18" "ftyp3gp4\x00\x00\x02\x00", 16), true},
        {"segment.m4s", Bytes("\x00\x00\x00\x18" "styp" "msdh\x00\x00\x00\x00", 16), true},
        {"tour.webm", Bytes("\x1a\x45\xdf\xa3\x9f\x42\x86\x81\x01\x42\xf7\x81\x01\x42\xf2\x81", 16), true},
        {"tour.ogv", Bytes("OggS\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x12\x34", 16), true},
        {"narration.wav", wave, true},
        {"narration.flac", Bytes("fLaC\x00\x00\x00\x22\x10\x00\x10\x00\x00\x00\x0e\x00", 16), true},
        {"narration.mp3", Bytes("ID3\x04\x00\x00\x00\x00\x16\x54", 10), true},
        {"bare.mp3", Bytes("\xff\xfb\x90\x64\x00\x00", 6), true},
        {"narration.aac", Bytes("\xff\xf1\x50\x80\x02\x1f\xfc", 7), true},
        // Whatever its name says, a file is what its bytes are.
        {"walkthrough", Bytes("\x00\x00\x00\x20" "ftypisom", 12), true},
        {"walkthrough.mp4", QByteArray(16, '\0'), false},
        {"walkthrough.mp4", QByteArray(), false},
        {"walkthrough.mp4", Bytes("\x00\x00\x00\x20" "ft", 6), false},
        {"front.jpg", Bytes("\xff\xd8\xff\xe0\x00\x10JFIF", 10), false},
        {"back.png", Bytes("\x89PNG\r\n\x1a\n", 8), false},
        {"tour.mp4", "<!DOCTYPE html>\n<html lang=\"en\">", false},
        // A track's captions, which the engine reads whole, by their first
        // bytes or their name, whatever else they hold.
        {"captions.vtt", "WEBVTT\n\n00:00.000 --> 00:01.000\n", false},
        {"captions.txt", "\xef\xbb\xbfWEBVTT - listing\n", false},
        {"captions.vtt", wave, false},
        {"CAPTIONS.VTT", wave, false},
        {"captions.srt", wave, false},
        {"captions.ttml", wave, false},
        {"captions.dfxp", wave, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsStreamedMedia(c.name, c.head), c.streamed) << c.name << " " << c.head.toHex().constData();
}

TEST(StreamedMedia, ThePartsAddressGoesToTheProgramAndBackUnchanged)
{
    const QUrl file(QStringLiteral("file:///home/ann/Fieldferry/User/ViewSource_files/walk%20through%FF.mp4"));
    // A video or a sound the program streams, and any other part of the
    // page's own it reads whole.
    const struct {
        const char* scheme;
        QUrl (*there)(const QUrl&);
        QUrl (*back)(const QUrl&);
        bool (*is)(const QUrl&);
    } schemes[] = {
        {"fferry-stream", StreamedMediaAddress, FileOfStreamedMedia, IsStreamedMediaAddress},
        {"fferry-part", OwnPartAddress, FileOfOwnPart, IsOwnPartAddress},
    };
    for (const auto& scheme : schemes) {
        const QUrl program = scheme.there(file);
        EXPECT_TRUE(scheme.is(program)) << scheme.scheme;
        EXPECT_EQ(program.scheme(), QLatin1String(scheme.scheme));
        EXPECT_EQ(scheme.back(program), file) << scheme.scheme;
        EXPECT_EQ(program.path(QUrl::FullyEncoded), file.path(QUrl::FullyEncoded)) << scheme.scheme;
        EXPECT_TRUE(scheme.there(QUrl(QStringLiteral("https://cdn.listings.com/tour.mp4"))).isEmpty()) << scheme.scheme;
        EXPECT_TRUE(scheme.back(file).isEmpty()) << scheme.scheme;
        EXPECT_FALSE(scheme.is(file)) << scheme.scheme;
        for (const auto& other : schemes) {
            if (&other != &scheme) {
                EXPECT_TRUE(other.back(program).isEmpty()) << scheme.scheme << " as " << other.scheme;
            }
        }
    }
}

} // namespace
} // namespace ff
