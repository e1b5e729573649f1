// Which address each comparable slot holds, learned from the report peer (a
// real second process): the direct reads of known forms, the macro steps
// of the others, and the conversations each makes.
#include "appraisal_link/comp_addresses.h"
#include "appraisal_link/report_state.h"
#include "platform/dde_link/dde_link.h"
#include "platform/dde_link/dde_silence.h"
#include "support/report_peer_process.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"
#include "support/wait_for.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace ff {
namespace {

using test::ReportPeerProcess;
using test::TempDriveRoot;

// The report the peer serves; start() stores it as txtVrnReport, and direct field reads log it as
// their conversation topic.
const QString kReport = QStringLiteral("/home/ann/Reports/Oak.zap");

// Empty pieces are skipped, so "DT3," yields the single form DT3.
QJsonArray Forms(const QString& commaList)
{
    QJsonArray forms;
    for (const QString& f : commaList.split(QLatin1Char(','), Qt::SkipEmptyParts))
        forms.append(f);
    return forms;
}

// Every field the discovery tables name holds "<form> <row> <cell>", so a
// slot shows where it was read from.
QJsonObject Fields()
{
    QJsonObject fields;
    // Nine forms with five cells each give 45 fields, keyed "form|row|cell".
    const struct {
        const char* form;
        int row;
    } forms[] = {{"DT3", 42},    {"ERSCMP46", 15}, {"ERSCMP79", 15}, {"MUL", 177},    {"71A", 344},
                 {"MULRNT46", 14}, {"ER4", 277},  {"LIST13", 10},   {"LIST46", 10}};
    for (const auto& f : forms)
        for (int cell = 1; cell <= 5; ++cell)
            fields.insert(QStringLiteral("%1|%2|%3").arg(QLatin1String(f.form)).arg(f.row).arg(cell),
                          QStringLiteral("%1 %2 %3").arg(QLatin1String(f.form)).arg(f.row).arg(cell));
    return fields;
}

// The third slot of each page is left unset by the macro.
QJsonObject Macros()
{
    // The blanks around each value show that the readers trim: the reply " SC_1 Macro Way " lands
    // in the box as "SC_1 Macro Way".
    return test::SlotMacros(2, [](const QString& var) { return QStringLiteral(" %1 Macro Way ").arg(var); });
}

QStringList Conversation(const QString& topic, const QStringList& steps)
{
    // Builds the log of one conversation: the initiate on VRN with the given topic, the steps,
    // then terminate. With one step that makes three lines.
    return QStringList{QStringLiteral("initiate VRN|%1 -> ok").arg(topic)} + steps + QStringList{"terminate"};
}

QStringList FieldReads(const char* form, int row, std::initializer_list<int> cells)
{
    // Each cell is read in a conversation of its own on the report topic, so FieldReads("DT3", 42,
    // {2, 3}) gives two conversations and six lines; each reply is the value Fields() stored under
    // that key.
    QStringList log;
    for (int cell : cells) {
        const QString item = QStringLiteral("%1|%2|%3").arg(QLatin1String(form)).arg(row).arg(cell);
        const QString value = QStringLiteral("%1 %2 %3").arg(QLatin1String(form)).arg(row).arg(cell);
        log += Conversation(kReport, {QStringLiteral("request %1 -> %2").arg(item, value)});
    }
    return log;
}

QStringList Clear(const char* prefix)
{
    // Nine SetRequest macros, one for each variable from prefix1 to prefix9, all in a single
    // System conversation and written as the peer logs them.
    QStringList steps;
    for (int n = 1; n <= 9; ++n)
        steps << QStringLiteral("execute [RunMacro( SetRequest \"%1%2\",  \" \") ]\\r -> ok")
                     .arg(QLatin1String(prefix))
                     .arg(n);
    return Conversation(QStringLiteral("System"), steps);
}

// One System conversation that runs a single macro file.
QStringList Macro(const char* file) { return Conversation(QStringLiteral("System"), {QStringLiteral("execute [RunMacro(%1)]\\r -> ok").arg(QLatin1String(file))}); }

// The requests of three variables; `answers` as the peer gives them
// ("refused" for one never set).
QStringList Requests(const char* prefix, int first, const QStringList& answers)
{
    // Each variable is requested in its own System conversation: Requests("RC_", 4, ...) asks for
    // RC_4, RC_5 and RC_6. The answers list must hold at least three entries.
    QStringList log;
    for (int i = 0; i < 3; ++i)
        log += Conversation(QStringLiteral("System"),
                            {QStringLiteral("request %1%2 -> %3").arg(QLatin1String(prefix)).arg(first + i).arg(answers[i])});
    return log;
}

// Each test calls start() itself; the fixture owns the peer process, the report state and the
// dialog recorder.
class CompAddressesTest : public ::testing::Test {
protected:
    void start(const QString& forms, QJsonObject extraVariables = {}, const QJsonArray& freeze = {})
    {
        // The earlier peer object is destroyed before the next one is built, so a loop of cases
        // never holds two peer objects at once.
        peer.reset();
        state = std::make_unique<ReportState>();
        // freeze names steps after which the peer stops answering until resume(), as the hang test
        // below uses it; variables adds values beyond those the macros set.
        peer = std::make_unique<ReportPeerProcess>(QJsonObject{{"reports", QJsonArray{kReport}},
                                                                {"forms", Forms(forms)},
                                                                {"fields", Fields()},
                                                                {"macros", Macros()},
                                                                {"variables", extraVariables},
                                                                {"freeze", freeze}});
        ASSERT_TRUE(peer->started());
        ReportState& report = *state;
        // The whole of one kind's reading shares this wait.
        report.txtdde.SetLinkTimeout(50);
        // This is the same path the peer serves, so the field reads address the report it holds.
        report.txtVrnReport = kReport;
        for (const QString& f : forms.split(QLatin1Char(','), Qt::SkipEmptyParts))
            report.lstActiveForms << f;
        // Left from an earlier report: every reader empties its boxes first.
        for (int k = 1; k <= 9; ++k)
            report.txtCompAddr[k].text = report.txtRentalAddr[k].text = report.txtListingAddr[k].text =
                QStringLiteral("stale");
    }

