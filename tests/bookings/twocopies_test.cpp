// The booking form of one copy of the program against another copy (a second connection) that
// changes or deletes the booking between this form's read and its write: nothing the other copy
// did is undone or brought back unless the user chooses it.
#include "bookingfixture.h"

#include "bookings/bookingform.h"
#include "core/generalen.h"
#include "fixtures/sqlhelpers.h"
#include "platform/controls/dblist.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/tabdialog.h"
#include "platform/controls/timeedit.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Generalen;

namespace {

class TwoCopiesTest : public BookingFileTest
{
protected:
    bookingform *open(int bookingnr)
    {
        auto *f = Forms::get<bookingform>();
        f->ShowBooking(bookingnr);
        return f;
    }
    // This copy's edit of booking 100: a new title and new remarks.
    bookingform *editTitleAndRemarks()
    {
        bookingform *f = open(100);
        f->Beskrivelse->setPlainText("Staff meeting");
        f->Bemærkninger->setPlainText("Tea");
        return f;
    }
    // The other copy's edit of booking 100: its title and its end.
    void theyChangeTitleAndEnd()
    {
        exec("UPDATE booking SET Beskrivelse = 'Board meeting II', bslut = 720 "
             "WHERE Bookingnr = 100");
    }
    QString conflictText() const
    {
        return "Another user has changed booking 100 since you opened it:\n\n"
               "Title: theirs \"Board meeting II\", yours \"Staff meeting\"\n\n"
               "Store yours over theirs? Yes stores yours; No keeps theirs, and the form shows "
               "them.";
    }
};

} // namespace

// Both copies open booking 100; the other changes its title and end; this one its title and
// remarks, then Ok.
TEST_F(TwoCopiesTest, AChangedBookingIsToldFieldByFieldAndTheUserKeepsTheirs)
{
    bookingform *f = editTitleAndRemarks();
    theyChangeTitleAndEnd();
    sb.answer(MsgBox::No);
    f->Luk_Click();
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.lastText(), conflictText());
    EXPECT_EQ(sb.shown()[0].title, "Service Message");
    EXPECT_EQ(sb.shown()[0].style, MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2);
    // Theirs stay, and the remarks, which they did not change, are this copy's.
    EXPECT_EQ(bookingField(100, "Beskrivelse"), "Board meeting II");
    EXPECT_EQ(bookingField(100, "bslut").toInt(), 720);
    EXPECT_EQ(bookingField(100, "Bemærkninger"), "Tea");
    // The form stays open and shows the booking as it now stands.
    ASSERT_TRUE(Forms::isLoaded<bookingform>());
    EXPECT_EQ(f->Beskrivelse->toPlainText(), "Board meeting II");
    EXPECT_EQ(f->bslut->value(), 720 * 60);
    EXPECT_EQ(f->Pris->text(), "200");   // two hours of Room A
    EXPECT_FALSE(f->Data1.isDirty());
    f->Luk_Click();
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
    EXPECT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(bookingField(100, "Pris").toDouble(), 200);
}

TEST_F(TwoCopiesTest, AChangedBookingTakesTheUsersValuesWhenHeStoresHisOwn)
{
    bookingform *f = editTitleAndRemarks();
    theyChangeTitleAndEnd();
    sb.answer(MsgBox::Yes);
    f->Luk_Click();
    EXPECT_EQ(sb.lastText(), conflictText());
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
    EXPECT_EQ(bookingField(100, "Beskrivelse"), "Staff meeting");
    EXPECT_EQ(bookingField(100, "Bemærkninger"), "Tea");
    EXPECT_EQ(bookingField(100, "bslut").toInt(), 720);   // theirs: this copy left it alone
}

TEST_F(TwoCopiesTest, AChangeOfOtherFieldsIsNoConflictAndBothStay)
{
    bookingform *f = editTitleAndRemarks();
    exec("UPDATE booking SET Kontaktperson2 = 'Ole Dam' WHERE Bookingnr = 100");
    f->Luk_Click();
    EXPECT_TRUE(sb.shown().isEmpty());
    EXPECT_EQ(bookingField(100, "Beskrivelse"), "Staff meeting");
    EXPECT_EQ(bookingField(100, "Kontaktperson2"), "Ole Dam");
}

