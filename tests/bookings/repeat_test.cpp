/*
 * Tests of the repeat-booking dialogs opened from the booking form. The frequency dialog fastgen
 * writes dates into the gendatogent table of the paths file and marks the ones that clash with
 * existing bookings. The user can delete those dates or move them to another item, and then books
 * the series into the bookingfile; vilkdatover does the same for days clicked in a year calendar.
 * Every test starts with booking 100 shown in the form, and the helpers read back both the
 * prepared rows and the new bookings. Most tests follow the same order: open the dialog, choose a
 * frequency, generate, then book or refuse.
 */
#include "bookingfixture.h"

#include "bookings/alternat.h"
#include "bookings/alternatives.h"
#include "bookings/alternativesv.h"
#include "bookings/bookingform.h"
#include "bookings/fastgen.h"
#include "bookings/repeatseries.h"
#include "bookings/slettil.h"
#include "bookings/vilkdatover.h"
#include "core/extrafunktioner.h"
#include "core/generalen.h"
#include "fixtures/sqlhelpers.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/timeedit.h"
#include "platform/controls/yearcalendar.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Generalen;

namespace {

// Every test sets gCurrentDay to this, and generated dates count on from it, so a weekly series
// starts at kToday + 7 = 45007.
constexpr int kToday = 45000;   // the day the day view shows

// Booking 100 of Room A (item 10, type 1), 10:00 to 11:00, open in the booking form.
class RepeatTest : public BookingFileTest
{
protected:
    // The base fixture's setup runs first, so the bookingfile exists before the planner's day and
    // type are set and booking 100 is opened with them in place.
    void SetUp() override
    {
        BookingFileTest::SetUp();
        gCurrentDay = kToday;
        gCurrentTypeNo = 1;
        paths = Extrafunktioner::PathsFile();
        form = Forms::get<bookingform>();
        form->ShowBooking(100);
    }

    // The repeat dialog opened from the booking form's button.
    fastgen *repeat()
    {
        // The form's repeat button opens fastgen only for a booking outside a series; for a series
        // member it opens slettil instead (see AddOnAMemberAddsToItsSeries).
        form->genkn_Click();
        EXPECT_TRUE(Forms::isLoaded<fastgen>());
        return Forms::get<fastgen>();
    }
    // Takes one of fastgen's option slots, such as &fastgen::Option2_Click, calls it on the open
    // dialog and generates over the default period, so the test sees the dialog just after
    // generation.
    fastgen *generate(void (fastgen::*option)())
    {
        fastgen *f = repeat();
        (f->*option)();
        f->Udvalg_Click();
        return f;
    }
    // The field name is pasted into the SQL, so it must be a column of gendatogent; rows come back
    // in ID order, which the tests compare with ascending dates.
    QList<qlonglong> column(const QString &field)
    {
        return sqlNumbers(paths, "SELECT " + field + " FROM gendatogent ORDER BY ID");
    }
    // Builds the expected dates, e.g. days(45007, 7, 7) gives 45007, 45014, and so on up to 45049.
    static QList<qlonglong> days(int from, int step, int count)
    {
        QList<qlonglong> d;
        for (int i = 0; i < count; ++i)
            d << from + i * step;
        return d;
    }
    // Any booking numbered above 102 counts, including ones a test inserts itself, such as 300 or
    // 501, which is why those numbers appear in some expected lists.
    QList<qlonglong> newBookings()
    {
        return sqlNumbers(file, "SELECT Bookingnr FROM booking WHERE Bookingnr > 102 "
                                "ORDER BY Bookingnr");
    }
    // The next key the bookingfile hands out: booking three dates from nextkey 500 leaves it at
    // 503, and a refused series must leave it unchanged.
    qlonglong counter()
    {
        return sqlValue(file, QString::fromUtf8("SELECT nextkey FROM næstenøgle")).toLongLong();
    }