    // Boxes are read from index 1 to 9; index 0 is never compared.
    static QStringList Texts(const SlotAddresses& boxes)
    {
        QStringList texts;
        for (int k = 1; k <= 9; ++k)
            texts << boxes[k].text;
        return texts;
    }

    // ResetDdeSilence runs after every test, so any silence recorded during one test does not
    // reach the next.
    void TearDown() override { ResetDdeSilence(); }

    TempDriveRoot root;
    // Records the message boxes shown; the hang test counts them.
    test::ScriptedDialogs dialogs;
    std::unique_ptr<ReportPeerProcess> peer;
    std::unique_ptr<ReportState> state;
};

TEST_F(CompAddressesTest, Dt3ReadsSaleSlotsOneToFourFromItsRow42)
{
    start(QStringLiteral("DT3,"));
    ReportState& report = *state;
    // DT3 is a known form: four direct reads and no macro, while slots 5 to 9 lose their stale
    // text.
    VrnReadSalesAddresses(report);
    EXPECT_EQ(Texts(report.txtCompAddr),
              (QStringList{"DT3 42 2", "DT3 42 3", "DT3 42 4", "DT3 42 5", "", "", "", "", ""}));
    EXPECT_EQ(peer->log(), FieldReads("DT3", 42, {2, 3, 4, 5}));
}

TEST_F(CompAddressesTest, Dt3SkipsTheSecondSalesPageEvenWhenTheReportHasOne)
{
    start(QStringLiteral("DT3,ERSCMP46,ERSCMP79,"));
    ReportState& report = *state;
    VrnReadSalesAddresses(report);
    // Slots 5 and 6 stay empty even though ERSCMP46 is active, while ERSCMP79 fills slots 7 to 9
    // from cells 2 to 4 of its row 15.
    EXPECT_EQ(Texts(report.txtCompAddr), (QStringList{"DT3 42 2", "DT3 42 3", "DT3 42 4", "DT3 42 5", "", "",
                                                     "ERSCMP79 15 2", "ERSCMP79 15 3", "ERSCMP79 15 4"}));
}

TEST_F(CompAddressesTest, RentalMacroOfTheSecondPageIsRequestedOnlyWithRent2)
{
    const struct {
        const char* forms;
        QStringList boxes;
        QStringList log;
    } cases[] = {
        {"ER4,RENT2,",
         {"RC_1 Macro Way", "RC_2 Macro Way", "", "RC_4 Macro Way", "RC_5 Macro Way", "", "", "", ""},
         Clear("RC_") + Macro("KVDRENT1.BAS") +
             Requests("RC_", 1, {" RC_1 Macro Way ", " RC_2 Macro Way ", " "}) + Macro("KVDRENT2.BAS") +
             Requests("RC_", 4, {" RC_4 Macro Way ", " RC_5 Macro Way ", " "}) + Macro("KVDRENT3.BAS")},
        {"ER4,",
         {"", "", "", "", "", "", "", "", ""},
         Clear("RC_") + Macro("KVDRENT2.BAS") + Macro("KVDRENT3.BAS")},
    };
    // With RENT2 the log requests RC_1 to RC_3 after KVDRENT1 and RC_4 to RC_6 after KVDRENT2, and
    // the blank third answers leave slots 3 and 6 empty. Without RENT2 only the clear, KVDRENT2
    // and KVDRENT3 run, and nothing is requested.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forms);
        // start() builds a fresh peer and state for each case, so the logs of the cases do not
        // mix.
        start(QLatin1String(c.forms));
        ReportState& report = *state;
        VrnReadRentalAddresses(report);
        EXPECT_EQ(Texts(report.txtRentalAddr), c.boxes);
        EXPECT_EQ(peer->log(), c.log);
        // A slot that counts as occupied must also carry text; a " " answer leaves the slot empty
        // and free.
        for (int k = 1; k <= 9; ++k)
            EXPECT_FALSE(report.txtRentalAddr[k].occupied() && report.txtRentalAddr[k].text.isEmpty()) << k;
    }
}

