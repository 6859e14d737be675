/*
 * Lists the tentative bookings of the bookingfile in use, from the bookingtent query, with two
 * check columns, Conf. and Del., then six text columns, each row keyed by its Bookingnr. A Conf.
 * check writes the booking's tentative flag through BookingStore::Change, and a Del. check asks,
 * removes the booking through BookingStore::Remove and rebuilds the list. When the store finds the
 * booking already deleted, reportMissing tells the user and rebuilds the list. Confirm All
 * confirms every tentative booking in one call and closes the form.
 */
#include "bookings/tentbookings.h"

#include "core/bookingstore.h"
#include "core/commands.h"
#include "core/extrafunktioner.h"
#include "core/format.h"
#include "core/generalen.h"
#include "core/plannerview.h"
#include "platform/controls/listfill.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/listparts.h"
#include "platform/controls/msgbox.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/system.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Generalen;

namespace {

// The main menu's Tentative Bookings: modal, owned by the view, administrators only.
const Commands::Registrar registrar([] {
    Commands::add({.id = 26, .menu = 2, .order = 20, .caption = "Tentative Bookings",
                   .adminOnly = true, .action = [](PlannerView &view) {
                       // The action opens the form modally over the planner view's own form.
                       Forms::get<TentBookings>()->Show(Form::Modal, &view.form());
                   }});
});

// Must match the index AddColumn returns for "Conf.", the first column SetupTentativeColumns adds;
// a check in any other column is taken as Del.
constexpr int ConfColumn = 1;

} // namespace

TentBookings::TentBookings()
{
    setObjectName("TentBookings");
    setWindowTitle("Vantix - Tentative Bookings Administration");

    tentList = new ListGrid(this);
    tentList->setObjectName("tentList");
    tentList->setMinimumSize(840, 380);   // the eight columns side by side
    Printbutton = ListParts::printButton(this);
    Refresh = new QPushButton("Refresh", this);
    Refresh->setObjectName("Refresh");
    ConAll = new QPushButton("Confirm All", this);
    ConAll->setObjectName("ConAll");
    Luk = new QPushButton("Exit", this);
    Luk->setObjectName("Luk");

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Printbutton);
    buttons->addStretch();
    buttons->addWidget(Refresh);
    buttons->addWidget(ConAll);
    buttons->addWidget(Luk);
    auto *top = new QVBoxLayout(this);
    top->addWidget(tentList, 1);
    top->addLayout(buttons);

    connect(tentList, &ListGrid::CheckClick, this, &TentBookings::tentList_CheckClick);
    connect(ConAll, &QPushButton::clicked, this, &TentBookings::ConAll_Click);
    connect(Refresh, &QPushButton::clicked, this, &TentBookings::Refresh_Click);
    connect(Printbutton, &QPushButton::clicked, this, &TentBookings::Printbutton_Click);
    connect(Luk, &QPushButton::clicked, this, &TentBookings::Luk_Click);
    // The accept key presses whichever button has focus, and the reject key exits.
    setDialogKeys([this] { pressFocusedButton(); }, [this] { Luk_Click(); });
}

void TentBookings::Form_Load()
{
    SetupTentativeColumns();
    FillTentativeList();
}

void TentBookings::SetupTentativeColumns()
{
    // Conf. and Del. are added first and in that order, which ConfColumn relies on.
    for (const char *caption : {"Conf.", "Del."}) {
        const int column = tentList->AddColumn(caption, 40);
        tentList->ColumnCheck(column, 1);
        tentList->ColumnAlignment(column, 2);
    }
    ListParts::addTextColumns(*tentList, {{"Date", 70, true},
                                          {"Start", 50, true},
                                          {"End", 50, true},
                                          {"Resource", 120},
                                          {"Account", 120},
                                          {"Contact", 70, true}});
}

void TentBookings::FillTentativeList()
{
    // Rows come by day and many share a time: each text is formatted once per fill.
    QHash<qint64, QString> days;
    QHash<qint64, QString> times;
    // Returns the cached text for the key; on a miss it formats once and stores the text, so fifty
    // rows of one day format that date once.
    auto cached = [](QHash<qint64, QString> &cache, qint64 key, auto format) {
        auto it = cache.constFind(key);
        if (it == cache.constEnd())
            it = cache.insert(key, format(key));
        return *it;
    };
    ListFill::Rows rows;
    rows.cells = [&](const Dao::Recordset &rs) {
        auto time = [&](const char *field) {
            // Start and Slut are stored as seconds, so they are turned into minutes before being
            // shown as hh:mm.
            return cached(times, rs.integer(field), [](qint64 seconds) {
                return Format(Extrafunktioner::MinutesToTime(SecondsToMinutes(seconds)),
                              "hh:mm");
            });
        };
        // Bdato is a day number; the cache key is narrowed back to int32_t for the conversion.
        const QString date = cached(days, rs.integer("Bdato"), [](qint64 d) {
            return Format(Extrafunktioner::DayNumberToDate(int32_t(d)), gDateFormat);
        });
        // The two check columns start empty.
        return QStringList{QString(), QString(), date, time("Start"), time("Slut"),
                           rs.text("Lokalenavn"), rs.text("Kontonavn"), rs.text("Kontotlf")};
    };
    // Each row keeps its Bookingnr as row data, which tentList_CheckClick reads back with RowData.
    rows.keyField = "Bookingnr";
    ListFill::fill(*tentList, gDatabasePath, "bookingtent", rows);
}

