/*
 * Implements the booking edits that the day and week grids share: storing a typed booking, writing
 * back a moved or resized item, and opening or deleting the booking behind an item. Each step
 * finds its booking by the item's key text, parsed as a number and sought on the Primarykey index
 * of table booking through a connection it opens itself. Changes and deletes go through
 * BookingStore against the booking as the grid's ShownBookings holds it, and ShownBookings is
 * updated after each successful write, so the next save compares against what was stored. Database
 * errors are caught here and shown in a message box; callers get a bool or a Saved value that
 * tells them whether to revert or refill.
 */
#include "planner/gridedit.h"

#include "core/bookingstore.h"
#include "core/extrafunktioner.h"
#include "core/generalen.h"
#include "planner/shownbookings.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/plannergrid.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"

#include <QLineEdit>

#include <algorithm>
#include <memory>

using namespace Generalen;
using namespace Extrafunktioner;
using BookingStore::Booking;
using BookingStore::Field;

namespace GridEdit {

namespace {

// Written both to the row's Bcolor and to the item's colour, so the stored booking and the grid
// item agree.
constexpr int Red = 255;

// The booking number of a key text; false for a key that is no number.
bool keyNumber(const QString &keyText, qint64 &out)
{
    bool ok = false;
    // Trimmed so that surrounding spaces do not fail the parse: " 42 " gives 42 and true, while an
    // empty key gives false.
    out = keyText.trimmed().toLongLong(&ok);
    return ok;
}

// Table booking, positioned on the row of the key text; nullptr when there is none.
std::unique_ptr<Dao::Recordset> seekBooking(Dao::Database &db, const QString &keyText)
{
    qint64 key = 0;
    // A key that is no number returns nullptr before the table opens, just as a missing row does,
    // so callers treat both as no booking.
    if (!keyNumber(keyText, key))
        return nullptr;
    auto rs = db.OpenRecordset("booking", Dao::RecordsetType::Table);
    // A Seek needs an index set first.
    rs->SetIndex("Primarykey");
    rs->Seek("=", key);
    if (rs->NoMatch())
        return nullptr;
    return rs;
}

void reportDbError(const Dao::DbError &e)
{
    MsgBox::show(e.description(), MsgBox::OkOnly | MsgBox::Exclamation);
}

} // namespace

bool storeTypedBooking(PlannerGrid &grid, int index, int start, int end,
                       const NewBookingPlace &place)
{
    Booking b;
    b[Field::bstart] = start;
    b[Field::bslut] = end;
    b[Field::Beskrivelse] = grid.ItemText(index);
    b[Field::Bdato] = place.day;
    b[Field::Lokalenr] = place.item;
    // The new booking belongs to the logged-in user's account, and that account is what later
    // rights checks test.
    b[Field::kontonr] = gUserNo;
    b[Field::curacname] = gUserName;
    b[Field::Bgruppe] = gCurrentTypeNo;
    b[Field::Bcolor] = Red;
    if (place.writeTentative)
        b[Field::Tentative] = place.tentative;
    try {
        const BookingStore::Outcome stored = BookingStore::Add(gDatabasePath, b);
        if (!stored.ok()) {
            // The grid shows no booking that the file does not hold.
            grid.RemoveItem(index);
            BookingStore::tellNotStored(gDatabasePath, stored, b);
            return false;
        }
        // The item carries the number only once the row holds it.
        grid.SetItemKeyText(index, QString::number(stored.Bookingnr));
        if (place.writeTentative)
            grid.SetItemTentative(index, place.tentative);
        grid.SetItemColour(index, Red);
        // The row as stored is kept, so that a later move of this item in saveItem compares
        // against it.
        ShownBookings::of(grid).put(stored.stored);
    } catch (const Dao::DbError &e) {
        grid.RemoveItem(index);
        reportDbError(e);
        return false;
    }
    return true;
}

Saved saveItem(PlannerGrid &grid, int index, Columns columns)
{
    const QString key = grid.ItemKeyText(index);
    qint64 number = 0;
    // This guards on any selection at all, not on index being the selected item; a key that is no
    // number is also left unwritten.
    if (grid.SelectedItem() <= 0 || index <= 0 || !keyNumber(key, number))
        return Saved::Unchanged;
    ShownBookings &shown = ShownBookings::of(grid);
    // An item whose booking the view never read gives no value and is left alone.
    const std::optional<Booking> read = shown.asRead(number);
    if (!read)
        return Saved::Unchanged;
    Booking mine = *read;
    mine[Field::Beskrivelse] = grid.ItemText(index);
    mine[Field::bstart] = grid.ItemStart(index);
    mine[Field::bslut] = grid.ItemEnd(index);
    // The grid's columns decide which place field changes; the other keeps the value as read.
    if (columns == Columns::Resources)
        mine[Field::Lokalenr] = grid.ItemResource(index);
    else
        mine[Field::Bdato] = grid.ItemDay(index);
    // An item that shows its booking as read (a double-click on an item that was not moved)
    // writes nothing: no write lock, and other copies keep their cached pages.
    const QList<Field> fields = mine.fields();
    // For example, a double-click on an item that was not moved leaves every field the same, so
    // this returns Unchanged.
    if (std::all_of(fields.begin(), fields.end(), [&](Field f) {
            return BookingStore::same(f, read->value(f), mine.value(f));
        }))
        return Saved::Unchanged;
    try {
        BookingRef booking;
        BookingStore::Outcome outcome;
        // The row is read again for its current account; a row gone since the view read it is
        // reported as Deleted without a call to Change.
        if (findBooking(key, booking)) {
            if (!CanEditAccountBookings(booking.account))
                return Saved::NotAllowed;
            outcome = BookingStore::Change(gDatabasePath, *read, mine, BookingStore::Check::AsRead);
        } else {
            outcome.result = BookingStore::Result::Deleted;
            outcome.Bookingnr = int32_t(number);
        }
        if (!outcome.ok()) {
            BookingStore::tellNotStored(gDatabasePath, outcome, mine);
            return Saved::NotStored;
        }
        // The view's copy now matches the file, so the next comparison starts from the values just
        // stored.
        shown.put(mine);
        return Saved::Stored;
    } catch (const Dao::DbError &e) {
        reportDbError(e);
        return Saved::Failed;
    }
}

void afterItemChange(PlannerGrid &grid, int index, Saved saved,
                     const std::function<void()> &refill)
{
    // Unchanged and Stored leave the item as it is; NotAllowed and Failed put it back; NotStored
    // redraws the grid from the file through refill.
    switch (saved) {
    case Saved::Unchanged:
    case Saved::Stored:
        break;
    case Saved::NotAllowed:
        grid.RevertItemChange(index);
        reportNoAuthority(Refusal::Change);
        break;
    case Saved::NotStored:
        refill();
        break;
    case Saved::Failed:
        grid.RevertItemChange(index);
        break;
    }
}

bool findBooking(const QString &keyText, BookingRef &found)
{
    // The connection lives only for this call and goes when db leaves scope at return.
    auto db = Dao::Database::open(gDatabasePath);
    auto rs = seekBooking(*db, keyText);
    if (!rs)
        return false;
    found.bookingNo = int32_t(rs->Field("Bookingnr").toLongLong());
    // The account is read so that callers can check CanEditAccountBookings before they open,
    // change or delete the booking.
    found.account = int32_t(rs->Field("Kontonr").toLongLong());
    return true;
}

void reportMissingBooking()
{
    MsgBox::show("The booking is no longer in the bookingfile. It may have been deleted.",
                 MsgBox::OkOnly | MsgBox::Exclamation, "Service Message");
}

void reportNoAuthority(Refusal refusal)
{
    QString text;
    switch (refusal) {
    case Refusal::Delete:
        text = QStringLiteral("You have no authority to delete this booking !");
        break;
    case Refusal::Change:
        text = QStringLiteral("You have no authority to change this booking !");
        break;
    case Refusal::Cut:
        text = QStringLiteral("You have no authority to cut this booking !");
        break;
    case Refusal::Paste:
        text = QStringLiteral("You have no authority to paste this booking !");
        break;
    }
    MsgBox::show(text, MsgBox::OkOnly, QString());
}

void openBooking(const QString &keyText, const Opener &forEdit, const Opener &readOnly)
{
    BookingRef booking;
    try {
        // forEdit runs after the try block, so a DbError thrown by forEdit itself reaches the
        // caller and is not caught here.
        if (!findBooking(keyText, booking)) {
            reportMissingBooking();
            return;
        }
        // A user without rights on the account still sees the booking, opened read-only.
        if (!CanEditAccountBookings(booking.account)) {
            readOnly(booking.bookingNo);
            return;
        }
    } catch (const Dao::DbError &e) {
        reportDbError(e);
        return;
    }
    forEdit(booking.bookingNo);
}

bool deleteSelected(PlannerGrid &grid, QLineEdit *slettenr, DeleteStyle style)
{
    const int s = grid.SelectedItem();
    const QString key = grid.ItemKeyText(s);
    const bool dayView = style == DeleteStyle::DayView;
    if (s < 1) {
        if (dayView)
            MsgBox::show("No Booking Selected", MsgBox::OkOnly, "Service Message");
        return false;
    }
    const int question = MsgBox::YesNo | MsgBox::Question | MsgBox::DefaultButton2;
    // The week view asks before the row is read; the day view asks only after the rights check.
    if (!dayView && MsgBox::show("Confirm Delete ?", question, "Delete Info") != MsgBox::Yes)
        return false;
    try {
        // The row is read and the connection closed before anyone is asked anything, so no
        // lock on the bookingfile waits for an answer.
        BookingRef booking;
        if (!findBooking(key, booking)) {
            reportMissingBooking();
            return false;
        }
        // This is set before the rights check, so it holds the number even when the delete is
        // refused.
        if (slettenr)
            slettenr->setText(QString::number(booking.bookingNo));
        if (!CanEditAccountBookings(booking.account)) {
            reportNoAuthority(Refusal::Delete);
            return false;
        }
        if (dayView && MsgBox::show("Confirm deletion ?", question, "Slettemeddelelse")
                           != MsgBox::Yes)
            return false;
        // Deleted only as the view shows it; the row goes first: a failed delete leaves the
        // item in the grid.
        ShownBookings &shown = ShownBookings::of(grid);
        // When the view does not hold the booking, an empty Booking that carries only its number
        // is passed to Remove.
        Booking read = shown.asRead(booking.bookingNo).value_or(Booking());
        read.Bookingnr = booking.bookingNo;
        const BookingStore::Outcome outcome = BookingStore::Remove(gDatabasePath, read);
        if (!outcome.ok()) {
            BookingStore::tellNotStored(gDatabasePath, outcome, read);
            // true tells the caller to refill the view.
            return true;
        }
        // The view's copy and the grid item go only after Remove succeeded.
        shown.remove(booking.bookingNo);
        grid.RemoveItem(s);
    } catch (const Dao::DbError &e) {
        reportDbError(e);
    }
    // Both a completed delete and a caught error end here; only a delete that the store refused
    // returns true.
    return false;
}

} // namespace GridEdit
