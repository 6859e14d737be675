/*
 * Exercises the booking form, of which Forms::get keeps one instance that ShowBooking moves from
 * booking to booking, against a bookingfile set up by the fixture. An edit is written to the
 * booking row on Ok, on the close box and on each change of tab, and a save that fails or input
 * that cannot be read is reported through sb while the form and the edit stay. The time boxes hold
 * seconds while the file stores minutes, the account list is built from gIsAdmin and gUserNo when
 * the form is made, and the mail link is built from the account, item, date and start. Several
 * tests change these globals or gDatabasePath while the form is open to check that it follows
 * them.
 */
#include "bookingfixture.h"

#include "bookings/bookingform.h"
#include "core/generalen.h"
#include "fixtures/sqlhelpers.h"
#include "platform/controls/datecalendar.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/dblist.h"
#include "platform/controls/hyperlink.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/tabdialog.h"
#include "platform/controls/timeedit.h"
#include "platform/db/database.h"
#include "platform/system.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <sqlite3.h>

using namespace Generalen;

namespace {

// Two helpers over the fixture's bookingfile: open shows a booking on the single form instance,
// and accounts reads the account combo's entries in list order.
class BookingFormTest : public BookingFileTest
{
protected:
    bookingform *open(int bookingnr)
    {
        auto *f = Forms::get<bookingform>();
        f->ShowBooking(bookingnr);
        return f;
    }

