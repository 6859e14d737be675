#include "fixtures/sandbox.h"

#include "core/extrafunktioner.h"
#include "core/generalen.h"
#include "core/introconnect.h"
#include "core/start.h"
#include "fixtures/sqlhelpers.h"
#include "platform/controls/filepicker.h"
#include "platform/controls/form.h"
#include "platform/db/database.h"
#include "platform/db/integrity.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <functional>

using namespace Generalen;
using namespace Extrafunktioner;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Where page n (from 1) of the file starts, and where its b-tree header starts.
struct Pages
{
    qint64 size;
    qint64 start(qint64 n) const { return (n - 1) * size; }
    qint64 header(qint64 n) const { return start(n) + (n == 1 ? 100 : 0); }
};

Pages pagesOf(const QString &path)
{
    return {sqlValue(path, "PRAGMA page_size").toLongLong()};
}

qint64 rootOf(const QString &path, const QString &condition)
{
    return sqlValue(path, "SELECT rootpage FROM sqlite_schema WHERE " + condition).toLongLong();
}

// Damages the file at path as one fault of a disk or of a copy would.
using Damage = std::function<void(const QString &path, QByteArray &bytes)>;

void damage(const QString &path, const Damage &how)
{
    QByteArray bytes = readAll(path);
    how(path, bytes);
    writeAll(path, bytes);
}

const Damage kZeroBookingRoot = [](const QString &path, QByteArray &bytes) {
    const Pages p = pagesOf(path);
    bytes.replace(p.start(rootOf(path, "name = 'booking'")), p.size, QByteArray(p.size, '\0'));
};

struct BookingfileUser : ::testing::Test
{
    void SetUp() override { resetState(); }
    void TearDown() override
    {
        FilePicker::setScript(nullptr);
        resetState();
    }
    Sandbox box;
};

} // namespace

// Files with flipped bits or damaged pages are refused by every check of a chosen file, with a
// message that names the file and says to restore it; start-up offers the choice of another.
TEST_F(BookingfileUser, DamagedFilesAreRefusedWithAMessageThatNamesThem)
{
    struct Case
    {
        const char *name;
        Damage how;
    };
    const QList<Case> cases = {
        {"cut short", [](const QString &, QByteArray &b) { b.truncate(b.size() * 6 / 10); }},
        {"page size bit flipped", [](const QString &, QByteArray &b) { b[16] = char(b[16] ^ 0x01); }},
        {"booking page type flipped",
         [](const QString &path, QByteArray &b) {
             const Pages p = pagesOf(path);
             b[p.header(rootOf(path, "name = 'booking'"))] = char(0x07);
         }},
        {"booking page zeroed", kZeroBookingRoot},
        {"cell pointer past the page",
         [](const QString &path, QByteArray &b) {
             const Pages p = pagesOf(path);
             const qint64 h = p.header(rootOf(path, "name = 'booking'"));
             const qint64 cells = h + (quint8(b[h]) == 0x0D ? 8 : 12);
             b[cells] = char(0xFF);
             b[cells + 1] = char(0xF0);
         }},
        {"index page type flipped",
         [](const QString &path, QByteArray &b) {
             const Pages p = pagesOf(path);
             b[p.header(rootOf(path, "type = 'index' AND tbl_name = 'booking' LIMIT 1"))] =
                 char(0x03);
         }},
    };
    const QString healthy = box.newBookingfile("healthy.mdb", true);
    EXPECT_TRUE(IsBookingDatabase(healthy));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = box.newBookingfile(QString(c.name).replace(' ', '_') + ".mdb", true);
        damage(path, c.how);
        // The check of a file the user opens or creates reads it whole; a start does not (it
        // would read a big file at every start): damage met later is reported as it is met.
        QString why;
        EXPECT_FALSE(IsValidDatabase(path, &why));
        EXPECT_TRUE(why.contains(path) && why.contains("damaged")
                    && why.contains("Restore it from a copy"))
            << why.toStdString();
    }
}

// The open command refuses a damaged file with its reason and stores nothing.
TEST_F(BookingfileUser, OpeningADamagedFileSaysSoAndKeepsTheStoredFile)
{
    const QString stored = box.newBookingfile("stored.mdb");
    box.setChosenPath(stored);
    const QString broken = box.newBookingfile("broken.mdb", true);
    damage(broken, kZeroBookingRoot);
    FilePicker::setScript([&](bool, const QString &) { return broken; });
    auto *form = Forms::get<IntroConnect>();
    form->Show();
    form->Openf_Click();
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown()[0].title, "File Error");
    EXPECT_TRUE(box.lastText().contains(broken) && box.lastText().contains("Restore it from a copy"))
        << box.lastText().toStdString();
    EXPECT_EQ(sqlValue(box.file("paths.mdb"), "SELECT sti FROM stitabel").toString(), stored);
    EXPECT_TRUE(form->isVisible());
}

