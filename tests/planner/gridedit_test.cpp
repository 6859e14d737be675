/*
 * Tests how edits made directly in the planner grids reach the bookingfile: typing a new item,
 * moving or resizing one, retitling it, double-clicking it and deleting it, in both the day and
 * the week view. GridEditTest adds three helpers to the two-room fixture: a row count, a way to
 * hand a booking to another account, and indexOf, which turns a booking number into a grid item
 * index. The tests check rights, where another account's booking is refused unless gIsAdmin is
 * set. They also check stale views, in which another copy of the program changed or deleted a
 * booking, a resource item or an account, and they check a typed booking that cannot be stored.
 */
#include "plannerfixture.h"

#include "bookings/bookingform.h"
#include "core/generalen.h"
#include "planner/calendar.h"
#include "planner/calmdag.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/plannergrid.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "reports/searchinfoform.h"

#include <QFile>
#include <QLineEdit>
#include <QtEndian>

using namespace Generalen;

// Both planner views over the two rooms.
class GridEditTest : public TwoRoomsTest
{
protected:
    // Opens the file anew on every call and returns the first field of a Count(*) snapshot. where
    // is pasted into the SQL as it stands, so "1 = 1" counts every booking.
    int count(const QString &where)
    {
        auto db = Dao::Database::open(file);
        auto rs = db->OpenRecordset("SELECT Count(*) FROM booking WHERE " + where,
                                    Dao::RecordsetType::Snapshot);
        return rs->Field(0).toInt();
    }
    // The tests pass account 9, which differs from the test user's account 2 seen in the stored
    // kontonr of a typed booking.
    void giveToAccount(int32_t nr, int32_t account)
    {
        exec(QString("UPDATE booking SET kontonr = %1 WHERE Bookingnr = %2").arg(account).arg(nr));
    }

    // keys gives the grid's item keys in item order. Adding 1 makes indices start at 1, and a
    // booking the grid does not show gives -1 + 1 = 0.
    static int indexOf(const PlannerGrid &grid, int32_t nr)
    {
        return int(keys(grid).indexOf(QString::number(nr))) + 1;
    }

};

TEST_F(GridEditTest, ABookingTypedOverAnotherIsStoredAsASecondOneTentativeInTheDayViewOnly)
{
    addBooking(1, type, aula, gCurrentDay, 600, 660, "First");
    addBooking(2, type, aula, monday + 3, 600, 660, "First of the week");
    // Turns on tentative mode before typing. Only the day view marks the new booking as tentative.
    gTentativeMode = true;

    auto *cal = Forms::get<Calendar>();
    // Column 1 is aula and column 2 is lab, which the column numbers used below depend on.
    ASSERT_EQ(columns(*cal->cc), QList<int32_t>({aula, lab}));
    const int i = typeItem(*cal->cc, 1, 600, 660, "Second");
    // The typed item gets the next number, 500, and is stored at once with the user's account, the
    // booking type, colour 255 and Tentative set.
    EXPECT_EQ(cal->cc->ItemKeyText(i), "500");
    EXPECT_TRUE(cal->cc->ItemTentative(i));
    EXPECT_EQ(cal->cc->ItemColour(i), 255u);
    // Two bookings at the same room, day and start: the overlap is stored, not refused.
    EXPECT_EQ(count(QString("Lokalenr = %1 AND Bdato = %2 AND bstart = 600").arg(aula)
                        .arg(gCurrentDay)),
              2);
    EXPECT_EQ(field(500, "Beskrivelse"), "Second");
    EXPECT_EQ(field(500, "bslut").toInt(), 660);
    EXPECT_EQ(field(500, "kontonr").toInt(), 2);
    EXPECT_EQ(field(500, "curacname"), "Anna Berg");
    EXPECT_EQ(field(500, "Bgruppe").toInt(), type);
    EXPECT_EQ(field(500, "Bcolor").toInt(), 255);
    EXPECT_TRUE(field(500, "Tentative").toBool());
    cal->Unload();

    // The week view: the column gives the day, the shown item the resource, and the row keeps
    // the table's default for Tentative.
    auto *week = Forms::get<CalMdag>();
    // Week columns run from the week's first day, so column 4 is monday + 3. The resource comes
    // from the shown item.
    const int w = typeItem(*week->dd, 4, 600, 660, "Second of the week");
    EXPECT_EQ(week->dd->ItemKeyText(w), "501");
    EXPECT_FALSE(week->dd->ItemTentative(w));
    EXPECT_EQ(field(501, "Bdato").toInt(), monday + 3);
    EXPECT_EQ(field(501, "Lokalenr").toInt(), aula);
    EXPECT_FALSE(field(501, "Tentative").toBool());
    EXPECT_EQ(count(QString("Bdato = %1").arg(monday + 3)), 2);
    // Neither typed booking produced a message.
    EXPECT_TRUE(sb.shown().isEmpty());
}

