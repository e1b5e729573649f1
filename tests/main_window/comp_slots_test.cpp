// The comparable types' slots: which slot buttons a report's forms show,
// the frames' captions, the tool tips, and the type switch on the window.
#include "main_window_fixture.h"

#include "main_window/comp_slots.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>

using namespace ff;

namespace {

// Turns the per-slot flags into one '1' or '0' per slot, in slot order. A case then reads as
// "111000111" for slots 1-3 and 7-9 shown.
QString Slots(const std::array<bool, kCompSlots>& shown)
{
    QString text;
    for (bool on : shown)
        text += on ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// Each case gives a comparable type, the report's active form names, and the slots CompSlotsShown
// is expected to show. Slots come in groups of three: 1-3, 4-6 and 7-9.
TEST(CompSlots, TheReportsFormsChooseTheSlotGroups)
{
    const struct {
        int type;
        QStringList forms;
        const char* shown;
    } cases[] = {
        {0, {QStringLiteral("PHOTO1")}, "111000000"},
        {0, {QStringLiteral(" photo3 "), QStringLiteral("PP_46_79")}, "111000111"},
        {0, {QStringLiteral("PHOTO2"), QStringLiteral("PHOTO4X")}, "000111000"},
        {1, {}, "000000000"},
        {1, {QStringLiteral("RP_46_13"), QStringLiteral("RP_35_79")}, "111000111"},
        // Listings never show slots 7-9, Reo Listings never more than 1-3.
        {2, {QStringLiteral("LP_35_13"), QStringLiteral("LP_46_46"), QStringLiteral("LP_35_79"),
             QStringLiteral("PP_35_79")}, "111111000"},
        {3, {QStringLiteral("ALTPH4")}, "000111000"},
        {4, {QStringLiteral("OP_46_13"), QStringLiteral("OP_35_46")}, "111000000"},
        {5, {QStringLiteral("EP_35_13")}, "111000000"},
        {6, {QStringLiteral("SP_46_46")}, "000111000"},
    };
    for (const auto& c : cases) {
        const auto shown = CompSlotsShown(c.type, c.forms);
        // This is an ASSERT because dereferencing an empty result below would be invalid.
        ASSERT_TRUE(shown) << c.type;
        EXPECT_EQ(Slots(*shown), QLatin1String(c.shown)) << c.type << " " << c.forms.join(',').toStdString();
    }
    // Type 7 is past the last type, since kCompTypes covers 0-6 in the loop below, so no result is
    // returned at all.
    EXPECT_FALSE(CompSlotsShown(7, {QStringLiteral("PHOTO1")}));
    // A blank first name shows nothing, whatever the second.
    EXPECT_FALSE(SetCompButton({QStringLiteral("PHOTO3")}, QStringLiteral("  "), QStringLiteral("PHOTO3")));
    // A blank second name shows nothing either, even though the first name is in the list.
    EXPECT_FALSE(SetCompButton({QStringLiteral("PHOTO3")}, QStringLiteral("PHOTO1"), QStringLiteral(" ")));
}

TEST(CompSlots, CaptionsAndToolTips)
{
    // Captions are chosen by type index, and an index outside the types gives an empty string.
    EXPECT_EQ(ReadSlotCaption(0), QStringLiteral("Read Comp # "));
    EXPECT_EQ(WriteSlotCaption(3), QStringLiteral("Write Alt Sale # "));
    EXPECT_EQ(ReadSlotCaption(5), QStringLiteral("Read Reo 2008 Listing # "));
    EXPECT_EQ(WriteSlotCaption(6), QStringLiteral("Write Specific Listing # "));
    EXPECT_EQ(ReadSlotCaption(-1), QString());
    // A tool tip is the type's prefix, the slot number and a colon, then the address trimmed of
    // spaces. A blank or null address reads "Is Empty", as slot 3 and slot 6 show.
    EXPECT_EQ(CompSlotToolTip(0, 3, QStringLiteral("  ")), QStringLiteral("Comp #3:Is Empty"));
    EXPECT_EQ(CompSlotToolTip(1, 2, QStringLiteral(" 12 Elm St ")), QStringLiteral("Rental #2:12 Elm St"));
    EXPECT_EQ(CompSlotToolTip(3, 6, QString()), QStringLiteral("Alt Comp #6:Is Empty"));
    // Types 0-2 have tool tips for all nine slots, type 3 for six, and types 4-6 for none.
    const int counts[] = {9, 9, 9, 6, 0, 0, 0};
    for (int type = 0; type < kCompTypes; ++type)
        EXPECT_EQ(CompSlotToolTipCount(type), counts[type]) << type;
}

// A report is known, so the appraisal tab and its type buttons are on.
class CompTypeSwitch : public test::StartedMainWindow {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that the window exists before its report fields are set.
        StartedMainWindow::SetUp();
        form->report.txtFormType = QStringLiteral("URAR");
        form->SetTabCaptions();
    }
    QToolButton* slot(const char* array, int n) const
    {
        // Finds the button named after the array and the slot; for example, slot("ImaCompRead", 4)
        // looks up ImaCompRead_4.
        return find<QToolButton>(QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(n));
    }
    QString readCaption() const { return find<QGroupBox>(QStringLiteral("fraAppraisal_0"))->title(); }
};

TEST_F(CompTypeSwitch, ATypeShowsItsSlotsCaptionsAndToolTips)
{
    // PHOTO1 selects slots 1-3 for Comps and RP_35_46 selects slots 4-6 for Rentals. Index 4 of
    // the rental addresses feeds slot 4's tool tip.
    form->report.lstActiveForms = {QStringLiteral("URAR"), QStringLiteral("PHOTO1"), QStringLiteral("RP_35_46")};
    form->report.txtRentalAddr[4].text = QStringLiteral("12 ELM ST");

    find<QRadioButton>(QStringLiteral("optCompType_0"))->click();
    EXPECT_EQ(form->state.CurrentCompType, 0);
    EXPECT_EQ(readCaption(), QStringLiteral("Read Comp # "));
    EXPECT_EQ(find<QGroupBox>(QStringLiteral("fraAppraisal_3"))->title(), QStringLiteral("Write Comp # "));
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(slot("ImaCompRead", n)->isHidden(), n > 3) << n;
        EXPECT_EQ(slot("ImaCompWrite", n)->isHidden(), n > 3) << n;
    }
    EXPECT_EQ(slot("ImaCompWrite", 4)->toolTip(), QStringLiteral("Comp #4:Is Empty"));