    static QStringList accounts(const bookingform *f)
    {
        QStringList names;
        for (int i = 0; i < f->Kontonr->ListCount(); ++i)
            names << f->Kontonr->List(i);
        return names;
    }
};

TEST_F(BookingFormTest, OpensOnABookingAndShowsItsValues)
{
    bookingform *f = open(100);
    EXPECT_EQ(f->windowTitle(), "Vantix -  Booking Information");
    EXPECT_EQ(f->Bookingnr->text(), "100");
    EXPECT_EQ(f->Lokalenavn->text(), "Room A");
    EXPECT_EQ(f->Lokalenr->text(), "10");
    // The date box holds a day number, here 2, shown as 03-01-1900; the time boxes hold seconds,
    // 36000 being the stored 600 minutes.
    EXPECT_EQ(f->Bdato->value(), 2);
    EXPECT_EQ(f->Bdato->text(), "03-01-1900");
    EXPECT_EQ(f->bstart->value(), 36000);
    EXPECT_EQ(f->bslut->value(), 39600);
    EXPECT_EQ(f->Beskrivelse->toPlainText(), "Board meeting");
    EXPECT_EQ(f->beskrshow->text(), "Board meeting");
    EXPECT_EQ(f->langbeskrivelse->toPlainText(), "Quarterly figures");
    EXPECT_EQ(f->Bemærkninger->toPlainText(), "Coffee at 10");
    EXPECT_EQ(f->Kontonr->Text(), "Anna Berg");
    EXPECT_EQ(f->Antalpers->text(), "12");
    EXPECT_EQ(f->ID->Text(), "Boardroom");
    EXPECT_FALSE(f->Tentative->isChecked());
    EXPECT_EQ(f->gentshow->text(), "Single");
    EXPECT_EQ(f->kontokontakt->text(), "Anna B.");
    EXPECT_EQ(f->Kontoby->text(), "Risskov");
    EXPECT_EQ(f->depname->text(), "Events");
    EXPECT_EQ(f->kontomail->text(), "anna@example.com");
    EXPECT_EQ(f->Kontaktperson2->text(), "Eva Lund");
    // The account's id, 2, sits in the hidden kontoknr box, which later tests read after a new
    // pick.
    EXPECT_EQ(f->kontoknr->text(), "2");
    EXPECT_EQ(f->curacname->text(), "Anna Berg");
    EXPECT_EQ(f->PRTyp->text(), "1");
    EXPECT_EQ(f->lokalinr->text(), "1");
    EXPECT_TRUE(f->Bookingnr->isReadOnly());
    EXPECT_TRUE(f->kontomail->isReadOnly());
    EXPECT_FALSE(f->Kontaktperson2->isReadOnly());
    EXPECT_TRUE(sb.shown().isEmpty());

    // The one instance moves on to a series member.
    f->ShowBooking(102);
    // Forms::get returns the same object, so ShowBooking reloaded it rather than opening a second
    // form.
    EXPECT_EQ(Forms::get<bookingform>(), f);
    EXPECT_EQ(f->Bookingnr->text(), "102");
    EXPECT_EQ(f->gentshow->text(), "Multi");
    EXPECT_EQ(f->gennr->text(), "102");
}

TEST_F(BookingFormTest, TabsButtonsAndHiddenBoxesAreInPlace)
{
    bookingform *f = Forms::get<bookingform>();
    ASSERT_EQ(f->faner->Tabs(), 3);
    EXPECT_EQ(f->faner->TabCaption(0), "General Info");
    EXPECT_EQ(f->faner->TabCaption(1), "Account Info");
    EXPECT_EQ(f->faner->TabCaption(2), "Reciept");
    EXPECT_EQ(f->genkn->text(), "Add/Del Repeated Booking");
    EXPECT_EQ(f->updgen->text(), "Update Repeated Booking");
    EXPECT_EQ(f->Luk->text(), "Ok");
    EXPECT_EQ(f->Tentative->text(), "Tentative");
    // Each box is cast to QWidget so the braced list has one element type.
    for (QWidget *box : {static_cast<QWidget *>(f->PRTyp), static_cast<QWidget *>(f->kontoknr),
                         static_cast<QWidget *>(f->curacname), static_cast<QWidget *>(f->gennr),
                         static_cast<QWidget *>(f->gentagende),
                         static_cast<QWidget *>(f->gruppeart),
                         static_cast<QWidget *>(f->lokalinr), static_cast<QWidget *>(f->Bcolor),
                         static_cast<QWidget *>(f->Kontouser)})
        EXPECT_TRUE(box->isHidden()) << box->objectName().toStdString();
    const QStringList items = {f->leveringstype->itemText(0), f->leveringstype->itemText(1)};
    EXPECT_EQ(items, QStringList({"Collected", "Delivered"}));
    EXPECT_EQ(f->Data1.RecordSource(), "bookingfor");
    EXPECT_EQ(f->Data2.RecordSource(), "Florplanfor");
    // Data1 is bound to the fixture's bookingfile, the path a later test changes through
    // gDatabasePath.
    EXPECT_EQ(f->Data1.DatabaseName(), file);
}

TEST_F(BookingFormTest, OkWritesTheEditedBookingTimesIncluded)
{
    bookingform *f = open(100);
    f->Beskrivelse->setPlainText("Board meeting, moved");
    f->Bemærkninger->setPlainText("Tea instead");
    f->langbeskrivelse->setPlainText("Half-year figures");
    f->Bdato->setValue(3);
    // Times are set in seconds and stored in minutes: 37800 / 60 = 630 and 45000 / 60 = 750.
    f->bstart->setValue(37800);   // 10:30
    f->bslut->setValue(45000);    // 12:30
    f->Tentative->setChecked(true);
    f->Antalpers->setText("20");
    // Index 1 of the name-ordered list is stored as the floor plan ID 2.
    f->ID->setListIndex(1);   // Classroom (the list is by name)
    f->Kontaktperson2->setText("Ole Dam");
    f->Kontakttlf2->setText("20 30 40 50");
    // Luk_Click is the Ok button's handler; it writes the booking and unloads the form.
    f->Luk_Click();

    EXPECT_FALSE(Forms::isLoaded<bookingform>());
    EXPECT_TRUE(sb.shown().isEmpty());
    EXPECT_EQ(bookingField(100, "Beskrivelse").toString(), "Board meeting, moved");
    EXPECT_EQ(bookingField(100, "Bemærkninger").toString(), "Tea instead");
    EXPECT_EQ(bookingField(100, "langbeskrivelse").toString(), "Half-year figures");
    EXPECT_EQ(bookingField(100, "Bdato").toInt(), 3);
    EXPECT_EQ(bookingField(100, "bstart").toInt(), 630);
    EXPECT_EQ(bookingField(100, "bslut").toInt(), 750);
    EXPECT_EQ(bookingField(100, "Tentative").toInt(), 1);
    EXPECT_EQ(bookingField(100, "Antalpers").toInt(), 20);
    EXPECT_EQ(bookingField(100, "ID").toInt(), 2);
    EXPECT_EQ(bookingField(100, "Kontaktperson2").toString(), "Ole Dam");
    EXPECT_EQ(bookingField(100, "Kontakttlf2").toString(), "20 30 40 50");
    // Untouched fields keep their values.
    EXPECT_EQ(bookingField(100, "Lokalenr").toInt(), 10);
    EXPECT_EQ(bookingField(100, "kontonr").toInt(), 2);
    EXPECT_EQ(bookingField(100, "Bcolor").toInt(), 255);
}

TEST_F(BookingFormTest, ClosingTheWindowWritesToo)
{
    bookingform *f = open(100);
    f->bslut->setValue(43200);
    f->close();
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
    // 43200 seconds are stored as 720 minutes, and bstart keeps its 600.
    EXPECT_EQ(bookingField(100, "bslut").toInt(), 720);
    EXPECT_EQ(bookingField(100, "bstart").toInt(), 600);
}

TEST_F(BookingFormTest, ChangingTabSavesTheAccountAndItsName)
{
    bookingform *f = open(100);
    // The pick is found by name, since the list's order depends on which accounts the user may
    // see.
    const int summer = int(accounts(f).indexOf("Summer Project"));
    ASSERT_GE(summer, 0);
    f->Beskrivelse->setPlainText("Festival planning");
    // Picking fills the hidden name and id boxes at once, without a write.
    f->Kontonr->setListIndex(summer);   // as the user's pick
    EXPECT_EQ(f->curacname->text(), "Summer Project");
    EXPECT_EQ(f->kontoknr->text(), "5");
    EXPECT_EQ(bookingField(100, "kontonr").toInt(), 2);   // not written yet

    // Leaving the General Info tab writes the booking, with the new account and the pending
    // description.
    f->faner->setTab(1);
    EXPECT_EQ(bookingField(100, "kontonr").toInt(), 5);
    EXPECT_EQ(bookingField(100, "curacname").toString(), "Summer Project");
    EXPECT_EQ(bookingField(100, "Beskrivelse").toString(), "Festival planning");
    // The stored query shows the new account's data.
    EXPECT_EQ(f->beskrshow->text(), "Festival planning");

    f->Kontaktperson2->setText("Mia Holt");
    // Going back to tab 0 writes again, so an edit on the account tab is stored too.
    f->faner->setTab(0);
    EXPECT_EQ(bookingField(100, "Kontaktperson2").toString(), "Mia Holt");
    EXPECT_TRUE(sb.shown().isEmpty());
}

TEST_F(BookingFormTest, AccountListDependsOnTheUser)
{
    // Each case sets the user before the form is made and expects the account list's source and
    // its names, sorted.
    struct Case
    {
        bool admin;
        int user;
        QString source;
        QStringList names;
    };
    // A non-administrator's list comes from the group memberships in Grptilk for their own user
    // number; the administrator's from the stored query AdminAccounts.
    const QList<Case> cases = {
        {false, 2,
         "SELECT Grptilk.pnr, Konti.Kontonavn, Konti.ID FROM Grptilk INNER JOIN Konti ON "
         "Grptilk.gnr = Konti.ID WHERE Grptilk.pnr = 2;",
         {"Anna Berg", "Old Project", "Summer Project"}},
        {false, 3,
         "SELECT Grptilk.pnr, Konti.Kontonavn, Konti.ID FROM Grptilk INNER JOIN Konti ON "
         "Grptilk.gnr = Konti.ID WHERE Grptilk.pnr = 3;",
         {"Ben Holm"}},
        // Every account that is not archived, the administrator's own included.
        {true, 1, "AdminAccounts", {"Administrator", "Anna Berg", "Ben Holm", "Summer Project"}},
    };
    for (const Case &c : cases) {
        gIsAdmin = c.admin;
        gUserNo = c.user;
        bookingform *f = Forms::get<bookingform>();
        EXPECT_EQ(f->Data3.RecordSource(), c.source);
        QStringList names = accounts(f);
        names.sort();
        EXPECT_EQ(names, c.names) << "user " << c.user;
        // Unload and the deferred deletes destroy the form, so the next Forms::get builds a new
        // one that reads the changed user.
        f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(BookingFormTest, RoomsShowFloorPlanAndPersonsEquipmentShowsDelivery)
{
    gIsAdmin = true;   // Ben's booking
    struct Case
    {
        int booking;
        bool room;
    };
    // Bookings 100 and 102 are of rooms and 101 of equipment; a room shows floor plan and persons,
    // other items the delivery choice.
    for (const Case &c : {Case{100, true}, Case{101, false}, Case{102, true}}) {
        bookingform *f = open(c.booking);
        EXPECT_EQ(!f->ID->isHidden(), c.room) << c.booking;
        EXPECT_EQ(!f->lblFloorplan->isHidden(), c.room) << c.booking;
        EXPECT_EQ(!f->Antalpers->isHidden(), c.room) << c.booking;
        EXPECT_EQ(!f->lblPersons->isHidden(), c.room) << c.booking;
        EXPECT_EQ(!f->leveringstype->isHidden(), !c.room) << c.booking;
        EXPECT_EQ(!f->lblDelivery->isHidden(), !c.room) << c.booking;
    }
    bookingform *f = Forms::get<bookingform>();
    f->ShowBooking(101);
    EXPECT_EQ(f->leveringstype->currentText(), "Delivered");
    f->leveringstype->setCurrentText("Collected");
    // The changed delivery is stored on Ok like any other field.
    f->Luk_Click();
    EXPECT_EQ(bookingField(101, "leveringstype").toString(), "Collected");
}

TEST_F(BookingFormTest, MailLinkCarriesAccountItemDateAndStart)
{
    QStringList opened;
    // The handler collects each URL the link opens, so the test can read it.
    System::setOpenUrlHandler([&opened](const QString &url) { opened << url; });
    bookingform *f = open(100);
    f->ctmailer->Activate();
    ASSERT_EQ(opened.size(), 1);
    // The link puts the account's mail after mailto: and builds the body from the item name, the
    // date in the date pattern and the start as hh:mm:ss.
    EXPECT_EQ(opened[0], "mailto: anna@example.com?subject=Booking Message&body=Concerning: "
                         "Booking of Room A, 03-01-1900, 10:00:00");
    EXPECT_EQ(f->ctmailer->Link(), opened[0]);

    // An account without an address; the date pattern follows the setting.
    gIsAdmin = true;
    gDateFormat = "mm/dd/yyyy";
    f->ShowBooking(101);
    f->ctmailer->Activate();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], "mailto: ?subject=Booking Message&body=Concerning: Booking of "
                         "Projector, 03/17/2023, 08:00:00");

    // Names that hold the link's own marks cannot cut it short or add recipients.
    exec("UPDATE lokale SET Lokalenavn = 'Cables & Plugs #2' WHERE lokalenr = "
         "(SELECT Lokalenr FROM booking WHERE Bookingnr = 101)");
    exec("UPDATE Konti SET kontomail = 'x@y.z?cc=boss@y.z' WHERE ID = "
         "(SELECT kontonr FROM booking WHERE Bookingnr = 101)");
    f->ShowBooking(101);
    f->ctmailer->Activate();
    ASSERT_EQ(opened.size(), 3);
    // Worked: ? becomes %3F, = becomes %3D, & becomes %26 and # becomes %23.
    EXPECT_EQ(opened[2], "mailto: x@y.z%3Fcc%3Dboss@y.z?subject=Booking Message&body=Concerning: "
                         "Booking of Cables %26 Plugs %232, 03/17/2023, 08:00:00");
}

// An administrator picks Ben's account in the combo: the Account Info tab and the mail link
// show Ben's data at once, and a change of tab stores Ben as the booking's account.
TEST_F(BookingFormTest, TheAccountTabAndTheMailLinkFollowTheChosenAccount)
{
    // Ben gets an address so the link's recipient shows which account it took.
    exec("UPDATE Konti SET kontomail = 'ben@example.com' WHERE ID = 3");
    QStringList opened;
    System::setOpenUrlHandler([&opened](const QString &url) { opened << url; });
    gIsAdmin = true;
    bookingform *f = open(100);
    f->show();
    // The form must be on screen for typed keys and the tab click to reach its widgets.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    auto *combo = f->Kontonr->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    // Typing Ben and Return in the combo picks Ben Holm as a user would, which must refresh the
    // account fields.
    QTest::keyClicks(combo, "Ben");
    QTest::keyClick(combo, Qt::Key_Return);
    ASSERT_EQ(f->Kontonr->Text(), "Ben Holm");
    EXPECT_EQ(f->kontoknr->text(), "3");
    EXPECT_EQ(f->kontokontakt->text(), "Ben H.");
    EXPECT_EQ(f->Kontotlf->text(), "86 12 34 72");
    // Ben has no city or department, so those boxes are emptied rather than keeping Anna's.
    EXPECT_EQ(f->Kontoby->text(), "");
    EXPECT_EQ(f->depname->text(), "");
    EXPECT_EQ(f->kontomail->text(), "ben@example.com");
    f->ctmailer->Activate();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith("mailto: ben@example.com?subject="))
        << opened[0].toStdString();

