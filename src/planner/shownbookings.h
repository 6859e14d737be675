#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class PlannerGrid;

namespace BookingStore {
class Booking;
}

// What a planner grid showed of each of its bookings when it was filled, or when it last wrote
// one: the values that a move, resize, new title or delete of the booking's item is checked
// against, so that a view filled before another copy of the program changed or deleted a
// booking never undoes that.
class ShownBookings : public QObject
{
    Q_OBJECT
public:
    // The record of a grid, made as its child when first asked for.
    static ShownBookings &of(PlannerGrid &grid);

    struct Shown
    {
        QString text;
        QString account;
        qint32 day = 0;
        qint32 item = 0;
        int start = 0;
        int end = 0;
        qint64 colour = 0;
        bool hasColour = false;
        bool tentative = false;
    };

    // Forgets every booking; the room stays for the next fill.
    void clear() { m_rows.clear(); }
    // Records what the grid shows of a booking. The views fill in the order of booking numbers,
    // which costs an append a booking.
    void put(qint64 bookingNo, Shown shown);
    // Records what a booking holds after a write: the values given of the fields a grid shows.
    void put(const BookingStore::Booking &written);
    void remove(qint64 bookingNo);

    // The values the grid read of a booking, as the booking store takes them; nothing for a
    // booking it did not read.
    std::optional<BookingStore::Booking> asRead(qint64 bookingNo) const;

private:
    explicit ShownBookings(QObject *parent);
    std::vector<std::pair<qint64, Shown>> m_rows;   // by booking number
};