TEST_F(GridEditTest, MovedItemsAreStoredAtOnceInBothViews)
{
    addBooking(1, type, aula, gCurrentDay, 600, 660);
    addBooking(2, type, aula, monday, 600, 660);

    auto *cal = Forms::get<Calendar>();
    // Day column 2 is lab. The move changes the room and the times but keeps the day.
    moveItem(*cal->cc, indexOf(*cal->cc, 1), 2, 720, 810);
    EXPECT_EQ(field(1, "Lokalenr").toInt(), lab);
    EXPECT_EQ(field(1, "bstart").toInt(), 720);
    EXPECT_EQ(field(1, "bslut").toInt(), 810);
    EXPECT_EQ(field(1, "Bdato").toInt(), gCurrentDay);
    cal->Unload();

    auto *week = Forms::get<CalMdag>();
    // Week column 3 is monday + 2. The move changes the day and the start but keeps aula.
    moveItem(*week->dd, indexOf(*week->dd, 2), 3, 540, 570);
    EXPECT_EQ(field(2, "Bdato").toInt(), monday + 2);
    EXPECT_EQ(field(2, "bstart").toInt(), 540);
    EXPECT_EQ(field(2, "Lokalenr").toInt(), aula);
    // An edited text is stored and the grid refilled from the file.
    const int i = indexOf(*week->dd, 2);
    week->dd->SetItemText(i, "Renamed");
    // The test sets the text and then emits ItemEdited itself, as an in-place edit would.
    emit week->dd->ItemEdited(i, "Renamed");
    EXPECT_EQ(field(2, "Beskrivelse"), "Renamed");
    // The grid was refilled, so the item is looked up again by its booking number.
    EXPECT_EQ(week->dd->ItemDay(indexOf(*week->dd, 2)), monday + 2);
}

// A double-click writes the item back only when it differs from its booking: opening an unmoved
// booking commits nothing to the file, a moved one is stored before it opens.
TEST_F(GridEditTest, ADoubleClickWritesOnlyAnItemThatDiffersFromItsBooking)
{
    addBooking(1, type, aula, gCurrentDay, 600, 660, "Choir");
    // A NULL title shows that an unchanged item writes nothing: not even the empty title is
    // written back.
    exec("UPDATE booking SET Beskrivelse = NULL WHERE Bookingnr = 1");
    // The file's change counter (bytes 24 to 27 of its header), which every commit moves on.
    const auto commits = [this] {
        QFile f(file);
        const QByteArray head = f.open(QIODevice::ReadOnly) ? f.read(28) : QByteArray();
        // Reads the four bytes at offset 24 as a big-endian 32-bit number, or gives -1 if the file
        // cannot be opened or is shorter than 28 bytes.
        return head.size() == 28 ? qint64(qFromBigEndian<quint32>(head.constData() + 24)) : -1;
    };
    auto *cal = Forms::get<Calendar>();
    const int i = indexOf(*cal->cc, 1);
    cal->cc->SetSelectedItem(i);
    const qint64 before = commits();
    // The item still matches its booking, so the counter stays put while bookingform opens.
    emit cal->cc->ItemDblClick(i);
    EXPECT_EQ(commits(), before);
    EXPECT_TRUE(field(1, "Beskrivelse").isNull());   // an empty title stays as it was
    // Unloads the form opened by the first double-click, so the second check sees a new opening.
    Forms::unload<bookingform>();

    // A start of 630 against the stored 600 makes the item differ, so the double-click stores it
    // before opening the form.
    cal->cc->SetItemStart(i, 630);
    emit cal->cc->ItemDblClick(i);
    EXPECT_NE(commits(), before);
    EXPECT_EQ(field(1, "bstart").toInt(), 630);
    EXPECT_TRUE(Forms::isLoaded<bookingform>());
}