    auto *tabs = f->faner->findChild<QTabBar *>();
    ASSERT_NE(tabs, nullptr);
    // The tab is clicked with the mouse on its rectangle, so the save runs through the real tab
    // bar.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(f->faner->Tab(), 1);
    EXPECT_TRUE(sb.shown().isEmpty()) << sb.lastText().toStdString();
    EXPECT_EQ(bookingField(100, "kontonr").toInt(), 3);
    EXPECT_EQ(bookingField(100, "curacname").toString(), "Ben Holm");
    // The accounts themselves are as they were.
    EXPECT_EQ(sqlValue(file, "SELECT kontokontakt FROM Konti WHERE ID = 2").toString(), "Anna B.");
    f->Luk_Click();
    EXPECT_EQ(sqlValue(file, "SELECT kontokontakt FROM Konti WHERE ID = 3").toString(), "Ben H.");
}

TEST_F(BookingFormTest, ABookingNoLongerThereIsReportedNotOpened)
{
    auto *f = Forms::get<bookingform>();
    f->ShowBooking(999);
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.shown()[0].title, "Service Message");
    EXPECT_TRUE(sb.lastText().contains("999"));
    // The form is unloaded rather than left showing empty fields.
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
}

TEST_F(BookingFormTest, AFailedSaveOnCloseIsShownAndKeepsTheEdit)
{
    // Waits for a locked file end quickly in this test.
    struct ShortWait
    {
        // The struct shortens the wait for a lock to 50 and its destructor restores the old
        // timeout when the test ends, also after a failed ASSERT.
        int before = Dao::Database::busyTimeout();
        ShortWait() { Dao::Database::setBusyTimeout(50); }
        ~ShortWait() { Dao::Database::setBusyTimeout(before); }
    } shortWait;
    bookingform *f = open(100);
    f->Beskrivelse->setPlainText("Kept");

    // Another program holds the bookingfile locked.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection blocks the form's writes to the file until
    // ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // No to Close without saving keeps the form open with the edit.
    sb.answer(MsgBox::No);
    f->Luk_Click();
    EXPECT_TRUE(Forms::isLoaded<bookingform>());
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_TRUE(sb.lastText().endsWith("Close without saving?"));
    EXPECT_EQ(f->Beskrivelse->toPlainText(), "Kept");

    // A failed save on a tab change is shown too.
    f->faner->setTab(1);
    EXPECT_EQ(sb.shown().size(), 2);

    // Releasing the lock lets the next Ok store the kept edit.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    f->Luk_Click();
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
    EXPECT_EQ(bookingField(100, "Beskrivelse").toString(), "Kept");

    // Closing without saving drops the edit.
    f = open(100);
    f->Beskrivelse->setPlainText("Dropped");
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Yes closes without saving, so Dropped never reaches the file and Kept stays.
    sb.answer(MsgBox::Yes);
    f->Luk_Click();
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(bookingField(100, "Beskrivelse").toString(), "Kept");
}

