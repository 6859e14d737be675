/*
 * Checks that the two planner views, Calendar and CalMdag, answer their toolbar, drop-menu and key
 * commands alike. CommandsTest swaps the help, end-program, print-preview and file-dialog hooks
 * for recorders in SetUp, so no test opens a real dialog or ends the process. runMenu unloads
 * every form, loads a fresh view, resets the recorders, fires one main-menu id and folds what
 * happened into an Effects value that is compared with the expected one. The other tests use the
 * same global state (gIsAdmin, gPasteMode, gWeekStartDay, gCurrentDay, gDatabasePath) to cover the
 * clipboard, week paging, switching views, opening, deleting, printing, help and changing the
 * bookingfile.
 */
#include "plannerfixture.h"

#include "admin/gruppetilk.h"
#include "admin/kontoliste.h"
#include "admin/minkonto.h"
#include "admin/paramform.h"
#include "bookings/tentbookings.h"
#include "bookings/bookingform.h"
#include "core/about.h"
#include "core/generalen.h"
#include "core/introstart.h"
#include "core/options.h"
#include "core/plannerview.h"
#include "core/times.h"
#include "planner/calendar.h"
#include "planner/calmdag.h"
#include "planner/plannercommands.h"
#include "platform/controls/dropmenu.h"
#include "platform/controls/filepicker.h"
#include "platform/controls/helpviewer.h"
#include "platform/controls/plannergrid.h"
#include "platform/controls/toolbar.h"
#include "platform/report/printing.h"
#include "platform/system.h"
#include "reports/archiveperioddialogs.h"
#include "reports/datobookingperiode.h"
#include "reports/kontoudskrift.h"
#include "reports/reportframe.h"
#include "reports/searchinfoform.h"
#include "reports/reslistadd.h"
#include "reports/reslistdom.h"
#include "reports/reslistsa.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

using namespace Generalen;

namespace {

// What one command did, in words a test can compare.
struct Effects
{
    QStringList messages;   // "text|title"
    QStringList dialogs;    // "open" or "save"
    QStringList forms;      // settings and About forms that were loaded
    QStringList previews;   // titles of the previews shown
    // Number of calls to the help hook during one command.
    int helpShown = 0;
    // Set by runMenu only when the end-program hook ran exactly once.
    bool ended = false;

    // Compares all six fields, and each list in order, so an expected list must match the order in
    // which runMenu or the hooks append entries.
    bool operator==(const Effects &o) const
    {
        return messages == o.messages && dialogs == o.dialogs && forms == o.forms
               && previews == o.previews && helpShown == o.helpShown && ended == o.ended;
    }
};

// Lets googletest print an Effects value in a failure message. It is found by argument-dependent
// lookup because it shares the anonymous namespace with Effects.
void PrintTo(const Effects &e, std::ostream *os)
{
    *os << "messages=" << e.messages.join(";").toStdString()
        << " dialogs=" << e.dialogs.join(";").toStdString()
        << " forms=" << e.forms.join(";").toStdString()
        << " previews=" << e.previews.join(";").toStdString() << " help=" << e.helpShown
        << " ended=" << e.ended;
}

} // namespace

class CommandsTest : public OneRoomTest
{
protected:
    // The base SetUp runs first so its fixture exists before the hooks are replaced. Each hook
    // captures this and writes to the members below.
    void SetUp() override
    {
        OneRoomTest::SetUp();
        // Counts calls only. The two strings passed to the hook are ignored, so no help is shown.
        System::setShowHelpHandler([this](const QString &, const QString &) { ++help; });
        // Counts the call and ignores the exit code, so the test process keeps running.
        System::setEndProgramHandler([this](int) { ++ends; });
        // Keeps only the preview title. The page model is dropped.
        Printing::setPreviewHandler(
            [this](const PageModel &, const QString &title) { previews << title; });
        // Every file dialog is cancelled.
        FilePicker::setScript([this](bool save, const QString &) {
            // Records whether a save or an open dialog was asked for, in call order.
            dialogs << (save ? "save" : "open");
            return QString();
        });
    }

