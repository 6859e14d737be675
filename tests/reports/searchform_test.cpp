/*
 * Drives the booking search form against a sandboxed bookingfile with a fixed clock. SetUp writes
 * accounts, resources and six bookings, then sets the program's globals; each test opens the form
 * through open() and compares the booking numbers listed after waitForSearch. The tests cover
 * keyword matching, the kind buttons, the period checks, the 2000-row list, reading the file
 * afresh at each keystroke, opening a found booking from the day and week views, fills that later
 * keystrokes replace, failed fills and the query plan of the fill's SQL. A fill completes after
 * its keystroke returns, so every look at the list either waits through listed() or reads keys()
 * on purpose without waiting.
 */
#include "fixtures/sandbox.h"
#include "fixtures/searchwait.h"
#include "fixtures/sqlhelpers.h"

#include "bookings/bookingform.h"
#include "core/commands.h"
#include "core/extrafunktioner.h"
#include "core/generalen.h"
#include "planner/calendar.h"
#include "planner/calmdag.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/dblist.h"
#include "platform/controls/form.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/monthpicker.h"
#include "platform/controls/plannergrid.h"
#include "platform/db/database.h"
#include "reports/searchform.h"
#include "reports/searchinfoform.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Generalen;
using Extrafunktioner::DateToDayNumber;