TEST_F(BookingFormTest, PersonsTakeWholeNumbersOnly)
{
    bookingform *f = open(100);
    const QVariant before = bookingField(100, "Antalpers");
    // selectAll makes the typed text replace the old count.
    f->Antalpers->selectAll();
    QTest::keyClicks(f->Antalpers, "4x2");
    EXPECT_EQ(f->Antalpers->text(), "4x2");   // kept as typed; the letter is told at once
    EXPECT_EQ(sb.lastText(), "The number of persons must be a whole number, such as 12.");
    EXPECT_EQ(sb.shown().size(), 1);
    // Ok refuses it with the same message and stores nothing.
    f->Luk_Click();
    ASSERT_TRUE(Forms::isLoaded<bookingform>());
    EXPECT_EQ(sb.shown().size(), 2);
    EXPECT_EQ(sb.lastText(), "The number of persons must be a whole number, such as 12.");
    EXPECT_EQ(bookingField(100, "Antalpers"), before);
    f->Antalpers->selectAll();
    // A minus alone gets its own message, also at once.
    QTest::keyClicks(f->Antalpers, "-");
    EXPECT_EQ(sb.lastText(), "The number of persons cannot be negative: type the number "
                             "without a minus.");
    EXPECT_EQ(sb.shown().size(), 3);
    f->Antalpers->selectAll();
    // A whole number clears the refusal, and Ok stores it and closes.
    QTest::keyClicks(f->Antalpers, "42");
    f->Luk_Click();
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
    EXPECT_EQ(bookingField(100, "Antalpers").toInt(), 42);
}