TEST_F(CompAddressesTest, AReportOfUnknownFormsLearnsSalesAndListingsFromTheirMacros)
{
    start(QStringLiteral("XYZ,"));
    ReportState& report = *state;
    // XYZ is not a known form, so each kind falls back to macros: sales run KVDSALE1 with no clear
    // first, rentals only clear RC_, and listings clear LC_ and then run KVDLIST1.
    VrnReadSalesAddresses(report);
    VrnReadRentalAddresses(report);
    VrnReadListingAddresses(report);
    EXPECT_EQ(Texts(report.txtCompAddr).mid(0, 2), (QStringList{"SC_1 Macro Way", "SC_2 Macro Way"}));
    // Slot 3 is left out of the text checks, and mid(3) covers slots 4 to 9.
    EXPECT_EQ(Texts(report.txtCompAddr).mid(3), QStringList(6, QString()));
    EXPECT_EQ(Texts(report.txtRentalAddr), QStringList(9, QString()));
    EXPECT_EQ(Texts(report.txtListingAddr),
              (QStringList{"LC_1 Macro Way", "LC_2 Macro Way", "", "", "", "", "", "", ""}));
    EXPECT_EQ(peer->log(),
              Macro("KVDSALE1.BAS") + Requests("SC_", 1, {" SC_1 Macro Way ", " SC_2 Macro Way ", "refused"}) +
                  Clear("RC_") + Clear("LC_") + Macro("KVDLIST1.BAS") +
                  Requests("LC_", 1, {" LC_1 Macro Way ", " LC_2 Macro Way ", " "}));
    // SC_3 was never answered: the slot may hold anything, so it counts as
    // occupied; LC_3 answered one blank: known to be empty.
    EXPECT_TRUE(report.txtCompAddr[3].unknown);
    EXPECT_TRUE(report.txtCompAddr[3].occupied());
    EXPECT_FALSE(report.txtListingAddr[3].occupied());
}

TEST_F(CompAddressesTest, ListingsOfForm2065AndFr4ComeFromTheListingForms)
{
    // 2065 and FR4 take listings 1 to 3 from cells 2 to 4 of LIST13 row 10, and listings 4 to 6
    // from the same cells of LIST46.
    start(QStringLiteral("2065,FR4,"));
    ReportState& report = *state;
    VrnReadListingAddresses(report);
    EXPECT_EQ(Texts(report.txtListingAddr), (QStringList{"LIST13 10 2", "LIST13 10 3", "LIST13 10 4", "LIST46 10 2",
                                                        "LIST46 10 3", "LIST46 10 4", "", "", ""}));
}

TEST_F(CompAddressesTest, RepliesBeyondAsciiAreKeptAndUnreadableOnesCountAsOccupied)
{
    // The extra variables are served as the peer's own: SC_3 with a CR LF line break and SC_4 with
    // letters beyond ASCII.
    start(QStringLiteral("XYZ,"),
          QJsonObject{{"SC_3", "1 Main St\r\n2 Main St"}, {"SC_4", QString::fromUtf8("Ünter Straße 5")}});
    ReportState& report = *state;
    // No macro ran: SC_1 and SC_2 are not set, SC_3 holds two lines.
    VrnRequestSalesCaptions13(report);
    // The two-line reply is not put in the box, yet the slot still counts as occupied.
    EXPECT_EQ(report.txtCompAddr[3].text, QString());
    EXPECT_TRUE(report.txtCompAddr[3].occupied());
    VrnRequestSalesCaptions46(report);
    // Non-ASCII text arrives intact and marks the slot as known.
    EXPECT_EQ(report.txtCompAddr[4].text, QString::fromUtf8("Ünter Straße 5"));
    EXPECT_FALSE(report.txtCompAddr[4].unknown);
}

