// The main window's keys, pressed as the user presses them (the key event
// reaches the window before any control), over five record pages of a
// listing page and a Databook; expert mode switched by key and by a double
// click on the Help caption; the toolbar's pictures.
#include "listing_pages_fixture.h"

#include "appraisal_link/databook_grid.h"
#include "appraisal_link/grid_columns.h"
#include "common/color_scheme.h"
#include "main_window/main_window_forms.h"
#include "mining/recapture.h"
#include "platform/controls/flex_grid.h"
#include "ui_frm_main.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>
#include <QWindow>

using namespace ff;

namespace {

class Keys;

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int tab;                              // the tab shown when the key is pressed
    std::vector<Answer> answers;          // the questions' answers, in order
    std::function<void(Keys&)> check;     // what the user sees after
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class Keys : public test::ListingPagesWindow, public ::testing::WithParamInterface<KeyCase> {
public:
    using test::MainWindowTest::dialogs;
    using test::MainWindowTest::form;
    using test::MainWindowTest::labelText;
    using test::ListingPagesWindow::waitForKey;

    void SetUp() override
    {
        ListingPagesWindow::SetUp();
        if (HasFatalFailure())
            return;
        form->show();
        form->services.reCapture = [this] {
            ++reCaptures;
            ReCapture();
        };
    }

    // The key as the window system hands it to the window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(form->windowHandle(), &event);
    }
    void showTab(int tab)
    {
        auto* tabs = form->ui().TabFieldferry;
        tabs->setTabEnabled(tab, true);
        tabs->setCurrentIndex(tab);
        if (tab == 2) {
            // Columns 2 and 3 as the appraiser left them: empty.
            SelectGridColumn(form->msfDatabook(), kDatabookPageColumn, kEraseColumn, gDatabookCaptureScheme);
            SelectGridColumn(form->msfDatabook(), kDatabookValueColumn, kEraseColumn, gDatabookScheme);
        }
    }
    // Column `col` of the Databook grid's CITY row.
    QString city(int col) const
    {
        FlexGrid& grid = form->msfDatabook();
        for (int row = 0; row < grid.Rows(); ++row)
            if (grid.TextMatrix(row, kDatabookFieldColumn) == u"CITY")
                return grid.TextMatrix(row, col);
        ADD_FAILURE() << "no CITY row";
        return {};
    }
    QStringList column(int col) const
    {
        QStringList cells;
        FlexGrid& grid = form->msfDatabook();
        for (int row = 0; row < grid.Rows(); ++row)
            cells << grid.TextMatrix(row, col);
        return cells;
    }
    QString record() const { return labelText(QStringLiteral("lblRecordNumber")); }
    QStringList asked() const { return dialogs.texts(); }

    int reCaptures = 0;
};

const QString kOn = QStringLiteral("Turn Controls On");

const KeyCase kCases[] = {
    {"AltC_MinesThePageAgain", Qt::Key_C, Qt::AltModifier, 0, {},
     [](Keys& t) {
         EXPECT_EQ(t.reCaptures, 1);
         EXPECT_EQ(t.record(), QStringLiteral("1"));
     }},
    {"AltV_OnTheBrowserTab_LeavesTheGrids", Qt::Key_V, Qt::AltModifier, 0, {},
     [](Keys& t) { EXPECT_EQ(t.city(kDatabookPageColumn), QString()); }},
    {"AltV_OnTheDatabookTab_FillsOnlyThePageColumn", Qt::Key_V, Qt::AltModifier, 2, {},
     [](Keys& t) {
         EXPECT_EQ(t.city(kDatabookPageColumn), QStringLiteral("AVON"));
         EXPECT_EQ(t.city(kDatabookValueColumn), QString());
     }},
    {"F12_AsksAndYesShowsTheDeveloperControls", Qt::Key_F12, Qt::NoModifier, 0, {Answer::Yes},
     [](Keys& t) {
         EXPECT_EQ(t.asked(), QStringList{kOn});
         for (const char* name : {"lblid", "lbluniqueid", "cmdTreeToggle", "cmdGDoc", "cmdWebDoc", "cmdPromptTree"})
             EXPECT_TRUE(t.form->findChild<QWidget*>(QLatin1String(name))->isVisibleTo(t.form.get())) << name;
     }},
    {"ShiftF12_AsksToo_NoLeavesThemHidden", Qt::Key_F12, Qt::ShiftModifier, 0, {Answer::No},
     [](Keys& t) {
         EXPECT_EQ(t.asked(), QStringList{kOn});
         EXPECT_FALSE(t.form->ui().lblid->isVisibleTo(t.form.get()));
     }},
    {"F7_OnTheBrowserTab_ShowsTheNextRecordPage", Qt::Key_F7, Qt::NoModifier, 0, {},
     [](Keys& t) {
         EXPECT_EQ(t.record(), QStringLiteral("2"));
         EXPECT_TRUE(t.waitForKey(QStringLiteral("2 BIRCH ST")));
     }},
    {"ShiftF7_DoesNothing", Qt::Key_F7, Qt::ShiftModifier, 0, {},
     [](Keys& t) {
         EXPECT_EQ(t.record(), QStringLiteral("1"));
         EXPECT_TRUE(t.asked().isEmpty());
     }},
    {"F7_OnTheDatabookTab_EndsWithTheValueColumnEqualToThePageColumn", Qt::Key_F7, Qt::NoModifier, 2, {},
     [](Keys& t) {
         EXPECT_EQ(t.record(), QStringLiteral("2"));
         EXPECT_EQ(t.city(kDatabookPageColumn), QStringLiteral("BATH"));
         EXPECT_EQ(t.column(kDatabookValueColumn), t.column(kDatabookPageColumn));
     }},
    {"CtrlF12_OnTheBrowserTab_AsksThenMovesWithoutTouchingTheGrids", Qt::Key_F12, Qt::ControlModifier, 0,
     {Answer::No},
     [](Keys& t) {
         EXPECT_EQ(t.asked(), QStringList{kOn});
         EXPECT_EQ(t.record(), QStringLiteral("2"));
         EXPECT_EQ(t.city(kDatabookPageColumn), QString());
         EXPECT_EQ(t.city(kDatabookValueColumn), QString());
     }},
    {"CtrlF12_OnTheDatabookTab_FillsAndSelectsTheNextPage", Qt::Key_F12, Qt::ControlModifier, 2, {Answer::No},
     [](Keys& t) {
         EXPECT_EQ(t.record(), QStringLiteral("2"));
         EXPECT_EQ(t.city(kDatabookPageColumn), QStringLiteral("BATH"));
         EXPECT_EQ(t.city(kDatabookValueColumn), QStringLiteral("BATH"));
     }},
};

