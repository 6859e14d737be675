/*
 * Wraps one prepared SQLite statement. The constructor prepares exactly one statement, refuses any
 * other text after it, and then reports it to the optional prepare observer. step, reset and
 * finalize drive the handle through its runs. lastError turns the connection's extended error code
 * into a DbError with text fit for a message box. When a file is reported corrupt, Damage marks
 * its connection, and later read-only errors on that connection report the damage instead.
 */
#include "platform/db/statement.h"

#include "platform/db/damage.h"
#include "platform/db/dberror.h"

#include <sqlite3.h>

#include <mutex>
#include <utility>

namespace Dao {

namespace {
// Statements are prepared on more than one thread: the observer is called by one at a time.
std::mutex g_observerLock;

Statement::PrepareObserver &prepareObserver()
{
    static Statement::PrepareObserver observer;
    return observer;
}
} // namespace

void Statement::setPrepareObserver(PrepareObserver observer)
{
    std::lock_guard<std::mutex> hold(g_observerLock);
    prepareObserver() = std::move(observer);
}

Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused. tail is set to
    // the first byte after the statement that was prepared.
    if (sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                           &m_stmt, &tail)
        != SQLITE_OK) {
        m_stmt = nullptr;
        throw lastError(db);
    }
    // Text that holds only blanks or comments prepares without error but yields no handle.
    if (!m_stmt)
        throw DbError("The SQL text holds no statement.", SQLITE_MISUSE);
    // Only blanks and semicolons may follow. "SELECT 1; " passes, while "SELECT 1; SELECT 2"
    // throws 3142. A constructor that throws runs no destructor, so the handle is finalized here
    // first.
    for (; tail && *tail; ++tail) {
        if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';') {
            finalize();
            throw DbError("Characters found after end of SQL statement.", 3142);
        }
    }
    // The observer runs while the lock is held, which gives one call at a time. A Statement
    // prepared from inside the observer would try to take this non-recursive mutex again on the
    // same thread.
    std::lock_guard<std::mutex> hold(g_observerLock);
    if (const PrepareObserver &observer = prepareObserver())
        observer(db, sql);
}

Statement::~Statement() { finalize(); }

Statement::Statement(Statement &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_stmt(std::exchange(other.m_stmt, nullptr))
{}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        finalize();
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

void Statement::bind(int index, const QVariant &value, FieldKind kind)
{
    bindValue(m_stmt, index, value, kind);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is read first, so the text is the failing step's. The reset then leaves the
    // statement ready for another run.
    const DbError error = lastError(m_db);
    sqlite3_reset(m_stmt);
    throw error;
}

void Statement::reset()
{
    // A default-constructed or moved-from Statement has no handle, and this does nothing.
    if (!m_stmt)
        return;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void Statement::finalize()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QVariant Statement::value(int column, FieldKind kind) const
{
    return readColumn(m_stmt, column, kind);
}

DbError Statement::lastError(sqlite3 *db, const QString &context)
{
    const int code = sqlite3_extended_errcode(db);
    QString text;
    // The low byte of an extended code is its primary code. For example, SQLITE_BUSY_SNAPSHOT
    // (517) & 0xff gives SQLITE_BUSY (5).
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        text = "The database file is locked by another user or program; try again in a moment.";
        break;
    case SQLITE_READONLY:
        // A file found damaged before is only read from then on.
        if (Damage::isMarked(db))
            return DbError(Damage::text(db, QString()), SQLITE_CORRUPT);
        text = "The database file cannot be written (it is read-only).";
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: {
        // The text names the file, so it is not prefixed with the context again.
        const QString detail = QString::fromUtf8(sqlite3_errmsg(db));
        // The connection is marked so that its later SQLITE_READONLY errors report the damage too.
        // The full extended code is kept in the error.
        Damage::mark(db);
        return DbError(Damage::text(db, detail), code);
    }
    case SQLITE_INTERRUPT:
        text = "Reading the database file took too long and was stopped.";
        break;
    case SQLITE_FULL:
        text = "The disk is full; the change was not written.";
        break;
    default:
        // SQLite's own message is tidied: "no such table: x" becomes "No such table: x."
        text = QString::fromUtf8(sqlite3_errmsg(db));
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        if (!text.endsWith('.'))
            text += '.';
    }
    // The cases that return early keep their text without the context.
    if (!context.isEmpty())
        text = context + ": " + text;
    return DbError(text, code);
}

} // namespace Dao
