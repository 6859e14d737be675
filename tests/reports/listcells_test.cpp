// Every list of the program shows each text whole in its own cell: a ";" in a title, a name or
// a phone number moves nothing into the next column.
#include "reportfixture.h"

#include "admin/kontoliste.h"
#include "admin/unavailablelist.h"
#include "bookings/alternatives.h"
#include "bookings/tentbookings.h"
#include "core/extrafunktioner.h"
#include "core/generalen.h"
#include "fixtures/searchwait.h"
#include "fixtures/sqlhelpers.h"
#include "platform/controls/form.h"
#include "platform/controls/listgrid.h"
#include "reports/gudloebover.h"
#include "reports/myboo.h"
#include "reports/searchform.h"
#include "reports/todays.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Generalen;

namespace {

// The apostrophe and both semicolons must come back in one cell; the INSERT below doubles the
// apostrophe so that the SQL text stores it as one quote.
const char kTitle[] = "Ben's review; budget; plan";

// The cells of the row whose key is key.
QStringList rowOf(const ListGrid &list, int key)
{
    // Walks every row and keeps the cells of each row whose RowData equals key. If no row matches,
    // the list is empty and the comparison fails; if two rows match, their cells run on in one
    // list.
    QStringList out;
    for (int r = 0; r < list.RowCount(); ++r) {
        if (list.RowData(r) != key)
            continue;
        // Cells are read from column 1 through ColumnCount inclusive, so an extra column made by a
        // split text shows up as an extra or shifted cell.
        for (int c = 1; c <= list.ColumnCount(); ++c)
            out << list.CellText(r, c);
    }
    return out;
}

template<typename T>
T *shown()
{
    // Takes the form from Forms and shows it, so that its list fills before the caller reads it.
    auto *f = Forms::get<T>();
    f->Show();
    return f;
}

TEST(ListCells, ASemicolonInAnyTextStaysInItsCellInEveryList)
{
    ReportFixture f;
    // The booking falls on this day. The item is unavailable from one day before to five days
    // after, which prints as 09-12-2026 and 15-12-2026.
    const int today = Extrafunktioner::DateToDayNumber(QDate(2026, 12, 10));
    // Set before any form opens, because the lists print dates in this day-first pattern and show
    // the user's name and admin choices.
    gDateFormat = "dd-mm-yyyy";
    gUserNo = 2;
    gUserName = "Anna; Berg";
    gIsAdmin = true;
    // One account, one item of one type and group, and one booking, every text with a ";":
    // the booking is tentative, a one-day series, and today; the item is unavailable.
    f.exec({"INSERT INTO Konti (ID, Kontonavn, kontokontakt, Kontotlf, Kontotype, kontoowner, "
            "archived) VALUES (2, 'Anna; Berg', 'Anna; B', '86; 12', 'p', 2, 0)",
            "INSERT INTO grptilk (gnr, pnr) VALUES (2, 2)",
            "INSERT INTO overgruppenavne (overgruppenr, OverGruppenavn, Gruppeart) "
            "VALUES (1, 'Rooms; big', 1)",
            "INSERT INTO lokaliteter (Lokalitetsnr, Lokalitetsnavn, Overgruppenr, gruppeart) "
            "VALUES (1, 'Meeting; small', 1, 1)",
            QString("INSERT INTO lokale (lokalenr, Lokalenavn, lokalinr, Gruppeart, inaktiv, "
                    "inakstart, inakslut) VALUES (10, 'Room; A', 1, 1, 1, %1, %2)")
                .arg(today - 1)
                .arg(today + 5),
            QString("INSERT INTO booking (Bookingnr, Beskrivelse, Bdato, bstart, bslut, Bgruppe, "
                    "Lokalenr, kontonr, Tentative, gentagende, gennr) VALUES "
                    "(100, 'Ben''s review; budget; plan', %1, 600, 690, 1, 10, 2, 1, 1, 100)")
                .arg(today)});
    // The alternative resource goes into the file named by PathsFile, not into the booking file
    // the fixture fills.
    execSql(Extrafunktioner::PathsFile(),
            "INSERT INTO AndetLokAlt (lokalenr, Lokalenavn) VALUES (12, 'Room; C')");

    struct Case
    {
        const char *list;
        std::function<ListGrid *()> open;
        int key;
        QStringList cells;
    };
    // Each case gives the list's name, how to open it and the key of the row to read. Its cells
    // are compared in column order. The two empty cells at the start of Tentative Bookings belong
    // to that list.
    const Case cases[] = {
        {"My Bookings", [] { return shown<myboo>()->MBlist; }, 100,
         {"10-12-2026", "Room; A", kTitle, "10:00", "11:30", "Anna; Berg", "Private"}},
        {"Search",
         [] {
             // The search list fills only after Form_Activate starts the search and waitForSearch
             // has seen it finish.
             Searchform *s = shown<Searchform>();
             s->Form_Activate();
             waitForSearch(*s);
             return s->SList;
         },
         100,
         {"10-12-2026", "Room; A", kTitle, "10.00", "11.30", "Anna; Berg"}},
        {"Todays Bookings", [] { return shown<Todays>()->Todaylist; }, 100,
         {"Room; A", "Anna; Berg", "10:00", "11:30", "86; 12"}},
        {"Repeated Bookings", [] { return shown<gudløbover>()->ul; }, 100,
         {kTitle, "10-12-2026", "10:00", "11:30", "Room; A", "Anna; Berg", "86; 12"}},
        {"Tentative Bookings", [] { return shown<TentBookings>()->tentList; }, 100,
         {"", "", "10-12-2026", "10:00", "11:30", "Room; A", "Anna; Berg", "86; 12"}},
        {"Unavailable Resources", [] { return shown<UnavailableList>()->Unal; }, 10,
         {"Room; A", "Meeting; small", "Rooms; big", "09-12-2026", "15-12-2026"}},
        {"Accounts", [] { return shown<Kontoliste>()->acclist; }, 2,
         {"Anna; Berg", "Anna; B", "86; 12"}},
        {"Alternative Resources", [] { return shown<alternatives>()->AltList; }, 12, {"Room; C"}},
    };
    for (const Case &c : cases) {
        // SCOPED_TRACE names the list in any failure, and the check on shown() requires that no
        // message box opened while the list filled.
        SCOPED_TRACE(c.list);
        EXPECT_EQ(rowOf(*c.open(), c.key), c.cells);
        EXPECT_TRUE(f.sandbox.shown().isEmpty());
        // Every form is unloaded, so the next case opens fresh instances.
        Forms::unloadAll();
    }
    // Runs only after the loop, so every list is read under the globals set above.
    resetState();
}

} // namespace