namespace {

// Two rooms of one type and a projector of another kind; Anna (2) is logged in, Ben (3) may
// not be edited by her. Today is 2024-01-10.
class SearchformTest : public ::testing::Test
{
protected:
    // The file is written before resetState and the globals are set only after it, so the reset
    // cannot clear the settings the form reads.
    void SetUp() override
    {
        file = sb.newBookingfile("search.mdb");
        sb.setNow(QDateTime(QDate(2024, 1, 10), QTime(9, 0)));
        // The day number of the sandbox's date, so every dayOffset passed to book() counts from
        // the form's today.
        today = DateToDayNumber(QDate(2024, 1, 10));
        // Rooms are of kind 1 and the projector of kind 2. Type 3 puts item 30 in a type of its
        // own within group 1. Account 3's bookings are ones account 2 may not edit.
        exec("INSERT INTO Konti (ID, Kontonavn, Kontotype) VALUES (2, 'Anna Berg', 'p'), "
             "(3, 'Ben Holm', 'p');"
             "INSERT INTO grptilk (gnr, pnr) VALUES (2, 2), (3, 3);"
             "INSERT INTO overgruppenavne (overgruppenr, OverGruppenavn, Gruppeart) VALUES "
             "(1, 'Rooms', 1), (2, 'AV', 2);"
             "INSERT INTO lokaliteter (Lokalitetsnr, Lokalitetsnavn, Overgruppenr, gruppeart) "
             "VALUES (1, 'Meeting', 1, 1), (2, 'Projectors', 2, 2), (3, 'Halls', 1, 1);"
             "INSERT INTO lokale (lokalenr, Lokalenavn, lokalinr, Gruppeart) VALUES "
             "(10, 'Aula', 1, 1), (11, 'Lab', 1, 1), (20, 'Beamer', 2, 2), (30, 'Hall', 3, 1)");
        // Sorted by day, then start: 100 (day 1, 600), 1100 (day 1, 720), 102 (day 2, 480), 101
        // (day 2, 510), 103 (day 3). That is the activation's order; 104, on day 200, falls
        // outside the 183-day period.
        book(100, "'Board meeting'", 10, 1, 600, 2);
        book(1100, "'Yoga'", 11, 1, 720, 2);
        // NULL is passed as SQL, so booking 102 has no title and can be found only by its number
        // or account.
        book(102, "NULL", 20, 2, 480, 2);
        book(101, QString::fromUtf8("'ÆBLEKAGE fest'"), 11, 2, 510, 3);
        book(103, "'50% off_sale'", 30, 3, 600, 3);
        book(104, "'Later'", 10, 200, 600, 2);
        resetState();
        gDatabasePath = file;
        gUserNo = 2;
        gUserName = "Anna Berg";
        gDateFormat = "dd-mm-yyyy";
        gDateFormat2 = "D N-m-y";
        gFirstDay = "1";
        // The chained assignment sets all three to 480 minutes; the day then runs to 1080.
        gOpeningTime = gScheduleStart = gPrimeStart = 480;
        gClosingTime = gScheduleEnd = 1080;
        gPrimeEnd = 960;
        gTimeUnits = 30;
        gMilitaryTime = true;
        // The views start on group 2, type 2, so a found room booking that moves them to 1 and 1
        // shows in the assertions.
        gCurrentDay = today;
        gCurrentGroupNo = 2;
        gCurrentTypeNo = 2;
    }
    void TearDown() override
    {
        Forms::unloadAll();
        resetState();
    }
    void exec(const QString &sql) { execSql(file, sql); }
    // The title is an SQL expression that the caller quotes, so NULL can be passed. INSERT ...
    // SELECT takes Bgruppe from the item's lokalinr, so for an item not in lokale nothing is
    // inserted. Every booking lasts 60 minutes.
    void book(int nr, const QString &title, int item, int dayOffset, int start, int account)
    {
        exec(QString("INSERT INTO booking (Bookingnr, Beskrivelse, Bdato, bstart, bslut, "
                     "Bgruppe, Lokalenr, kontonr) SELECT %1, %2, %3, %4, %4 + 60, lokalinr, "
                     "%5, %6 FROM lokale WHERE lokalenr = %5")
                 .arg(nr).arg(title).arg(today + dayOffset).arg(start).arg(item).arg(account));
    }
    // Another bookingfile, with one booking: 900, "Choir", tomorrow.
    QString otherBookingfile()
    {
        const QString other = sb.newBookingfile("other.mdb");
        execSql(other, QString("INSERT INTO lokale (lokalenr, Lokalenavn, lokalinr, Gruppeart) "
                               "VALUES (10, 'Aula', 1, 1);"
                               "INSERT INTO booking (Bookingnr, Beskrivelse, Bdato, bstart, "
                               "bslut, Lokalenr) VALUES (900, 'Choir', %1, 600, 660, 10)")
                           .arg(today + 1));
        return other;
    }
    // The search shown and activated, its list filled.
    Searchform *open()
    {
        auto *f = Forms::get<Searchform>();
        f->Show();
        // When the window does not become active, activation is called by hand so that the
        // activation fill runs either way; waitForSearch then waits for its rows.
        if (!QTest::qWaitForWindowActive(f))
            f->Form_Activate();
        waitForSearch(*f);
        return f;
    }
    // Reads the rows as they are now, without waiting, to see what is shown while a fill still
    // runs.
    static QList<int> keys(const ListGrid &l)
    {
        QList<int> out;
        for (int r = 0; r < l.RowCount(); ++r)
            out << l.RowData(r);
        return out;
    }
    // The keys of the list once the newest fill has come.
    static QList<int> listed(Searchform *f)
    {
        waitForSearch(*f);
        return keys(*f->SList);
    }
    // Selects the listed booking n and presses Open Info.
    static void openBooking(Searchform *f, int n)
    {
        // indexOf gives -1 for a booking that is not listed; the assertion then ends the helper
        // before anything is selected or clicked.
        const int row = int(listed(f).indexOf(n));
        ASSERT_GE(row, 0);
        f->SList->setSelectedRow(row);
        f->Info->click();
    }

