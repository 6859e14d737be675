#include "platform/db/integrity.h"

#include "platform/db/damage.h"
#include "platform/db/database.h"
#include "platform/db/deadline.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <limits>

#include <signal.h>

namespace Dao::Integrity {
namespace {

// Rounds of rebuilding the indexes that a check names, each followed by a check of the whole
// file: a rebuild that does not lessen what the check finds ends them sooner.
constexpr int kMostRounds = 4;

// The longest text a connection of the checks builds, as the program's own connections: the
// check's report of a file with damage all over may outgrow it.
constexpr int kLongestText = 64 * 1024 * 1024;

// What one run of the checks found.
struct Problems
{
    bool finished = true;     // false: out of time, stopped, or the file could not be read
    QString why;              // why it did not finish, when known
    qint64 count = 0;         // lines of the check that name a problem
    QString first;            // the first of them
    QString other;            // the first problem that no rebuilt index mends
    QStringList indexes;      // indexes whose entries differ from their tables
    QStringList fullText;     // full-text indexes that differ from their texts

    bool whole() const { return finished && count == 0; }
    // Damage to indexes alone, which rebuilding them may mend.
    bool indexesAlone() const { return finished && count > 0 && other.isEmpty(); }

    void note(const QString &problem)
    {
        ++count;
        if (first.isEmpty())
            first = problem;
    }
};

// The lines of SQLite's integrity check that concern the entries of one index alone.
const QRegularExpression &indexLine()
{
    static const QRegularExpression line(R"(^(?:row \d+ missing from index|wrong # of entries )"
                                         R"(in index|non-unique entry in index) (\S+)$)");
    return line;
}

QString quoted(const QString &name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }

bool interrupted(int rc) { return (rc & 0xff) == SQLITE_INTERRUPT; }

bool damage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// Runs sql, handing the first column of each row to row (when given). SQLite's code: a damaged
// file is not marked here, the caller decides what the answer means.
int run(sqlite3 *db, const QString &sql, const std::function<void(const QString &)> &row,
        QString *error)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (row)
                row(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        }
    }
    if (rc == SQLITE_DONE)
        rc = SQLITE_OK;
    if (rc != SQLITE_OK) {
        rc = sqlite3_extended_errcode(db);
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    return rc;
}

int run(sqlite3 *db, const QString &sql, QString *error = nullptr)
{
    return run(db, sql, nullptr, error);
}

// A statement of the checks that fails: the file cannot be read as it is, the check was
// stopped, or the check's report of a file with damage all over outgrew the longest text.
void fail(int rc, const QString &error, Problems &found)
{
    if (interrupted(rc)) {
        found.finished = false;
    } else if (damage(rc) || (rc & 0xff) == SQLITE_TOOBIG) {
        found.note(error);
        if (found.other.isEmpty())
            found.other = error;
    } else {
        throw DbError(error, rc);
    }
}

QStringList fullTextIndexes(sqlite3 *db)
{
    QStringList names;
    QString error;
    const int rc = run(db,
                       "SELECT name FROM sqlite_schema WHERE type = 'table' AND "
                       "sql LIKE 'CREATE VIRTUAL TABLE % USING fts5%'",
                       [&](const QString &name) { names << name; }, &error);
    if (rc != SQLITE_OK)
        throw DbError(error, rc);
    return names;
}

// A full-text index's own check against its texts: it answers that it is damaged when they
// differ.
int checkFullText(sqlite3 *db, const QString &name, QString *error)
{
    return run(db, "INSERT INTO " + quoted(name) + " (" + quoted(name)
                       + ", rank) VALUES ('integrity-check', 1)",
               error);
}

// SQLite's check of the whole file, every line of it, then each full-text index's own check.
// The check's b-tree part comes as one row of lines, under a heading.
Problems examine(sqlite3 *db)
{
    Problems found;
    QString error;
    const auto line = [&found](const QString &text) {
        if (text == QLatin1String("ok") || text.startsWith(QLatin1String("*** in database ")))
            return;
        found.note(text);
        const QRegularExpressionMatch m = indexLine().match(text);
        if (m.hasMatch()) {
            if (!found.indexes.contains(m.captured(1)))
                found.indexes << m.captured(1);
        } else if (found.other.isEmpty()) {
            found.other = text;
        }
    };
    const int rc = run(db,
                       QString("PRAGMA integrity_check(%1)")
                           .arg(std::numeric_limits<int>::max()),
                       [&](const QString &row) {
                           for (const QString &text : row.split('\n', Qt::SkipEmptyParts))
                               line(text);
                       },
                       &error);
    if (rc != SQLITE_OK) {
        fail(rc, error, found);
        return found;
    }
    if (!found.other.isEmpty())
        return found;
    for (const QString &name : fullTextIndexes(db)) {
        const int ftsRc = checkFullText(db, name, &error);
        if (damage(ftsRc)) {
            found.fullText << name;
            found.note("the full-text index " + name + " differs from its texts");
        } else if (ftsRc != SQLITE_OK && (ftsRc & 0xff) != SQLITE_READONLY) {
            fail(ftsRc, error, found);   // a file that may not be written is left unchecked here
        }
        if (!found.finished)
            break;
    }
    return found;
}

// Rebuilds the indexes that found names, inside the caller's transaction. False, with why,
// when one cannot be rebuilt (a unique index whose table holds the same key twice).
bool rebuild(sqlite3 *db, const Problems &found, QString *why)
{
    QString error;
    for (const QString &index : found.indexes) {
        if (run(db, "REINDEX " + quoted(index), &error) != SQLITE_OK) {
            *why = "the index " + index + " could not be rebuilt: " + error;
            return false;
        }
    }
    for (const QString &name : found.fullText) {
        if (run(db, "INSERT INTO " + quoted(name) + " (" + quoted(name) + ") VALUES ('rebuild')",
                &error)
            != SQLITE_OK) {
            *why = "the full-text index " + name + " could not be rebuilt: " + error;
            return false;
        }
    }
    return true;
}

Finding damaged(const QString &detail) { return {Outcome::Damaged, detail}; }

Finding unfinished(const QString &why) { return {Outcome::Unfinished, why}; }

// What a check that found more than index damage, or whose rebuilds made no progress, names.
QString detailOf(const Problems &found)
{
    return found.other.isEmpty() ? found.first : found.other;
}

// Whether a rebuild lessened what the check finds: the rounds go on while it does.
bool progress(const Problems &before, const Problems &after)
{
    return after.indexesAlone() && after.count < before.count;
}

// Copies the file page by page, a few megabytes per read: another connection that writes
// meanwhile waits no longer than for a short read, and its write starts the copy again. After a
// few such new starts the rest is copied in one read, as any long read of the file would be.
int copyFile(sqlite3 *source, sqlite3 *target, const QElapsedTimer &clock, int maxMilliseconds,
             const std::function<bool()> &stopped)
{
    constexpr int kPagesPerRead = 1024;
    constexpr int kNewStarts = 5;
    sqlite3_backup *copy = sqlite3_backup_init(target, "main", source, "main");
    if (!copy)
        return sqlite3_extended_errcode(target);
    int rc = SQLITE_OK;
    int starts = 0;
    int left = -1;
    while (rc != SQLITE_DONE) {
        if (stopped() || clock.elapsed() > maxMilliseconds) {
            rc = SQLITE_INTERRUPT;
            break;
        }
        rc = sqlite3_backup_step(copy, starts > kNewStarts ? -1 : kPagesPerRead);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            QThread::msleep(50);
            continue;
        }
        if (rc != SQLITE_OK && rc != SQLITE_DONE)
            break;
        const int remaining = sqlite3_backup_remaining(copy);
        if (left >= 0 && remaining > left)
            ++starts;
        left = remaining;
    }
    const int finished = sqlite3_backup_finish(copy);
    return rc == SQLITE_DONE ? finished : rc;
}