TEST_F(GridEditTest, AUserWithoutRightsStoresNothingAndGetsTheReadOnlyView)
{
    addBooking(1, type, aula, gCurrentDay, 600, 660, "Theirs");
    giveToAccount(1, 9);

    auto *cal = Forms::get<Calendar>();
    int i = indexOf(*cal->cc, 1);
    // Booking 1 belongs to account 9, so both the move and the retitle are refused and the file
    // keeps aula, 600 and "Theirs".
    moveItem(*cal->cc, i, 2, 720, 780);
    cal->cc->SetItemText(i, "Mine now");
    emit cal->cc->ItemEdited(i, "Mine now");
    EXPECT_EQ(field(1, "Lokalenr").toInt(), aula);
    EXPECT_EQ(field(1, "bstart").toInt(), 600);
    EXPECT_EQ(field(1, "Beskrivelse"), "Theirs");
    // The refill after the edit shows the booking where it is stored.
    i = indexOf(*cal->cc, 1);
    EXPECT_EQ(cal->cc->ItemResource(i), aula);
    EXPECT_EQ(cal->cc->ItemText(i), "Theirs");

    // Without rights, a double-click opens the read-only Searchinfoform on booking 1 and stores
    // nothing.
    emit cal->cc->ItemDblClick(i);
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
    ASSERT_TRUE(Forms::isLoaded<Searchinfoform>());
    EXPECT_EQ(Forms::get<Searchinfoform>()->Data1.Recordset()->Field("Bookingnr").toInt(), 1);
    Forms::unload<Searchinfoform>();

    // An administrator opens it in the booking form.
    gIsAdmin = true;
    // gIsAdmin is now set, so the same item opens in bookingform instead.
    emit cal->cc->ItemDblClick(i);
    EXPECT_FALSE(Forms::isLoaded<Searchinfoform>());
    ASSERT_TRUE(Forms::isLoaded<bookingform>());
    EXPECT_EQ(Forms::get<bookingform>()->Data1.Recordset()->Field("Bookingnr").toInt(), 1);
    // The move and the title were refused aloud, in the words of the refused delete; the
    // openings said nothing.
    ASSERT_EQ(sb.shown().size(), 2);
    for (const auto &shown : sb.shown()) {
        EXPECT_EQ(shown.text, "You have no authority to change this booking !");
        EXPECT_EQ(shown.title, "");
    }
}

TEST_F(GridEditTest, TheWeekViewSaysWhyAMoveOrATitleWasRefused)
{
    addBooking(1, type, aula, monday, 600, 660, "Theirs");
    giveToAccount(1, 9);
    auto *week = Forms::get<CalMdag>();
    // In the week view the refused move shows the message at once, and the booking's day stays
    // monday.
    moveItem(*week->dd, indexOf(*week->dd, 1), 3, 720, 780);
    EXPECT_EQ(sb.lastText(), "You have no authority to change this booking !");
    EXPECT_EQ(field(1, "Bdato").toInt(), monday);
    const int i = indexOf(*week->dd, 1);
    week->dd->SetItemText(i, "Mine now");
    emit week->dd->ItemEdited(i, "Mine now");
    // The refused retitle adds the second message, and the refill shows the stored title again.
    EXPECT_EQ(sb.shown().size(), 2);
    EXPECT_EQ(sb.lastText(), "You have no authority to change this booking !");
    EXPECT_EQ(field(1, "Beskrivelse"), "Theirs");
    EXPECT_EQ(week->dd->ItemText(indexOf(*week->dd, 1)), "Theirs");
}