    find<QRadioButton>(QStringLiteral("optCompType_1"))->click();
    EXPECT_EQ(readCaption(), QStringLiteral("Read Rental # "));
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(slot("ImaCompRead", n)->isHidden(), n < 4 || n > 6) << n;
    // Both the read and the write buttons of slot 4 take the rental address, upper case kept and
    // unchanged.
    EXPECT_EQ(slot("ImaCompRead", 4)->toolTip(), QStringLiteral("Rental #4:12 ELM ST"));
    EXPECT_EQ(slot("ImaCompWrite", 4)->toolTip(), QStringLiteral("Rental #4:12 ELM ST"));

    // Reo Listings have no tool tips of their own: the Rentals' stay.
    find<QRadioButton>(QStringLiteral("optCompType_4"))->click();
    EXPECT_EQ(form->state.CurrentCompType, 4);
    EXPECT_EQ(slot("ImaCompWrite", 4)->toolTip(), QStringLiteral("Rental #4:12 ELM ST"));
    for (int n = 1; n <= 9; ++n)
        EXPECT_TRUE(slot("ImaCompRead", n)->isHidden()) << n;
}

TEST_F(CompTypeSwitch, WithoutTheFieldMapTheTypeStays)
{
    // An empty connection string leaves the field map unavailable, so the switch to type 2 is
    // refused.
    form->adoComp2vrn10.setConnectionString(QString());
    find<QRadioButton>(QStringLiteral("optCompType_2"))->click();
    // The type and its caption stay at Comps, even though the clicked radio button itself shows as
    // checked.
    EXPECT_EQ(form->state.CurrentCompType, 0);
    EXPECT_EQ(readCaption(), QStringLiteral("Read Comp # "));
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("optCompType_2"))->isChecked());
}

} // namespace