    // Sets the file-picker and preview hooks back to nullptr before the base TearDown runs.
    void TearDown() override
    {
        FilePicker::setScript(nullptr);
        Printing::setPreviewHandler(nullptr);
        OneRoomTest::TearDown();
    }

    // Runs a main menu id in a freshly loaded view and gathers what happened.
    template<typename View>
    Effects runMenu(int id)
    {
        // Unloads every form first so that forms left loaded by an earlier command are not counted
        // as opened by this one. Forms::get then loads a new view.
        Forms::unloadAll();
        auto *view = Forms::get<View>();
        // Recorders are cleared after the view has loaded, so only effects of the command itself
        // are collected.
        sb.clearShown();
        help = 0;
        dialogs.clear();
        previews.clear();
        ends = 0;
        // Calls the handler directly instead of clicking a bar item. This lets ids that no item
        // carries, such as 13, 999 and -1, be tried.
        view->ctToolBar1_ButtonClick(id);
        Effects e;
        for (const auto &box : sb.shown())
            e.messages << box.text + "|" + box.title;
        e.dialogs = dialogs;
        e.previews = previews;
        // Only these eleven forms are checked, in this fixed order, which the expected forms lists
        // must follow. The view itself is never listed.
        if (Forms::isLoaded<Options>())
            e.forms << "Options";
        if (Forms::isLoaded<Times>())
            e.forms << "Times";
        if (Forms::isLoaded<About>())
            e.forms << "About";
        if (Forms::isLoaded<Gruppetilk>())
            e.forms << "Gruppetilk";
        if (Forms::isLoaded<Kontoliste>())
            e.forms << "Kontoliste";
        if (Forms::isLoaded<Minkonto>())
            e.forms << "Minkonto";
        if (Forms::isLoaded<Paramform>())
            e.forms << "Paramform";
        if (Forms::isLoaded<datobookingperiode>())
            e.forms << "datobookingperiode";
        if (Forms::isLoaded<datoarkivperiodeht>())
            e.forms << "datoarkivperiodeht";
        if (Forms::isLoaded<datoarkivperiodeAC>())
            e.forms << "datoarkivperiodeAC";
        if (Forms::isLoaded<TentBookings>())
            e.forms << "TentBookings";
        e.helpShown = help;
        // Two or more calls to the end hook count as not ended, just like no call.
        e.ended = ends == 1;
        return e;
    }

    // Counters and lists written by the SetUp hooks. runMenu resets them; other tests read help
    // directly and let it accumulate.
    int help = 0;
    int ends = 0;
    QStringList dialogs;
    QStringList previews;
};

