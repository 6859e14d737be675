#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <optional>

// The one place that writes a booking row. Whatever writes one (a grid, the booking form, the
// clipboard, a series booked, updated or deleted, the tentative list) hands the booking's values
// over as a plain value and, for a change or a delete, the values that this copy of the program
// last read. Each write runs in one write transaction with its checks:
// - the row is as this copy read it: another copy may have changed or deleted it since;
// - the resource item, the resource type and the account that the booking names exist;
// - under list price (bvpris 1) the price follows the item and the times by the one rule of
//   BookingPrice::listPrice, whatever the write; an agreed price is never touched.
// The answer is an outcome, which the caller tells the user. A file that cannot be read or
// written throws Dao::DbError, with nothing written.
namespace BookingStore {

// The columns of a booking row, its number aside.
enum class Field {
    Beskrivelse,
    langbeskrivelse,
    Bemærkninger,
    Bdato,
    bstart,
    bslut,
    Bcolor,
    Bgruppe,
    Lokalenr,
    kontonr,
    curacname,
    Tentative,
    Kontaktperson2,
    Kontaktpersonadr2,
    Kontaktpersonpnr2,
    Kontaktpersonby2,
    Kontakttlf2,
    Kontakttlfb2,
    Antalpers,
    Pris,
    tax,
    bvpris,
    ID,
    gennr,
    gentagende,
    Intern,
    leveringstype,
    leveringssted,
};
inline constexpr int FieldCount = int(Field::leveringssted) + 1;

// The column's name in the table booking (and in bookingfor).
QString columnOf(Field field);
// The field of a column name, its case aside; nothing for a column of no booking field.
std::optional<Field> fieldOf(const QString &column);

// A booking's values: the fields given, each a value or Null (a null QVariant). A field not
// given takes the table's default in a new row and is left as it is by a change.
class Booking
{
public:
    int32_t Bookingnr = 0;

    QVariant &operator[](Field field);
    QVariant value(Field field) const;   // null when not given
    bool has(Field field) const { return m_values[size_t(field)].has_value(); }
    void remove(Field field) { m_values[size_t(field)].reset(); }
    QList<Field> fields() const;

private:
    std::array<std::optional<QVariant>, FieldCount> m_values;
};

// Whether two values of a field are the same as the file keeps them: an empty text is Null,
// numbers compare as numbers, Booleans by their truth.
bool same(Field field, const QVariant &a, const QVariant &b);

// What a change is checked against.
enum class Check {
    // The fields that the write changes must still hold what was read, or already what it
    // writes; a field that only another copy changed keeps that copy's value.
    Written,
    // Every field given as read must still hold what was read: a grid item checks everything
    // it shows before it moves, as the user saw it.
    AsRead,
};

enum class Result {
    Stored,     // written (or nothing to write)
    Conflict,   // another copy changed what this write would undo: nothing written
    Deleted,    // the booking is no longer in the file: nothing written
    Refused,    // a check refused the values: nothing written
};

struct Outcome
{
    Result result = Result::Stored;
    int32_t Bookingnr = 0;   // the booking written or refused (a new booking's number)
    Booking stored;          // Conflict: the row as the file holds it now; Stored: as written
    QList<Field> changed;    // Conflict: the fields another copy changed
    QString refusal;         // Refused: why, in the words the user is told ("Account 9 is no
                             // longer in the bookingfile; another user may have deleted it.")
    bool ok() const { return result == Result::Stored; }
};

// Adds a new booking. Bookingnr 0 takes the next number from the key counter inside the write;
// a number given must be free. The item and the account must be given and exist, and so must a
// resource type given; without a type the booking takes its item's type.
Outcome Add(const QString &file, const Booking &booking);

// Changes a booking (read.Bookingnr) from the values read to those of mine: only the fields in
// which mine differs from read are written.
Outcome Change(const QString &file, const Booking &read, const Booking &mine,
               Check check = Check::Written);

// The values read for a second try after a conflict, when the user chose to store his own over
// the other copy's: read, with the fields of the conflict as the other copy left them.
Booking acceptingTheirs(const Booking &read, const Outcome &conflict);

// Deletes a booking that still holds every field given as read.
Outcome Remove(const QString &file, const Booking &read);

// Books a series in one write: the head changes from headRead to headMine (its series number,
// flag and colour) as Change does, and each member is added as Add does, with consecutive
// numbers from the key counter. Any refusal writes nothing at all.
Outcome AddSeries(const QString &file, const Booking &headRead, const Booking &headMine,
                  const QList<Booking> &members);

// Copies the fields given in values to every booking of series gennr but booking except, in one
// write; under list price each member is priced by its own item's fee (without a fee it takes
// the price given). changed receives the number of members written.
Outcome UpdateSeries(const QString &file, int32_t gennr, int32_t except, const Booking &values,
                     int *changed = nullptr);

// Deletes the bookings of a series whose day lies from first to last, both included (the
// statement of Queries::SqlDeleteSeriesRange; the numbers as the form's boxes hold them).
// Returns how many went; watchedDeleted tells whether booking watched was among them.
int DeleteSeriesRange(const QString &file, const QString &gennr, const QString &first,
                      const QString &last, int32_t watched, bool *watchedDeleted = nullptr);

// Confirms every tentative booking.
void ConfirmAllTentative(const QString &file);

// --- What the user is told ----------------------------------------------------------------

// One line per field of a conflict, in plain words, theirs and yours: Title: theirs "Board
// meeting", yours "Staff meeting". Names of items, accounts and floor plans are read from file.
QString differences(const QString &file, const Outcome &conflict, const Booking &mine);

// "Booking 12 is no longer in the bookingfile; another user may have deleted it."
QString deletedText(int32_t bookingNo);

// Why a write was not stored, in words for the user: the differences of a conflict (as
// differences), a deleted booking, a refusal.
QString whyNotStored(const QString &file, const Outcome &outcome, const Booking &mine);

// The message for a write that offers no choice (a grid's move, a paste, a series): why it was
// not stored, then what (by default "What you did was not stored."). Titled "Service Message";
// nothing for a write that was stored.
void tellNotStored(const QString &file, const Outcome &outcome, const Booking &mine,
                   const QString &what = QStringLiteral("What you did was not stored."));

} // namespace BookingStore