TEST_F(GridEditTest, DeleteAsksAndTestsTheRightsInEachViewsOrder)
{
    addBooking(1, type, aula, gCurrentDay, 600, 660);
    addBooking(2, type, aula, gCurrentDay, 700, 760);
    giveToAccount(2, 9);

    // Nothing selected: the day view says so.
    auto *cal = Forms::get<Calendar>();
    // With nothing selected the day view shows a message and stops.
    cal->DeleteSelectedBooking();
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.shown()[0].text, "No Booking Selected");
    EXPECT_EQ(sb.shown()[0].title, "Service Message");
    sb.clearShown();

    // Another account's booking is refused after its number is noted.
    cal->cc->SetSelectedItem(indexOf(*cal->cc, 2));
    // The day view checks rights before it asks. The refusal leaves the number in slettenr and
    // shows no confirmation.
    cal->DeleteSelectedBooking();
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.shown()[0].text, "You have no authority to delete this booking !");
    EXPECT_EQ(sb.shown()[0].title, "");
    EXPECT_EQ(cal->slettenr->text(), "2");
    EXPECT_EQ(count("Bookingnr = 2"), 1);
    sb.clearShown();

    // The own booking: "No" keeps it, "Yes" deletes it and its item.
    cal->cc->SetSelectedItem(indexOf(*cal->cc, 1));
    // The next message box is answered "No", so the booking stays. The "Yes" below then deletes
    // it, and each attempt asked once, giving two messages.
    sb.answer(MsgBox::No);
    cal->DeleteSelectedBooking();
    EXPECT_EQ(count("Bookingnr = 1"), 1);
    sb.answer(MsgBox::Yes);
    cal->DeleteSelectedBooking();
    ASSERT_EQ(sb.shown().size(), 2);
    EXPECT_EQ(sb.shown()[1].text, "Confirm deletion ?");
    EXPECT_EQ(sb.shown()[1].title, "Slettemeddelelse");
    // A Yes/No question whose default is the second button, "No".
    EXPECT_EQ(sb.shown()[1].style, MsgBox::YesNo | MsgBox::Question | MsgBox::DefaultButton2);
    EXPECT_EQ(count("Bookingnr = 1"), 0);
    EXPECT_EQ(keys(*cal->cc), QStringList({"2"}));
    cal->Unload();
    sb.clearShown();

    // The week view passes an empty selection over and asks before the rights test.
    exec(QString("UPDATE booking SET Bdato = %1").arg(monday));
    auto *week = Forms::get<CalMdag>();
    // The week view passes over an empty selection without any message.
    week->DeleteSelectedBooking();
    EXPECT_TRUE(sb.shown().isEmpty());
    week->dd->SetSelectedItem(indexOf(*week->dd, 2));
    sb.answer(MsgBox::No);
    // The week view asks first. Answering "No" ends the delete before the rights test, so slettenr
    // stays empty.
    week->DeleteSelectedBooking();
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.shown()[0].text, "Confirm Delete ?");
    EXPECT_EQ(sb.shown()[0].title, "Delete Info");
    EXPECT_EQ(week->slettenr->text(), "");
    sb.answer(MsgBox::Yes);
    week->DeleteSelectedBooking();
    // With "Yes" the rights test runs and refuses account 9's booking, which notes 2 in slettenr.
    EXPECT_EQ(sb.lastText(), "You have no authority to delete this booking !");
    EXPECT_EQ(week->slettenr->text(), "2");
    EXPECT_EQ(count("Bookingnr = 2"), 1);
    // As an administrator the same delete goes through, and the grid is left empty.
    gIsAdmin = true;
    sb.answer(MsgBox::Yes);
    week->DeleteSelectedBooking();
    EXPECT_EQ(count("Bookingnr = 2"), 0);
    EXPECT_TRUE(keys(*week->dd).isEmpty());
}