// Each id runs for a user and for an administrator, and for each of them once in the day view and
// once in the week view, each time in a freshly loaded view.
TEST_F(CommandsTest, BothViewsGiveTheSameResultForEveryMenuId)
{
    // The expected "text|title" entry when a non-administrator picks an administrator-only item.
    const QString refused = "Administrator Access Only!|Access Message";
    struct Case
    {
        int id;
        Effects user;    // a user who is not an administrator
        Effects admin;
    };
    // A default Effects stands for a command that did nothing that is recorded.
    const Effects none;
    auto msg = [](const QString &m) { Effects e; e.messages << m; return e; };
    auto form = [](const QString &f) { Effects e; e.forms << f; return e; };
    auto dialog = [](const QString &d) { Effects e; e.dialogs << d; return e; };
    // A report command is expected to preview under the report's own caption.
    auto preview = [](const Report *r) { Effects e; e.previews << r->caption(); return e; };
    Effects helpShown;
    helpShown.helpShown = 1;
    Effects ended;
    ended.ended = true;

    const Case cases[] = {
        // Menu titles and sub-menu heads.
        {1, none, none}, {2, none, none}, {3, none, none}, {6, none, none},
        {22, none, none}, {23, none, none}, {0, none, none},
        // Files.
        {11, dialog("open"), dialog("open")},
        {12, dialog("save"), dialog("save")},
        {14, ended, ended},
        // Administrators only.
        {21, msg(refused), none}, {26, msg(refused), form("TentBookings")},
        {25, msg(refused), none},
        {223, msg(refused), form("Kontoliste")}, {241, msg(refused), form("Paramform")},
        {35, msg(refused), preview(Reports::get<kontoudskrift>())},
        {242, msg(refused), form("Times")}, {24, msg(refused), form("Options")},
        // Everybody.
        {221, form("Gruppetilk"), form("Gruppetilk")}, {222, form("Minkonto"), form("Minkonto")},
        {31, form("datobookingperiode"), form("datobookingperiode")},
        {32, form("datoarkivperiodeht"), form("datoarkivperiodeht")},
        {33, form("datoarkivperiodeAC"), form("datoarkivperiodeAC")}, {52, none, none},
        {341, preview(Reports::get<ResListDom>()), preview(Reports::get<ResListDom>())},
        {342, preview(Reports::get<ResListAdd>()), preview(Reports::get<ResListAdd>())},
        {343, preview(Reports::get<ResListSA>()), preview(Reports::get<ResListSA>())},
        {61, helpShown, helpShown},
        {62, form("About"), form("About")},
        // No item carries these.
        {13, none, none}, {999, none, none}, {-1, none, none},
    };
    for (const Case &c : cases) {
        for (bool admin : {false, true}) {
            SCOPED_TRACE(testing::Message() << "id " << c.id << (admin ? " admin" : " user"));
            // Set before runMenu loads the view, so both the view and the command see the same
            // rights.
            gIsAdmin = admin;
            const Effects &expected = admin ? c.admin : c.user;
            // Day view first, then week view. runMenu unloads the day view before it loads the
            // week view.
            const Effects dayView = runMenu<Calendar>(c.id);
            const Effects weekView = runMenu<CalMdag>(c.id);
            EXPECT_EQ(dayView, expected);
            EXPECT_EQ(weekView, expected);
        }
    }
}

// Builds one "level id caption" line per item, so two bars are equal only if they have the same
// items in the same order at the same levels.
TEST_F(CommandsTest, MenuBarsOfBothViewsAreConnectedAndCarryTheSameItems)
{
    auto items = [](const ToolBar &bar) {
        QStringList out;
        for (int i = 0; i < bar.ItemCount(); ++i)
            out << QString("%1 %2 %3").arg(bar.ItemLevel(i)).arg(bar.ItemId(i)).arg(
                bar.ItemCaption(i));
        return out;
    };
    auto *dayView = Forms::get<Calendar>();
    const QStringList dayItems = items(*dayView->ctToolBar1);
    // Goes through the bar item rather than the handler, which proves the bar is connected to the
    // view. The click must succeed.
    ASSERT_TRUE(dayView->ctToolBar1->clickItem(61));
    EXPECT_EQ(help, 1);
    // Unloads the day view so that only the week view's bar is tested next.
    Forms::unloadAll();
    auto *weekView = Forms::get<CalMdag>();
    EXPECT_EQ(items(*weekView->ctToolBar1), dayItems);
    ASSERT_TRUE(weekView->ctToolBar1->clickItem(61));
    // help is not reset between the two clicks, so the second click brings it to 2.
    EXPECT_EQ(help, 2);
}