// Damage met after the checks (a disk failing while the program runs) is reported with the
// file's name, and nothing more is written to the file.
TEST_F(BookingfileUser, DamageFoundLaterStopsEveryWrite)
{
    gDatabasePath = box.newBookingfile("later.mdb", true);
    ASSERT_TRUE(IsBookingDatabase(gDatabasePath));
    const QString counter = QString::fromUtf8("SELECT nextkey FROM næstenøgle");
    const qlonglong key = sqlValue(gDatabasePath, counter).toLongLong();
    damage(gDatabasePath, kZeroBookingRoot);

    auto expectDamaged = [&](const std::function<void()> &step) {
        try {
            step();
            ADD_FAILURE() << "no error";
        } catch (const Dao::DbError &e) {
            EXPECT_TRUE(e.damaged()) << e.code();
            EXPECT_TRUE(e.description().contains(gDatabasePath)
                        && e.description().contains("Restore it from a copy"))
                << e.description().toStdString();
        }
    };
    expectDamaged([] { CountWhere("langbeskrivelse", "booking", ""); });
    // The key counter's page is sound, yet the file is written no more.
    expectDamaged([] { NextKey(); });
    expectDamaged([] {
        auto db = Dao::Database::open(gDatabasePath);
        db->Execute("UPDATE Department SET depname = 'x'");
    });
    EXPECT_EQ(sqlValue(gDatabasePath, counter).toLongLong(), key);
}

// A file that another program holds locked is refused after one short wait, with a message
// that says it is in use: at start-up and when it is chosen.
TEST_F(BookingfileUser, ALockedFileIsRefusedQuicklyAsInUse)
{
    const QString path = box.newBookingfile("locked.mdb");
    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    box.setChosenPath(path);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(start::StartUp());
    EXPECT_LT(clock.elapsed(), 5000);   // one wait of the 2 s bound, not three
    EXPECT_TRUE(box.lastText().contains(path + " is in use by another user or program"))
        << box.lastText().toStdString();

    box.clearShown();
    FilePicker::setScript([&](bool, const QString &) { return path; });
    clock.restart();
    Forms::get<IntroConnect>()->Openf_Click();
    EXPECT_LT(clock.elapsed(), 5000);   // one wait of the 2 s bound, not three
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown()[0].title, "File Error");
    EXPECT_TRUE(box.lastText().contains(path + " is in use by another user or program"))
        << box.lastText().toStdString();

    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(IsBookingDatabase(path));
}

namespace {

// Rows that some indexes lack, as torn writes of their pages leave them: SQLite is made to
// store them while the indexes' definitions name no row, then the definitions are put back.
void addUnindexed(const QString &path, const QStringList &indexes, const QString &insert)
{
    QStringList definitions;
    for (const QString &index : indexes)
        definitions << sqlValue(path, "SELECT sql FROM sqlite_schema WHERE name = '" + index + "'")
                           .toString();
    auto define = [&](const QStringList &texts) {
        for (int i = 0; i < indexes.size(); ++i)
            execSql(path, "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = '"
                              + QString(texts[i]).replace('\'', "''") + "' WHERE name = '"
                              + indexes[i] + "'");
    };
    QStringList none;
    for (const QString &text : definitions)
        none << text + " WHERE 0";
    define(none);
    execSql(path, insert);
    define(definitions);
}

// A booking that the search's trigram index lacks: stored while its trigger was away.
void addUnsearchable(const QString &path, const QString &insert)
{
    const QString trigger = sqlValue(path, "SELECT sql FROM sqlite_schema WHERE name = "
                                           "'booking_trigram_insert'")
                                .toString();
    execSql(path, "DROP TRIGGER booking_trigram_insert");
    execSql(path, insert);
    execSql(path, trigger);
}

QString integrityOf(const QString &path)
{
    return sqlValue(path, "PRAGMA integrity_check").toString();
}

bool searchIndexWhole(const QString &path)
{
    try {
        execSql(path, "INSERT INTO booking_trigram (booking_trigram, rank) "
                      "VALUES ('integrity-check', 1)");
        return true;
    } catch (const std::runtime_error &) {
        return false;
    }
}

const QString kBooking = "INSERT INTO booking (Bookingnr, Beskrivelse, Bdato, bstart, bslut, "
                         "Bgruppe, Lokalenr, kontonr) VALUES (90001, 'Hidden', 46400, 600, 660, "
                         "1, 1, 1), (90002, 'Hidden', 46401, 600, 660, 1, 1, 1)";

} // namespace