TEST(ReportForms, FormsMatchWholeEntriesWithoutCaseOrBlanks)
{
    ReportState report;
    // Entries are compared whole, after trimming and ignoring case: " er4 " matches "ER4", but
    // "ER" and "ER4CMP" match no entry.
    report.lstActiveForms = QStringList{" er4 ", "ER4CMP46", "2065"};
    EXPECT_TRUE(ReportHasForm(report, QStringLiteral("ER4")));
    EXPECT_TRUE(ReportHasForm(report, QStringLiteral(" 2065")));
    EXPECT_FALSE(ReportHasForm(report, QStringLiteral("ER")));
    EXPECT_FALSE(ReportHasForm(report, QStringLiteral("ER4CMP")));
    report.lstActiveForms = QStringList{"ER4CMP46"};
    EXPECT_FALSE(ReportHasForm(report, QStringLiteral("ER4")));
}

TEST(CompFieldAddressTest, SecondAndThirdComparablesLieOneAndTwoOffsetsOn)
{
    const struct {
        const char* address;
        const char* offset;
        std::int16_t n;
        const char* field;
    } cases[] = {
        {"5|2", "1", 4, "5|2"}, {"5|2", "1", 5, "5|3"}, {"5|2", "1", 6, "5|4"},
        {"42|2", "3", 2, "42|5"}, {"42|2", "3", 9, "42|8"}, {"42|2", "3", 10, "42|2"},
        {"42|2", "3", 0, ""},   {"42|2", "3", 11, ""},    {"42|x", "", 3, "42|0"},
        {"17", "2", 2, "17|19"}, // no "|": both halves are the whole address
        {"42|2", "1.5", 3, "42|5"},
    };
    // By the cases, the cell moves offset × ((n - 1) mod 3) from the address's cell, for n from 1
    // to 10 only. Example: "42|2" with offset 3 and n 9 gives 2 + 3 × 2 = 8; n 10 wraps to "42|2",
    // and n 0 or 11 gives "". A cell or offset that is not a number counts as 0, and offset "1.5"
    // with n 3 gives 2 + 1.5 × 2 = 5.
    for (const auto& c : cases)
        EXPECT_EQ(CompFieldAddress(QLatin1String(c.address), QLatin1String(c.offset), c.n), QLatin1String(c.field))
            << c.address << " " << c.offset << " " << c.n;
}

} // namespace
} // namespace ff

namespace ff {
namespace {

TEST_F(CompAddressesTest, AProgramThatHangsPartWayCostsOneWaitAndOneMessage)
{
    // Unknown forms: every kind is read through macros and requests, a
    // dozen conversations each. The program hangs right after the first.
    start(QStringLiteral("XYZ,"), {}, QJsonArray{"KVDSALE1.BAS"});
    ReportState& report = *state;
    // A 10 ms wait in place of start()'s 50 ms keeps the elapsed-time bound below tight.
    report.txtdde.SetLinkTimeout(10);
    QElapsedTimer clock;
    clock.start();
    VrnReadSalesAddresses(report);
    VrnReadRentalAddresses(report);
    VrnReadListingAddresses(report);
    EXPECT_LT(clock.elapsed(), 2500); // one wait in all, not one per message
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral(
        "The Appraisal Program is not answering.  Fieldferry will not wait for it again until it answers.")});
    // Nothing was read: each slot may hold a comparable.
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(report.txtCompAddr[k].unknown) << k;

    // resume() lets the peer answer again; the wait polls until the VRN service no longer counts
    // as silent, for at most 10000 ms.
    peer->resume();
    ASSERT_TRUE(test::WaitFor([] { return !DdeServiceSilent(QStringLiteral("VRN")); }, 10000));
    // Reading again once the peer answers fills slot 1, and no second message box is shown.
    VrnReadSalesAddresses(report);
    EXPECT_EQ(report.txtCompAddr[1].text, QStringLiteral("SC_1 Macro Way"));
    EXPECT_EQ(dialogs.texts().size(), 1);
}

} // namespace
} // namespace ff
