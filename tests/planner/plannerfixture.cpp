/*
 * Gives each test a fresh booking file and the globals of a logged-in user with a fixed clock and
 * fixed hours. Helpers insert groups, types, items and bookings by SQL; the insert helpers return
 * the new row id as the record's number. The grid helpers set a PlannerGrid's selection and item
 * fields, then emit the grid's own ItemAdded or ItemChanged signal so the loaded view handles the
 * edit as one made by hand. OneRoomTest and TwoRoomsTest add resources after the base SetUp, which
 * must run first because it creates the file their inserts write into.
 */
#include "plannerfixture.h"

#include "core/extrafunktioner.h"
#include "core/generalen.h"
#include "fixtures/sqlhelpers.h"
#include "planner/calendar.h"
#include "planner/calmdag.h"
#include "platform/controls/form.h"
#include "platform/controls/plannergrid.h"
#include "platform/report/pagemodel.h"

#include <QCoreApplication>

using namespace Generalen;

void PlannerTest::SetUp()
{
    // The file must exist before any exec call, since exec runs its statements against it.
    file = sb.newBookingfile("planner.mdb");
    // The logged-in user's own account: a booking names an account the file holds.
    exec("INSERT INTO Konti (ID, Kontonavn, Kontouser, Kontotype) "
         "VALUES (2, 'Anna Berg', 'anna', 'p')");
    // resetState runs before the settings below and again in TearDown, so globals set by one test
    // do not carry into the next.
    resetState();
    gDatabasePath = file;
    gUserName = "Anna Berg";
    gUserNo = 2;
    gFirstDay = "1";
    // Times are minutes from midnight: 480 is 8:00, 960 is 16:00 and 1080 is 18:00.
    gOpeningTime = 480;
    gClosingTime = 1080;
    gPrimeStart = 480;
    gPrimeEnd = 960;
    gScheduleStart = 480;
    gScheduleEnd = 1080;
    gTimeUnits = 30;
    gMilitaryTime = true;
    gDateFormat = "dd-mm-yyyy";
    gDateFormat2 = "D N-m-y";
    sb.setNow(QDateTime(QDate(2024, 1, 10), QTime(9, 30)));
    gCurrentDay = day(2024, 1, 10);
}

void PlannerTest::TearDown()
{
    Forms::unloadAll();
    resetState();
}

qint64 PlannerTest::exec(const QString &sql)
{
    return execSql(file, sql);
}

namespace {
// A null QVariant becomes the literal NULL so the column stays empty; any other value is written
// as an integer, for example QVariant(0) gives "0".
QString sqlValue(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("NULL") : QString::number(v.toLongLong());
}
} // namespace

int32_t PlannerTest::addGroup(const QString &name, int kind)
{
    // exec returns the last inserted row id, which serves as the group's number.
    return int32_t(exec(QString("INSERT INTO overgruppenavne (OverGruppenavn, Gruppeart) "
                                "VALUES ('%1', %2)").arg(name).arg(kind)));
}

int32_t PlannerTest::addType(const QString &name, int32_t group)
{
    return int32_t(exec(QString("INSERT INTO lokaliteter (Lokalitetsnavn, Overgruppenr, "
                                "gruppeart) VALUES ('%1', %2, 1)").arg(name).arg(group)));
}

int32_t PlannerTest::addItem(const QString &name, int32_t type, const QVariant &inaktiv,
                             const QVariant &inakstart, const QVariant &inakslut)
{
    return int32_t(exec(QString("INSERT INTO lokale (Lokalenavn, lokalinr, inaktiv, inakstart, "
                                "inakslut) VALUES ('%1', %2, %3, %4, %5)")
                            .arg(name)
                            .arg(type)
                            .arg(sqlValue(inaktiv), sqlValue(inakstart), sqlValue(inakslut))));
}