// Damage confined to indexes (bookings that the day view's, the clash test's or the search's
// indexes lack) is mended when the file is chosen: the indexes are rebuilt, the check passes,
// and the file is taken.
TEST_F(BookingfileUser, IndexesThatLackBookingsAreRebuiltWhenTheFileIsChosen)
{
    const struct {
        const char *index;
        bool fullText;
    } cases[] = {{"booking_search", false},
                 {"booking_Bgruppe_Bdato", false},
                 {"booking_Lokalenr_Bdato", false},
                 {"booking_trigram", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        const QString path = box.newBookingfile(QString(c.index) + ".mdb", true);
        if (c.fullText)
            addUnsearchable(path, kBooking);
        else
            addUnindexed(path, {c.index}, kBooking);
        ASSERT_NE(integrityOf(path) == "ok" && searchIndexWhole(path), true);
        QString why;
        EXPECT_TRUE(IsValidDatabase(path, &why)) << why.toStdString();
        EXPECT_EQ(integrityOf(path).toStdString(), "ok");
        EXPECT_TRUE(searchIndexWhole(path));
        EXPECT_EQ(sqlValue(path, "SELECT count(*) FROM booking WHERE Bookingnr > 90000").toInt(),
                  2);
    }
}

// The daily run behind the login checks the whole file: it mends damage to indexes before it
// archives, and names any other damage, after which nothing more is written to the file.
TEST_F(BookingfileUser, TheDailyRunMendsIndexesAndNamesOtherDamage)
{
    box.setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));   // the demo data is due
    const QString mended = box.newBookingfile("mended.mdb", true);
    addUnindexed(mended, {"booking_search"}, kBooking);
    box.setChosenPath(mended);
    ASSERT_TRUE(start::StartUp());
    start::WaitForDailyArchiving();
    EXPECT_TRUE(box.shown().isEmpty()) << box.lastText().toStdString();
    EXPECT_EQ(integrityOf(mended).toStdString(), "ok");
    EXPECT_TRUE(sqlValue(mended, "SELECT arkiveringsdato FROM arkiveringsdato WHERE ID = 1")
                    .toString()
                    .startsWith("2026-12-14"));

    // A page of the archive's index that start-up does not read, damaged.
    Forms::unloadAll();
    const QString broken = box.newBookingfile("broken.mdb", true);
    const qlonglong archived = sqlValue(broken, "SELECT count(*) FROM bookingarkiv").toLongLong();
    damage(broken, [](const QString &path, QByteArray &b) {
        const Pages p = pagesOf(path);
        b[p.header(rootOf(path, "name = 'bookingarkiv_kontonr'"))] = char(0x03);
    });
    box.setChosenPath(broken);
    ASSERT_TRUE(start::StartUp());
    start::WaitForDailyArchiving();
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_TRUE(box.lastText().contains(broken) && box.lastText().contains("damaged")
                && box.lastText().contains("Restore it from a copy"))
        << box.lastText().toStdString();
    EXPECT_TRUE(sqlValue(broken, "SELECT arkiveringsdato FROM arkiveringsdato WHERE ID = 1")
                    .toString()
                    .startsWith("2026-12-11"));
    EXPECT_EQ(sqlValue(broken, "SELECT count(*) FROM bookingarkiv").toLongLong(), archived);
    gDatabasePath = broken;
    EXPECT_THROW(NextKey(), Dao::DbError);
}

namespace {

// Every line of SQLite's own whole check of the file, on a copy of it (with its journal, which
// SQLite rolls back first): "ok" alone when the file is whole. A check that stops on damage
// ends with SQLite's message.
QStringList sqliteCheck(const QString &path)
{
    const QString copy = path + ".verdict";
    QFile::remove(copy);
    QFile::remove(copy + "-journal");
    QFile::copy(path, copy);
    if (QFile::exists(path + "-journal"))
        QFile::copy(path + "-journal", copy + "-journal");
    sqlite3 *db = nullptr;
    QStringList lines;
    if (sqlite3_open(copy.toUtf8().constData(), &db) != SQLITE_OK)
        return {"cannot open"};
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(2147483647)", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            lines += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)))
                         .split('\n', Qt::SkipEmptyParts);
    }
    if (rc != SQLITE_DONE)
        lines << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    QFile::remove(copy);
    QFile::remove(copy + "-journal");
    return lines;
}