TEST_F(GridEditTest, ABookingDeletedElsewhereIsReportedOnOpenAndDelete)
{
    addBooking(1, type, aula, gCurrentDay, 600, 660);
    auto *cal = Forms::get<Calendar>();
    const int i = indexOf(*cal->cc, 1);
    // Deleted straight in the file after the view was filled, so the grid still shows the item.
    exec("DELETE FROM booking WHERE Bookingnr = 1");
    const QString gone = "The booking is no longer in the bookingfile. It may have been deleted.";

    emit cal->cc->ItemDblClick(i);
    EXPECT_EQ(sb.lastText(), gone);
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
    EXPECT_FALSE(Forms::isLoaded<Searchinfoform>());

    sb.clearShown();
    cal->cc->SetSelectedItem(i);
    cal->DeleteSelectedBooking();
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.lastText(), gone);
    // The item stays in the grid, slettenr is not filled, and the table holds no bookings at all.
    EXPECT_EQ(cal->cc->ItemCount(), 1);
    EXPECT_EQ(cal->slettenr->text(), "");
    EXPECT_EQ(count("1 = 1"), 0);
}

TEST_F(GridEditTest, ADeleteOfABookingChangedElsewhereIsRefusedAndTheViewShowsTheChange)
{
    addBooking(1, type, aula, gCurrentDay, 600, 660, "Choir");
    auto *cal = Forms::get<Calendar>();
    // Moves the stored start to 630 behind the view's back, while the grid still shows 600.
    exec("UPDATE booking SET bstart = 630 WHERE Bookingnr = 1");
    cal->cc->SetSelectedItem(indexOf(*cal->cc, 1));
    sb.answer(MsgBox::Yes);
    cal->DeleteSelectedBooking();
    EXPECT_EQ(count("Bookingnr = 1"), 1);
    // The confirmation and then the conflict report. Starts appear as hours:minutes, so 630 reads
    // 10:30 and 600 reads 10:00.
    ASSERT_EQ(sb.shown().size(), 2);
    EXPECT_EQ(sb.lastText(), "Another user has changed booking 1 since you last saw it:\n\n"
                             "Start: theirs 10:30, yours 10:00\n\nWhat you did was not stored.");
    EXPECT_EQ(sb.shown().last().title, "Service Message");
    // The refusal refilled the view, which now shows the stored start of 630.
    EXPECT_EQ(cal->cc->ItemStart(indexOf(*cal->cc, 1)), 630);

    // Once the view shows the change, the delete goes through.
    cal->cc->SetSelectedItem(indexOf(*cal->cc, 1));
    // The item now matches its booking, so the confirmed delete is carried out.
    sb.answer(MsgBox::Yes);
    cal->DeleteSelectedBooking();
    EXPECT_EQ(count("Bookingnr = 1"), 0);
}

namespace {

// Another copy of the program changes or deletes a booking after a view was filled; the user
// then moves, resizes or retitles its item in that view.
struct StaleCase
{
    // Used as the test-name suffix and as the printed parameter.
    const char *name;
    // True to run in the week view, false for the day view.
    bool week;
    enum Gesture { Move, Resize, Retitle } gesture;
    // True when the other copy deleted the booking, false when it changed the title and end.
    bool deleted;
};

// Lets googletest print a case by its name.
std::ostream &operator<<(std::ostream &out, const StaleCase &c) { return out << c.name; }

// The GridEditTest fixture, run once for each StaleCase.
class StaleViewTest : public GridEditTest, public ::testing::WithParamInterface<StaleCase>
{};

} // namespace

