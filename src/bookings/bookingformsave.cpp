// How the booking form stores its booking: through the booking store, over the booking only as
// the form read it, on every way out (Ok, a change of tab, a receipt, another booking shown,
// the form closed by its owner or by a series).
#include "bookings/bookingform.h"

#include "core/bookingstore.h"
#include "core/format.h"
#include "platform/controls/msgbox.h"
#include "platform/db/dberror.h"

using BookingStore::Booking;
using BookingStore::Field;
using BookingStore::Outcome;
using BookingStore::Result;

namespace {

const char *const kTitle = "Service Message";

// A seconds value of a time box as the minutes a booking keeps.
QVariant minutesOf(const QVariant &seconds)
{
    bool ok = false;
    const qlonglong s = seconds.toLongLong(&ok);
    return seconds.isNull() || !ok ? QVariant() : QVariant(SecondsToMinutes(s));
}

} // namespace

Booking bookingform::ReadValues() const
{
    Booking b;
    b.Bookingnr = int32_t(Data1.value("Bookingnr").toLongLong());
    for (int i = 0; i < BookingStore::FieldCount; ++i) {
        const Field f = Field(i);
        b[f] = Data1.value(BookingStore::columnOf(f));
    }
    return b;
}

Booking bookingform::BookingValues() const
{
    Booking b = ReadValues();
    // What a write of the boxes would store, in the order they were bound. The time boxes edit
    // seconds, which the booking keeps as minutes; the account's own data is not the booking's.
    for (const auto &[field, value] : Data1.Changes()) {
        if (field.compare(QLatin1String("start"), Qt::CaseInsensitive) == 0)
            b[Field::bstart] = minutesOf(value);
        else if (field.compare(QLatin1String("slut"), Qt::CaseInsensitive) == 0)
            b[Field::bslut] = minutesOf(value);
        else if (const std::optional<Field> f = BookingStore::fieldOf(field))
            b[*f] = value;
    }
    return b;
}

bool bookingform::writeBooking()
{
    const QString file = Data1.DatabaseName();
    Booking read = ReadValues();
    Booking mine = BookingValues();
    bool keptTheirs = false;
    for (;;) {
        const Outcome outcome = BookingStore::Change(file, read, mine);
        switch (outcome.result) {
        case Result::Stored:
            if (!keptTheirs)
                return true;
            // The form stays, and shows the booking as it now stands.
            Data1.Resync();
            Form_Activate();
            return false;
        case Result::Refused:
            BookingStore::tellNotStored(file, outcome, mine, "Your changes were not stored.");
            return false;
        case Result::Deleted: {
            const int answer = MsgBox::show(
                BookingStore::deletedText(read.Bookingnr)
                    + "\n\nStore it again with your changes? Yes stores it again; No leaves it "
                      "deleted.",
                MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2, kTitle);
            if (answer != MsgBox::Yes)
                return true;   // given up: the form holds no booking now
            const Outcome back = BookingStore::Add(file, mine);
            if (!back.ok()) {
                BookingStore::tellNotStored(file, back, mine, "It was not stored again.");
                return false;
            }
            return true;
        }
        case Result::Conflict: {
            const int answer = MsgBox::show(
                QString("Another user has changed booking %1 since you opened it:\n\n%2\n\n"
                        "Store yours over theirs? Yes stores yours; No keeps theirs, and the "
                        "form shows them.")
                    .arg(read.Bookingnr)
                    .arg(BookingStore::differences(file, outcome, mine)),
                MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2, kTitle);
            if (answer != MsgBox::Yes) {
                // Theirs stay in the fields of the conflict; the user's other changes are kept.
                for (Field f : outcome.changed)
                    mine[f] = outcome.stored.value(f);
                keptTheirs = true;
            }
            read = BookingStore::acceptingTheirs(read, outcome);
            break;
        }
        }
    }
}

bool bookingform::saveRecord()
{
    try {
        return Data1.UpdateRecord() && Data1.hasCurrentRow();
    } catch (const Dao::DbError &e) {
        MsgBox::show(e.description());
        return false;
    }
}

bool bookingform::closeRecord()
{
    try {
        // False: the user stays to see another copy's change, or to correct a refused one.
        return Data1.Close();
    } catch (const Dao::DbError &e) {
        // The change stays in the boxes: the user may try again later, or close without it.
        const int answer = MsgBox::show(
            "The booking could not be saved:\n" + e.description() + "\n\nClose without saving?",
            MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2, windowTitle());
        if (answer != MsgBox::Yes)
            return false;
        Data1.CancelUpdate();
        Data1.Close();
    }
    return true;
}