// SQLite's verdict, as one text: "ok", or its lines.
std::string verdictOf(const QString &path) { return sqliteCheck(path).join('\n').toStdString(); }

void copyWithJournal(const QString &from, const QString &to)
{
    QFile::copy(from, to);
    if (QFile::exists(from + "-journal"))
        QFile::copy(from + "-journal", to + "-journal");
}

QString numbered(int count, const QString &insertSelect)
{
    return QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
               .arg(count)
           + insertSelect;
}

// A page's cells: where each starts in the file.
QList<qint64> cellsOf(const QByteArray &b, const Pages &p, qint64 page)
{
    const qint64 h = p.header(page);
    const int count = (quint8(b[h + 3]) << 8) | quint8(b[h + 4]);
    const int head = quint8(b[h]) == 0x0D || quint8(b[h]) == 0x0A ? 8 : 12;
    QList<qint64> cells;
    for (int i = 0; i < count; ++i)
        cells << p.start(page)
                     + ((quint8(b[h + head + 2 * i]) << 8) | quint8(b[h + head + 2 * i + 1]));
    return cells;
}

qint64 skipVarint(const QByteArray &b, qint64 at)
{
    while (quint8(b[at]) >= 0x80)
        ++at;
    return at + 1;
}

// The first or the last leaf page of a table, in key order.
qint64 leafOf(const QString &path, const QString &table, bool last)
{
    return sqlValue(path, "SELECT pageno FROM dbstat WHERE name = '" + table
                              + "' AND pagetype = 'leaf' ORDER BY path "
                              + (last ? "DESC" : "ASC") + " LIMIT 1")
        .toLongLong();
}

// How the two checks of the program and SQLite's own check see a damaged file.
enum class Seen {
    Whole,          // SQLite says ok, and so do the checks
    Mended,         // SQLite names index lines alone: rebuilt, its whole check then says ok
    Damaged,        // the checks name the damage; nothing more is written
    DamagedOnWrite  // SQLite's check cannot see it: found when the archiving writes
};

struct DamagedFile
{
    const char *name;
    std::function<void(const QString &path)> make;
    Seen seen;
};

const QString kKilled = "changed by a copy killed before it committed";

