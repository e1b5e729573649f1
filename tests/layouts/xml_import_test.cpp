/*
 * Checks that Parsexml2html turns an XML file into one record page, tempxml.htm in the user
 * directory, and has the view navigate to it. Each piece of text in the document becomes a row
 * named after its element, with markup characters escaped. A file that cannot be converted returns
 * false, shows exactly one message naming the file, writes no page and leaves the view where it
 * was. Depth is refused past 1000 levels and accepted at exactly 1000.
 */
#include "layouts/xml_import.h"

#include "expected_record_page.h"
#include "recording_page_view.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace ff;
using ff::test::PageLines;
using ff::test::ReadAll;
using ff::test::RecordRow;
using ff::test::kRecordPageEnd;
using ff::test::RecordPageHead;

namespace {

// Each test gets a fresh temporary user directory, a page view that records navigations and its
// counter text, and dialogs that collect the messages shown.
class XmlImportTest : public ::testing::Test {
protected:
    QTemporaryDir userDir;
    test::RecordingPageView view;
    test::ScriptedDialogs dialogs;
};

TEST_F(XmlImportTest, EveryTextOfTheDocumentBecomesARowNamedByItsElement)
{
    const QString source = QStringLiteral(FF_FIXTURES_DIR "/layouts/listing.xml");
    view.number = QStringLiteral("4");
    view.count = QStringLiteral("9");

    // This is an ASSERT so that the page checks below run only when the conversion reported
    // success.
    ASSERT_TRUE(Parsexml2html(source, 1, userDir.path(), view));

    const QString page = userDir.filePath(QStringLiteral("tempxml.htm"));
    // One BEGIN/END RECORD pair numbered 1 wraps the rows in document order. Angle brackets,
    // quotes and ampersands become entities, and a non-ASCII letter becomes a numeric reference: é
    // is written as &#233;.
    const QList<QByteArray> expected = {
        RecordPageHead(source),
        "<tr><td><b>BEGIN RECORD (1)</b></td><td>BEGIN RECORD</TD></TR>",
        RecordRow("Address", "12 Elm St"),
        RecordRow("Price", "150000"),
        RecordRow("Remarks", "&lt;script&gt;alert(1)&lt;/script&gt; near &quot;Caf&#233;&quot;"),
        RecordRow("Name", "Ann Lee"),
        RecordRow("Phone", "555-0100"),
        RecordRow("Notes", "Pool &amp; spa"),
        "<tr><td><b>END RECORD</b></td><td>END RECORD</TD></TR>",
        kRecordPageEnd,
    };
    EXPECT_EQ(PageLines(ReadAll(page)), expected);
    ASSERT_EQ(view.navigations.size(), 1);
    EXPECT_EQ(view.navigations.front(), QUrl::fromLocalFile(page));
    // The XML page is one record: the counter keeps what it showed.
    EXPECT_EQ(view.number, QStringLiteral("4"));
    EXPECT_EQ(view.count, QStringLiteral("9"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(XmlImportTest, UnreadableFilesShowWhyAndWriteNoPage)
{
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"malformed.xml", "line"},
        {"no-such-file.xml", "could not be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Clearing the dialogs before each file lets the one-message count hold for that file
        // alone.
        dialogs.clear();
        const QString source = QStringLiteral(FF_FIXTURES_DIR "/layouts/") + QLatin1String(c.file);
        EXPECT_FALSE(Parsexml2html(source, 1, userDir.path(), view));
        ASSERT_EQ(dialogs.messages().size(), 1);
        // The message names the source path and, for the malformed file, mentions a line, so the
        // user can find the fault.
        EXPECT_TRUE(dialogs.messages().front().contains(source));
        EXPECT_TRUE(dialogs.messages().front().contains(QLatin1String(c.says)));
        EXPECT_FALSE(QFileInfo::exists(userDir.filePath(QStringLiteral("tempxml.htm"))));
        EXPECT_TRUE(view.navigations.isEmpty());
    }
}

// A document nested 200,000 deep (a few megabytes) once froze the program
// for minutes inside the document builder; it is refused at once. One at the
// limit still converts.
TEST_F(XmlImportTest, ADocumentNestedTooDeepIsRefusedWithAMessage)
{
    // Builds depth opening <a> tags, the text "deep", then depth closing tags. For example,
    // nested(2) gives <a><a>deep</a></a> after the declaration.
    const auto nested = [](int depth) {
        QByteArray xml = "<?xml version=\"1.0\"?>\n";
        for (int i = 0; i < depth; ++i)
            xml += "<a>";
        xml += "deep";
        for (int i = 0; i < depth; ++i)
            xml += "</a>";
        return xml;
    };
    QTemporaryDir sourceDir;
    const QString deep = sourceDir.filePath(QStringLiteral("deep.xml"));
    ff::test::WriteFile(deep, nested(200000));
    EXPECT_FALSE(Parsexml2html(deep, 1, userDir.path(), view));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains(deep));
    EXPECT_TRUE(dialogs.messages().front().contains(QLatin1String("nested more than 1000 levels")));
    EXPECT_FALSE(QFileInfo::exists(userDir.filePath(QStringLiteral("tempxml.htm"))));
    EXPECT_TRUE(view.navigations.isEmpty());

    // Cleared so that the run at the limit is checked for messages on its own.
    dialogs.clear();
    const QString atLimit = sourceDir.filePath(QStringLiteral("limit.xml"));
    // Exactly 1000 levels is the boundary: it converts, and the innermost text still reaches the
    // page.
    ff::test::WriteFile(atLimit, nested(1000));
    EXPECT_TRUE(Parsexml2html(atLimit, 1, userDir.path(), view));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(ReadAll(userDir.filePath(QStringLiteral("tempxml.htm"))).contains("deep"));
}

} // namespace