    // The file PathsFile names; the prepared dates and the candidate list live there, not in the
    // bookingfile.
    QString paths;
    bookingform *form = nullptr;
};

TEST_F(RepeatTest, OpensWithItsCaptionsAndNoFrequency)
{
    fastgen *f = repeat();
    EXPECT_EQ(f->windowTitle(), "Vantix - Repeat Booking");
    EXPECT_EQ(f->frekvensbox->title(), "Frequency");
    QStringList captions;
    for (QRadioButton *o :
         {f->Option1, f->Option2, f->Option3, f->Option4, f->Option5, f->Option6}) {
        captions << o->text();
        EXPECT_FALSE(o->isChecked());
    }
    EXPECT_EQ(captions, QStringList({"Daily", "Weekly", "Every 2 weeks", "Every 3 weeks",
                                     "Every 4 weeks", "Select specific dates"}));
    captions.clear();
    for (QPushButton *b : {f->Udvalg, f->remsel, f->remall, f->alternates, f->bookingknap,
                           f->annuller})
        captions << b->text();
    EXPECT_EQ(captions, QStringList({"Generate dates", "Delete selected booking",
                                     "Delete  All Doublebookings", "Find alternative resource",
                                     "Book Generated Dates", "Exit"}));
    // A new dialog has no frequency and a period that starts and ends on the day shown.
    EXPECT_EQ(f->frekvens->text(), "0");
    EXPECT_EQ(f->Startfastgentagende->text(), QString::number(kToday));
    EXPECT_EQ(f->Slutfastgentagende->text(), QString::number(kToday));
    EXPECT_FALSE(f->bookingknap->isEnabled());
    // Columns are numbered from 1, so a count of 4 reaches ColumnCaption(4), the DB column.
    ASSERT_EQ(f->genbook->ColumnCount(), 4);
    EXPECT_EQ(f->genbook->ColumnCaption(1), "Date");
    EXPECT_EQ(f->genbook->ColumnWidth(1), 70);
    EXPECT_EQ(f->genbook->ColumnCaption(4), "DB");

    // Without a frequency nothing is generated: the step would never advance.
    EXPECT_FALSE(f->Udvalg->isEnabled());
    // The button is disabled, so the slot is called directly to show that it refuses on its own.
    f->Udvalg_Click();
    EXPECT_TRUE(column("ID").isEmpty());
    EXPECT_TRUE(sb.shown().isEmpty());
}

TEST_F(RepeatTest, EachFrequencyGeneratesSevenStepsFromTheDayShown)
{
    // step is the distance in days between dates; colour is what the dialog puts in vcolor for
    // that frequency.
    struct Case { void (fastgen::*option)(); int step; qint64 colour; };
    const Case cases[] = {{&fastgen::Option1_Click, 1, 16777215},
                          {&fastgen::Option2_Click, 7, 16711680},
                          {&fastgen::Option3_Click, 14, 6723891},
                          {&fastgen::Option4_Click, 21, 16776960},
                          {&fastgen::Option5_Click, 28, 6697881}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        fastgen *f = generate(c.option);
        EXPECT_EQ(f->vcolor->text(), QString::number(c.colour));
        // The default period ends seven steps after the day shown, and the first date is one step
        // after it, e.g. for step 7: dates 45007 to 45049, end 45049.
        EXPECT_EQ(f->Slutfastgentagende->text(), QString::number(kToday + 7 * c.step));
        EXPECT_EQ(column("Dato"), days(kToday + c.step, c.step, 7));
        EXPECT_EQ(f->genbook->RowCount(), 7);
        EXPECT_TRUE(f->bookingknap->isEnabled());
        // Each case unloads every form and shows booking 100 again, so the next frequency starts
        // from a fresh dialog.
        f->annuller_Click();
        Forms::unloadAll();
        form = Forms::get<bookingform>();
        form->ShowBooking(100);
    }
}

TEST_F(RepeatTest, RowsHoldTheFormsTimesAndTheListShowsThem)
{
    fastgen *f = generate(&fastgen::Option2_Click);
    const QString first = sqlValue(paths, "SELECT Start || '/' || Slut FROM gendatogent "
                                          "ORDER BY ID LIMIT 1").toString();
    // Times are stored as date-time text with the date part 1899-12-30, taken from the form's
    // 10:00 and 11:00.
    EXPECT_EQ(first, "1899-12-30 10:00:00/1899-12-30 11:00:00");
    EXPECT_EQ(column("lokalenr"), QList<qlonglong>(7, 10));
    EXPECT_EQ(f->genbook->CellText(0, 1), "24-03-2023");   // day 45007
    EXPECT_EQ(f->genbook->CellText(0, 2), "10:00");
    EXPECT_EQ(f->genbook->CellText(0, 3), "11:00");
    // Picture 2 marks a free date; 1 marks a double booking, as later tests show.
    EXPECT_EQ(f->genbook->CellPicture(0, 4), 2);
    // Each list row carries the ID of its gendatogent row.
    EXPECT_EQ(f->genbook->RowData(0), column("ID").first());
    // Picking new dates changes nothing until the next generation.
    f->stcoy->pick(Extrafunktioner::DayNumberToDate(kToday + 1));
    EXPECT_EQ(f->Startfastgentagende->text(), QString::number(kToday + 1));
    EXPECT_EQ(f->genbook->RowCount(), 7);
}

TEST_F(RepeatTest, PreparedTimesAreReadInEveryStoredForm)
{
    // Another copy of the program, or an older one, may have written the times otherwise.
    struct Case { const char *stored; QTime time; };
    const Case cases[] = {
        {"1899-12-30 10:05:00", QTime(10, 5)},
        {"1899-12-30T23:59:30", QTime(23, 59, 30)},
        {"1899-12-30 08:15:00.000", QTime(8, 15)},
        {"1899-12-30 07:45", QTime(7, 45)},
        {"1899-12-30 25:00:00", QTime()},
    };
    QList<int32_t> ids;
    for (const Case &c : cases) {
        // execSql returns the new row's ID here, which is collected so ReadDates reads exactly
        // these rows.
        ids << int32_t(execSql(paths, QString("INSERT INTO gendatogent (Dato, Start, Slut, "
                                              "lokalenr, DB) VALUES (%1, '%2', '%2', 10, 0)")
                                          .arg(kToday + 1)
                                          .arg(c.stored)));
    }
    // Rows come back in the order of the IDs given, so row i matches case i.
    const QList<RepeatSeries::GenDate> rows = RepeatSeries::ReadDates(ids);
    ASSERT_EQ(rows.size(), int(std::size(cases)));
    for (int i = 0; i < rows.size(); ++i) {
        // An hour of 25 yields a null QTime instead of an error, so one unreadable time does not
        // stop the rest.
        EXPECT_EQ(rows[i].start, cases[i].time) << cases[i].stored;
        EXPECT_EQ(rows[i].slut, cases[i].time) << cases[i].stored;
    }
}

TEST_F(RepeatTest, ThePeriodMustHoldOneStep)
{
    fastgen *f = repeat();
    f->Option2_Click();
    // From kToday to kToday + 7 holds exactly one weekly step, so one date is made.
    f->Slutfastgentagende->setText(QString::number(kToday + 7));
    f->Udvalg_Click();
    EXPECT_EQ(column("Dato"), QList<qlonglong>({kToday + 7}));

    // One day shorter leaves no room for a step: the dialog refuses and the table keeps the
    // earlier date.
    f->Slutfastgentagende->setText(QString::number(kToday + 6));
    f->Udvalg_Click();
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.lastText(), "Dates are not valid !");
    EXPECT_EQ(column("Dato"), QList<qlonglong>({kToday + 7}));   // nothing changed