TEST_F(CommandsTest, ASettingsFormComesBackOnItsFirstRow)
{
    // Id 24 is refused to non-administrators, as the table in the first test shows, so the form
    // only opens for an administrator.
    gIsAdmin = true;
    auto *view = Forms::get<Calendar>();
    view->ctToolBar1_ButtonClick(24);
    ASSERT_TRUE(Forms::isLoaded<Options>());
    auto *options = Forms::get<Options>();
    // The form's Data1 must be open, not at EOF and at absolute position 0, which is its first
    // row.
    ASSERT_TRUE(options->Data1.isOpen());
    EXPECT_FALSE(options->Data1.Recordset()->EOF_());
    EXPECT_EQ(options->Data1.Recordset()->AbsolutePosition(), 0);
}

TEST_F(CommandsTest, ThePrintButtonPrintsTheScheduleOfTheView)
{
    QStringList printed;
    // Replaces the fixture's preview hook so the printed grid's titles can be read from the page
    // model.
    Printing::setPreviewHandler([&](const PageModel &pages, const QString &) {
        PlannerGrid *grid = printedGrid(pages);
        // An ASSERT inside the lambda only returns from the lambda. The missing entry then makes
        // the final comparison fail.
        ASSERT_NE(grid, nullptr);
        printed << grid->objectName() + ": " + grid->PrintTitle() + " / " + grid->PrintSubTitle();
    });
    // Set before loading, so the day view's print title carries this date, 05-03-2024.
    gCurrentDay = day(2024, 3, 5);
    auto *dayView = Forms::get<Calendar>();
    // The text of grouptype becomes the day print's subtitle.
    dayView->grouptype->setText("Rooms/Meeting");
    // Button 17 is the bar's "Print Scheeme" button, listed in the tips test below.
    ASSERT_TRUE(dayView->ctToolBar2->clickItem(17));
    Forms::unloadAll();

    gWeekStartDay = day(2024, 1, 29);   // week 5
    auto *weekView = Forms::get<CalMdag>();
    // Moves Data1 onto the row of aula, whose name then becomes the week print's subtitle, "Aula".
    weekView->Data1.FindFirst("lokalenr = " + QString::number(aula));
    ASSERT_TRUE(weekView->ctToolBar2->clickItem(17));

    EXPECT_EQ(printed, QStringList({"cc: Day Scheme  - 05-03-2024 / Rooms/Meeting",
                                    "dd: Ugeskema for uge  5 / Aula"}));
}

// The toolbar uses 7 for Cut and 8 for Copy, while in the drop menu item 2 is Cut and item 3 is
// Copy. Cut sets gPasteMode to 1 and Copy sets it to 2.
TEST_F(CommandsTest, CutAndCopySetTheClipboardModeInBothViews)
{
    auto *dayView = Forms::get<Calendar>();
    dayView->ctToolBar2_ButtonClick(7);
    EXPECT_EQ(gPasteMode, 1);
    dayView->ctDrop_ItemClick(3);
    EXPECT_EQ(gPasteMode, 2);
    Forms::unloadAll();
    auto *weekView = Forms::get<CalMdag>();
    weekView->ctDrop_ItemClick(2);
    EXPECT_EQ(gPasteMode, 1);
    weekView->ctToolBar2_ButtonClick(8);
    EXPECT_EQ(gPasteMode, 2);
}

TEST_F(CommandsTest, TheWeekBarRefillsTheGridForAnyId)
{
    auto *view = Forms::get<CalMdag>();
    const int32_t monday = gWeekStartDay;
    // The view starts out empty, and the booking is added only after loading, so only a refill can
    // show it.
    EXPECT_EQ(view->dd->ItemCount(), 0);

    addBooking(1, type, aula, monday + 2);
    // Id 7 is not an item of this bar, which has only ids 1 and 2. It still refills the grid and
    // leaves the week where it is.
    view->ctToolBar3_ButtonClick(7);
    EXPECT_EQ(keys(*view->dd), QStringList({"1"}));
    EXPECT_EQ(gWeekStartDay, monday);

    // Previous Week subtracts 7 from gWeekStartDay, shows the new day number in mdato and refills
    // the grid. The booking lies in the later week, so the grid is empty.
    ASSERT_TRUE(view->ctToolBar3->clickItem(1));
    EXPECT_EQ(gWeekStartDay, monday - 7);
    EXPECT_EQ(view->mdato->text(), QString::number(monday - 7));
    EXPECT_EQ(view->dd->ItemCount(), 0);
    // Next Week adds the 7 days back, and the refill shows booking 1 again.
    ASSERT_TRUE(view->ctToolBar3->clickItem(2));
    EXPECT_EQ(gWeekStartDay, monday);
    EXPECT_EQ(keys(*view->dd), QStringList({"1"}));
}