// A start typed as 25:00 passes through 20:00: Ok refuses it, the box shows the start it held
// again, and the booking keeps that start.
TEST_F(BookingFormTest, ARefusedTimePutsBackTheTimeTheBoxHeld)
{
    bookingform *f = open(100);
    // before is in minutes and the box value in seconds, hence before * 60 below.
    const int before = bookingField(100, "bstart").toInt();
    const QString shown = f->bstart->text();
    QLineEdit *line = f->bstart->findChild<QLineEdit *>();
    line->setFocus();
    line->setCursorPosition(0);
    QTest::keyClicks(line, "25");
    // Typing over the first two characters keeps the rest of the shown text.
    EXPECT_EQ(line->text(), "25" + shown.mid(2));
    // The value does not follow the invalid text; it still holds the old start.
    EXPECT_EQ(f->bstart->value(), before * 60);
    f->Luk_Click();
    ASSERT_TRUE(Forms::isLoaded<bookingform>());
    EXPECT_EQ(sb.lastText(), "25" + shown.mid(2) + " is not a valid time.");
    // The refusal puts the previous text back, so the second Ok finds a valid time and saves the
    // unchanged start.
    EXPECT_EQ(f->bstart->text(), shown);
    f->Luk_Click();
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
    EXPECT_EQ(bookingField(100, "bstart").toInt(), before);
    EXPECT_EQ(sb.shown().size(), 1);
}