const QList<DamagedFile> &damagedFiles()
{
    static const QList<DamagedFile> files = {
        // Three indexes of three tables lacking 150 rows each: hundreds of lines before the
        // last index's.
        {"indexes of three tables lack rows",
         [](const QString &path) {
             addUnindexed(path, {"booking_Lokalenr_Bdato", "grptilk_pnr", "bookingarkiv_kontonr"},
                          numbered(150, "INSERT INTO booking (Bookingnr, Beskrivelse, Bdato, "
                                        "bstart, bslut, Bgruppe, Lokalenr, kontonr) SELECT "
                                        "90000 + i, 'Hidden', 46400 + i % 3, 600, 660, 1, 1, 1 "
                                        "FROM n; ")
                              + numbered(150, "INSERT INTO grptilk (gnr, pnr) SELECT 1000 + i, "
                                              "2000 + i FROM n; ")
                              + numbered(150, "INSERT INTO bookingarkiv (Bookingnr, Beskrivelse, "
                                              "Bdato, Lokalenr, kontonr) SELECT 80000 + i, "
                                              "'Old', 40000, 1, 1 FROM n"));
         },
         Seen::Mended},
        // A booking that an index lacks, and after it in the walk a row whose record is
        // malformed: SQLite's check names the index, then stops on the damage.
        {"an index line, then a malformed row",
         [](const QString &path) {
             addUnindexed(path, {"booking_search"},
                          "INSERT INTO booking (Bookingnr, Beskrivelse, Bdato) VALUES "
                          "(1, 'Hidden', 46400)");
             const Pages p = pagesOf(path);
             const qint64 page = leafOf(path, "booking", true);
             damage(path, [&](const QString &, QByteArray &b) {
                 // The last cell's record header: its size read as 384, past the record's end.
                 const qint64 record = skipVarint(b, skipVarint(b, cellsOf(b, p, page).last()));
                 b[record] = char(0x83);
                 b[record + 1] = char(0x00);
             });
         },
         Seen::Damaged},
        // The list of bookings to archive with its first row's day made larger than the next's.
        {"a row out of key order",
         [](const QString &path) {
             const Pages p = pagesOf(path);
             const qint64 page = leafOf(path, "arkiveres", false);
             damage(path, [&](const QString &, QByteArray &b) {
                 const qint64 record = skipVarint(b, cellsOf(b, p, page).first());
                 const int width = QList<int>{0, 1, 2, 3, 4, 6, 8}.value(quint8(b[record + 1]));
                 ASSERT_GT(width, 0);
                 b[record + quint8(b[record])] = char(0x7F);   // Bdato, the record's first value
                 for (int i = 1; i < width; ++i)
                     b[record + quint8(b[record]) + i] = char(0xFF);
             });
         },
         Seen::Damaged},
        // A copy of the program killed in a write, its journal left beside the file: the file
        // alone is half written, and whole again once the journal is rolled back.
        {"the hot journal of a killed copy",
         [](const QString &path) {
             const QString live = path + ".live";
             QFile::rename(path, live);
             sqlite3 *db = nullptr;
             ASSERT_EQ(sqlite3_open(live.toUtf8().constData(), &db), SQLITE_OK);
             sqlite3_exec(db, "PRAGMA cache_size = 10; BEGIN IMMEDIATE", nullptr, nullptr,
                          nullptr);
             ASSERT_EQ(sqlite3_exec(db,
                                    ("UPDATE booking SET Beskrivelse = Beskrivelse || ' " + kKilled
                                     + "'")
                                        .toUtf8()
                                        .constData(),
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             ASSERT_TRUE(QFile::exists(live + "-journal"));
             copyWithJournal(live, path);
             QFile::copy(live, path + ".alone");
             sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             QFile::remove(live);
             ASSERT_NE(verdictOf(path + ".alone"), "ok");
         },
         Seen::Whole},
        // The header's count of free pages says there are some, and there are none: SQLite's
        // check does not read it; the archiving's first new page meets it.
        {"the freelist count",
         [](const QString &path) {
             execSql(path, numbered(300, QString("INSERT INTO booking (Bookingnr, Beskrivelse, "
                                                 "Bemærkninger, Bdato, bstart, bslut, Bgruppe, "
                                                 "Lokalenr, kontonr) SELECT 70000 + i, 'Due', "
                                                 "hex(zeroblob(500)), %1, 600, 660, 1, 1, 1 "
                                                 "FROM n")
                                             .arg(Extrafunktioner::DateToDayNumber(
                                                 QDate(2026, 10, 1)))));
             ASSERT_EQ(sqlValue(path, "PRAGMA freelist_count").toInt(), 0);
             damage(path, [](const QString &, QByteArray &b) { b[39] = char(7); });
         },
         Seen::DamagedOnWrite},
    };
    return files;
}

Dao::Integrity::Outcome checkedCopy(const QString &path, const QString &temp)
{
    return Dao::Integrity::checkCopy(path, temp, 60000, [] { return false; }).outcome;
}

Dao::Integrity::Outcome checkedInPlace(const QString &path)
{
    auto db = Dao::Database::open(path);
    return Dao::Integrity::checkAndMend(db->handle()).outcome;
}

bool namesTheDamage(const QString &text, const QString &path)
{
    return text.contains(path) && text.contains("damaged")
           && text.contains("Restore it from a copy");
}

} // namespace

// A table of damaged files, each met by the check of a copy (the day's run), the check in place
// (a chosen file), the day's run behind the login and the choice of the file: each is either
// mended, after which SQLite's whole check says ok, or named with the message for a damaged file,
// after which nothing more is written. What the checks say agrees with SQLite's whole check.
TEST_F(BookingfileUser, EveryDamagedFileIsMendedWholeOrNamed)
{
    using Dao::Integrity::Outcome;
    QTemporaryDir temp;
    box.setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));   // the demo data is due
    for (const DamagedFile &c : damagedFiles()) {
        SCOPED_TRACE(c.name);
        const QString base = QString(c.name).replace(' ', '_').replace(',', "");
        const QString made = box.newBookingfile(base + ".mdb", true);
        c.make(made);
        if (HasFatalFailure())
            return;
        const QStringList before = sqliteCheck(made);
        const Outcome first = c.seen == Seen::Mended    ? Outcome::Mended
                              : c.seen == Seen::Damaged ? Outcome::Damaged
                                                        : Outcome::Whole;
        EXPECT_EQ(before == QStringList{"ok"}, first == Outcome::Whole)
            << before.join('\n').toStdString();
        if (c.seen == Seen::Mended)
            EXPECT_GT(before.size(), 300);

        // The module's two checks, each on a copy of its own.
        const QString copied = made + ".copy.mdb", inPlace = made + ".inplace.mdb";
        copyWithJournal(made, copied);
        copyWithJournal(made, inPlace);
        EXPECT_EQ(checkedCopy(copied, temp.path()), first);
        EXPECT_EQ(checkedInPlace(inPlace), first);
        for (const QString &path : {copied, inPlace}) {
            if (first == Outcome::Damaged) {
                EXPECT_EQ(readAll(path), readAll(made));   // nothing written
            } else {
                EXPECT_EQ(verdictOf(path), "ok");
                EXPECT_FALSE(QFile::exists(path + "-journal"));
            }
        }
        EXPECT_TRUE(QDir(temp.path()).isEmpty());
        if (c.seen == Seen::Mended) {
            for (const QString &path : {copied, inPlace})
                EXPECT_EQ(sqlValue(path, "SELECT count(*) FROM booking WHERE Bookingnr > 90000")
                              .toInt(),
                          150);
        }
        const qlonglong archived =
            sqlValue(copied, "SELECT count(*) FROM bookingarkiv").toLongLong();

        // The day's run behind the login.
        const QString run = made + ".run.mdb";
        copyWithJournal(made, run);
        box.clearShown();
        box.setChosenPath(run);
        ASSERT_TRUE(start::StartUp());
        start::WaitForDailyArchiving();
        const QString stamp =
            sqlValue(run, "SELECT arkiveringsdato FROM arkiveringsdato WHERE ID = 1").toString();
        if (first == Outcome::Damaged || c.seen == Seen::DamagedOnWrite) {
            ASSERT_EQ(box.shown().size(), 1);
            EXPECT_TRUE(namesTheDamage(box.lastText(), run)) << box.lastText().toStdString();
            EXPECT_TRUE(stamp.startsWith("2026-12-11")) << stamp.toStdString();
            EXPECT_EQ(sqlValue(run, "SELECT count(*) FROM bookingarkiv").toLongLong(), archived);
            gDatabasePath = run;
            EXPECT_THROW(NextKey(), Dao::DbError);
        } else {
            EXPECT_TRUE(box.shown().isEmpty()) << box.lastText().toStdString();
            EXPECT_TRUE(stamp.startsWith("2026-12-14")) << stamp.toStdString();
            EXPECT_EQ(verdictOf(run), "ok");
        }
        EXPECT_EQ(sqlValue(run, "SELECT count(*) FROM booking WHERE Beskrivelse LIKE '%"
                                    + kKilled + "'")
                      .toInt(),
                  0);
        Forms::unloadAll();

        // The file chosen in the program.
        const QString chosen = made + ".chosen.mdb";
        copyWithJournal(made, chosen);
        QString why;
        EXPECT_EQ(IsValidDatabase(chosen, &why), first != Outcome::Damaged);
        if (first == Outcome::Damaged)
            EXPECT_TRUE(namesTheDamage(why, chosen)) << why.toStdString();
        else
            EXPECT_EQ(verdictOf(chosen), "ok");
    }
}

// The day's check works on a copy of the whole file in the temporary folder: a program ended by
// a signal while it checks leaves no copy there.
TEST(DailyCheck, AProgramEndedDuringTheCheckLeavesNoCopyBehind)
{
    Sandbox box;
    const QString file = box.newBookingfile("checked.mdb", true);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QTemporaryDir temp;
        const QString folder = box.file(QString("copy%1").arg(signal));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess copy;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", temp.path());
        env.insert("XDG_RUNTIME_DIR", folder);   // Qt's own runtime folder elsewhere
        copy.setProcessEnvironment(env);
        copy.start(VANTIX_CONCURRENCY_WORKER,
                   {"check", file, folder, QString::number(signal)});
        ASSERT_TRUE(copy.waitForFinished(60000));
        EXPECT_EQ(QString::fromUtf8(copy.readAllStandardOutput()).trimmed(), "checking");
        EXPECT_EQ(copy.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(copy.exitCode(), signal);
        EXPECT_EQ(QDir(temp.path())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                      .join(", ")
                      .toStdString(),
                  "");
    }
}
