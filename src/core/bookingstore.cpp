/*
 * Writes booking rows, each public write opening one Writer that holds a connection, its write
 * transaction, prepared statements and cached lookups of items, types and accounts. A write first
 * checks: the row is re-read and compared with what was read through changedSince, the names it
 * gives are tested by refusalOf, and the list price is recomputed by listPriceOf. Only then are
 * the statements bound and stepped. Commit is called only when the outcome is Stored. The kFields
 * table, indexed by Field, gives every column name, the kind used to convert and bind a value, and
 * the words shown in conflict messages. normalized and same set the equality that every check and
 * every comparison of stored and written values relies on.
 */
#include "core/bookingstore.h"

#include "core/bookingprice.h"
#include "core/extrafunktioner.h"
#include "core/format.h"
#include "core/generalen.h"
#include "core/queries.h"
#include "platform/controls/msgbox.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/statement.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

using Dao::FieldKind;

namespace BookingStore {

namespace {

struct FieldInfo
{
    // The column in table booking; it builds every SELECT, INSERT and UPDATE here, and the kind
    // chooses how a value is converted and bound.
    const char *column;
    FieldKind kind;
    const char *words;   // the field in plain words, for the user
};

// In the order of Field.
const FieldInfo kFields[FieldCount] = {
    {"Beskrivelse", FieldKind::Text, "Title"},
    {"langbeskrivelse", FieldKind::Text, "Description"},
    {"Bemærkninger", FieldKind::Text, "Remarks"},
    {"Bdato", FieldKind::Integer, "Date"},
    {"bstart", FieldKind::Integer, "Start"},
    {"bslut", FieldKind::Integer, "End"},
    {"Bcolor", FieldKind::Integer, "Colour"},
    {"Bgruppe", FieldKind::Integer, "Resource type"},
    {"Lokalenr", FieldKind::Integer, "Resource"},
    {"kontonr", FieldKind::Integer, "Account"},
    {"curacname", FieldKind::Text, "Account name"},
    {"Tentative", FieldKind::Boolean, "Tentative"},
    {"Kontaktperson2", FieldKind::Text, "Contact 2"},
    {"Kontaktpersonadr2", FieldKind::Text, "Address of contact 2"},
    {"Kontaktpersonpnr2", FieldKind::Text, "Zip of contact 2"},
    {"Kontaktpersonby2", FieldKind::Text, "County of contact 2"},
    {"Kontakttlf2", FieldKind::Text, "Phone /w of contact 2"},
    {"Kontakttlfb2", FieldKind::Text, "Phone /p of contact 2"},
    {"Antalpers", FieldKind::Integer, "Number of persons"},
    {"Pris", FieldKind::Real, "Fee"},
    {"tax", FieldKind::Boolean, "Tax"},
    {"bvpris", FieldKind::Integer, "Price"},
    {"ID", FieldKind::Integer, "Floorplan"},
    {"gennr", FieldKind::Integer, "Series"},
    {"gentagende", FieldKind::Boolean, "Repeated"},
    {"Intern", FieldKind::Boolean, "Internal"},
    {"leveringstype", FieldKind::Text, "Delivery"},
    {"leveringssted", FieldKind::Text, "Delivery place"},
};

// Indexes kFields by the enum's value, so it holds only for Field values below FieldCount.
const FieldInfo &info(Field f) { return kFields[int(f)]; }

// Writer::insert keys its statements by one bit per field in a quint32, so a 33rd field would
// shift past its width.
static_assert(FieldCount <= 32, "a set of fields is kept as the bits of 32");

// The bvpris value that puts a booking under the list-price rule; shown calls 1 "List price" and 2
// "Agreed".
constexpr int ListPrice = 1;

// A value as the file keeps it in the field: an empty text is Null, a number is a number.
QVariant normalized(Field f, const QVariant &v)
{
    // Both an invalid and a null QVariant become Null, so a field never given and a field given as
    // Null compare alike.
    if (!v.isValid() || v.isNull())
        return QVariant();
    const FieldKind kind = info(f).kind;
    if (kind == FieldKind::Text) {
        const QString text = v.toString();
        // An empty text is stored and compared as Null, so "" and Null are the same to same().
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    // Other kinds are converted to the field's kind, so that a value read from the file and one
    // given by a form compare and bind alike.
    try {
        return Dao::convertForKind(v, kind);
    } catch (const Dao::DbError &) {
        return v;   // compared as it stands; binding it refuses it
    }
}

// Bool counts as a number, while a string does not, even "5"; for such values same() falls back to
// comparing text.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// A booking number, a minute or a day as a whole number; nothing for Null or anything else.
std::optional<qint64> wholeNumber(Field f, const QVariant &v)
{
    // The value is normalized first, so it is converted to the field's kind before the number
    // test.
    const QVariant n = normalized(f, v);
    if (n.isNull() || !isNumber(n))
        return std::nullopt;
    return n.toLongLong();
}

// Same wording as deletedText, with the kind of row named in front of its number.
QString goneText(const char *what, qint64 number)
{
    return QString("%1 %2 is no longer in the bookingfile; another user may have deleted it.")
        .arg(what)
        .arg(number);
}

// One write: a connection to the bookingfile, its write transaction and the statements it
// prepared, with what it looked up about items, types and accounts.
class Writer
{
public:
    // m_db is declared before m_trans, so the database is open when the transaction is built on
    // it. The statements are declared after both, so they are destroyed before the transaction and
    // the connection.
    explicit Writer(const QString &file) : m_db(Dao::Database::open(file)), m_trans(*m_db) {}

    Dao::Database &db() { return *m_db; }
    void commit() { m_trans.commit(); }

    // A statement prepared once for this write, reset for its next use.
    Dao::Statement &statement(const QString &sql)
    {
        // Cached by the exact SQL text; the reset before returning readies a statement that a
        // caller left part-way through its rows.
        auto it = m_statements.find(sql);
        if (it == m_statements.end())
            it = m_statements.emplace(sql, Dao::Statement(m_db->handle(), sql)).first;
        it->second.reset();
        return it->second;
    }

    // The statement that adds a booking with these fields: its number bound first, then their
    // values in this order. A series adds its members with one.
    Dao::Statement &insert(const QList<Field> &fields)
    {
        // One bit per field makes the key. The cached SQL fixes a column order, so callers must
        // list a given set in the same order each time, as Booking::fields does in enum order.
        quint32 given = 0;
        for (Field f : fields)
            given |= 1u << int(f);
        auto it = m_inserts.find(given);
        if (it == m_inserts.end()) {
            QStringList columns{"Bookingnr"};
            QStringList places{"?1"};
            for (Field f : fields) {
                columns << QString::fromUtf8(info(f).column);
                // Places are numbered from the list's size, so with fields Pris and tax they read
                // ?1, ?2, ?3, where ?1 is the booking number.
                places << "?" + QString::number(places.size() + 1);
            }
            const QString sql = "INSERT INTO booking (" + columns.join(", ") + ") VALUES ("
                                + places.join(", ") + ")";
            it = m_inserts.emplace(given, Dao::Statement(m_db->handle(), sql)).first;
        }
        it->second.reset();
        return it->second;
    }

    // The booking's row as the file holds it now.
    std::optional<Booking> row(int32_t number)
    {
        // Built once. The columns follow kFields, so result column i is Field(i).
        static const QString sql = [] {
            QStringList columns;
            for (const FieldInfo &f : kFields)
                columns << QString::fromUtf8(f.column);
            return "SELECT " + columns.join(", ") + " FROM booking WHERE Bookingnr = ?1";
        }();
        Dao::Statement &read = statement(sql);
        read.bind(1, qlonglong(number), FieldKind::Integer);
        if (!read.step())
            return std::nullopt;
        // Every field is set from the row, so a Booking from row() has every field given and its
        // has() is true for each.
        Booking b;
        b.Bookingnr = number;
        for (int i = 0; i < FieldCount; ++i)
            b[Field(i)] = read.value(i, kFields[i].kind);
        read.reset();
        return b;
    }

    // A resource item's lookup: found is false when lokale has no such row; type is its lokalinr
    // and fee its gebyr, either possibly Null.
    struct Item
    {
        bool found = false;
        QVariant type;
        QVariant fee;
    };
    Item item(qint64 number)
    {
        // Misses are cached too, so an item is read at most once per write.
        auto known = m_items.constFind(number);
        if (known != m_items.constEnd())
            return *known;
        Dao::Statement &find =
            statement("SELECT lokalinr, gebyr FROM lokale WHERE lokalenr = ?1");
        find.bind(1, number, FieldKind::Integer);
        Item it;
        if (find.step()) {
            it.found = true;
            it.type = find.value(0, FieldKind::Integer);
            it.fee = find.value(1, FieldKind::Real);
        }
        find.reset();
        // QHash::insert returns an iterator to the stored entry, which is returned by value.
        return *m_items.insert(number, it);
    }

    // Looks up whether sql finds a row for number, caching hits and misses in the map given, one
    // map per table.
    bool exists(const char *sql, qint64 number, QHash<qint64, bool> &known)
    {
        auto it = known.constFind(number);
        if (it != known.constEnd())
            return *it;
        Dao::Statement &find = statement(QString::fromUtf8(sql));
        find.bind(1, number, FieldKind::Integer);
        const bool found = find.step();
        find.reset();
        known.insert(number, found);
        return found;
    }
    bool typeExists(qint64 n)
    {
        return exists("SELECT 1 FROM lokaliteter WHERE Lokalitetsnr = ?1", n, m_types);
    }
    bool accountExists(qint64 n)
    {
        return exists("SELECT 1 FROM Konti WHERE ID = ?1", n, m_accounts);
    }

    // The table's default of a field for a new row: its price type, say.
    QVariant defaultOf(Field f)
    {
        // Not cached, though the statement is. dflt_value holds the default as SQL text; the
        // quotes are stripped so that '1' becomes 1 before it is normalized to the field's kind.
        Dao::Statement &read =
            statement("SELECT dflt_value FROM pragma_table_info('booking') WHERE name = ?1");
        read.bind(1, QString::fromUtf8(info(f).column), FieldKind::Text);
        QVariant value;
        if (read.step())
            value = normalized(f, read.value(0, FieldKind::Text).toString().remove('\''));
        read.reset();
        return value;
    }

    // Why the booking cannot name what it names, for the fields among which; empty when every
    // item, type and account it names exists.
    QString refusalOf(const Booking &b, const QList<Field> &which)
    {
        // A resource item is required: Null or a non-number is refused, and so is a number with no
        // lokale row.
        if (which.contains(Field::Lokalenr)) {
            const std::optional<qint64> n = wholeNumber(Field::Lokalenr, b.value(Field::Lokalenr));
            if (!n)
                return QStringLiteral("The booking names no resource item.");
            if (!item(*n).found)
                return goneText("Resource item", *n);
        }
        // A type is optional: only a non-Null type is checked, and a type that is no whole number
        // is reported as number 0.
        if (which.contains(Field::Bgruppe) && !normalized(Field::Bgruppe,
                                                          b.value(Field::Bgruppe)).isNull()) {
            const std::optional<qint64> n = wholeNumber(Field::Bgruppe, b.value(Field::Bgruppe));
            if (!n || !typeExists(*n))
                return goneText("Resource type", n.value_or(0));
        }
        // An account is required, like the item.
        if (which.contains(Field::kontonr)) {
            const std::optional<qint64> n = wholeNumber(Field::kontonr, b.value(Field::kontonr));
            if (!n)
                return QStringLiteral("The booking names no account.");
            if (!accountExists(*n))
                return goneText("Account", *n);
        }
        return QString();
    }

    // The price the list-price rule gives the booking: its item's fee times the whole hours
    // of its times. Nothing when it is not under list price, or has no item fee or no times.
    std::optional<double> listPriceOf(const Booking &b)
    {
        // bvpris is compared with same(), so 1, 1.0 and the text "1" all count as list price.
        if (!same(Field::bvpris, b.value(Field::bvpris), ListPrice))
            return std::nullopt;
        const std::optional<qint64> item = wholeNumber(Field::Lokalenr, b.value(Field::Lokalenr));
        const std::optional<qint64> start = wholeNumber(Field::bstart, b.value(Field::bstart));
        const std::optional<qint64> end = wholeNumber(Field::bslut, b.value(Field::bslut));
        if (!item || !start || !end)
            return std::nullopt;
        const Item it = this->item(*item);
        if (!it.found || it.fee.isNull())
            return std::nullopt;
        // Start and end are kept in minutes; times 60 gives the seconds listPrice takes. For
        // example, 600 and 750 (10:00 to 12:30) are 2.5 hours, rounded to the even 2, so a fee of
        // 100 gives 200.
        return BookingPrice::listPrice(int32_t(*start * 60), int32_t(*end * 60),
                                       it.fee.toDouble());
    }

private:
    std::unique_ptr<Dao::Database> m_db;
    Dao::Transaction m_trans;
    std::map<QString, Dao::Statement> m_statements;
    std::map<quint32, Dao::Statement> m_inserts;   // by the fields they write
    QHash<qint64, Item> m_items;
    QHash<qint64, bool> m_types;
    QHash<qint64, bool> m_accounts;
};

void bindField(Dao::Statement &st, int index, Field f, const QVariant &v)
{
    // Normalized before binding, so an empty text is written as Null and a number given as text is
    // written as a number.
    st.bind(index, normalized(f, v), info(f).kind);
}

Outcome refused(int32_t number, const QString &why)
{
    // result is set to Refused; every other member keeps its default.
    Outcome o;
    o.result = Result::Refused;
    o.Bookingnr = number;
    o.refusal = why;
    return o;
}

Outcome storedAs(const Booking &written)
{
    // result stays at its default, Stored.
    Outcome o;
    o.Bookingnr = written.Bookingnr;
    o.stored = written;
    return o;
}

// The statement that writes these fields of one booking: their values bound first, in this
// order, then the booking's number.
QString updateSql(const QList<Field> &fields)
{
    // For fields Pris and tax this gives "UPDATE booking SET Pris = ?1, tax = ?2 WHERE Bookingnr =
    // ?3".
    QStringList sets;
    for (Field f : fields)
        sets << QString::fromUtf8(info(f).column) + " = ?" + QString::number(sets.size() + 1);
    return "UPDATE booking SET " + sets.join(", ") + " WHERE Bookingnr = ?"
           + QString::number(sets.size() + 1);
}

Outcome conflict(const Booking &stored, const QList<Field> &changed)
{
    Outcome o;
    o.result = Result::Conflict;
    o.Bookingnr = stored.Bookingnr;
    o.stored = stored;
    o.changed = changed;
    return o;
}

Outcome deleted(int32_t number)
{
    Outcome o;
    o.result = Result::Deleted;
    o.Bookingnr = number;
    return o;
}

// The fields of read that the file no longer holds as read: with Check::Written only those
// that this write changes and that the other copy did not change to what it writes.
QList<Field> changedSince(const Booking &stored, const Booking &read, const Booking &mine,
                          const QList<Field> &written, Check check)
{
    // Only fields given in read are checked. stored comes from row() and so holds every field.
    QList<Field> changed;
    for (Field f : read.fields()) {
        if (same(f, stored.value(f), read.value(f)))
            continue;
        // Under Written, a field that another copy changed is a conflict only if this write
        // changes it too and the file does not already hold mine's value. For example, with Title
        // read "A", stored "B" and mine "B", there is no conflict.
        if (check == Check::AsRead
            || (written.contains(f) && !same(f, stored.value(f), mine.value(f))))
            changed << f;
    }
    return changed;
}

Outcome addIn(Writer &w, const Booking &given, int32_t number)
{
    // Bookingnr is set here so that storedAs reports the number that was written.
    Booking b = given;
    b.Bookingnr = number;
    // The booking is refused before anything else; this also ensures that Lokalenr holds a whole
    // number for the dereference below.
    QString why = w.refusalOf(b, {Field::Lokalenr, Field::Bgruppe, Field::kontonr});
    if (!why.isEmpty())
        return refused(number, why);
    // Without a type the booking is booked under its item's type.
    if (!b.has(Field::Bgruppe))
        b[Field::Bgruppe] = w.item(*wholeNumber(Field::Lokalenr, b.value(Field::Lokalenr))).type;
    // The table's default price type is filled only into this copy, to decide the price. b keeps
    // bvpris absent, so the insert leaves it to the table's default.
    Booking priced = b;
    if (!priced.has(Field::bvpris))
        priced[Field::bvpris] = w.defaultOf(Field::bvpris);
    if (const std::optional<double> price = w.listPriceOf(priced))
        b[Field::Pris] = *price;

    // Only the fields given (plus the type and price filled above) are inserted; the rest take the
    // table's defaults.
    const QList<Field> fields = b.fields();
    Dao::Statement &insert = w.insert(fields);
    insert.bind(1, qlonglong(number), FieldKind::Integer);
    int i = 2;
    for (Field f : fields)
        bindField(insert, i++, f, b.value(f));
    insert.step();
    insert.reset();
    // The outcome holds only the fields written, not the defaults the table filled in.
    return storedAs(b);
}

Outcome changeIn(Writer &w, const Booking &read, const Booking &mine, Check check)
{
    const int32_t number = read.Bookingnr;
    QList<Field> written;
    // A field counts as written when mine gives it and read either lacks it or holds a different
    // value.
    for (Field f : mine.fields()) {
        if (!read.has(f) || !same(f, read.value(f), mine.value(f)))
            written << f;
    }
    // The row is re-read inside this write's transaction, so the checks below see the file as the
    // write will leave it.
    const std::optional<Booking> now = w.row(number);
    if (!now)
        return deleted(number);
    const Booking &stored = *now;
    // Under list price the price is the rule's: no conflict over it, and what was given for it
    // gives way to the rule below.
    const QVariant priceType =
        written.contains(Field::bvpris) ? mine.value(Field::bvpris) : stored.value(Field::bvpris);
    // A price type that this write gives decides over the stored one; otherwise the stored one
    // holds.
    const bool listPrice = same(Field::bvpris, priceType, ListPrice);
    if (listPrice)
        written.removeAll(Field::Pris);

    const QList<Field> changed = changedSince(stored, read, mine, written, check);
    if (!changed.isEmpty())
        return conflict(stored, changed);

    // Fields that this write does not touch keep the file's current values, including those
    // another copy changed.
    Booking result = stored;
    for (Field f : written)
        result[f] = mine.value(f);
    // Only the written fields are checked, so an item, type or account that the write leaves alone
    // is not looked up again.
    const QString why = w.refusalOf(result, written);
    if (!why.isEmpty())
        return refused(number, why);
    // Under list price the price is recomputed from the result's item and times, even when neither
    // changed.
    if (const std::optional<double> price = w.listPriceOf(result))
        result[Field::Pris] = *price;

    QList<Field> updates;
    // Each field whose result differs from the file is written, the recomputed price among them.
    // When none differ, nothing is written and the outcome is still Stored.
    for (int i = 0; i < FieldCount; ++i) {
        const Field f = Field(i);
        if (!same(f, stored.value(f), result.value(f)))
            updates << f;
    }
    if (!updates.isEmpty()) {
        Dao::Statement &update = w.statement(updateSql(updates));
        int i = 1;
        for (Field f : updates)
            bindField(update, i++, f, result.value(f));
        update.bind(i, qlonglong(number), FieldKind::Integer);
        update.step();
        update.reset();
    }
    return storedAs(result);
}

// --- Words ----------------------------------------------------------------------------------

QString quoted(const QString &text)
{
    constexpr int Longest = 60;
    // simplified() joins lines and runs of blanks; text over 60 characters is cut to 57 plus
    // "...", 60 in all.
    QString t = text.simplified();
    if (t.size() > Longest)
        t = t.left(Longest - 3) + "...";
    return "\"" + t + "\"";
}

// The name of the row of table whose key is n, for the user; "no. n" when there is none.
QString nameIn(Dao::Database *db, const char *sql, qint64 n)
{
    // db is null when the file could not be opened. A read error, a missing row and an empty name
    // all give "no. n".
    if (db) {
        try {
            // A fresh statement each call, outside any Writer, since these lookups only serve the
            // message text.
            Dao::Statement find(db->handle(), QString::fromUtf8(sql));
            find.bind(1, n, FieldKind::Integer);
            if (find.step()) {
                const QString name = find.value(0, FieldKind::Text).toString();
                if (!name.isEmpty())
                    return name;
            }
        } catch (const Dao::DbError &) {
        }
    }
    return "no. " + QString::number(n);
}

QString shown(Dao::Database *db, Field f, const QVariant &value)
{
    const QVariant v = normalized(f, value);
    // Null reads "empty" for text and "none" for any other kind.
    if (v.isNull())
        return info(f).kind == FieldKind::Text ? QStringLiteral("empty") : QStringLiteral("none");
    const FieldKind kind = info(f).kind;
    if (kind == FieldKind::Text)
        return quoted(v.toString());
    if (kind == FieldKind::Boolean)
        return v.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    // A value that failed conversion to its kind is shown as its text.
    if (!isNumber(v))
        return v.toString();
    const qint64 n = v.toLongLong();
    switch (f) {
    case Field::Bdato:
        // Bdato holds a day number and bstart and bslut hold minutes; Extrafunktioner turns them
        // into a date and a time.
        return DateText(Extrafunktioner::DayNumberToDate(int32_t(n)));
    case Field::bstart:
    case Field::bslut:
        return Format(Extrafunktioner::MinutesToTime(int32_t(n)), "hh:mm");
    case Field::Lokalenr:
        return nameIn(db, "SELECT Lokalenavn FROM lokale WHERE lokalenr = ?1", n);
    case Field::Bgruppe:
        return nameIn(db, "SELECT Lokalitetsnavn FROM lokaliteter WHERE Lokalitetsnr = ?1", n);
    case Field::kontonr:
        return nameIn(db, "SELECT Kontonavn FROM Konti WHERE ID = ?1", n);
    case Field::ID:
        return nameIn(db, "SELECT Opstilling FROM opstilling WHERE ID = ?1", n);
    case Field::bvpris:
        return n == 1 ? QStringLiteral("List price") : n == 2 ? QStringLiteral("Agreed")
                                                              : QString::number(n);
    case Field::Pris:
        return Format(v.toDouble(), "0.00");
    default:
        return QString::number(n);
    }
}

} // namespace

QString columnOf(Field field) { return QString::fromUtf8(info(field).column); }

// A linear search ignoring case; the first match in enum order wins.
std::optional<Field> fieldOf(const QString &column)
{
    for (int i = 0; i < FieldCount; ++i) {
        if (column.compare(QString::fromUtf8(kFields[i].column), Qt::CaseInsensitive) == 0)
            return Field(i);
    }
    return std::nullopt;
}

// Creates the slot on first use, so even reading through [] marks the field as given with a Null
// value; value() does not.
QVariant &Booking::operator[](Field field)
{
    std::optional<QVariant> &slot = m_values[size_t(field)];
    if (!slot)
        slot.emplace();
    return *slot;
}

QVariant Booking::value(Field field) const
{
    const std::optional<QVariant> &slot = m_values[size_t(field)];
    return slot ? *slot : QVariant();
}

// Always in enum order, which Writer::insert's cache depends on.
QList<Field> Booking::fields() const
{
    QList<Field> out;
    for (int i = 0; i < FieldCount; ++i) {
        if (m_values[size_t(i)])
            out << Field(i);
    }
    return out;
}

bool same(Field field, const QVariant &a, const QVariant &b)
{
    const QVariant x = normalized(field, a);
    const QVariant y = normalized(field, b);
    // Null equals only Null.
    if (x.isNull() || y.isNull())
        return x.isNull() && y.isNull();
    // When either value is not a number after normalizing, the two compare as text.
    if (!isNumber(x) || !isNumber(y))
        return x.toString() == y.toString();
    switch (info(field).kind) {
    case FieldKind::Boolean:
        return x.toBool() == y.toBool();
    case FieldKind::Real: {
        const double p = x.toDouble();
        const double q = y.toDouble();
        // A relative tolerance with a floor of 1: 200 and 200.0000001 differ by 1e-7, within 2e-7,
        // so they are the same.
        return std::abs(p - q) <= 1e-9 * std::max({1.0, std::abs(p), std::abs(q)});
    }
    default:
        // Integers compare as whole numbers; Booleans by truth above, so 2 and 1 are the same
        // Boolean.
        return x.toLongLong() == y.toLongLong();
    }
}

Outcome Add(const QString &file, const Booking &booking)
{
    Writer w(file);
    int32_t number = booking.Bookingnr;
    if (number == 0) {
        // The number is taken from the key counter inside this write's transaction, before the
        // checks, so a refused add still has a number to report.
        number = Extrafunktioner::NextKeys(w.db(), 1);
    } else if (w.row(number)) {
        return refused(number, QString("Booking number %1 is already in use.").arg(number));
    }
    Outcome o = addIn(w, booking, number);
    if (o.ok())
        w.commit();
    return o;
}

Outcome Change(const QString &file, const Booking &read, const Booking &mine, Check check)
{
    Writer w(file);
    Outcome o = changeIn(w, read, mine, check);
    if (o.ok())
        w.commit();
    return o;
}

Booking acceptingTheirs(const Booking &read, const Outcome &conflict)
{
    // With the conflicting fields set to the file's values, a second Change finds no conflict
    // there, and mine's values get written over them.
    Booking next = read;
    for (Field f : conflict.changed)
        next[f] = conflict.stored.value(f);
    return next;
}

Outcome Remove(const QString &file, const Booking &read)
{
    Writer w(file);
    const std::optional<Booking> now = w.row(read.Bookingnr);
    if (!now)
        return deleted(read.Bookingnr);
    // Every field given in read must still match (AsRead); written is empty, since a delete
    // changes no single field.
    const QList<Field> changed = changedSince(*now, read, read, {}, Check::AsRead);
    if (!changed.isEmpty())
        return conflict(*now, changed);
    Dao::Statement &remove = w.statement("DELETE FROM booking WHERE Bookingnr = ?1");
    remove.bind(1, qlonglong(read.Bookingnr), FieldKind::Integer);
    remove.step();
    remove.reset();
    w.commit();
    // A removed booking reports Stored with its number.
    Outcome o;
    o.Bookingnr = read.Bookingnr;
    return o;
}

Outcome AddSeries(const QString &file, const Booking &headRead, const Booking &headMine,
                  const QList<Booking> &members)
{
    Writer w(file);
    // A series touches a leaf page of each day's run in the date indexes. A cache of 4 MB books
    // a year's series on a big file as fast as one that holds them all: the half-written pages
    // it spills to the file cost less than the memory.
    Dao::Statement(w.db().handle(), "PRAGMA cache_size = -4096").step();
    // The head is checked like a Change under Written; a refusal or conflict returns before any
    // member is added, and nothing is committed.
    Outcome head = changeIn(w, headRead, headMine, Check::Written);
    if (!head.ok())
        return head;
    if (members.isEmpty()) {
        w.commit();
        return head;
    }
    // Numbers for all the members are reserved at once, so they run consecutively from number.
    int32_t number = Extrafunktioner::NextKeys(w.db(), int32_t(members.size()));
    for (const Booking &member : members) {
        const Outcome o = addIn(w, member, number++);
        // A member that is refused ends the write without a commit, taking the head's change and
        // the members added before it along with it.
        if (!o.ok())
            return o;
    }
    w.commit();
    return head;
}

Outcome UpdateSeries(const QString &file, int32_t gennr, int32_t except, const Booking &values,
                     int *changed)
{
    Writer w(file);
    if (changed)
        *changed = 0;
    QList<Field> fields = values.fields();
    // The values are checked once, for all members, on the fields they give.
    const QString why = w.refusalOf(values, fields);
    if (!why.isEmpty())
        return refused(except, why);
    const bool listPrice = same(Field::bvpris, values.value(Field::bvpris), ListPrice);
    // Under list price, Pris is written for every member, even when values does not give it.
    if (listPrice && !fields.contains(Field::Pris))
        fields << Field::Pris;

    QList<QPair<int32_t, QVariant>> members;   // number and item
    Dao::Statement &find = w.statement(
        "SELECT Bookingnr, Lokalenr FROM booking WHERE gennr = ?1 AND Bookingnr <> ?2");
    find.bind(1, qlonglong(gennr), FieldKind::Integer);
    find.bind(2, qlonglong(except), FieldKind::Integer);
    // The members are collected first, and each one's own item is kept for its price.
    while (find.step())
        members.append({int32_t(find.value(0).toLongLong()), find.value(1, FieldKind::Integer)});
    find.reset();

    Dao::Statement &update = w.statement(updateSql(fields));
    for (const auto &[number, item] : members) {
        Booking member = values;
        // Each member keeps its own item, so listPriceOf prices it at that item's fee. When there
        // is none, Pris keeps the value in values, Null when values gives none.
        member[Field::Lokalenr] = item;
        // Each member under list price at its own item's fee; without one, the price given.
        if (const std::optional<double> price = w.listPriceOf(member))
            member[Field::Pris] = *price;
        // Reset before each member's binds, since the previous step left the statement done.
        update.reset();
        int i = 1;
        for (Field f : fields)
            bindField(update, i++, f, member.value(f));
        update.bind(i, qlonglong(number), FieldKind::Integer);
        update.step();
    }
    update.reset();
    w.commit();
    if (changed)
        *changed = int(members.size());
    Outcome o;
    o.Bookingnr = except;
    return o;
}

int DeleteSeriesRange(const QString &file, const QString &gennr, const QString &first,
                      const QString &last, int32_t watched, bool *watchedDeleted)
{
    if (watchedDeleted)
        *watchedDeleted = false;
    // When SqlDeleteSeriesRange does not succeed, nothing is opened and 0 is returned; otherwise
    // its statement in Generalen::gSql is executed.
    if (!Queries::SqlDeleteSeriesRange(gennr, first, last))
        return 0;
    Writer w(file);
    // The watched booking is looked up before and after the delete in the same transaction; it
    // counts as deleted only if it was there before.
    const bool before = w.row(watched).has_value();
    w.db().Execute(Generalen::gSql);
    const int count = w.db().RecordsAffected();
    if (watchedDeleted)
        *watchedDeleted = before && !w.row(watched);
    w.commit();
    return count;
}

void ConfirmAllTentative(const QString &file)
{
    Writer w(file);
    // Any non-zero Tentative is cleared, in one transaction.
    w.db().Execute("UPDATE booking SET Tentative = 0 WHERE Tentative <> 0");
    w.commit();
}

QString differences(const QString &file, const Outcome &conflict, const Booking &mine)
{
    std::unique_ptr<Dao::Database> db;
    try {
        // A file that cannot be opened leaves db null; shown then writes numbers for names.
        db = Dao::Database::open(file);
    } catch (const Dao::DbError &) {
        // Numbers stand for names that cannot be read.
    }
    QStringList lines;
    for (Field f : conflict.changed) {
        // One line per conflicting field, in the order of conflict.changed: its words, the file's
        // value, then mine's.
        lines << QString("%1: theirs %2, yours %3")
                     .arg(QString::fromUtf8(info(f).words),
                          shown(db.get(), f, conflict.stored.value(f)),
                          shown(db.get(), f, mine.value(f)));
    }
    return lines.join("\n");
}

QString deletedText(int32_t bookingNo)
{
    return QString("Booking %1 is no longer in the bookingfile; another user may have deleted it.")
        .arg(bookingNo);
}

QString whyNotStored(const QString &file, const Outcome &outcome, const Booking &mine)
{
    // A stored outcome gives an empty text.
    switch (outcome.result) {
    case Result::Stored:
        break;
    case Result::Conflict:
        return QString("Another user has changed booking %1 since you last saw it:\n\n%2")
            .arg(outcome.Bookingnr)
            .arg(differences(file, outcome, mine));
    case Result::Deleted:
        return deletedText(outcome.Bookingnr);
    case Result::Refused:
        return outcome.refusal;
    }
    return QString();
}

void tellNotStored(const QString &file, const Outcome &outcome, const Booking &mine,
                   const QString &what)
{
    if (outcome.ok())
        return;
    const QString why = whyNotStored(file, outcome, mine);
    // A conflict's list of differences is followed by a blank line; any other reason by a single
    // space.
    const QString gap = outcome.result == Result::Conflict ? QStringLiteral("\n\n") : " ";
    MsgBox::show(why + gap + what, MsgBox::OkOnly | MsgBox::Exclamation, "Service Message");
}

} // namespace BookingStore