TEST_F(BookingFormTest, SpinButtonsAndCalendarSetTimesAndDate)
{
    bookingform *f = open(100);
    f->bstart->setCaretPosition(0);
    // With the caret in the hours a spin step adds 3600 seconds, 36000 to 39600; in the minutes it
    // takes 60, down to 39540.
    f->bstart->spinUp();
    EXPECT_EQ(f->bstart->value(), 39600);
    f->bstart->setCaretPosition(3);
    f->bstart->spinDown();
    EXPECT_EQ(f->bstart->value(), 39540);
    f->Bdato->spinUp();
    EXPECT_EQ(f->Bdato->value(), 3);

    // The date box's drop-down button opens a calendar; a picked day becomes the date.
    emit f->Bdato->DropDown();
    auto *calendar = f->findChild<DateCalendar *>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->value(), 3);
    // Picked days map like the box's numbers: 03-01-1900 is 2, so 11-01-1900 is 10.
    calendar->pick(QDate(1900, 1, 11));
    EXPECT_EQ(f->Bdato->value(), 10);
    f->Luk_Click();
    EXPECT_EQ(bookingField(100, "Bdato").toInt(), 10);
    // 39540 seconds are stored as 659 minutes.
    EXPECT_EQ(bookingField(100, "bstart").toInt(), 659);
}

} // namespace