// Every way the form writes meets the same check: a change of tab, another booking shown.
TEST_F(TwoCopiesTest, EveryWayOutChecksTheRowAsRead)
{
    bookingform *f = editTitleAndRemarks();
    theyChangeTitleAndEnd();
    sb.answer(MsgBox::No);
    f->faner_TabChange(0);
    EXPECT_EQ(sb.lastText(), conflictText());
    EXPECT_EQ(bookingField(100, "Beskrivelse"), "Board meeting II");
    EXPECT_EQ(f->Beskrivelse->toPlainText(), "Board meeting II");

    sb.clearShown();
    f->Beskrivelse->setPlainText("Staff meeting");
    exec("UPDATE booking SET Beskrivelse = 'Board meeting III' WHERE Bookingnr = 100");
    sb.answer(MsgBox::No);
    f->ShowBooking(102);
    ASSERT_EQ(sb.shown().size(), 1);
    // Kept on booking 100 to show theirs; the next opening goes through.
    EXPECT_EQ(f->Bookingnr->text(), "100");
    EXPECT_EQ(f->Beskrivelse->toPlainText(), "Board meeting III");
    f->ShowBooking(102);
    EXPECT_EQ(f->Bookingnr->text(), "102");
    EXPECT_EQ(bookingField(100, "Beskrivelse"), "Board meeting III");
}

// The form is open; another copy deletes the booking; the user edits it and presses Ok.
TEST_F(TwoCopiesTest, ADeletedBookingComesBackOnlyWhenTheUserAsks)
{
    bookingform *f = editTitleAndRemarks();
    exec("DELETE FROM booking WHERE Bookingnr = 100");
    sb.answer(MsgBox::No);
    f->Luk_Click();
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.lastText(),
              "Booking 100 is no longer in the bookingfile; another user may have deleted it."
              "\n\nStore it again with your changes? Yes stores it again; No leaves it deleted.");
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
    EXPECT_EQ(sqlValue(file, "SELECT COUNT(*) FROM booking WHERE Bookingnr = 100").toInt(), 0);

    exec("INSERT INTO booking (Bookingnr, Beskrivelse, Bdato, bstart, bslut, Bgruppe, Lokalenr, "
         "kontonr, curacname, bvpris) VALUES (100, 'Board meeting', 2, 600, 660, 1, 10, 2, "
         "'Anna Berg', 1)");
    f = editTitleAndRemarks();
    exec("DELETE FROM booking WHERE Bookingnr = 100");
    sb.answer(MsgBox::Yes);
    f->Luk_Click();
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
    EXPECT_EQ(bookingField(100, "Beskrivelse"), "Staff meeting");
    EXPECT_EQ(bookingField(100, "Bemærkninger"), "Tea");
    EXPECT_EQ(bookingField(100, "Lokalenr").toInt(), 10);
}

// The account chosen in the form was deleted by another copy meanwhile: refused, and the form
// stays with the user's choice until he picks another.
TEST_F(TwoCopiesTest, AnAccountDeletedElsewhereIsRefusedAndTheFormStays)
{
    bookingform *f = open(100);
    f->Kontonr->setBoundText(5);
    f->Kontonr_AccountChange();
    exec("DELETE FROM Konti WHERE ID = 5");
    f->Luk_Click();
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.lastText(), "Account 5 is no longer in the bookingfile; another user may have "
                             "deleted it. Your changes were not stored.");
    EXPECT_TRUE(Forms::isLoaded<bookingform>());
    EXPECT_EQ(bookingField(100, "kontonr").toInt(), 2);
    f->Kontonr->setBoundText(2);
    f->Kontonr_AccountChange();
    f->Luk_Click();
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
}