TEST_P(StaleViewTest, NothingIsWrittenOverTheOtherCopyAndTheViewShowsTheBookingAsStored)
{
    const StaleCase &c = GetParam();
    const int32_t shownDay = c.week ? monday : gCurrentDay;
    addBooking(1, type, aula, shownDay, 600, 660, "Choir");
    Form *view = c.week ? static_cast<Form *>(Forms::get<CalMdag>())
                        : static_cast<Form *>(Forms::get<Calendar>());
    PlannerGrid &grid = c.week ? *Forms::get<CalMdag>()->dd : *Forms::get<Calendar>()->cc;
    // Taken before the other copy's change, so i names the item as the stale view shows it.
    const int i = indexOf(grid, 1);
    if (c.deleted)
        exec("DELETE FROM booking WHERE Bookingnr = 1");
    else
        exec("UPDATE booking SET Beskrivelse = 'Band', bslut = 690 WHERE Bookingnr = 1");

    // Another column: the day grid's second room, or the week grid's third day.
    const int other = c.week ? 3 : 2;
    switch (c.gesture) {
    case StaleCase::Move:
        moveItem(grid, i, other, 720, 780);
        break;
    // A resize stays in column 1 and only moves the end, from 660 to 720.
    case StaleCase::Resize:
        moveItem(grid, i, 1, 600, 720);
        break;
    case StaleCase::Retitle:
        grid.SetSelectedItem(i);
        grid.SetItemText(i, "Mine");
        emit grid.ItemEdited(i, "Mine");
        break;
    }

    // Exactly one message, whatever the gesture, and it is never a confirmation.
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.shown()[0].title, "Service Message");
    if (c.deleted) {
        // For a deleted booking the refill leaves the grid empty and nothing is stored.
        EXPECT_EQ(sb.lastText(), "Booking 1 is no longer in the bookingfile; another user may "
                                 "have deleted it. What you did was not stored.");
        EXPECT_EQ(count("1 = 1"), 0);
        EXPECT_TRUE(keys(grid).isEmpty());
        return;
    }
    // Only the other copy's values are fixed. The user's values depend on the gesture, so only the
    // prefix and the End line are checked.
    EXPECT_TRUE(sb.lastText().startsWith("Another user has changed booking 1 since you last "
                                         "saw it:\n\nTitle: theirs \"Band\", yours "));
    EXPECT_TRUE(sb.lastText().contains("End: theirs 11:30, yours "));
    // The file keeps the other copy's row unchanged: none of the gesture's values were written.
    EXPECT_EQ(field(1, "Beskrivelse"), "Band");
    EXPECT_EQ(field(1, "bstart").toInt(), 600);
    EXPECT_EQ(field(1, "bslut").toInt(), 690);
    EXPECT_EQ(field(1, "Lokalenr").toInt(), aula);
    EXPECT_EQ(field(1, "Bdato").toInt(), shownDay);
    // The view was filled again: it shows the other copy's booking, which can be moved now.
    const int j = indexOf(grid, 1);
    ASSERT_GT(j, 0);
    EXPECT_EQ(grid.ItemText(j), "Band");
    EXPECT_EQ(grid.ItemEnd(j), 690);
    moveItem(grid, j, other, 720, 780);
    // The move after the refill succeeds with no new message, and it keeps the other copy's title.
    EXPECT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(field(1, "bstart").toInt(), 720);
    // Column 3 of the week grid is monday + 2, and column 2 of the day grid is lab.
    EXPECT_EQ(field(1, c.week ? "Bdato" : "Lokalenr").toInt(), c.week ? monday + 2 : lab);
    EXPECT_EQ(field(1, "Beskrivelse"), "Band");
    view->Unload();
}