    Sandbox sb;
    QString file;
    int32_t today = 0;
};

TEST_F(SearchformTest, ActivationListsTheNextHalfYearOfEveryKind)
{
    Searchform *f = open();
    EXPECT_EQ(f->windowTitle(), "Vantix  -  Search  Bookings");
    QStringList columns;
    for (int c = 1; c <= f->SList->ColumnCount(); ++c)
        columns << f->SList->ColumnCaption(c) + " " + QString::number(f->SList->ColumnWidth(c));
    EXPECT_EQ(columns, QStringList({"Date 60", "Resource 120", "Booking 100", "From 40", "To 40",
                                    "Account 100"}));
    EXPECT_EQ(f->startd->text().toInt(), today);
    // The half year is 183 days from today.
    EXPECT_EQ(f->slutd->text().toInt(), today + 183);
    EXPECT_EQ(f->startdate->text(), "10-01-2024");
    EXPECT_EQ(listed(f), QList<int>({100, 1100, 102, 101, 103}));
    QStringList first;
    for (int c = 1; c <= 6; ++c)
        first << f->SList->CellText(0, c);
    // The first row is booking 100, tomorrow; its start 600 and end 660 minutes show as 10.00 and
    // 11.00.
    EXPECT_EQ(first, QStringList({"11-01-2024", "Aula", "Board meeting", "10.00", "11.00",
                                  "Anna Berg"}));

    // Activation resets the period and the kinds, the keyword stays.
    f->SSB->setText("a");
    // Keyword "a", rooms only and an end of 11-01-2024 leave the two room bookings of day 1, 100
    // and 1100.
    f->Optdom->click();
    f->slutdate->pick(QDate(2024, 1, 11));
    EXPECT_EQ(listed(f), QList<int>({100, 1100}));
    // The end date goes back to today + 183 and the kind back to its start, but the keyword "a" is
    // kept.
    f->Form_Activate();
    EXPECT_EQ(f->gart2->text(), "2");
    EXPECT_EQ(f->slutd->text().toInt(), today + 183);
    EXPECT_EQ(f->SSB->text(), "a");
}

TEST_F(SearchformTest, TheKeywordIsFoundInNumberTitleOrAccountWithoutRegardToCase)
{
    struct Case { const char *keyword; QList<int> found; };
    // "100" also finds 1100, because the number is matched as text. Æ folds case like an ASCII
    // letter. "%" and "_" match literally, only in 103's title, and a lone quote finds nothing.
    const Case cases[] = {
        {"", {100, 1100, 102, 101, 103}},
        {" ", {100, 1100, 102, 101, 103}},   // the blank before every number
        {"board", {100}},
        {"BOARD", {100}},
        {"æble", {101}},
        {"Æble", {101}},
        {"ÆBLEkage", {101}},
        {"100", {100, 1100}},
        {"1100", {1100}},
        {"anna", {100, 1100, 102}},           // 102 has no title: found by its account
        {"%", {103}},
        {"_", {103}},
        {"'", {}},
        {"zzz", {}},
    };
    Searchform *f = open();
    for (const Case &c : cases) {
        const QString keyword = QString::fromUtf8(c.keyword);
        // Names the keyword in any failure raised inside the loop.
        SCOPED_TRACE(keyword.toStdString());
        f->SSB->setText(keyword);
        EXPECT_EQ(listed(f), c.found);
    }
    // With no title or account, only the number 5 is left to hold "x", so Matches is false.
    EXPECT_FALSE(SearchFill::Matches("x", 5, QVariant(), QVariant()));
}

TEST_F(SearchformTest, TheKindsLimitTheList)
{
    Searchform *f = open();
    // Kind 2 is the projector alone. No item is of kind 3, so the stand-alone kind lists nothing,
    // and kind 1 lists the four room bookings.
    f->Optadd->click();
    EXPECT_EQ(listed(f), QList<int>({102}));
    f->OptSA->click();
    EXPECT_TRUE(listed(f).isEmpty());
    f->Optdom->click();
    EXPECT_EQ(listed(f), QList<int>({100, 1100, 101, 103}));
    f->SSB->setText("yoga");
    // Reset puts back all kinds and clears the keyword, so all five bookings are listed.
    f->Reset->click();
    EXPECT_TRUE(f->optall->isChecked());
    EXPECT_EQ(f->SSB->text(), "");
    EXPECT_EQ(listed(f).size(), 5);
}

TEST_F(SearchformTest, APeriodOfOneDayIsAcceptedAndAStartAfterTheEndRefused)
{
    Searchform *f = open();
    // The end is picked first so that the start can then equal it; a start equal to the end shows
    // no message.
    f->slutdate->pick(QDate(2024, 1, 12));
    f->startdate->pick(QDate(2024, 1, 12));
    EXPECT_TRUE(sb.shown().isEmpty());
    // Day 2 holds 102 and 101.
    EXPECT_EQ(listed(f), QList<int>({102, 101}));

    f->SSB->setText("fest");
    // A start after the end is refused with one message. The start field and the picker go back to
    // 12-01-2024, and the list still holds only what "fest" finds.
    f->startdate->pick(QDate(2024, 1, 13));
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.lastText(), "Startdate must be earlier than Enddate!");
    EXPECT_EQ(sb.shown().last().title, "Date Info");
    EXPECT_EQ(f->startd->text().toInt(), today + 2);
    EXPECT_EQ(f->startdate->date(), QDate(2024, 1, 12));
    EXPECT_EQ(listed(f), QList<int>({101}));

