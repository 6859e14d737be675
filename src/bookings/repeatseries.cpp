/*
 * Holds the series procedures behind the repeat dialog and the booking form. An Origin pins a
 * booking number and bookingfile read from the form, and every procedure that acts on the form
 * first checks that the form still shows it. Prepared dates are rows of gendatogent in the paths
 * file, each marked with whether its item is already booked at that time in the bookingfile.
 * BookDates turns them into bookings through the booking store in one AddSeries call, together
 * with the head's new series fields. UpdateMembers copies the form's values to the other members.
 * Times come from the form as seconds, are kept as a time on 1899-12-30 in the paths file, and are
 * stored as minutes in bookings.
 */
#include "bookings/repeatseries.h"

#include "bookings/bookingform.h"
#include "bookings/bookingformboxes.h"
#include "core/bookingstore.h"
#include "core/extrafunktioner.h"
#include "core/format.h"
#include "core/generalen.h"
#include "core/queries.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/timeedit.h"
#include "platform/db/database.h"

#include <QLineEdit>
#include <QSet>

#include <sqlite3.h>

using BookingStore::Booking;
using BookingStore::Field;
using Dao::FieldKind;

namespace RepeatSeries {

namespace {

// Text outside the int32 range, such as "3000000000", is rejected. On false, *value is left
// untouched.
bool wholeNumber(const QString &text, int32_t *value)
{
    qint64 n = 0;
    if (!Queries::ParseWholeNumber(text, &n) || n < INT32_MIN || n > INT32_MAX)
        return false;
    *value = static_cast<int32_t>(n);
    return true;
}

// The fields a new member of a series takes from the booking it repeats.
const Field kCopiedToMembers[] = {
    Field::Beskrivelse,       Field::kontonr,           Field::Kontaktperson2,
    Field::Kontaktpersonadr2, Field::Kontaktpersonpnr2, Field::Kontaktpersonby2,
    Field::Kontakttlf2,       Field::Kontakttlfb2,      Field::langbeskrivelse,
    Field::Antalpers,         Field::Pris,              Field::ID,
    Field::Bemærkninger,      Field::leveringstype,     Field::Tentative,
    Field::curacname,         Field::tax,               Field::bvpris};

// The fields the series update copies to the other members; their days, items and colours stay.
const Field kCopiedToSeries[] = {
    Field::kontonr,           Field::curacname,         Field::Beskrivelse,
    Field::bstart,            Field::bslut,             Field::langbeskrivelse,
    Field::Antalpers,         Field::ID,                Field::Kontaktperson2,
    Field::Kontaktpersonadr2, Field::Kontaktpersonby2,  Field::Kontaktpersonpnr2,
    Field::Kontakttlf2,       Field::Kontakttlfb2,      Field::leveringstype,
    Field::Pris,              Field::tax,               Field::Bemærkninger,
    Field::bvpris,            Field::Tentative};

std::unique_ptr<Dao::Database> openPaths()
{
    // Each call opens its own connection to the paths file, and it lasts as long as the returned
    // pointer.
    return Dao::Database::open(Extrafunktioner::PathsFile());
}

} // namespace

Origin currentOrigin()
{
    // A default Origin is returned when no form is loaded, Data1 has no current row, or Bookingnr
    // is not a whole number.
    Origin o;
    if (!Forms::isLoaded<bookingform>())
        return o;
    const bookingform *f = Forms::get<bookingform>();
    int32_t n = 0;
    if (f->Data1.hasCurrentRow() && wholeNumber(f->Bookingnr->text(), &n)) {
        o.bookingnr = n;
        o.databasePath = f->Data1.DatabaseName();
    }
    return o;
}

bookingform *formShowing(const Origin &origin)
{
    if (!origin.valid())
        return nullptr;
    const Origin now = currentOrigin();
    // Both the number and the file path must match. The same number in another bookingfile is
    // another booking.
    if (now.bookingnr != origin.bookingnr || now.databasePath != origin.databasePath)
        return nullptr;
    return Forms::get<bookingform>();
}

bookingform *requireForm(const Origin &origin)
{
    // Like formShowing, but a missing form is also told to the user, so callers only need to stop.
    bookingform *f = formShowing(origin);
    if (!f)
        MsgBox::show("The booking form no longer shows booking " + QString::number(origin.bookingnr)
                         + ". Open the booking again to repeat or delete it.",
                     MsgBox::OkOnly | MsgBox::Exclamation, "Service Message");
    return f;
}

std::optional<Slot> formSlot(const bookingform *form)
{
    Slot s;
    // nullopt when the resource number is not a whole number or either time box is empty. The
    // times stay in seconds.
    if (!wholeNumber(form->Lokalenr->text(), &s.item) || form->bstart->isNull()
        || form->bslut->isNull())
        return std::nullopt;
    s.startSeconds = form->bstart->value();
    s.endSeconds = form->bslut->value();
    return s;
}

// Opens its own connection to the bookingfile and prepares the query once, so clashes reuses it
// for every date. The overlap test is existing start < new end and existing end > new start, so
// slots that only touch, one ending at 10:00 and the next starting at 10:00, do not clash.
DoubleBookingTest::DoubleBookingTest(const QString &bookingfile)
    : m_db(Dao::Database::open(bookingfile)),
      m_count(m_db->handle(),
              // By item and day: the index on day and start would walk every booking of the day.
              // The search stops at the first clash; a busy item's day may hold thousands of
              // bookings, and counting them all would read each one's row.
              "SELECT EXISTS (SELECT 1 FROM booking INDEXED BY booking_Lokalenr_Bdato "
              "WHERE Bdato = ?1 AND Lokalenr = ?2 AND bstart < ?3 AND bslut > ?4)")
{}

DoubleBookingTest::~DoubleBookingTest() = default;

bool DoubleBookingTest::clashes(int32_t day, const Slot &slot)
{
    // The minutes are compared unrounded, as the booking form's seconds give them.
    m_count.reset();
    m_count.bind(1, qlonglong(day), FieldKind::Integer);
    m_count.bind(2, qlonglong(slot.item), FieldKind::Integer);
    // ?3 is the new end and ?4 the new start. For example, 36030 to 39600 seconds binds 660 and
    // 600.5, and an existing 630 to 700 clashes because 630 < 660 and 700 > 600.5.
    m_count.bind(3, slot.endSeconds / 60.0, FieldKind::Real);
    m_count.bind(4, slot.startSeconds / 60.0, FieldKind::Real);
    m_count.step();
    const bool clash = m_count.value(0).toLongLong() != 0;
    m_count.reset();   // the file is not kept locked for reading between dates
    return clash;
}

QTime SlotTime(int32_t seconds)
{
    // Seconds become minutes through the format helper, then a time of day.
    return Extrafunktioner::MinutesToTime(SecondsToMinutes(seconds));
}

// The date part is fixed, so only the time of day differs between stored values; storedTimeOf
// reads this form back by position.
QDateTime StoredTime(const QTime &time) { return QDateTime(QDate(1899, 12, 30), time); }

QList<int32_t> AddDates(const QList<int32_t> &days, const Slot &slot, DoubleBookingTest &test)
{
    auto db = openPaths();
    Dao::Transaction trans(*db);
    // The statement is prepared once and rebound per day. The transaction is committed only after
    // every day is inserted.
    Dao::Statement add(db->handle(), "INSERT INTO gendatogent (Dato, Start, Slut, lokalenr, DB) "
                                     "VALUES (?1, ?2, ?3, ?4, ?5)");
    // Both times are the same for every date, so they are computed once.
    const QDateTime start = StoredTime(SlotTime(slot.startSeconds));
    const QDateTime slut = StoredTime(SlotTime(slot.endSeconds));
    QList<int32_t> ids;
    for (const int32_t day : days) {
        add.reset();
        add.bind(1, qlonglong(day), FieldKind::Integer);
        add.bind(2, start, FieldKind::DateTime);
        add.bind(3, slut, FieldKind::DateTime);
        add.bind(4, qlonglong(slot.item), FieldKind::Integer);
        // The clash test reads the bookingfile through its own connection while the paths
        // transaction is open.
        add.bind(5, test.clashes(day, slot), FieldKind::Boolean);
        add.step();
        // The id comes from the same handle right after the insert, so ids line up with days in
        // order.
        ids.append(static_cast<int32_t>(sqlite3_last_insert_rowid(db->handle())));
    }
    trans.commit();
    return ids;
}

namespace {
// The time of day of a stored Start or Slut. The text this program writes ("1899-12-30
// 10:00:00") is read directly: the general date parser costs tens of microseconds a value,
// which a list of a year of dates pays twice per row. Any other form goes through that parser.
QTime storedTimeOf(const Dao::Statement &read, int column)
{
    const QVariant raw = read.value(column);
    if (raw.typeId() == QMetaType::QString) {
        const QString t = raw.toString();
        // In "1899-12-30 10:00:00" the separator is at index 10 and the colons at 13 and 16, with
        // hour, minute and second at 11, 14 and 17. A 'T' separator is taken as well. A value such
        // as "25:00:00" fails isValid and falls through to the parser.
        if (t.size() == 19 && (t[10] == u' ' || t[10] == u'T') && t[13] == u':'
            && t[16] == u':') {
            bool okH = false, okM = false, okS = false;
            const int h = QStringView(t).mid(11, 2).toInt(&okH);
            const int m = QStringView(t).mid(14, 2).toInt(&okM);
            const int sec = QStringView(t).mid(17, 2).toInt(&okS);
            if (okH && okM && okS && QTime::isValid(h, m, sec))
                return QTime(h, m, sec);
        }
    }
    return read.value(column, FieldKind::DateTime).toDateTime().time();
}
} // namespace

QList<GenDate> ReadDates(const QList<int32_t> &ids)
{
    // The whole table is read in ID order and filtered by the set. The result follows ID order,
    // not the order of ids; an id given twice yields one row, and missing ids are simply absent.
    const QSet<int32_t> wanted(ids.begin(), ids.end());
    QList<GenDate> rows;
    auto db = openPaths();
    Dao::Statement read(db->handle(),
                        "SELECT ID, Dato, Start, Slut, lokalenr, DB FROM gendatogent ORDER BY ID");
    while (read.step()) {
        GenDate g;
        g.id = static_cast<int32_t>(read.value(0).toLongLong());
        if (!wanted.contains(g.id))
            continue;
        g.dato = static_cast<int32_t>(read.value(1).toLongLong());
        g.start = storedTimeOf(read, 2);
        g.slut = storedTimeOf(read, 3);
        g.lokalenr = static_cast<int32_t>(read.value(4).toLongLong());
        g.db = read.value(5, FieldKind::Boolean).toBool();   // a missing value counts as false
        rows.append(g);
    }
    return rows;
}

void ExecutePaths()
{
    auto db = openPaths();
    // Runs whatever statement was last put in gSql.
    db->Execute(Generalen::gSql);
}

bool BookDates(const Origin &origin, const QList<int32_t> &ids, qint64 colour)
{
    bookingform *f = requireForm(origin);
    if (!f)
        return false;
    const QList<GenDate> rows = ReadDates(ids);
    // A missing row, or an id given twice, makes the sizes differ. An empty list is refused too.
    if (rows.size() != ids.size() || rows.isEmpty()) {
        MsgBox::show("Some of the prepared dates are no longer there; another copy of the program "
                     "may have cleared them. Prepare the dates again.",
                     MsgBox::OkOnly | MsgBox::Exclamation, "Service Message");
        return false;
    }
    // The booking as the form holds it, unsaved edits included.
    const Booking values = f->BookingValues();
    const Booking read = f->ReadValues();
    // Added to a series, the new dates join it; otherwise the booking becomes the head.
    int32_t gennr = origin.bookingnr;
    int32_t known = 0;
    if (BookingFormBoxes::readsTrue(values.value(Field::gentagende).toString())
        && wholeNumber(values.value(Field::gennr).toString(), &known))
        gennr = known;

    // The head's change covers only gennr, gentagende and Bcolor, given as the form read them and
    // as they become.
    Booking headRead;
    headRead.Bookingnr = origin.bookingnr;
    for (Field field : {Field::gennr, Field::gentagende, Field::Bcolor})
        headRead[field] = read.value(field);
    Booking head = headRead;
    head[Field::gennr] = gennr;
    head[Field::gentagende] = true;
    head[Field::Bcolor] = colour;

    QList<Booking> members;
    members.reserve(rows.size());
    for (const GenDate &g : rows) {
        Booking m;
        // Each member takes the copied fields from the form's current values, and its day, times
        // and item from its prepared row, with the times turned into minutes.
        for (Field field : kCopiedToMembers)
            m[field] = values.value(field);
        m[Field::Bdato] = g.dato;
        m[Field::bstart] = Extrafunktioner::TimeToMinutes(g.start);
        m[Field::bslut] = Extrafunktioner::TimeToMinutes(g.slut);
        m[Field::Lokalenr] = g.lokalenr;   // booked under the item's own type
        m[Field::Bcolor] = colour;
        m[Field::gennr] = gennr;
        m[Field::gentagende] = true;
        members.append(m);
    }
    try {
        const BookingStore::Outcome outcome =
            BookingStore::AddSeries(origin.databasePath, headRead, head, members);
        // The form's boxes are left unchanged on either kind of failure.
        if (!outcome.ok()) {
            MsgBox::show("The series could not be booked; no booking was made.\n"
                             + BookingStore::whyNotStored(origin.databasePath, outcome, head),
                         MsgBox::OkOnly | MsgBox::Exclamation, "Service Message");
            return false;
        }
    } catch (const Dao::DbError &e) {
        MsgBox::show("The series could not be booked; no booking was made.\n" + e.description(),
                     MsgBox::OkOnly | MsgBox::Exclamation, "Service Message");
        return false;
    }
    // The form's boxes hold what the file now holds.
    f->gennr->setText(QString::number(gennr));
    f->gentagende->setText("True");
    f->Bcolor->setText(QString::number(colour));
    return true;
}

int UpdateMembers(const QString &bookingfile, int32_t gennr, int32_t bookingnr,
                  const Booking &values)
{
    Booking copied;
    // Only the kCopiedToSeries fields go to the members; their days, items and colours are not in
    // copied. The count is what the store reports as changed, and a refusal is thrown as a DbError
    // carrying the store's reason.
    for (Field field : kCopiedToSeries)
        copied[field] = values.value(field);
    int changed = 0;
    const BookingStore::Outcome outcome =
        BookingStore::UpdateSeries(bookingfile, gennr, bookingnr, copied, &changed);
    if (!outcome.ok())
        throw Dao::DbError(BookingStore::whyNotStored(bookingfile, outcome, copied));
    return changed;
}

} // namespace RepeatSeries