void TentBookings::RefreshTentativeList()
{
    // The columns are cleared too because SetupTentativeColumns adds them again; without this they
    // would appear twice.
    tentList->ClearColumns();
    tentList->ClearRows();
    SetupTentativeColumns();
    FillTentativeList();
}

void TentBookings::tentList_CheckClick(int row, short column, int value)
{
    // Clicks outside the filled rows are ignored.
    if (row < 0 || row >= tentList->RowCount())
        return;
    const int32_t n = tentList->RowData(row);
    // A Conf. click does not rebuild the list, so the row keeps the check the user just set.
    if (column == ConfColumn) {
        SetTentativeFlag(n, value);
        return;
    }
    // The list is rebuilt after every Del. click, also when the user answered No, and the rebuilt
    // rows start with empty checks.
    DeleteTentativeBooking(n);
    RefreshTentativeList();
}

void TentBookings::SetTentativeFlag(int32_t n, int state)
{
    // The booking as the list holds it, and as the click makes it.
    BookingStore::Booking read;
    // read is the flag as the list assumed before the click, mine is the flag after it: state 1
    // gives read true and mine false, confirming the booking; state 0 makes it tentative again.
    read.Bookingnr = n;
    read[BookingStore::Field::Tentative] = state == 1;
    BookingStore::Booking mine = read;
    mine[BookingStore::Field::Tentative] = state != 1;
    try {
        const BookingStore::Outcome outcome = BookingStore::Change(gDatabasePath, read, mine);
        // Any outcome other than Deleted goes to tellNotStored along with the wanted values.
        if (outcome.result == BookingStore::Result::Deleted)
            reportMissing();
        else
            BookingStore::tellNotStored(gDatabasePath, outcome, mine);
    } catch (const Dao::DbError &e) {
        MsgBox::show(e.description(), MsgBox::OkOnly | MsgBox::Exclamation);
    }
}

void TentBookings::DeleteTentativeBooking(int32_t n)
{
    try {
        // A booking another copy already deleted is reported before the user is asked to confirm.
        if (!Extrafunktioner::RecordExists("booking", "Bookingnr", n)) {
            reportMissing();
            return;
        }
        if (MsgBox::show("Confirm deletion ?",
                         MsgBox::YesNo | MsgBox::Question | MsgBox::DefaultButton2, "Confirm")
            != MsgBox::Yes)
            return;
        BookingStore::Booking read;
        read.Bookingnr = n;
        // The booking can still vanish between the check and the delete; Remove reports that as
        // Deleted and it is reported the same way.
        if (BookingStore::Remove(gDatabasePath, read).result == BookingStore::Result::Deleted)
            reportMissing();
    } catch (const Dao::DbError &e) {
        MsgBox::show(e.description(), MsgBox::OkOnly | MsgBox::Exclamation);
    }
}

// Another copy of the program deleted the booking after the list was filled.
void TentBookings::reportMissing()
{
    MsgBox::show("The booking is no longer in the bookingfile. It may have been deleted.",
                 MsgBox::OkOnly | MsgBox::Exclamation, "Service Message");
    // The rebuild drops the row of the missing booking.
    RefreshTentativeList();
}

void TentBookings::ConAll_Click()
{
    // No is the default: one Enter does not confirm every tentative booking.
    if (MsgBox::show("Approve confirmation of all tentative bookings",
                     MsgBox::YesNo | MsgBox::DefaultButton2, "Bulk Confirmation")
        != MsgBox::Yes)
        return;
    // Only the tentative bookings are written, in one statement.
    try {
        // On a database error the form stays open with its list as it was.
        BookingStore::ConfirmAllTentative(gDatabasePath);
    } catch (const Dao::DbError &e) {
        MsgBox::show(e.description(), MsgBox::OkOnly | MsgBox::Exclamation);
        return;
    }
    Unload();
}

void TentBookings::Printbutton_Click()
{
    tentList->PrintTitle("Tentative Bookings");
    // The subtitle names the institution and its city and adds today's date as a short date.
    tentList->PrintSubTitle(gInstName + ", " + gInstCity + ", "
                            + Format(System::today(), "Short Date"));
    tentList->PrintOption(2);
    tentList->PrintList();
}
