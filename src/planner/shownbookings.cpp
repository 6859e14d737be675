/*
 * Keeps, for each planner grid, what each of its bookings showed, as (booking number, Shown) pairs
 * in a vector sorted by number. The record is a child object of its grid, and of finds it again
 * there. put adds or replaces a row: it appends cheaply when numbers arrive in rising order and
 * otherwise inserts at the sorted place. The Booking overload merges only the fields a write
 * carried into what was already known. asRead turns a row back into a Booking with every shown
 * field set.
 */
#include "planner/shownbookings.h"

#include "core/bookingstore.h"
#include "platform/controls/plannergrid.h"

#include <algorithm>

using BookingStore::Field;

ShownBookings::ShownBookings(QObject *parent) : QObject(parent)
{
    setObjectName("shownBookings");
}

// Only the grid's direct children are searched. The first call makes the record with the grid as
// its parent, so it is freed with the grid, and later calls find that same object.
ShownBookings &ShownBookings::of(PlannerGrid &grid)
{
    auto *shown = grid.findChild<ShownBookings *>(QString(), Qt::FindDirectChildrenOnly);
    return shown ? *shown : *new ShownBookings(&grid);
}

namespace {

// The row of a booking among rows in the order of their numbers, or where it would go.
template<typename Rows>
auto rowOf(Rows &rows, qint64 bookingNo)
{
    // This is a binary search, so m_rows must stay sorted by number. It returns the first row
    // whose number is not below bookingNo: for numbers 3, 7 and 9 and bookingNo 8, it points at 9.
    return std::lower_bound(rows.begin(), rows.end(), bookingNo,
                            [](const auto &row, qint64 n) { return row.first < n; });
}

} // namespace

void ShownBookings::put(qint64 bookingNo, Shown shown)
{
    // Only a number above the last one takes the append path. An equal or lower number goes
    // through the search, so a number already recorded is replaced rather than added twice.
    if (m_rows.empty() || m_rows.back().first < bookingNo) {
        m_rows.emplace_back(bookingNo, std::move(shown));
        return;
    }
    const auto it = rowOf(m_rows, bookingNo);
    if (it != m_rows.end() && it->first == bookingNo)
        it->second = std::move(shown);
    else
        m_rows.emplace(it, bookingNo, std::move(shown));
}

void ShownBookings::remove(qint64 bookingNo)
{
    const auto it = rowOf(m_rows, bookingNo);
    if (it != m_rows.end() && it->first == bookingNo)
        m_rows.erase(it);
}

void ShownBookings::put(const BookingStore::Booking &written)
{
    const auto known = rowOf(m_rows, written.Bookingnr);
    // Starts from the row already recorded, or from a default Shown when there is none. Fields the
    // write did not carry keep their earlier or default values.
    Shown s = known != m_rows.end() && known->first == written.Bookingnr ? known->second : Shown();
    if (written.has(Field::Beskrivelse))
        s.text = written.value(Field::Beskrivelse).toString();
    if (written.has(Field::curacname))
        s.account = written.value(Field::curacname).toString();
    if (written.has(Field::Bdato))
        s.day = qint32(written.value(Field::Bdato).toLongLong());
    if (written.has(Field::Lokalenr))
        s.item = qint32(written.value(Field::Lokalenr).toLongLong());
    if (written.has(Field::bstart))
        s.start = int(written.value(Field::bstart).toLongLong());
    if (written.has(Field::bslut))
        s.end = int(written.value(Field::bslut).toLongLong());
    if (written.has(Field::Bcolor)) {
        const QVariant colour = written.value(Field::Bcolor);
        // A Null colour in the write records that the booking has none, so asRead gives Null back
        // for it.
        s.hasColour = !colour.isNull();
        s.colour = colour.toLongLong();
    }
    if (written.has(Field::Tentative))
        s.tentative = written.value(Field::Tentative).toBool();
    put(written.Bookingnr, std::move(s));
}

std::optional<BookingStore::Booking> ShownBookings::asRead(qint64 bookingNo) const
{
    const auto row = rowOf(m_rows, bookingNo);
    if (row == m_rows.end() || row->first != bookingNo)
        return std::nullopt;
    const Shown *it = &row->second;
    BookingStore::Booking b;
    // Every shown field is set, so the Booking carries the whole row as it was read, not only the
    // fields of the last write.
    b.Bookingnr = int32_t(bookingNo);
    b[Field::Beskrivelse] = it->text;
    b[Field::curacname] = it->account;
    b[Field::Bdato] = it->day;
    b[Field::Lokalenr] = it->item;
    b[Field::bstart] = it->start;
    b[Field::bslut] = it->end;
    b[Field::Bcolor] = it->hasColour ? QVariant(it->colour) : QVariant();
    b[Field::Tentative] = it->tentative;
    return b;
}