    // The pickers disagreeing with the period: refused, period back to the default.
    sb.clearShown();
    // An end picker before the start makes the period invalid; this refusal resets the end to the
    // default weekly end, kToday + 7 × 7, and empties the table, unlike the refusal above.
    f->slcoy->setValue(kToday - 1);
    f->Slutfastgentagende->setText(QString::number(kToday + 21));
    f->Udvalg_Click();
    EXPECT_EQ(sb.lastText(), "Startdate must be smaller than Enddate !");
    EXPECT_EQ(sb.shown().last().style, MsgBox::Exclamation);
    EXPECT_EQ(f->Slutfastgentagende->text(), QString::number(kToday + 49));
    EXPECT_TRUE(column("Dato").isEmpty());
}

TEST_F(RepeatTest, MoreDatesThanTheListShowsAreRefused)
{
    fastgen *f = repeat();
    f->Option1_Click();
    // Daily from kToday to kToday + 2001 would make 2001 dates, one over the limit, so nothing is
    // written.
    f->Slutfastgentagende->setText(QString::number(kToday + 2001));
    f->Udvalg_Click();
    EXPECT_TRUE(sb.lastText().contains("at most 2000 dates"));
    EXPECT_TRUE(column("ID").isEmpty());
    // 2000 dates is still accepted and all of them are listed.
    f->Slutfastgentagende->setText(QString::number(kToday + 2000));
    f->Udvalg_Click();
    EXPECT_EQ(f->genbook->RowCount(), 2000);
}

TEST_F(RepeatTest, DoubleBookingsAreOverlapsOfTheSameItemOnTheSameDay)
{
    // Weekly from kToday: the dates kToday+7, +14, ... at 10:00-11:00 of item 10.
    struct Case { const char *what; int day; int item; int start; int end; bool db; };
    const Case cases[] = {
        {"ends at the new start", kToday + 7, 10, 540, 600, false},
        {"starts at the new end", kToday + 14, 10, 660, 720, false},
        {"overlaps by a minute", kToday + 21, 10, 659, 720, true},
        {"another item", kToday + 28, 11, 600, 660, false},
        {"another day", kToday + 36, 10, 600, 660, false},
        {"inside", kToday + 42, 10, 615, 630, true},
    };
    // The inserted bookings are numbered 200, 201, and so on, clear of the fixture's numbers.
    int n = 200;
    for (const Case &c : cases)
        exec(QString("INSERT INTO booking (Bookingnr, Bdato, bstart, bslut, Lokalenr, Bgruppe) "
                     "VALUES (%1, %2, %3, %4, %5, 1)")
                 .arg(n++).arg(c.day).arg(c.start).arg(c.end).arg(c.item));
    fastgen *f = generate(&fastgen::Option2_Click);
    const QList<qlonglong> db = column("DB");
    ASSERT_EQ(db.size(), 7);
    // A weekly date kToday + 7k sits at index k − 1; kToday + 36 falls on no generated date, so
    // that case checks the date at kToday + 35, index 4.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(db[cases[i].day == kToday + 36 ? 4 : (cases[i].day - kToday) / 7 - 1] != 0,
                  cases[i].db)
            << cases[i].what;
    // Row 2 is kToday + 21, which overlaps by one minute.
    EXPECT_EQ(f->genbook->CellPicture(2, 4), 1);

    // Deleting all double bookings leaves the free dates.
    f->remall_Click();
    // The clashes at kToday + 21 and kToday + 42 are gone; touching ends, another item and another
    // day were all free.
    EXPECT_EQ(column("Dato"), QList<qlonglong>({kToday + 7, kToday + 14, kToday + 28,
                                                kToday + 35, kToday + 49}));
    EXPECT_EQ(f->genbook->RowCount(), 5);
    // Deleting with no row selected deletes nothing; with one selected, that one.
    f->genbook->setSelectedRow(-1);
    f->remsel_Click();
    EXPECT_EQ(f->genbook->RowCount(), 5);
    // Row 1 is kToday + 14 in the remaining list.
    f->genbook->setSelectedRow(1);
    f->remsel_Click();
    EXPECT_EQ(column("Dato"), QList<qlonglong>({kToday + 7, kToday + 28, kToday + 35,
                                                kToday + 49}));
}