// The folders of copies left behind by a copy of the program that ended during its check: their
// names carry the number of the process that made them.
void removeLeftCopies(const QString &folder)
{
    QDir dir(folder);
    for (const QString &name : dir.entryList({"vantix-check-*"}, QDir::Dirs)) {
        bool number = false;
        const qint64 pid = name.section('-', 2, 2).toLongLong(&number);
        if (number && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QDir(dir.filePath(name)).removeRecursively();
    }
}

struct Connection
{
    sqlite3 *db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

// Opens a new database at path for the copy, and takes its name off the folder at once: the
// copy lives while the connection holds it open and goes with it, also when the program is
// ended during the check by a signal or a crash. Its pages still take room on the disk meanwhile.
bool openCopy(const QString &path, Connection &copy)
{
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &copy.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr)
        != SQLITE_OK)
        return false;
    // The copy keeps no journal (nothing of it needs to survive), so SQLite never looks for the
    // name again.
    sqlite3_exec(copy.db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr,
                 nullptr);
    return QFile::remove(path);
}

// Copies the file at path into folder and checks the copy whole. Opened for writing, the file's
// own connection rolls back the journal that a copy of the program killed in a write left
// behind, before anything of it is read.
Problems examineCopy(const QString &path, const QString &folder, const QElapsedTimer &clock,
                     int maxMilliseconds, const std::function<bool()> &stopped)
{
    Problems found;
    found.finished = false;
    const QString noCopy = "no copy of the file could be made in "
                           + QDir::toNativeSeparators(folder);
    if (folder.isEmpty()) {
        found.why = noCopy;
        return found;
    }
    QTemporaryDir dir(QDir(folder).filePath(
        QString("vantix-check-%1-XXXXXX").arg(QCoreApplication::applicationPid())));
    if (!dir.isValid()) {
        found.why = noCopy;
        return found;
    }
    Connection source;
    Connection copy;
    if (!openCopy(dir.filePath("copy.db"), copy)) {
        found.why = noCopy;
        return found;
    }
    dir.remove();
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &source.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, nullptr)
        != SQLITE_OK) {
        found.why = QString::fromUtf8(sqlite3_errmsg(source.db));
        return found;
    }
    sqlite3_busy_timeout(source.db, Database::busyTimeout());
    for (sqlite3 *db : {source.db, copy.db}) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kLongestText);
    }
    // Each page is read about once, by the copy and then by the check, so a small page cache
    // costs the run behind the login little time; the memory a thread took is kept for the
    // program's next threads, so a large one would lift the program's memory.
    for (sqlite3 *db : {source.db, copy.db})
        sqlite3_exec(db, "PRAGMA cache_size = -512", nullptr, nullptr, nullptr);
    const int copied = copyFile(source.db, copy.db, clock, maxMilliseconds, stopped);
    if (damage(copied)) {
        found.finished = true;
        fail(copied, QString::fromUtf8(sqlite3_errstr(copied)), found);
        return found;
    }
    if (copied != SQLITE_OK) {
        if (!interrupted(copied))
            found.why = QString::fromUtf8(sqlite3_errstr(copied));
        else if (!stopped())
            found.why = "it took longer than its time";
        return found;
    }
    sqlite3_close_v2(source.db);
    source.db = nullptr;
    // The check of the copy stops when its time is up or the caller asks it to.
    struct Watch
    {
        const QElapsedTimer &clock;
        int max;
        const std::function<bool()> &stopped;
    } watch{clock, maxMilliseconds, stopped};
    sqlite3_progress_handler(
        copy.db, 1000,
        [](void *p) {
            const auto *w = static_cast<const Watch *>(p);
            return w->stopped() || w->clock.elapsed() > w->max ? 1 : 0;
        },
        &watch);
    found = examine(copy.db);
    if (!found.finished && !stopped())
        found.why = "it took longer than its time";
    return found;
}

} // namespace