    // An end before the start is refused in the same way, and the end stays at today + 2.
    f->slutdate->pick(QDate(2024, 1, 11));
    EXPECT_EQ(sb.lastText(), "Enddate must be later than Startdate!");
    EXPECT_EQ(f->slutd->text().toInt(), today + 2);
    EXPECT_EQ(listed(f), QList<int>({101}));
}

TEST_F(SearchformTest, The2001stMatchingBookingIsNotListed)
{
    // Inserts bookings 5001 to 7000, all titled Many, on today + 10 for account 2, with starts of
    // i % 1000 so that times repeat.
    exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                 " INSERT INTO booking (Bookingnr, Beskrivelse, Bdato, bstart, bslut, Lokalenr,"
                 " kontonr) SELECT 5000 + i, 'Many', %1, i % 1000, i % 1000 + 1, 10, 2 FROM n")
             .arg(today + 10));
    Searchform *f = open();
    f->SSB->setText("many");
    // Every one of the 2000 bookings matches, and 2000 rows are listed.
    EXPECT_EQ(listed(f).size(), 2000);
    // The read that stopped at the 2000th row keeps no lock: another connection writes at once.
    exec("DELETE FROM booking WHERE Bookingnr = 5001");
}

// What another connection commits between two keystrokes is in the next list: a booking, a
// renamed item, a new account, a deletion.
TEST_F(SearchformTest, WhatAnotherConnectionCommitsBetweenKeystrokesIsListed)
{
    Searchform *f = open();
    f->SSB->setText("zed");
    // "zed" finds nothing until the other connection commits an account, a new name for item 30
    // and booking 105.
    EXPECT_TRUE(listed(f).isEmpty());
    exec("INSERT INTO Konti (ID, Kontonavn, Kontotype) VALUES (6, 'Zed Lund', 'p');"
         "UPDATE lokale SET Lokalenavn = 'Great Hall' WHERE lokalenr = 30");
    book(105, "'Quiz'", 30, 3, 600, 6);
    // The keyword differs from the last one, so a new fill runs; it finds booking 105 through its
    // new account's name and shows the new item name.
    f->SSB->setText("zed ");
    ASSERT_EQ(listed(f), QList<int>({105}));
    EXPECT_EQ(f->SList->CellText(0, 2), "Great Hall");
    EXPECT_EQ(f->SList->CellText(0, 6), "Zed Lund");
    // After the deletion, the same keyword lists nothing again.
    exec("DELETE FROM booking WHERE Bookingnr = 105");
    f->SSB->setText("zed");
    EXPECT_TRUE(listed(f).isEmpty());
}

// A file moved into the bookingfile's place, or another bookingfile chosen, is what the next
// keystroke lists.
TEST_F(SearchformTest, AnotherFileAtThePathOrAnotherPathIsReadAfresh)
{
    Searchform *f = open();
    // The bookingfile is replaced at the same path by a copy without booking 100.
    const QString copy = file + ".new";
    ASSERT_TRUE(QFile::copy(file, copy));
    execSql(copy, "DELETE FROM booking WHERE Bookingnr = 100");
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(copy, file));
    f->SSB->setText("o");
    // "o" finds 1100 by its title, 101 by its account's name and 103 by its title; 100 went with
    // the old file.
    EXPECT_EQ(listed(f), QList<int>({1100, 101, 103}));

    const QString other = otherBookingfile();
    // Changing gDatabasePath alone is enough: "oi" finds the other file's booking 900, "Choir".
    gDatabasePath = other;
    f->SSB->setText("oi");
    EXPECT_EQ(listed(f), QList<int>({900}));
}

TEST_F(SearchformTest, OpenInfoOrADoubleClickWithoutASelectionOpensNothing)
{
    Searchform *f = open();
    f->Info->click();
    f->SList_DblClick();
    // Each of the two ways shows one message, so two are shown, while neither view nor any form
    // changes.
    ASSERT_EQ(sb.shown().size(), 2);
    EXPECT_EQ(sb.lastText(), "No Booking Selected");
    EXPECT_EQ(sb.shown().last().title, "Service Message");
    EXPECT_EQ(gCurrentDay, today);
    EXPECT_EQ(gCurrentTypeNo, 2);
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
    EXPECT_FALSE(Forms::isLoaded<Searchinfoform>());
}