TEST_F(RepeatTest, BookingMakesTheHeadAndNumbersTheMembersInOneStep)
{
    // The form is closed before the UPDATE so that, opened again, it reads the new tax, price and
    // number of persons.
    form->Unload();
    exec(QString::fromUtf8("UPDATE næstenøgle SET nextkey = 500;"
                           "UPDATE booking SET tax = 1, bvpris = 2, Pris = 750, Antalpers = 12 "
                           "WHERE Bookingnr = 100"));
    form = Forms::get<bookingform>();
    form->ShowBooking(100);
    // The planner moved to another type while the form was open; an unsaved title and an
    // emptied number of persons travel along.
    gCurrentTypeNo = 2;
    form->Beskrivelse->setPlainText("Board meeting, weekly");
    form->Antalpers->clear();
    fastgen *f = repeat();
    f->Option2_Click();
    f->Slutfastgentagende->setText(QString::number(kToday + 21));
    f->Udvalg_Click();
    // The new bookings take consecutive keys from 500, one for each of the three weekly dates up
    // to kToday + 21.
    f->bookingknap_Click();

    EXPECT_TRUE(sb.shown().isEmpty()) << sb.lastText().toStdString();
    EXPECT_FALSE(Forms::isLoaded<fastgen>());
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
    EXPECT_EQ(newBookings(), QList<qlonglong>({500, 501, 502}));
    EXPECT_EQ(counter(), 503);
    // The head, booking 100, is marked too: its own number as gennr, gentagende set, the weekly
    // colour, and the form's unsaved title and empty person count.
    for (int n : {100, 500, 501, 502}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(bookingField(n, "gennr").toInt(), 100);
        EXPECT_EQ(bookingField(n, "gentagende").toInt(), 1);
        EXPECT_EQ(bookingField(n, "Bcolor").toLongLong(), 16711680);
        EXPECT_EQ(bookingField(n, "Beskrivelse").toString(), "Board meeting, weekly");
        EXPECT_TRUE(bookingField(n, "Antalpers").isNull());
    }
    // Each member copies the head's item, times, tax, price kind, agreed price, account and
    // contact fields.
    for (int n : {500, 501, 502}) {
        EXPECT_EQ(bookingField(n, "Bgruppe").toInt(), 1);   // the item's own type
        EXPECT_EQ(bookingField(n, "Lokalenr").toInt(), 10);
        EXPECT_EQ(bookingField(n, "bstart").toInt(), 600);
        EXPECT_EQ(bookingField(n, "bslut").toInt(), 660);
        EXPECT_EQ(bookingField(n, "tax").toInt(), 1);
        EXPECT_EQ(bookingField(n, "bvpris").toInt(), 2);
        EXPECT_DOUBLE_EQ(bookingField(n, "Pris").toDouble(), 750);
        EXPECT_EQ(bookingField(n, "kontonr").toInt(), 2);
        EXPECT_EQ(bookingField(n, "curacname").toString(), "Anna Berg");
        EXPECT_EQ(bookingField(n, "ID").toInt(), 1);
        EXPECT_EQ(bookingField(n, "Kontaktperson2").toString(), "Eva Lund");
    }
    EXPECT_EQ(sqlNumbers(file, "SELECT Bdato FROM booking WHERE Bookingnr >= 500 ORDER BY 1"),
              QList<qlonglong>({kToday + 7, kToday + 14, kToday + 21}));
}

TEST_F(RepeatTest, AFailureHalfWayBooksNothing)
{
    // Number 501 is taken: the second new booking cannot be written.
    exec(QString::fromUtf8("UPDATE næstenøgle SET nextkey = 500;"
                           "INSERT INTO booking (Bookingnr, Bdato, Lokalenr) VALUES (501, 9, 11)"));
    fastgen *f = repeat();
    f->Option2_Click();
    f->Slutfastgentagende->setText(QString::number(kToday + 21));
    f->Udvalg_Click();
    f->bookingknap_Click();

    EXPECT_TRUE(sb.lastText().startsWith("The series could not be booked"));
    EXPECT_TRUE(Forms::isLoaded<fastgen>());
    EXPECT_TRUE(Forms::isLoaded<bookingform>());
    // Nothing of the series is kept: 501 is only the pre-inserted row, the counter stays at 500
    // and the head is not marked as a series.
    EXPECT_EQ(newBookings(), QList<qlonglong>({501}));
    EXPECT_EQ(counter(), 500);
    EXPECT_TRUE(bookingField(100, "gennr").isNull());
    EXPECT_EQ(bookingField(100, "gentagende").toInt(), 0);
    // The form still open shows the head as not repeated.
    EXPECT_EQ(form->gentagende->text(), "False");
}

// Another copy of the program deleted the booking while the form showed it: no member is
// written without its head.
TEST_F(RepeatTest, AHeadDeletedMeanwhileBooksNothing)
{
    fastgen *f = repeat();
    f->Option2_Click();
    f->Slutfastgentagende->setText(QString::number(kToday + 21));
    f->Udvalg_Click();
    // The head disappears after the dates were prepared but before booking.
    exec("DELETE FROM booking WHERE Bookingnr = 100");
    const qlonglong keys = counter();
    f->bookingknap_Click();

    EXPECT_TRUE(sb.lastText().startsWith("The series could not be booked"));
    EXPECT_TRUE(sb.lastText().contains("Booking 100 is no longer in the bookingfile"));
    EXPECT_TRUE(newBookings().isEmpty());
    // No key is spent for a series that was refused.
    EXPECT_EQ(counter(), keys);
}