// Twelve cases: each view times each gesture times changed or deleted. The last argument turns
// each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    GridEdit, StaleViewTest,
    ::testing::Values(StaleCase{"DayMoveChanged", false, StaleCase::Move, false},
                      StaleCase{"DayResizeChanged", false, StaleCase::Resize, false},
                      StaleCase{"DayRetitleChanged", false, StaleCase::Retitle, false},
                      StaleCase{"DayMoveDeleted", false, StaleCase::Move, true},
                      StaleCase{"DayResizeDeleted", false, StaleCase::Resize, true},
                      StaleCase{"DayRetitleDeleted", false, StaleCase::Retitle, true},
                      StaleCase{"WeekMoveChanged", true, StaleCase::Move, false},
                      StaleCase{"WeekResizeChanged", true, StaleCase::Resize, false},
                      StaleCase{"WeekRetitleChanged", true, StaleCase::Retitle, false},
                      StaleCase{"WeekMoveDeleted", true, StaleCase::Move, true},
                      StaleCase{"WeekResizeDeleted", true, StaleCase::Resize, true},
                      StaleCase{"WeekRetitleDeleted", true, StaleCase::Retitle, true}),
    [](const ::testing::TestParamInfo<StaleCase> &info) { return std::string(info.param.name); });

// Another copy deletes an item (it had no bookings) while this view shows its column: a booking
// typed into the column, or moved there, would name an item that does not exist.
TEST_F(GridEditTest, NoBookingIsStoredOnAnItemDeletedElsewhere)
{
    addBooking(1, type, aula, gCurrentDay, 600, 660);
    auto *cal = Forms::get<Calendar>();
    ASSERT_EQ(columns(*cal->cc), QList<int32_t>({aula, lab}));
    // Removes lab's row while the day view still shows its column. The comment above says that
    // resource item had no bookings.
    exec(QString("DELETE FROM lokale WHERE lokalenr = %1").arg(lab));
    const QString gone = QString("Resource item %1 is no longer in the bookingfile; another user "
                                 "may have deleted it. What you did was not stored.")
                             .arg(lab);

    // Typing into column 2, the lab column, is refused with the message, no booking is added, and
    // the refill drops that column.
    typeItem(*cal->cc, 2, 720, 780, "Typed");
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.lastText(), gone);
    EXPECT_EQ(sb.shown()[0].title, "Service Message");
    EXPECT_EQ(count("1 = 1"), 1);
    // The view was filled again: the item's column is gone.
    EXPECT_EQ(columns(*cal->cc), QList<int32_t>({aula}));
    EXPECT_EQ(keys(*cal->cc), QStringList({"1"}));

    // The column shown again for the test's sake, as a view filled before the delete shows it.
    cal->cc->AddColumn(lab, "Lab");
    moveItem(*cal->cc, indexOf(*cal->cc, 1), 2, 720, 780);
    EXPECT_EQ(sb.lastText(), gone);
    EXPECT_EQ(field(1, "Lokalenr").toInt(), aula);
    EXPECT_EQ(field(1, "bstart").toInt(), 600);
    EXPECT_EQ(columns(*cal->cc), QList<int32_t>({aula}));

    // So too for the account: a booking typed by a user whose account another copy deleted.
    sb.clearShown();
    // Account 2 is the one a typed booking is stored under, so the next typed item has no account
    // to name.
    exec("DELETE FROM Konti WHERE ID = 2");
    typeItem(*cal->cc, 1, 900, 960, "Orphan");
    EXPECT_EQ(sb.lastText(), "Account 2 is no longer in the bookingfile; another user may have "
                             "deleted it. What you did was not stored.");
    EXPECT_EQ(count("1 = 1"), 1);
}

TEST_F(GridEditTest, ATypedBookingThatCannotBeStoredLeavesTheGrid)
{
    // Booking 500 already exists, so the next typed booking cannot be stored under that number.
    addBooking(500, type, lab, gCurrentDay, 900, 960);   // holds the counter's next number
    auto *cal = Forms::get<Calendar>();
    typeItem(*cal->cc, 1, 600, 660, "Lost");
    ASSERT_EQ(sb.shown().size(), 1);
    // The unstored item is taken off the grid, only booking 500 is left, and one message explains
    // the failure.
    EXPECT_EQ(keys(*cal->cc), QStringList({"500"}));
    EXPECT_EQ(count("Beskrivelse = 'Lost'"), 0);
}
