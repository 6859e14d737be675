/*
 * Sets up and tears down the administration tests and provides their helpers. SetUp clears global
 * state, fixes the sandbox clock, creates a new bookingfile, points gDatabasePath at it, logs
 * account 1 in and creates the planner window. Every helper builds an SQL string and runs it on
 * that same file with execSql or sqlValue, so the forms and the checks work on one database.
 * TearDown unloads every form before deleting the planner.
 */
#include "adminfixture.h"

#include "admin/kontoliste.h"
#include "admin/personkonto.h"
#include "core/generalen.h"
#include "fixtures/sqlhelpers.h"
#include "platform/controls/form.h"
#include "platform/controls/listgrid.h"

using namespace Generalen;

void AdminTest::SetUp()
{
    resetState();
    sb.setNow(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
    file = sb.newBookingfile("booking.mdb");
    gDatabasePath = file;
    logIn(1);
    planner = new Form;
}

void AdminTest::TearDown()
{
    // Forms are unloaded before the planner is deleted, so no loaded form outlives the window that
    // owns it.
    Forms::unloadAll();
    delete planner;
    resetState();
}

// Returns execSql's result, which addPerson and addGroup use as the key of the row just inserted.
qint64 AdminTest::exec(const QString &sql) { return execSql(file, sql); }

int32_t AdminTest::addPerson(const QString &name, bool archived, bool admin)
{
    // The login is the lowered name with spaces turned into dots, so "Second Admin" becomes
    // "second.admin". It is stored as both the user name and the password.
    const QString login = name.toLower().replace(' ', '.');
    const auto id = static_cast<int32_t>(
        exec(QString("INSERT INTO Konti (Kontonavn, kontokontakt, Kontotlf, Kontouser, KontoPass, "
                     "Kontotype, archived, admin) VALUES ('%1', '%1', '555', '%2', '%2', 'p', "
                     "%3, %4)")
                 .arg(name, login)
                 .arg(archived ? 1 : 0)
                 .arg(admin ? 1 : 0)));
    // The account becomes its own member: gnr and pnr are both its key.
    exec(QString("INSERT INTO grptilk (gnr, pnr) VALUES (%1, %1)").arg(id));
    return id;
}

int32_t AdminTest::addGroup(const QString &name, int32_t owner, bool archived)
{
    const auto id = static_cast<int32_t>(
        exec(QString("INSERT INTO Konti (Kontonavn, kontokontakt, Kontotype, archived, kontoowner)"
                     " VALUES ('%1', 'owner', 'g', %2, %3)")
                 .arg(name)
                 .arg(archived ? 1 : 0)
                 .arg(owner)));
    // The owner is recorded as the group's member.
    exec(QString("INSERT INTO grptilk (gnr, pnr) VALUES (%1, %2)").arg(id).arg(owner));
    return id;
}

void AdminTest::addBooking(int32_t nr, int32_t account, bool archive)
{
    // The archive flag chooses between the bookingarkiv and booking tables. The description and
    // the date number are fixed.
    exec(QString("INSERT INTO %1 (Bookingnr, Beskrivelse, Bdato, kontonr) VALUES (%2, 'x', 46000, "
                 "%3)")
             .arg(archive ? "bookingarkiv" : "booking")
             .arg(nr)
             .arg(account));
}

// Sets the same globals a login would set, each read from the account's row in the file.
void AdminTest::logIn(int32_t id)
{
    gUserNo = id;
    gUserLogin = sqlValue(file, QString("SELECT Kontouser FROM Konti WHERE ID = %1").arg(id))
                     .toString();
    gUserName = sqlValue(file, QString("SELECT Kontonavn FROM Konti WHERE ID = %1").arg(id))
                    .toString();
    gIsAdmin = sqlValue(file, QString("SELECT admin FROM Konti WHERE ID = %1").arg(id)).toBool();
}

QList<qlonglong> AdminTest::members(int32_t gnr)
{
    return sqlNumbers(file,
                      QString("SELECT pnr FROM grptilk WHERE gnr = %1 ORDER BY pnr").arg(gnr));
}

qlonglong AdminTest::count(const QString &table, const QString &criteria)
{
    return sqlValue(file, "SELECT COUNT(*) FROM " + table + " WHERE " + criteria).toLongLong();
}

QVariant AdminTest::accountField(int32_t id, const QString &field)
{
    return sqlValue(file, QString("SELECT %1 FROM Konti WHERE ID = %2").arg(field).arg(id));
}

// Selects the last row whose data equals the key. When no row matches, the selection is left as it
// was and Edit opens on that row.
Personkonto *AdminTest::openFromList(int32_t id)
{
    auto *list = Forms::get<Kontoliste>();
    for (int r = 0; r < list->acclist->RowCount(); ++r) {
        if (list->acclist->RowData(r) == id)
            list->acclist->setSelectedRow(r);
    }
    list->EditAcc_Click();
    return Forms::isLoaded<Personkonto>() ? Forms::get<Personkonto>() : nullptr;
}