TEST_F(RepeatTest, BooksOnlyTheDatesThisDialogPrepared)
{
    fastgen *f = generate(&fastgen::Option2_Click);
    // Another copy of the program, started from the same folder, empties the table and
    // prepares a date of its own.
    execSql(paths, "DELETE FROM gendatogent; INSERT INTO gendatogent (Dato, Start, Slut, "
                   "lokalenr, DB) VALUES (50000, '1899-12-30 08:00:00', '1899-12-30 09:00:00', "
                   "11, 0)");
    f->bookingknap_Click();
    EXPECT_TRUE(sb.lastText().contains("no longer there"));
    EXPECT_TRUE(newBookings().isEmpty());
    // Its list shows what is left of its own dates: none.
    f->Reload();
    EXPECT_EQ(f->genbook->RowCount(), 0);
}

TEST_F(RepeatTest, TheDialogsServeOnlyTheBookingTheyWereOpenedFor)
{
    fastgen *f = generate(&fastgen::Option2_Click);
    // The dialog belongs to booking 100; once the form shows 102 the dialog refuses to book and
    // closes.
    form->ShowBooking(102);   // the form moved on to another booking
    f->bookingknap_Click();
    EXPECT_TRUE(sb.lastText().contains("no longer shows booking 100"));
    EXPECT_TRUE(newBookings().isEmpty());
    EXPECT_FALSE(Forms::isLoaded<fastgen>());

    form->ShowBooking(100);
    generate(&fastgen::Option2_Click);
    // Closing the booking form also closes an open repeat dialog.
    form->Luk_Click();
    EXPECT_FALSE(Forms::isLoaded<fastgen>());   // closes with the booking form
}

TEST_F(RepeatTest, AddOnAMemberAddsToItsSeries)
{
    // Booking 103 joins the series headed by 102 (gennr 102, gentagende 1), so the repeat button
    // offers slettil instead of fastgen.
    exec("INSERT INTO booking (Bookingnr, Beskrivelse, Bdato, bstart, bslut, Bgruppe, Lokalenr, "
         "kontonr, curacname, gennr, gentagende) VALUES "
         "(103, 'Weekly yoga', 45014, 1020, 1080, 1, 11, 2, 'Anna Berg', 102, 1);"
         + QString::fromUtf8("UPDATE næstenøgle SET nextkey = 600;"));
    form->ShowBooking(103);
    form->genkn_Click();
    ASSERT_TRUE(Forms::isLoaded<slettil>());
    // Add opens the frequency dialog for the existing series.
    Forms::get<slettil>()->Add_Click();
    fastgen *f = Forms::get<fastgen>();
    f->Option2_Click();
    f->Slutfastgentagende->setText(QString::number(kToday + 14));
    f->Udvalg_Click();
    f->bookingknap_Click();
    // The two new members, keys 600 and 601, get the series head's number 102 as gennr, not 103.
    EXPECT_EQ(sqlNumbers(file, "SELECT Bookingnr FROM booking WHERE gennr = 102 ORDER BY 1"),
              QList<qlonglong>({102, 103, 600, 601}));
}

