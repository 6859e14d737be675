/*
 * Builds the fixed delete and update statements into the shared gSql string, which a form runs
 * right after calling a builder. Builders that take box text pass it through ParseWholeNumber. Any
 * text that is not a whole number clears gSql and returns false. A number that passes is printed
 * again with QString::number, so the statement holds only digits and never the typed text.
 */
#include "core/queries.h"

#include "core/generalen.h"

namespace Queries {

using Generalen::gSql;

// Leading and trailing spaces are ignored: " 42 " gives 42 and true, while "4.2", "12a" or "" give
// false. On failure *value is left as it was, and a null value pointer only asks whether the text
// is a number.
bool ParseWholeNumber(const QString &text, qint64 *value)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (ok && value)
        *value = n;
    return ok;
}

namespace {
// Puts head + number + tail into gSql when text is a whole number.
bool withNumber(const QString &head, const QString &text, const QString &tail)
{
    qint64 n = 0;
    if (!ParseWholeNumber(text, &n)) {
        gSql.clear();
        return false;
    }
    // The number is printed again, so a box holding " 007" puts 7 into the statement.
    gSql = head + QString::number(n) + tail;
    return true;
}
} // namespace

void SqlDeleteAllAlternatives()
{
    gSql = "DELETE andetlokalt.*, andetlokalt.lokalenr  FROM andetlokalt;  ";
}

bool SqlDeleteDepartment(const QString &depnr)
{
    return withNumber("DELETE [Department].[depnr], Department.*  FROM Department  WHERE "
                      "[Department].[depnr] = ",
                      depnr, ";  ");
}

void SqlDeleteDoubleBookings()
{
    gSql = "DELETE [gendatogent].[DB], gendatogent.*  FROM gendatogent  WHERE "
           "((([gendatogent].[DB])=True));  ";
}

void SqlDeleteGenDate(int32_t id)
{
    // The id is already an int32_t, so no parse is needed.
    gSql = "DELETE [gendatogent].[ID], gendatogent.*  FROM gendatogent  WHERE gendatogent.ID ="
           + QString::number(id) + ";  ";
}

bool SqlDeleteFloorPlan(const QString &id)
{
    return withNumber("DELETE [opstilling].[ID], opstilling.*  FROM opstilling  WHERE "
                      "[opstilling].[ID]=",
                      id, ";  ");
}

// All three texts must parse. If any one fails, gSql is cleared, so no half-built range delete is
// ever left for the caller.
bool SqlDeleteSeriesRange(const QString &gennr, const QString &startdato, const QString &slutdato)
{
    qint64 g = 0, s = 0, e = 0;
    if (!ParseWholeNumber(gennr, &g) || !ParseWholeNumber(startdato, &s)
        || !ParseWholeNumber(slutdato, &e)) {
        gSql.clear();
        return false;
    }
    // Both ends are inclusive: gennr 5 with start 100 and end 106 deletes that series' bookings
    // with Bdato from 100 through 106.
    gSql = "DELETE DISTINCTROW Booking.*, Booking.gennr, Booking.Bdato  FROM Booking  WHERE "
           "Booking.gennr = "
           + QString::number(g) + " AND Booking.Bdato >= " + QString::number(s)
           + " And Booking.Bdato <= " + QString::number(e) + ";  ";
    return true;
}

bool SqlDeleteHomebase(const QString &id)
{
    return withNumber("DELETE [Homebases].[ID], Homebases.*  FROM Homebases  WHERE "
                      "[Homebases].[ID]=",
                      id, ";  ");
}

void SqlClearGenDates() { gSql = "DELETE gendatogent.*, gendatogent.ID  FROM gendatogent;  "; }

void SqlStampArchiveDate()
{
    // The date is taken by the database when the statement runs, not when it is built.
    gSql = "UPDATE arkiveringsdato SET arkiveringsdato.arkiveringsdato = Date();  ";
}

} // namespace Queries