TEST_F(SearchformTest, FromTheDayViewAFoundBookingMovesTheViewAndOpensTheBookingForm)
{
    // The day view is shown and activated before the booking bar opens the search from it.
    auto *day = Forms::get<Calendar>();
    day->Show();
    day->Form_Activate();
    // The booking tool bar's Search opens the form.
    Commands::run(Commands::BookingBar, 14, *day);
    ASSERT_TRUE(Forms::isLoaded<Searchform>());
    Searchform *f = open();
    // Booking 1100 is tomorrow on item 11, of type 1 in group 1. The day view moves there and
    // shows two columns; type 1 holds items 10 and 11.
    openBooking(f, 1100);
    EXPECT_EQ(gCurrentDay, today + 1);
    EXPECT_EQ(gCurrentGroupNo, 1);
    EXPECT_EQ(gCurrentTypeNo, 1);
    EXPECT_EQ(day->aktueldato->Value(), today + 1);
    EXPECT_EQ(day->aktuelovergruppe->Text(), "Rooms");
    EXPECT_EQ(day->aktuelgruppe->Text(), "Meeting");
    EXPECT_EQ(day->grouptype->text(), "Rooms/Meeting");
    EXPECT_EQ(day->cc->ColumnCount(), 2);
    EXPECT_EQ(day->cc->FirstDay(), today + 1);
    ASSERT_TRUE(Forms::isLoaded<bookingform>());
    EXPECT_EQ(Forms::get<bookingform>()->Bookingnr->text(), "1100");
    // On the edit path, the search form closes behind the booking form.
    EXPECT_FALSE(Forms::isLoaded<Searchform>());
    EXPECT_FALSE(Forms::isLoaded<Searchinfoform>());
}

TEST_F(SearchformTest, WithoutRightsTheReadOnlyViewOpens)
{
    Forms::get<Calendar>()->Form_Activate();
    // Booking 101 belongs to account 3, which account 2 may not edit, so the read-only info form
    // opens instead.
    openBooking(open(), 101);
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
    ASSERT_TRUE(Forms::isLoaded<Searchinfoform>());
    EXPECT_EQ(Forms::get<Searchinfoform>()->Bookingnr->text(), "101");
    EXPECT_FALSE(Forms::isLoaded<Searchform>());
}

TEST_F(SearchformTest, FromTheWeekViewTheItemAndWeekFollowAndTheSearchStaysOpen)
{
    // The week view starts on item 20, in the week from Monday 8 January 2024.
    gCurrentItemNo = 20;
    gWeekStartDay = DateToDayNumber(QDate(2024, 1, 8));
    auto *week = Forms::get<CalMdag>();
    week->Form_Activate();
    Searchform *f = open();
    // The end is moved to the year's end so that booking 104, at today + 200, is listed.
    f->slutdate->pick(QDate(2024, 12, 31));
    openBooking(f, 104);   // a Monday-first week later in the year
    // The item follows the booking to 10, and the week start becomes the start of the week that
    // holds today + 200.
    EXPECT_EQ(gCurrentItemNo, 10);
    EXPECT_EQ(gCurrentDay, today + 200);
    EXPECT_EQ(gWeekStartDay,
              DateToDayNumber(Extrafunktioner::WeekStartDate(QDate(2024, 1, 10).addDays(200))));
    EXPECT_EQ(week->dd->FirstDay(), gWeekStartDay);
    ASSERT_TRUE(Forms::isLoaded<bookingform>());
    EXPECT_EQ(Forms::get<bookingform>()->Bookingnr->text(), "104");
    EXPECT_TRUE(Forms::isLoaded<Searchform>());

    // The read-only road closes the search.
    openBooking(f, 103);
    EXPECT_TRUE(Forms::isLoaded<Searchinfoform>());
    // On the read-only path the search form closes even from the week view.
    EXPECT_FALSE(Forms::isLoaded<Searchform>());
}