// Picked dates are made by clicking days in a calendar instead of by a frequency.
class PickedDatesTest : public RepeatTest
{
protected:
    vilkdatover *pick()
    {
        fastgen *f = repeat();
        // Choosing specific dates closes fastgen and opens vilkdatover in its place.
        f->Option6_Click();
        EXPECT_FALSE(Forms::isLoaded<fastgen>());
        return Forms::get<vilkdatover>();
    }
    // A click with the mouse on the day's cell of the year calendar.
    static void click(vilkdatover *v, int day)
    {
        const QRect cell = v->dat->cellRect(Extrafunktioner::DayNumberToDate(day));
        // An empty rectangle means the day is not in the month shown; an ASSERT in this helper
        // ends only the helper, and the test goes on.
        ASSERT_FALSE(cell.isEmpty()) << "day " << day << " is not shown";
        QTest::mouseClick(v->dat, Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(PickedDatesTest, EachClickPreparesOneDate)
{
    // Form times are seconds of the day: 52200 is 14:30 and 57600 is 16:00.
    form->bstart->setValue(52200);   // 14:30
    form->bslut->setValue(57600);    // 16:00
    vilkdatover *v = pick();
    EXPECT_EQ(v->windowTitle(), "Vantix  -  Repeated booking - Arbitrary Dates Selector");
    // The calendar opens on the month of kToday, March 2023.
    EXPECT_EQ(v->dat->month(), 3);
    EXPECT_EQ(v->dat->year(), 2023);
    EXPECT_EQ(v->dat->value(), kToday);
    EXPECT_EQ(v->vilklist->ColumnWidth(1), 60);
    click(v, kToday + 3);
    click(v, kToday + 10);
    EXPECT_EQ(column("Dato"), QList<qlonglong>({kToday + 3, kToday + 10}));
    EXPECT_EQ(v->vilklist->CellText(0, 2), "14.30");
    EXPECT_EQ(v->vilklist->CellText(0, 3), "16:00");
    EXPECT_TRUE(v->dat->isMarked(kToday + 10));

    // Cancel clears every prepared date, unlike the frequency dialog's Exit, which keeps them.
    v->Cancel_Click();   // leaving this dialog empties the table
    EXPECT_TRUE(column("ID").isEmpty());
}

TEST_F(PickedDatesTest, ASecondClickOnAPickedDayTakesItOffTheList)
{
    vilkdatover *v = pick();
    // Shows January 1900 so that day number 2, booking 100's own date, can be clicked.
    v->dat->setYear(1900);
    v->dat->setMonth(1);
    click(v, 2);   // the booking's own date: it clashes with itself
    v->dat->setYear(2023);
    click(v, kToday + 5);
    click(v, kToday + 8);
    // Clicking kToday + 5 again removes that date and its mark.
    click(v, kToday + 5);
    EXPECT_EQ(column("Dato"), QList<qlonglong>({2, kToday + 8}));
    // Day 2 is a double booking because booking 100 is already there at the same times.
    EXPECT_EQ(column("DB"), QList<qlonglong>({1, 0}));
    EXPECT_FALSE(v->dat->isMarked(kToday + 5));
    EXPECT_TRUE(v->dat->isMarked(kToday + 8));
    EXPECT_EQ(v->vilklist->RowCount(), 2);
    // Deleting the double bookings keeps the free day the user wanted.
    v->remall_Click();
    EXPECT_EQ(column("Dato"), QList<qlonglong>({kToday + 8}));
    // Clicking the last date again removes it, leaving the table empty.
    click(v, kToday + 8);
    EXPECT_TRUE(column("ID").isEmpty());

    exec(QString::fromUtf8("UPDATE næstenøgle SET nextkey = 700"));
    click(v, kToday + 6);
    v->book_Click();
    EXPECT_EQ(newBookings(), QList<qlonglong>({700}));
    // Picked-date series get colour 0 on both head and member, unlike the frequency colours.
    for (int n : {100, 700})
        EXPECT_EQ(bookingField(n, "Bcolor").toInt(), 0);
}

TEST_F(PickedDatesTest, BookingWithoutDatesIsRefused)
{
    vilkdatover *v = pick();
    // Booking with no dates gives a message without a title.
    v->book_Click();
    EXPECT_EQ(sb.lastText(), "No generated dates available");
    EXPECT_EQ(sb.shown().last().title, "");
    // Looking for alternatives with no row selected gives a message with the title Service
    // Message.
    v->alternates_Click();
    EXPECT_EQ(sb.lastText(), "Select a booking.");
    EXPECT_EQ(sb.shown().last().title, "Service Message");
}

class AlternativesTest : public RepeatTest
{
protected:
    // Adds Room C (item 12, fee 90, marked inaktiv) and Hall (item 30) in location 3, so the
    // searches have candidates of two types.
    void SetUp() override
    {
        RepeatTest::SetUp();
        exec("INSERT INTO lokale (lokalenr, Lokalenavn, lokalinr, Gruppeart, gebyr, inaktiv) "
             "VALUES (12, 'Room C', 1, 1, 90, 1), (30, 'Hall', 3, 1, 0, 0);"
             "INSERT INTO lokaliteter (Lokalitetsnr, Lokalitetsnavn, Overgruppenr, gruppeart) "
             "VALUES (3, 'Halls', 1, 1);");
    }
    // The names of the candidates of the last search, in the order the form lists them.
    QStringList candidates()
    {
        // The names are joined with commas and split again; with no candidates the empty text
        // gives an empty list because empty parts are skipped.
        return sqlValue(paths, "SELECT group_concat(Lokalenavn, ',') FROM andetlokaltfor")
            .toString()
            .split(',', Qt::SkipEmptyParts);
    }
};

TEST_F(AlternativesTest, ClashesAreOverlapsAndTouchingIsFree)
{
    // Booking 300 holds item 11 from 600 to 660 on day 900.
    exec("INSERT INTO booking (Bookingnr, Bdato, bstart, bslut, Lokalenr) "
         "VALUES (300, 900, 600, 660, 11)");
    struct Case { int S; int E; bool clash; };
    // S and E are minutes: 660–720 and 540–600 only touch the booking, while 630–690, 540–720 and
    // 610–620 overlap it.
    const Case cases[] = {{660, 720, false}, {540, 600, false}, {630, 690, true},
                          {540, 720, true}, {610, 620, true}};
    for (const Case &c : cases)
        EXPECT_EQ(Alternat::ResourceHasClash(c.S, c.E, 900, 11, file), c.clash)
            << c.S << "-" << c.E;
    // The same times are free on another day or on another item.
    EXPECT_FALSE(Alternat::ResourceHasClash(600, 660, 901, 11, file));
    EXPECT_FALSE(Alternat::ResourceHasClash(600, 660, 900, 10, file));
}

TEST_F(AlternativesTest, ADoubleBookingMovesToAFreeItemOfTheCurrentType)
{
    // Room B is taken at the first date; Room C is free (unavailable items are not left out).
    exec(QString("INSERT INTO booking (Bookingnr, Bdato, bstart, bslut, Lokalenr) "
                 "VALUES (300, %1, 600, 660, 10), (301, %1, 630, 700, 11)")
             .arg(kToday + 7));
    fastgen *f = generate(&fastgen::Option2_Click);
    ASSERT_EQ(f->genbook->CellPicture(0, 4), 1);
    f->genbook->setSelectedRow(0);
    f->genbook_DblClick();
    ASSERT_TRUE(Forms::isLoaded<alternatives>());
    alternatives *a = Forms::get<alternatives>();
    EXPECT_EQ(a->windowTitle(), "Alternative Resources");
    ASSERT_EQ(a->AltList->RowCount(), 1);
    EXPECT_EQ(a->AltList->CellText(0, 1), "Room C");
    EXPECT_EQ(a->AltList->RowData(0), 12);

    // Apply without a selected candidate only shows a message and keeps the form open.
    a->apply_Click();
    EXPECT_EQ(sb.lastText(), "Select Alternative");
    a->AltList->setSelectedRow(0);
    a->apply_Click();
    EXPECT_FALSE(Forms::isLoaded<alternatives>());
    // The moved date is free on its new item, so its picture becomes 2 and its row names item 12.
    EXPECT_EQ(f->genbook->CellPicture(0, 4), 2);
    EXPECT_EQ(column("lokalenr").first(), 12);
    EXPECT_EQ(column("Dato").first(), kToday + 7);

    // The moved date survives the deletion of double bookings and is booked on Room C.
    f->remall_Click();
    // No date is a double booking any more, so none is deleted.
    EXPECT_EQ(f->genbook->RowCount(), 7);
    exec(QString::fromUtf8("UPDATE næstenøgle SET nextkey = 800"));
    f->bookingknap_Click();
    // The moved date is booked on Room C with the item's type 1, the other dates stay on Room A.
    EXPECT_EQ(bookingField(800, "Lokalenr").toInt(), 12);
    EXPECT_EQ(bookingField(800, "Bgruppe").toInt(), 1);
    EXPECT_EQ(bookingField(801, "Lokalenr").toInt(), 10);
}

// Room A costs 100 an hour, Room C 90: under list price a date moved to Room C costs 90; an
// agreed price is the same on every date.
TEST_F(AlternativesTest, AMovedDateTakesItsOwnItemsListPrice)
{
    exec(QString("INSERT INTO booking (Bookingnr, Bdato, bstart, bslut, Lokalenr) "
                 "VALUES (300, %1, 600, 660, 10), (301, %1, 600, 660, 11)")
             .arg(kToday + 7));
    struct Case
    {
        const char *what;
        void (bookingform::*option)();
        QString typed;
        double head, moved;
    };
    // head is the price expected on Room A's dates, moved the price on the date moved to Room C.
    const Case cases[] = {{"list price", &bookingform::ListpriceRes_Click, QString(), 100, 90},
                          {"agreed price", &bookingform::aftres_Click, "250", 250, 250}};
    int32_t next = 800;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the end to 11:00 (39600 seconds), one hour after the 10:00 start, so the list price
        // is one hour's fee.
        form->bslut->setValue(39600);   // 11:00: one hour
        (form->*c.option)();
        if (!c.typed.isEmpty())
            form->Pris->setText(c.typed);
        fastgen *f = generate(&fastgen::Option2_Click);
        f->genbook->setSelectedRow(0);
        f->genbook_DblClick();
        ASSERT_TRUE(Forms::isLoaded<alternatives>());
        alternatives *a = Forms::get<alternatives>();
        a->AltList->setSelectedRow(0);
        ASSERT_EQ(a->AltList->CellText(0, 1), "Room C");
        a->apply_Click();
        exec(QString::fromUtf8("UPDATE næstenøgle SET nextkey = %1").arg(next));
        // The first new key is the moved date at kToday + 7; the next is the first date still on
        // Room A.
        f->bookingknap_Click();
        EXPECT_EQ(bookingField(next, "Lokalenr").toInt(), 12);
        EXPECT_DOUBLE_EQ(bookingField(next, "Pris").toDouble(), c.moved);
        EXPECT_EQ(bookingField(next + 1, "Lokalenr").toInt(), 10);
        EXPECT_DOUBLE_EQ(bookingField(next + 1, "Pris").toDouble(), c.head);
        // Removes the series and unmarks the head so the next case starts from a plain booking
        // 100; next moves on by 100 to avoid reused keys.
        exec("DELETE FROM booking WHERE Bookingnr >= 800; "
             "UPDATE booking SET gennr = NULL, gentagende = 0 WHERE Bookingnr = 100");
        form = Forms::get<bookingform>();
        form->ShowBooking(100);
        next += 100;
    }
}

// Another copy deletes the item chosen for a date, or the booking's account, after the dates
// were prepared: the series would name what does not exist, so nothing of it is booked.
TEST_F(AlternativesTest, ASeriesOntoAnItemOrAnAccountDeletedElsewhereBooksNothing)
{
    exec(QString("INSERT INTO booking (Bookingnr, Bdato, bstart, bslut, Lokalenr) "
                 "VALUES (300, %1, 600, 660, 10)")
             .arg(kToday + 7));
    fastgen *f = generate(&fastgen::Option2_Click);
    f->genbook->setSelectedRow(0);
    f->genbook_DblClick();
    alternatives *a = Forms::get<alternatives>();
    // Selects the candidate whose row data is item 12, whatever its place in the list.
    for (int row = 0; row < a->AltList->RowCount(); ++row) {
        if (a->AltList->RowData(row) == 12)
            a->AltList->setSelectedRow(row);
    }
    ASSERT_EQ(a->AltList->RowData(a->AltList->SelectedRow()), 12);
    a->apply_Click();
    const qlonglong keys = counter();
    const QString none = "The series could not be booked; no booking was made.\n";

    // The item the moved date points to is deleted after the move.
    exec("DELETE FROM lokale WHERE lokalenr = 12");
    f->bookingknap_Click();
    EXPECT_EQ(sb.lastText(), none + "Resource item 12 is no longer in the bookingfile; another "
                                    "user may have deleted it.");
    EXPECT_EQ(newBookings(), QList<qlonglong>({300}));
    EXPECT_EQ(counter(), keys);
    EXPECT_TRUE(bookingField(100, "gennr").isNull());
    // The dialog stays open after a refusal, so the same dates can be booked again.
    EXPECT_TRUE(Forms::isLoaded<fastgen>());

    // Every date is put on item 11, which exists, so the next refusal can only come from the
    // account.
    execSql(paths, "UPDATE gendatogent SET lokalenr = 11");
    // The grptilk rows of group 2 are deleted before the account they belong to.
    exec("DELETE FROM grptilk WHERE gnr = 2; DELETE FROM Konti WHERE ID = 2");
    f->bookingknap_Click();
    EXPECT_EQ(sb.lastText(), none + "Account 2 is no longer in the bookingfile; another user may "
                                    "have deleted it.");
    EXPECT_EQ(newBookings(), QList<qlonglong>({300}));
    EXPECT_EQ(counter(), keys);
}

TEST_F(AlternativesTest, CandidatesComeFromThePlannersTypeWithoutTheBookedItem)
{
    fastgen *f = generate(&fastgen::Option2_Click);
    // Row 2 is kToday + 21, a free date on Room A.
    f->genbook->setSelectedRow(2);
    f->alternates_Click();
    // Candidates are items of the planner's current type, without Room A, the item already booked.
    EXPECT_EQ(candidates(), QStringList({"Room B", "Room C"}));
    Forms::unload<alternatives>();

    // With type 3 only the Hall of location 3 is offered.
    gCurrentTypeNo = 3;
    f->alternates_Click();
    EXPECT_EQ(candidates(), QStringList({"Hall"}));
    Forms::unload<alternatives>();

    // A date gone from the table is told, not searched.
    execSql(paths, "DELETE FROM gendatogent");
    f->alternates_Click();
    EXPECT_TRUE(sb.lastText().contains("no longer among the prepared dates"));
    EXPECT_FALSE(Forms::isLoaded<alternatives>());
}

TEST_F(AlternativesTest, PickedDatesHaveTheirOwnAlternativesForm)
{
    exec(QString("INSERT INTO booking (Bookingnr, Bdato, bstart, bslut, Lokalenr) "
                 "VALUES (300, %1, 600, 660, 10)").arg(kToday + 1));
    form->genkn_Click();
    Forms::get<fastgen>()->Option6_Click();
    vilkdatover *v = Forms::get<vilkdatover>();
    // clickDate reports whether the day was shown; day kToday + 1 clashes with booking 300 on Room
    // A.
    ASSERT_TRUE(v->dat->clickDate(Extrafunktioner::DayNumberToDate(kToday + 1)));
    v->vilklist->setSelectedRow(0);
    v->vilklist_DblClick();
    ASSERT_TRUE(Forms::isLoaded<alternativesV>());
    alternativesV *a = Forms::get<alternativesV>();
    a->AltList->setSelectedRow(0);
    // A double click on a candidate applies it at once, with no separate apply step.
    a->AltList_DblClick();
    EXPECT_EQ(v->vilklist->CellPicture(0, 4), 2);
    // The only candidate, at row 0, is item 11, Room B.
    EXPECT_EQ(column("lokalenr"), QList<qlonglong>({11}));
}

} // namespace

namespace {

TEST_F(RepeatTest, EnterPressesTheFocusedButtonAndEscapeLeaves)
{
    fastgen *f = repeat();
    f->Option2_Click();
    f->Udvalg->setFocus();
    // Return presses the button with focus, Generate dates here, which makes the seven weekly
    // dates.
    QTest::keyClick(f, Qt::Key_Return);
    EXPECT_EQ(column("ID").size(), 7);
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_FALSE(Forms::isLoaded<fastgen>());
    // Escape closes the dialog like Exit, and the prepared dates stay in the table.
    EXPECT_EQ(column("ID").size(), 7);   // the frequency dialog's Exit keeps the dates
}

} // namespace

namespace {

TEST_F(RepeatTest, DoubleBookingsAreBookedTooUnlessDeleted)
{
    // Booking 300 clashes with the first weekly date on Room A; with nextkey 900 the series takes
    // 900 and 901.
    exec(QString("INSERT INTO booking (Bookingnr, Bdato, bstart, bslut, Lokalenr) "
                 "VALUES (300, %1, 600, 660, 10);")
             .arg(kToday + 7)
         + QString::fromUtf8("UPDATE næstenøgle SET nextkey = 900"));
    fastgen *f = repeat();
    f->Option2_Click();
    f->Slutfastgentagende->setText(QString::number(kToday + 14));
    f->Udvalg_Click();
    // Only the first of the two dates is a double booking.
    EXPECT_EQ(column("DB"), QList<qlonglong>({1, 0}));
    f->bookingknap_Click();
    // Without a delete, the clashing date is booked along with the free one.
    EXPECT_EQ(sqlNumbers(file, "SELECT Bdato FROM booking WHERE Bookingnr >= 900 ORDER BY 1"),
              QList<qlonglong>({kToday + 7, kToday + 14}));
}

} // namespace
