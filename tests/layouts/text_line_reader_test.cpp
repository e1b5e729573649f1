/*
 * Tests that TextLineReader ends lines at CR LF, LF or a lone CR and decodes each line as UTF-8,
 * or else as Windows-1252; ReadLines writes the bytes to a temporary file and gathers lines until
 * next returns false.
 */
#include "layouts/text_line_reader.h"

#include "recording_page_view.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::WriteFile;

namespace {

QStringList ReadLines(const QByteArray& content)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.txt"));
    WriteFile(path, content);
    TextLineReader reader(path);
    QStringList lines;
    QString line;
    while (reader.next(line))
        lines << line;
    return lines;
}

TEST(TextLineReader, EveryKindOfLineEndEndsALine)
{
    EXPECT_EQ(ReadLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    // The last line end adds no empty line after it: "a", then one empty line.
    EXPECT_EQ(ReadLines("a\r\n\r\n"), (QStringList{"a", ""}));
    EXPECT_EQ(ReadLines("a\r"), QStringList{"a"});
    EXPECT_EQ(ReadLines(""), QStringList{});
    // A CR LF split across two reads is one line end.
    const QByteArray longLine(65535, 'x');
    EXPECT_EQ(ReadLines(longLine + "\r\nb"), (QStringList{QString::fromLatin1(longLine), "b"}));
}

TEST(TextLineReader, LinesDecodeAsUtf8OrElseAsWindows1252)
{
    EXPECT_EQ(ReadLines("\xEF\xBB\xBF" "Caf\xC3\xA9\r\n"), QStringList{QStringLiteral("Caf\u00E9")});
    // 0xE9 alone is not valid UTF-8, so the line falls back to Windows-1252, where 0x80 is the
    // euro sign.
    EXPECT_EQ(ReadLines("Caf\xE9 \x80" "5\r\n"), QStringList{QStringLiteral("Caf\u00E9 \u20AC5")});
}

} // namespace