TEST_F(CommandsTest, FourWeeksBackMovesTheWeekWithoutRefillingTheGrid)
{
    const int32_t monday = gWeekStartDay;
    addBooking(1, type, aula, monday + 2);
    auto *view = Forms::get<CalMdag>();
    // Moves 28 days back and updates mdato, yet the grid still shows booking 1 from the week the
    // view was filled for.
    PlannerCommands::weekBackFourWeeks(*view);
    EXPECT_EQ(gWeekStartDay, monday - 28);
    EXPECT_EQ(view->mdato->text(), QString::number(monday - 28));
    EXPECT_EQ(keys(*view->dd), QStringList({"1"}));
}

TEST_F(CommandsTest, WeekViewFromAnItemOfResourceZeroDoesNothing)
{
    auto *view = Forms::get<Calendar>();
    // Adds an item straight to the grid, with no booking behind it, and gives it resource 0.
    const int i = view->cc->AddItem(600, 660, gCurrentDay, "Lost", "77");
    view->cc->SetItemResource(i, 0);
    view->cc->SetSelectedItem(i);
    // Drop item 5 opens the week view for the selected item's resource. With resource 0 the day
    // view stays loaded and no week view opens.
    view->ctDrop_ItemClick(5);
    EXPECT_TRUE(Forms::isLoaded<Calendar>());
    EXPECT_FALSE(Forms::isLoaded<CalMdag>());

    // Nothing selected: nothing either.
    view->cc->SetSelectedItem(0);
    // SetSelectedItem(0) clears the selection. Drop item 5 then does nothing either.
    view->ctDrop_ItemClick(5);
    EXPECT_FALSE(Forms::isLoaded<CalMdag>());

    const int j = view->cc->AddItem(600, 660, gCurrentDay, "Found", "78");
    view->cc->SetItemResource(j, aula);
    view->cc->SetSelectedItem(j);
    ASSERT_TRUE(view->ctDrop->clickItem(5));
    // Delivers pending deferred deletions so that the closed day view is gone before isLoaded is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Forms::isLoaded<Calendar>());
    ASSERT_TRUE(Forms::isLoaded<CalMdag>());
    // The week view is opened for the selected item's resource, which is left in gCurrentItemNo.
    EXPECT_EQ(gCurrentItemNo, aula);
}

TEST_F(CommandsTest, DayViewFromAnItemOfDayZeroDoesNothing)
{
    auto *view = Forms::get<CalMdag>();
    // An item on day 0 in the week grid, the counterpart of resource 0 in the day grid.
    const int i = view->dd->AddItem(600, 660, 0, "Nowhere", "77");
    view->dd->SetSelectedItem(i);
    view->ctDrop_ItemClick(5);
    EXPECT_TRUE(Forms::isLoaded<CalMdag>());
    EXPECT_FALSE(Forms::isLoaded<Calendar>());

    // Two days after the week's first day, that is the third column.
    const int32_t wednesday = gWeekStartDay + 2;
    const int j = view->dd->AddItem(600, 660, wednesday, "Here", "78");
    view->dd->SetSelectedItem(j);
    view->ctDrop_ItemClick(5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Forms::isLoaded<CalMdag>());
    ASSERT_TRUE(Forms::isLoaded<Calendar>());
    // The day view opens on the selected item's day.
    EXPECT_EQ(gCurrentDay, wednesday);
}