Finding checkAndMend(sqlite3 *db)
{
    Problems found = examine(db);
    if (!found.finished)
        return unfinished(found.why);
    if (found.whole()) {
        Damage::clear(db);
        return {Outcome::Whole, QString()};
    }
    if (!found.indexesAlone()) {
        Damage::mark(db);
        return damaged(detailOf(found));
    }
    // The file is the program's own and its damage is known: the rebuild and the checks after
    // it take as long as they need. They run in one transaction, kept only when the whole file
    // then checks out, so nothing is written to a file whose damage is not mended.
    const Deadline::Lifted ownWork;
    QString error;
    const int begun = run(db, "BEGIN IMMEDIATE", &error);
    if (begun != SQLITE_OK)
        return unfinished(error);
    QString why;
    for (int round = 1;; ++round) {
        if (!rebuild(db, found, &why))
            break;
        const Problems again = examine(db);
        if (!again.finished) {
            run(db, "ROLLBACK");
            return unfinished(again.why);
        }
        if (again.whole()) {
            if (run(db, "COMMIT", &error) != SQLITE_OK) {
                run(db, "ROLLBACK");
                return unfinished(error);
            }
            Damage::clear(db);
            return {Outcome::Mended, QString()};
        }
        if (!progress(found, again) || round == kMostRounds) {
            why = detailOf(again);
            break;
        }
        found = again;
    }
    run(db, "ROLLBACK");
    Damage::mark(db);
    return damaged(why);
}

Finding checkCopy(const QString &path, const QString &folder, int maxMilliseconds,
                  const std::function<bool()> &stopped)
{
    QElapsedTimer clock;
    clock.start();
    removeLeftCopies(folder);
    Problems before;
    for (int round = 0;; ++round) {
        const Problems found = examineCopy(path, folder, clock, maxMilliseconds, stopped);
        if (!found.finished)
            return unfinished(found.why);
        if (found.whole())
            return {round == 0 ? Outcome::Whole : Outcome::Mended, QString()};
        if (!found.indexesAlone() || (round > 0 && !progress(before, found))
            || round == kMostRounds) {
            Damage::markFile(path);
            return damaged(detailOf(found));
        }
        // The copy shows damage to indexes alone: they are rebuilt on the file itself, in one
        // transaction, and the whole file is checked again.
        QString why;
        try {
            auto db = Database::open(path);
            bool rebuilt = false;
            {
                Transaction trans(*db);
                rebuilt = rebuild(db->handle(), found, &why);
                if (rebuilt)
                    trans.commit();
            }
            if (!rebuilt) {
                Damage::mark(db->handle());
                return damaged(why);
            }
        } catch (const DbError &e) {
            if (e.damaged())
                return damaged(found.first);
            if (e.inUse())
                return unfinished(e.description());
            throw;
        }
        before = found;
    }
}

} // namespace Dao::Integrity