TEST_F(SearchformTest, ABookingDeletedAfterTheFillIsReportedAndTheListRefreshed)
{
    Forms::get<Calendar>()->Form_Activate();
    Searchform *f = open();
    // The deletion comes after the fill, so 103 is still listed when it is opened.
    exec("DELETE FROM booking WHERE Bookingnr = 103");
    openBooking(f, 103);
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.lastText(),
              "The booking is no longer in the bookingfile. It may have been deleted.");
    EXPECT_EQ(sb.shown().last().title, "Service Message");
    // The list is filled again without 103, and the day stays where it was.
    EXPECT_EQ(listed(f), QList<int>({100, 1100, 102, 101}));
    EXPECT_EQ(gCurrentDay, today);
    EXPECT_FALSE(Forms::isLoaded<bookingform>());
    EXPECT_FALSE(Forms::isLoaded<Searchinfoform>());
}

TEST_F(SearchformTest, ABookingWhoseItemIsGoneOpensWithoutMovingGroupOrType)
{
    Forms::get<Calendar>()->Form_Activate();
    Searchform *f = open();
    // Item 10 is deleted after the fill, so booking 100 has no item left to give its group and
    // type.
    exec("DELETE FROM lokale WHERE lokalenr = 10");
    openBooking(f, 100);
    // The day still moves to the booking's day, tomorrow, but group and type stay at 2 and 2.
    EXPECT_EQ(gCurrentDay, today + 1);
    EXPECT_EQ(gCurrentGroupNo, 2);
    EXPECT_EQ(gCurrentTypeNo, 2);
    ASSERT_TRUE(Forms::isLoaded<bookingform>());
    EXPECT_EQ(Forms::get<bookingform>()->Bookingnr->text(), "100");
}