TEST_F(CommandsTest, OpenWantsASelectedBookingThatStillExists)
{
    // Runs the same checks in both views, unloading and clearing the shown messages before each
    // pass.
    for (bool week : {false, true}) {
        SCOPED_TRACE(week ? "week view" : "day view");
        Forms::unloadAll();
        sb.clearShown();
        PlannerGrid *grid = nullptr;
        if (week) {
            auto *view = Forms::get<CalMdag>();
            grid = view->dd;
            // Drop item 1 is Open. With nothing selected it only shows the "No Booking Selected"
            // message.
            view->ctDrop_ItemClick(1);
        } else {
            auto *view = Forms::get<Calendar>();
            grid = view->cc;
            view->ctDrop_ItemClick(1);
        }
        ASSERT_EQ(sb.shown().size(), 1);
        EXPECT_EQ(sb.shown()[0].text, "No Booking Selected");
        EXPECT_EQ(sb.shown()[0].title, "Service Message");

        // An item whose booking was deleted elsewhere opens nothing.
        grid->SetSelectedItem(grid->AddItem(600, 660, gCurrentDay, "Gone", "4711"));
        // The item's key 4711 names no booking in the file, so Open looks the booking up and
        // reports it as gone without opening either form.
        sb.clearShown();
        if (week)
            Forms::get<CalMdag>()->ctDrop_ItemClick(1);
        else
            Forms::get<Calendar>()->ctDrop_ItemClick(1);
        ASSERT_EQ(sb.shown().size(), 1);
        EXPECT_TRUE(sb.shown()[0].text.startsWith("The booking is no longer in the bookingfile"));
        EXPECT_FALSE(Forms::isLoaded<bookingform>());
        EXPECT_FALSE(Forms::isLoaded<Searchinfoform>());
    }
}

TEST_F(CommandsTest, OpenShowsTheBookingFormOrTheReadOnlyViewByRights)
{
    // Booking 1 is added before the view loads, so the view's fill shows it as the first item.
    addBooking(1, type, aula, gCurrentDay);
    for (bool admin : {true, false}) {
        SCOPED_TRACE(admin ? "may edit" : "may not edit");
        Forms::unloadAll();
        gIsAdmin = admin;
        auto *view = Forms::get<Calendar>();
        ASSERT_EQ(keys(*view->cc), QStringList({"1"}));
        // Grid item indices start at 1, so item 1 is booking 1.
        view->cc->SetSelectedItem(1);
        ASSERT_TRUE(view->ctDrop->clickItem(1));
        // Rights decide the form: an administrator gets bookingform, and anyone else gets the
        // read-only Searchinfoform.
        EXPECT_EQ(Forms::isLoaded<bookingform>(), admin);
        EXPECT_EQ(Forms::isLoaded<Searchinfoform>(), !admin);
    }
}