void PlannerTest::addBooking(int32_t nr, int32_t type, int32_t item, int32_t d, int start,
                             int end, const QString &text)
{
    // Each booking is placed on account 2 under the name Anna Berg, the account SetUp inserts; an
    // empty text gives, for number 7, "Booking 7".
    exec(QString("INSERT INTO booking (Bookingnr, Beskrivelse, Bdato, bstart, bslut, Bgruppe, "
                 "Lokalenr, kontonr, curacname) VALUES (%1, '%2', %3, %4, %5, %6, %7, 2, "
                 "'Anna Berg')")
             .arg(nr)
             .arg(text.isEmpty() ? QString("Booking %1").arg(nr) : text)
             .arg(d)
             .arg(start)
             .arg(end)
             .arg(type)
             .arg(item));
}

int32_t PlannerTest::day(int y, int m, int d)
{
    return Extrafunktioner::DateToDayNumber(QDate(y, m, d));
}

int PlannerTest::typeItem(PlannerGrid &grid, int column, int start, int end, const QString &text)
{
    grid.SetSelection(column, start, end);
    // In a week grid the columns are days, so the day comes from the column; in a day grid the
    // columns are resources, so the day is the grid's first day.
    const qint32 d =
        grid.mode() == PlannerGrid::WeekGrid ? grid.DayOfColumn(column) : grid.FirstDay();
    const int index = grid.AddItem(start, end, d, text, QString());
    grid.SetItemResource(index, grid.ColumnResource(column));
    grid.SetSelectedItem(index);
    emit grid.ItemAdded(index, start, end, column, false);
    return index;
}

void PlannerTest::moveItem(PlannerGrid &grid, int index, int column, int start, int end)
{
    grid.SetSelection(column, start, end);
    // A move changes the day in a week grid and the resource in a day grid. The signal is emitted
    // last so its handler reads the new column, start and end.
    if (grid.mode() == PlannerGrid::WeekGrid)
        grid.SetItemDay(index, grid.DayOfColumn(column));
    else
        grid.SetItemResource(index, grid.ColumnResource(column));
    grid.SetItemStart(index, start);
    grid.SetItemEnd(index, end);
    grid.SetSelectedItem(index);
    emit grid.ItemChanged(index);
}

QStringList PlannerTest::keys(const PlannerGrid &grid)
{
    QStringList out;
    // Items are indexed from 1, so indexOf(key) + 1 is an item's index, and 0 means the key is
    // absent.
    for (int i = 1; i <= grid.ItemCount(); ++i)
        out << grid.ItemKeyText(i);
    return out;
}

QList<int32_t> PlannerTest::columns(const PlannerGrid &grid)
{
    QList<int32_t> out;
    for (int c = 1; c <= grid.ColumnCount(); ++c)
        out << grid.ColumnResource(c);
    return out;
}

PlannerGrid *PlannerTest::printedGrid(const PageModel &pages)
{
    QList<PlannerGrid *> grids;
    if (Forms::isLoaded<Calendar>())
        grids << Forms::get<Calendar>()->cc;
    if (Forms::isLoaded<CalMdag>())
        grids << Forms::get<CalMdag>()->dd;
    for (PlannerGrid *grid : grids) {
        // The grid is found by comparing its own print title with the pages' title; when both
        // views match, Calendar's grid is returned because it is checked first.
        if (grid->printPages().title() == pages.title())
            return grid;
    }
    return nullptr;
}

void OneRoomTest::SetUp()
{
    PlannerTest::SetUp();
    group = addGroup("Rooms");
    type = addType("Meeting", group);
    aula = addItem("Aula", type);
    gCurrentGroupNo = group;
    gCurrentTypeNo = type;
    gCurrentItemNo = aula;
    gWeekStartDay = monday;
}

void TwoRoomsTest::SetUp()
{
    OneRoomTest::SetUp();
    lab = addItem("Lab", type);
    exec("INSERT INTO grptilk (gnr, pnr) VALUES (2, 2)");
    // With the counter at 500, the views number the bookings they create from 500 upward.
    exec(QString::fromUtf8("UPDATE næstenøgle SET nextkey = 500"));
}

QVariant TwoRoomsTest::field(int32_t nr, const QString &name)
{
    return sqlValue(file, QString("SELECT \"%1\" FROM booking WHERE Bookingnr = %2")
                              .arg(name)
                              .arg(nr));
}