// On a file of varied bookings (every kind, items and accounts that are gone, titles and
// account names that are Null, ties of day and time), each keyword and kind lists the rows of
// the stored query that the keyword finds, in its order.
TEST_F(SearchformTest, ListsTheStoredQuerysRowsThatTheKeywordFindsInItsOrder)
{
    // Bookings 5001 to 5900 cycle through six titles, one of them NULL and one starting with the
    // Kelvin sign. Their items cycle through 99 and NULL, neither of which is in lokale, and
    // through 10, 11, 20 and 30. Accounts run from 2 to 6: account 4 has a NULL name and 6 is not
    // in the file. Days run from today to today + 39, with four starts half an hour apart. After
    // arg has filled in the day, the replace turns the item tuple into a CASE over i % 4.
    exec(QString::fromUtf8(
             "INSERT INTO Konti (ID, Kontonavn, Kontotype) VALUES (4, NULL, 'p'), "
             "(5, 'Åse Øst', 'p');"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 900) "
             "INSERT INTO booking (Bookingnr, Beskrivelse, Bdato, bstart, bslut, Lokalenr, "
             "kontonr) SELECT 5000 + i, CASE i % 6 WHEN 0 THEN NULL WHEN 1 THEN 'Æble ' || i "
             "WHEN 2 THEN 'board ' || i WHEN 3 THEN char(8490) || 'elvin 50%' WHEN 4 THEN 'Kick' "
             "ELSE 'Yoga' END, "
             "%1 + i % 40, 480 + i % 4 * 30, 600, CASE i % 7 WHEN 0 THEN 99 WHEN 1 THEN NULL "
             "ELSE (10, 11, 20, 30) END, 2 + i % 5 FROM n")
             .arg(today)
             .replace("(10, 11, 20, 30)", "CASE i % 4 WHEN 0 THEN 10 WHEN 1 THEN 11 WHEN 2 "
                                          "THEN 20 ELSE 30 END"));
    // More bookings that hold "Many" than the index offers the fill, few of them in the period.
    exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4100) "
                 "INSERT INTO booking (Bookingnr, Beskrivelse, Bdato, bstart, bslut, Lokalenr, "
                 "kontonr) SELECT 10000 + i, 'Many ' || i, %1 + i %% 400 - 200, 540, 600, 10, 2 "
                 "FROM n")
             .arg(today)
             .replace("%%", "%"));
    // The 4100 Many bookings of the second insert spread over 400 days around today, so only those
    // from today to today + 35 fall in the period.
    Searchform *f = open();
    // The end is picked 35 days on, so the form's period equals the BETWEEN range in stored().
    f->slutdate->pick(QDate(2024, 1, 10).addDays(35));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    // Reads searchforny on a connection of its own, limited to the period and the kinds, and keeps
    // the rows that Matches accepts, in the query's order. A NULL column is passed as an invalid
    // QVariant.
    auto stored = [&](const QString &keyword, const QString &kinds) {
        QList<int> out;
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = QString("SELECT Bookingnr, Beskrivelse, Kontonavn FROM "
                                       "searchforny WHERE Bdato BETWEEN %1 AND %2 AND "
                                       "gruppeart IN (%3)")
                                   .arg(today).arg(today + 35).arg(kinds).toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK);
        auto text = [&](int c) {
            return sqlite3_column_type(st, c) == SQLITE_NULL
                       ? QVariant()
                       : QVariant(QString::fromUtf8(
                             reinterpret_cast<const char *>(sqlite3_column_text(st, c))));
        };
        while (sqlite3_step(st) == SQLITE_ROW)
            if (SearchFill::Matches(keyword, sqlite3_column_int(st, 0), text(1), text(2)))
                out << sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return out;
    };
    // "\u212a", the Kelvin sign, folds to an ASCII k. Keywords of three characters or more
    // are sought in the trigram index, in every case of each character; a keyword that many
    // bookings hold (more than the index offers the fill) by the period's bookings in turn.
    const char *const keywords[] = {"",        "æble",      "BOARD 1",   "50%",       " 51",
                                    "k",       "åse",       "\u212a",    "zzz",       "ÆBLE 1",
                                    "KELVIN 5", "\u212aelvin", "n 50%",   " 5012",     "5012",
                                    "åSE Ø",   "oga",       "\"x\"",     "Many",      "any 41"};
    for (const char *keyword : keywords) {
        // Each keyword is tried under all kinds ("1, 2, 3") and under kind 2 alone.
        for (QRadioButton *kind : {f->optall, f->Optadd}) {
            SCOPED_TRACE(QString::fromUtf8(keyword).toStdString() + " " + kind->text().toStdString());
            kind->click();
            f->SSB->setText(QString::fromUtf8(keyword));
            const QList<int> expected = stored(QString::fromUtf8(keyword),
                                               kind == f->optall ? "1, 2, 3" : "2");
            EXPECT_EQ(listed(f), expected);
        }
    }
    // Typed on and back a letter at a time, where a keystroke's rows may come from what an
    // earlier one found.
    f->optall->click();
    // A fresh stored() result is the expected list at every step. A fill that builds on an earlier
    // keystroke's rows must therefore list what a fill from scratch would, both while typing on
    // and while deleting back.
    const char *const typed[] = {"",      "b",   "bo", "boa", "boar", "board", "board 1",
                                 "board", "bo",  "b",  "",    "Æ",    "Æb",    "æbl",
                                 "k",     "ke",  "KEL", "K", "5",  "50",  "50%",
                                 "5",     "M",   "Ma", "Man", "Many", "Ma",   ""};
    for (const char *keyword : typed) {
        SCOPED_TRACE(QString::fromUtf8(keyword).toStdString() + " typed");
        f->SSB->setText(QString::fromUtf8(keyword));
        EXPECT_EQ(listed(f), stored(QString::fromUtf8(keyword), "1, 2, 3"));
    }
    sqlite3_close(db);
}