TEST_F(BookingFormTest, AFormLeftOpenFollowsAnotherBookingfileAndUser)
{
    bookingform *f = open(100);
    // The unsaved edit belongs to the first file and must not end up in the second.
    f->Beskrivelse->setPlainText("Board meeting, edited");

    // Another bookingfile is opened and Ben logs in, while the form stays open.
    const QString other = sb.newBookingfile("other.mdb");
    {
        // The new file gets Ben, his group membership, a room and a booking also numbered 100, so
        // the test can tell which file's row the form shows.
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(other.toUtf8().constData(), &db), SQLITE_OK);
        const char *rows =
            "INSERT INTO Konti (ID, Kontonavn, Kontouser, Kontotype) VALUES "
            "(3, 'Ben Holm', 'ben', 'p');"
            "INSERT INTO grptilk (gnr, pnr) VALUES (3, 3);"
            "INSERT INTO lokale (lokalenr, Lokalenavn, lokalinr, Gruppeart, gebyr) VALUES "
            "(10, 'Hall', 1, 1, 50);"
            "INSERT INTO booking (Bookingnr, Beskrivelse, Bdato, bstart, bslut, Bgruppe, "
            "Lokalenr, kontonr, curacname, bvpris) VALUES "
            "(100, 'Choir', 9, 480, 540, 1, 10, 3, 'Ben Holm', 1);";
        ASSERT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Only globals change here; the open form is not told.
    gDatabasePath = other;
    gUserNo = 3;
    gUserName = "Ben Holm";

    // Showing a booking saves the pending edit to the file it was read from and then binds the
    // form to gDatabasePath.
    Forms::get<bookingform>()->ShowBooking(100);
    EXPECT_TRUE(sb.shown().isEmpty());
    // The edit went to the file it was made in; the form now shows the other file's booking.
    EXPECT_EQ(bookingField(100, "Beskrivelse").toString(), "Board meeting, edited");
    EXPECT_EQ(f->Data1.DatabaseName(), other);
    EXPECT_EQ(f->Beskrivelse->toPlainText(), "Choir");
    EXPECT_EQ(f->Lokalenavn->text(), "Hall");
    // The account list is rebuilt for Ben as user 3 in the new file.
    EXPECT_EQ(accounts(f), QStringList({"Ben Holm"}));

    f->Beskrivelse->setPlainText("Choir practice");
    f->Luk_Click();
    EXPECT_EQ(bookingField(100, "Beskrivelse").toString(), "Board meeting, edited");
    // bookingField reads the fixture's file, so pointing it at the new file checks that the second
    // save landed there.
    file = other;
    EXPECT_EQ(bookingField(100, "Beskrivelse").toString(), "Choir practice");
}

TEST_F(BookingFormTest, ABookingMissingFromAnotherBookingfileClosesTheForm)
{
    open(100);
    // The new bookingfile has no booking 100.
    gDatabasePath = sb.newBookingfile("other.mdb");
    Forms::get<bookingform>()->ShowBooking(100);
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.shown()[0].title, "Service Message");
    // The form does not fall back on the first file's booking under the same number.
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
}

TEST_F(BookingFormTest, AFeeThatCannotBeReadIsToldOnceNotAtEveryActivation)
{
    const AnyLayout brokenOnPurpose;   // the test breaks the file's layout to make reads fail
    bookingform *f = open(100);   // a list price
    ASSERT_TRUE(sb.shown().isEmpty());
    // Renaming the items table makes the fee lookup on activation fail.
    exec("ALTER TABLE lokale RENAME TO lokale_gone");
    // Closing the message activates the form again: no endless round of messages.
    f->Form_Activate();
    f->Form_Activate();
    EXPECT_EQ(sb.shown().size(), 1);
    // Asking for a receipt tells it again, and prints nothing.
    f->Arrkvit_Click();
    EXPECT_EQ(sb.shown().size(), 2);
    exec("ALTER TABLE lokale_gone RENAME TO lokale");
    f->Form_Activate();
    // A read that works again shows the list price and resets the told state, so the next failure
    // is told once more as the third message.
    EXPECT_EQ(f->Pris->text(), "100");
    exec("ALTER TABLE lokale RENAME TO lokale_gone");
    f->Form_Activate();
    EXPECT_EQ(sb.shown().size(), 3);
    exec("ALTER TABLE lokale_gone RENAME TO lokale");
}

namespace {

// A booking of an account named with 300 characters: the form keeps its size within a screen of
// 1,440 x 900 and its title box its width; the account box shows the name cut short.
TEST_F(BookingFormTest, AnAccountWithALongNameKeepsTheFormsLayout)
{
    // 23 characters repeated 14 times give 322, cut to exactly 300.
    const QString name = QString("Institution Department ").repeated(14).left(300);
    exec("INSERT INTO Konti (ID, Kontonavn, Kontotype) VALUES (7, '" + name + "', 'p')");
    exec("INSERT INTO grptilk (gnr, pnr) VALUES (7, 2)");
    exec("UPDATE booking SET kontonr = 7, curacname = '" + name + "' WHERE Bookingnr = 100");
    bookingform *f = open(100);
    // Pending layout events are processed so the geometry checked below is the final one.
    QCoreApplication::processEvents();
    EXPECT_EQ(f->Kontonr->Text(), name);
    EXPECT_LE(f->frameGeometry().width(), 1440);
    EXPECT_LE(f->frameGeometry().height(), 900);
    EXPECT_LE(f->minimumSizeHint().width(), 1440);
    // The description box stays at least 250 wide however long the account name.
    EXPECT_GE(f->Beskrivelse->width(), 250);
}

} // namespace