TEST_F(CommandsTest, ToolBarAndItemMenuReachTheClipboardAndTheDeleteOfTheView)
{
    gIsAdmin = true;
    addBooking(500, type, aula, gCurrentDay, 600, 660);
    auto *view = Forms::get<Calendar>();
    view->cc->SetSelectedItem(1);
    // Drop item 3 is Copy, and it sets gPasteMode to 2 as in the clipboard test.
    ASSERT_TRUE(view->ctDrop->clickItem(3));   // Copy
    EXPECT_EQ(gPasteMode, 2);
    view->cc->SetSelectedItem(0);
    // A selection in column 1 from 780 to 810. Pasting keeps the copied length of 60 (660 - 600)
    // and starts at the selection, so the new item ends at 780 + 60 = 840, not at 810.
    view->cc->SetSelection(1, 780, 810);
    ASSERT_TRUE(view->ctToolBar2->clickItem(9));   // Paste
    ASSERT_EQ(view->cc->ItemCount(), 2);
    // The grid's key order decides the pasted item's index: if "500" comes first, the copy is item
    // 2, otherwise item 1.
    const int pasted = keys(*view->cc).indexOf("500") == 0 ? 2 : 1;
    EXPECT_EQ(view->cc->ItemStart(pasted), 780);
    EXPECT_EQ(view->cc->ItemEnd(pasted), 840);

    sb.clearShown();
    view->cc->SetSelectedItem(1);
    ASSERT_TRUE(view->ctToolBar2->clickItem(10));   // Delete, confirmed
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.shown()[0].text, "Confirm deletion ?");
    EXPECT_EQ(view->cc->ItemCount(), 1);

    Forms::unloadAll();
    // The week view is loaded on the week starting on this day, which must hold the one booking
    // left after the day view's delete.
    gWeekStartDay = day(2024, 1, 8);
    auto *week = Forms::get<CalMdag>();
    ASSERT_EQ(week->dd->ItemCount(), 1);
    sb.clearShown();
    week->dd->SetSelectedItem(1);
    ASSERT_TRUE(week->ctDrop->clickItem(4));   // Delete, confirmed
    ASSERT_EQ(sb.shown().size(), 1);
    // Each view has its own confirmation wording.
    EXPECT_EQ(sb.shown()[0].text, "Confirm Delete ?");
    EXPECT_EQ(week->dd->ItemCount(), 0);
    // RefreshWeekView refills the grid, and it stays empty, so the delete reached the file and not
    // only the grid.
    week->RefreshWeekView();
    EXPECT_EQ(week->dd->ItemCount(), 0);
}

TEST_F(CommandsTest, HelpAndF1ShowTheHelpFileWithItsResourceHierarchySection)
{
    auto *view = Forms::get<Calendar>();
    view->show();
    view->activateWindow();
    // The view must be the active window for the F1 key press to reach it.
    QApplication::setActiveWindow(view);
    QTest::keyClick(view, Qt::Key_F1);
    EXPECT_EQ(help, 1);

    // Without a test's handler the help file opens in the help viewer.
    System::setShowHelpHandler(nullptr);
    // VANTIX_BUILD_DIR comes from the build. The help file is read from there once the recording
    // hook is removed.
    System::setHelpFile(QDir(VANTIX_BUILD_DIR).filePath("Vantix Help.html"));
    view->ctToolBar1_ButtonClick(61);
    // The help command leaves a HelpViewer instance behind, which the test inspects and closes.
    HelpViewer *viewer = HelpViewer::instance();
    ASSERT_NE(viewer, nullptr);
    // The first-run offer of the day view sends the user to this section.
    EXPECT_TRUE(viewer->hasAnchor("resource-hierarchy"));
    EXPECT_TRUE(viewer->browser()->toPlainText().contains("Resource Hierarchy"));
    viewer->close();
    // The help file path is cleared so that later tests do not inherit it.
    System::setHelpFile(QString());
}

TEST_F(CommandsTest, AChosenBookingfileUnloadsTheViewAndStartsAgainBehindTheSplash)
{
    // Open (11) is answered with a new bookingfile, and Save (12) with a name for a file that does
    // not yet exist.
    const QString chosen = sb.newBookingfile("other.mdb");
    const QString created = sb.file("Winter.mdb");
    for (bool week : {false, true}) {
        for (int id : {11, 12}) {
            SCOPED_TRACE(testing::Message() << (week ? "week view " : "day view ") << id);
            Forms::unloadAll();
            // Flushes deferred deletions so the views closed in the previous pass are really gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Each pass starts from the fixture's own file, so the check below shows what this
            // command chose.
            gDatabasePath = file;
            FilePicker::setScript(
                [&](bool save, const QString &) { return save ? created : chosen; });
            if (week)
                Forms::get<CalMdag>()->ctToolBar1_ButtonClick(id);
            else
                Forms::get<Calendar>()->ctToolBar1_ButtonClick(id);
            // Open switches to the chosen file and Save to the created one. In both cases the
            // views unload and introstart is loaded.
            EXPECT_EQ(gDatabasePath, id == 11 ? chosen : created);
            EXPECT_FALSE(Forms::isLoaded<Calendar>());
            EXPECT_FALSE(Forms::isLoaded<CalMdag>());
            EXPECT_TRUE(Forms::isLoaded<introstart>());
        }
    }
    // Checked after the loop: the Save command wrote the new file to disk.
    EXPECT_TRUE(QFileInfo::exists(created));
}