// A keystroke returns before the list is filled; the fill of each later keystroke takes the
// place of the one before, and only the newest one's rows are shown.
TEST_F(SearchformTest, TheListFollowsTheTypingWithoutHoldingIt)
{
    // Enough bookings that nothing holds for a fill to run a while.
    exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000)"
                 " INSERT INTO booking (Bookingnr, Beskrivelse, Bdato, bstart, bslut, Lokalenr,"
                 " kontonr) SELECT 5000 + i, 'Filler', %1 + i % 150, i % 1000, i % 1000 + 1,"
                 " 10, 3 FROM n")
             .arg(today + 4));
    Searchform *f = open();
    const QList<int> all = keys(*f->SList);
    // 30000 Filler bookings of account 3 lie from today + 4 over 150 days, all inside the half
    // year, yet the list holds 2000 rows.
    ASSERT_EQ(all.size(), 2000);
    f->SList->setSelectedRow(3);

    // The keystroke returns while its fill runs, and the old rows stay shown.
    f->SSB->setText("q");
    EXPECT_TRUE(f->filling());
    EXPECT_EQ(keys(*f->SList), all);   // shown until the new rows come
    // The spy starts after "q", so it counts every fill that finishes from here on, including any
    // left over from "q".
    QSignalSpy filled(f, &Searchform::listFilled);
    for (const char *keyword : {"qu", "y", "yo", "yog"})
        f->SSB->setText(keyword);
    EXPECT_EQ(listed(f), QList<int>({1100}));
    // Only one listFilled comes: the fills of "q" and of the keystrokes before "yog" are replaced
    // before they show rows, and the fill of "yog" shows 1100.
    EXPECT_EQ(filled.size(), 1);
    EXPECT_FALSE(f->filling());

    // Rows that are those shown stay as they are, with the selection.
    f->SSB->setText("");
    // "" and " " list the same rows, so the list is left as it is and row 3 stays selected.
    ASSERT_EQ(listed(f), all);
    f->SList->setSelectedRow(3);
    f->SSB->setText(" ");
    EXPECT_EQ(listed(f), all);
    EXPECT_EQ(f->SList->SelectedRow(), 3);
}

// The form closed or another bookingfile chosen while a fill runs: nothing is shown of that
// fill, and the next one reads the file in use.
TEST_F(SearchformTest, AFillOfAClosedFormOrOfTheBookingfileBeforeShowsNothing)
{
    Searchform *f = open();
    f->SSB->setText("o");
    // The form is unloaded while its "o" fill runs. Sending DeferredDelete destroys the form at
    // once, and processEvents then delivers whatever the fill posted, none of which may reach the
    // destroyed form.
    ASSERT_TRUE(Forms::unload<Searchform>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Forms::isLoaded<Searchform>());
    QCoreApplication::processEvents();

    f = open();
    const QString other = otherBookingfile();
    QSignalSpy filled(f, &Searchform::listFilled);
    f->SSB->setText("o");
    // The path changes after the keystroke. The one fill that finishes lists the other file's
    // booking 900, with its title in column 3.
    gDatabasePath = other;
    EXPECT_EQ(listed(f), QList<int>({900}));
    EXPECT_EQ(filled.size(), 1);
    EXPECT_EQ(f->SList->CellText(0, 3), "Choir");
}

// A fill that fails says why, as the program says it of any failed read, and leaves the list
// empty.
TEST_F(SearchformTest, AFailedFillIsToldAndListsNothing)
{
    Searchform *f = open();
    const QString gone = file + ".gone";
    QString why;
    try {
        // The message the database layer gives when opening this path, where no file was made, is
        // the text the form must show.
        Dao::Database::open(gone);
    } catch (const Dao::DbError &e) {
        why = e.description();
    }
    ASSERT_FALSE(why.isEmpty());
    gDatabasePath = gone;
    f->SSB->setText("a");
    EXPECT_TRUE(listed(f).isEmpty());
    // The failed fill shows exactly one message, with that text, and lists nothing.
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.lastText(), why);

    // The next keystroke on the file in use lists again.
    gDatabasePath = file;
    // Back on the file in use, the next keystroke lists again.
    f->SSB->setText("yoga");
    EXPECT_EQ(listed(f), QList<int>({1100}));
}

TEST_F(SearchformTest, TheFillReadsThePeriodFromAnIndexInItsOrder)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    // A stand-in for the fill's own filter, which only the fill's connection knows.
    ASSERT_EQ(sqlite3_create_function_v2(
                  db, "search_listed", 4, SQLITE_UTF8, nullptr,
                  [](sqlite3_context *c, int, sqlite3_value **) { sqlite3_result_int(c, 1); },
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = ("EXPLAIN QUERY PLAN " + SearchFill::SearchSql()).toUtf8();
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr), SQLITE_OK);
    QStringList plan;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        plan << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    const std::string text = plan.join('\n').toStdString();
    // A covering index means the rows come from booking_search without reading the table. No TEMP
    // B-TREE means no separate sort step, so the rows come in the index's order.
    EXPECT_TRUE(plan.join('\n').contains("COVERING INDEX booking_search")) << text;
    EXPECT_FALSE(plan.join('\n').contains("TEMP B-TREE")) << text;
}

} // namespace
