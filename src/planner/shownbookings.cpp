#include "planner/shownbookings.h"

#include "core/bookingstore.h"
#include "platform/controls/plannergrid.h"

using BookingStore::Field;

ShownBookings::ShownBookings(QObject *parent) : QObject(parent)
{
    setObjectName("shownBookings");
}

ShownBookings &ShownBookings::of(PlannerGrid &grid)
{
    auto *shown = grid.findChild<ShownBookings *>(QString(), Qt::FindDirectChildrenOnly);
    return shown ? *shown : *new ShownBookings(&grid);
}

void ShownBookings::put(const BookingStore::Booking &written)
{
    Shown s = m_rows.value(written.Bookingnr);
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
        s.hasColour = !colour.isNull();
        s.colour = colour.toLongLong();
    }
    if (written.has(Field::Tentative))
        s.tentative = written.value(Field::Tentative).toBool();
    m_rows.insert(written.Bookingnr, s);
}

std::optional<BookingStore::Booking> ShownBookings::asRead(qint64 bookingNo) const
{
    const auto it = m_rows.constFind(bookingNo);
    if (it == m_rows.constEnd())
        return std::nullopt;
    BookingStore::Booking b;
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