TEST_F(CommandsTest, AFileThatIsNoBookingfileLeavesTheViewAsItWas)
{
    // A file with an .mdb name holding plain text, so only its contents can reveal that it is no
    // bookingfile.
    QFile text(sb.file("notes.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database");
    text.close();
    FilePicker::setScript([&](bool, const QString &) { return text.fileName(); });
    auto *view = Forms::get<CalMdag>();
    view->ctToolBar1_ButtonClick(11);
    // The path is left unchanged, the week view stays and introstart is not loaded, so a failed
    // open switches nothing.
    EXPECT_TRUE(sb.lastText().endsWith(" is not a valid Vantix Bookingfile!"));
    EXPECT_EQ(gDatabasePath, file);
    EXPECT_TRUE(Forms::isLoaded<CalMdag>());
    EXPECT_FALSE(Forms::isLoaded<introstart>());
}

TEST_F(CommandsTest, BothViewsCarryTheBookingBarsButtonsWithTheirTips)
{
    const QStringList expected = {"7 Cut Booking", "8 Copy Booking", "9 Paste Booking",
                                  "10 Delete Booking", "14 Search", "15 My Bookings",
                                  "16 Todays Bookings", "18 Repeating Bookings",
                                  "17 Print Scheeme"};
    auto buttons = [](const ToolBar &bar) {
        QStringList out;
        // Separators are skipped, so only the buttons' ids and tips are compared.
        for (int i = 0; i < bar.ItemCount(); ++i) {
            if (!bar.isSeparator(i))
                out << QString("%1 %2").arg(bar.ItemId(i)).arg(bar.ItemTipText(i));
        }
        return out;
    };
    EXPECT_EQ(buttons(*Forms::get<Calendar>()->ctToolBar2), expected);
    Forms::unloadAll();
    auto *week = Forms::get<CalMdag>();
    EXPECT_EQ(buttons(*week->ctToolBar2), expected);
    EXPECT_EQ(buttons(*week->ctToolBar3), QStringList({"1 Previous Week", "2 Next Week"}));
}

// The forms below the planner find the open view through core: each kind finds its own view
// while it is loaded, and none once it is unloaded.
TEST_F(CommandsTest, TheLoadedViewsAreFoundByTheirKind)
{
    Forms::unloadAll();
    // With every form unloaded, no kind of view is found.
    EXPECT_EQ(PlannerViews::loaded(Commands::DayView), nullptr);
    EXPECT_EQ(PlannerViews::loaded(Commands::WeekView), nullptr);
    auto *day = Forms::get<Calendar>();
    EXPECT_EQ(PlannerViews::loaded(Commands::DayView), static_cast<PlannerView *>(day));
    EXPECT_EQ(PlannerViews::loaded(Commands::WeekView), nullptr);
    // AnyView gives nullptr here even though a day view is loaded.
    EXPECT_EQ(PlannerViews::loaded(Commands::AnyView), nullptr);
    // Replaces the day view with a week view on aula. Once this returns, the day view is no longer
    // found.
    day->OpenWeekView(aula);
    EXPECT_EQ(PlannerViews::loaded(Commands::DayView), nullptr);
    ASSERT_NE(PlannerViews::loaded(Commands::WeekView), nullptr);
    EXPECT_EQ(PlannerViews::loaded(Commands::WeekView)->plannerView(), Commands::WeekView);
}