TEST_P(Keys, KeyOnTabDoesWhatTheWindowPromises)
{
    const KeyCase& c = GetParam();
    showTab(c.tab);
    for (Answer a : c.answers)
        dialogs.answer(a);
    press(c.key, c.modifiers);
    c.check(*this);
    EXPECT_TRUE(dialogs.allAnswered());
}

INSTANTIATE_TEST_SUITE_P(Table, Keys, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// F8 on the Databook tab steps back and fills both columns from the page,
// without erasing them first; at the first page it stays there.
TEST_F(Keys, F8OnTheDatabookTabStepsBackAndRefills)
{
    ASSERT_TRUE(form->ShowRecordAndWait(3));
    ASSERT_TRUE(waitForKey(QStringLiteral("3 CEDAR ST")));
    showTab(2);
    press(Qt::Key_F8);
    EXPECT_EQ(record(), QStringLiteral("2"));
    EXPECT_EQ(city(kDatabookPageColumn), QStringLiteral("BATH"));
    EXPECT_EQ(city(kDatabookValueColumn), QStringLiteral("BATH"));
}

// Enter anywhere in the window while the browser tab is shown shows the
// address box's page, once (also from the box itself); on another tab it
// goes to the control.
TEST_F(Keys, EnterOnTheBrowserTabShowsTheAddressBoxPage)
{
    const QString page = QStringLiteral(FF_FIXTURES_DIR "/mass_transfer/five_listings.htm");
    const QUrl url = QUrl::fromLocalFile(page);
    QWebEngineView* web = form->ui().web;
    int loads = 0;
    QObject::connect(web, &QWebEngineView::loadStarted, form.get(), [&] { ++loads; });

    form->ui().cboURL->setCurrentText(url.toString());
    showTab(2);
    form->ui().cboURL->setFocus();
    press(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(loads, 0);

    showTab(0);
    form->ui().cboURL->setFocus();
    press(Qt::Key_Return);
    ASSERT_TRUE(test::WaitFor([&] { return web->url() == url && !web->page()->isLoading(); }, 30000))
        << web->url().toString().toStdString();
    EXPECT_EQ(loads, 1);
}

// Ctrl+Alt+Shift+X at start turns expert mode on: the idle image with
// "Idle" under it, Save Layout and the page-break labels. Pressed again
// while capture mode is off it leaves the toolbar as it is; with capture
// mode on it turns expert mode off.
TEST_F(Keys, CtrlAltShiftXSwitchesExpertModeByTheCaptureImage)
{
    Ui::frmMain& ui = form->ui();
    const auto expertShown = [&] {
        return ui.imaFieldferry_1->isVisibleTo(form.get()) && ui.imaFieldferry_3->isVisibleTo(form.get())
               && ui.lblPageBreakPrompt->isVisibleTo(form.get()) && ui.lblFieldferry_0->isVisibleTo(form.get())
               && ui.lblFieldferry_0->text() == u"Idle";
    };
    ASSERT_FALSE(ui.imaFieldferry_3->isVisibleTo(form.get()));
    const auto all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;

    press(Qt::Key_X, all);
    EXPECT_TRUE(expertShown());
    press(Qt::Key_X, all);
    EXPECT_TRUE(expertShown());

    form->imaFieldferry_Click(0); // capture mode off: image 1 shown ...
    dialogs.answer(Answer::Yes);
    form->imaFieldferry_Click(1); // ... then on: image 0 shown
    ASSERT_TRUE(ui.imaFieldferry_0->isVisibleTo(form.get()));
    press(Qt::Key_X, all);
    EXPECT_FALSE(ui.imaFieldferry_0->isVisibleTo(form.get()));
    EXPECT_FALSE(ui.imaFieldferry_1->isVisibleTo(form.get()));
    EXPECT_FALSE(ui.imaFieldferry_3->isVisibleTo(form.get()));
}

// A double click on the Help caption switches expert mode on and off; in
// plain mode the toolbar offers Fieldferry, Open, Refresh, Browse, Import
// and Help left to right, each caption under its button.
TEST_F(Keys, ADoubleClickOnHelpSwitchesExpertMode)
{
    Ui::frmMain& ui = form->ui();
    const auto doubleClick = [&] {
        QLabel* help = ui.lblTutorials;
        const QPointF at(help->width() / 2.0, help->height() / 2.0);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, help->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(help, &event);
    };
    const QList<std::pair<QWidget*, QLabel*>> plain = {
        {ui.imaFieldferry_2, ui.lblFieldferry_1}, {ui.imaFieldferry_4, ui.lblFieldferry_3},
        {ui.imaFieldferry_5, ui.lblFieldferry_4}, {ui.imaFieldferry_6, ui.lblFieldferry_5},
        {ui.imaFieldferry_7, ui.lblFieldferry_6}, {ui.imahelp, ui.lblTutorials}};
    int right = -1;
    for (const auto& [image, caption] : plain) {
        EXPECT_TRUE(image->isVisibleTo(form.get())) << image->objectName().toStdString();
        EXPECT_GT(image->x(), right) << image->objectName().toStdString();
        EXPECT_LE(std::abs(caption->geometry().center().x() - image->geometry().center().x()), 1)
            << caption->objectName().toStdString();
        EXPECT_GT(caption->y(), image->geometry().bottom());
        right = image->geometry().right();
    }
    EXPECT_FALSE(ui.imaFieldferry_3->isVisibleTo(form.get()));

    doubleClick();
    EXPECT_TRUE(ui.imaFieldferry_1->isVisibleTo(form.get()));
    EXPECT_TRUE(ui.imaFieldferry_3->isVisibleTo(form.get()));
    // Save Layout stands between Fieldferry and Open.
    EXPECT_LT(ui.imaFieldferry_2->x(), ui.imaFieldferry_3->x());
    EXPECT_LT(ui.imaFieldferry_3->x(), ui.imaFieldferry_4->x());

    doubleClick();
    EXPECT_FALSE(ui.imaFieldferry_1->isVisibleTo(form.get()));
    EXPECT_FALSE(ui.imaFieldferry_3->isVisibleTo(form.get()));
}

// Every toolbar button shows a picture (the theme's or our own), not the
// letter it stands on.
TEST_F(Keys, TheToolbarButtonsShowPictures)
{
    for (int i = 0; i <= 8; ++i) {
        auto* button = i < 8 ? form->findChild<QToolButton*>(QStringLiteral("imaFieldferry_%1").arg(i))
                             : form->ui().imahelp;
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        const QImage picture = button->icon().pixmap(button->iconSize()).toImage();
        ASSERT_FALSE(picture.isNull());
        // Something is drawn: not every pixel is the same.
        bool drawn = false;
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x)
                drawn = picture.pixel(x, y) != picture.pixel(0, 0);
        EXPECT_TRUE(drawn);
    }
}

// F12's developer controls: Tree Toggle shows the page tree the last page
// walk built and hides it again; gdoc and web doc read the whole page and
// change nothing the user sees.
TEST_F(Keys, TheDeveloperControlsShowThePageTree)
{
    Ui::frmMain& ui = form->ui();
    dialogs.answer(Answer::Yes);
    press(Qt::Key_F12);
    ASSERT_TRUE(ui.cmdTreeToggle->isVisibleTo(form.get()));

    ui.cmdTreeToggle->click();
    EXPECT_TRUE(ui.treewebcells->isVisibleTo(form.get()));
    EXPECT_GT(ui.treewebcells->topLevelItemCount(), 0);
    ui.cmdGDoc->click();
    ui.cmdWebDoc->click();
    ui.cmdTreeToggle->click();
    EXPECT_FALSE(ui.treewebcells->isVisibleTo(form.get()));

    EXPECT_EQ(dialogs.texts(), QStringList{kOn});
    EXPECT_EQ(shownKey(), QStringLiteral("1 ASH ST"));
}

} // namespace
