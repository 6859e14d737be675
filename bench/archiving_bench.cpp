// The day's run on a bookingfile left alone for months: the bench's file (benchfile.h) whose last
// archiving was on the bench's day, started that many months later. Gives the time and the bytes
// written of the archiving and purge alone, and of the day's whole run behind the login (the check
// of a copy of the whole file first), beside what the run moves: the bookings archived and purged
// and the bytes of their rows. Not run by the tests.
//
//   archiving_bench [--months N] [--archiving-only] [sizes...]    e.g. archiving_bench 2000000
//
// Bytes written are the process's own, as Linux counts them in /proc/self/io: write_bytes (sent
// towards the disk, less what was cancelled because its file was deleted first) and wchar (all
// that passed through write calls, the journal's included).

#include "benchfile.h"

#include "core/generalen.h"
#include "core/start.h"
#include "platform/application.h"
#include "platform/controls/form.h"
#include "platform/controls/msgbox.h"
#include "platform/daynumber.h"
#include "platform/system.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace {

using namespace Generalen;

struct Io
{
    qint64 wchar = 0;
    qint64 written = 0;   // write_bytes less cancelled_write_bytes
};

Io ioNow()
{
    Io io;
    QFile f("/proc/self/io");
    if (!f.open(QIODevice::ReadOnly))
        return io;
    qint64 writeBytes = 0, cancelled = 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(':');
        if (parts.size() != 2)
            continue;
        const qint64 value = parts[1].trimmed().toLongLong();
        if (parts[0] == "wchar")
            io.wchar = value;
        else if (parts[0] == "write_bytes")
            writeBytes = value;
        else if (parts[0] == "cancelled_write_bytes")
            cancelled = value;
    }
    io.written = writeBytes - cancelled;
    return io;
}

qint64 number(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    qint64 value = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    if (value < 0)
        throw std::runtime_error("cannot read " + path.toStdString() + ": " + sql.toStdString());
    return value;
}

// The bytes of the rows, as SQLite stores them, of the given table.
qint64 payload(const QString &path, const char *table)
{
    return number(path, QString("SELECT sum(payload) FROM dbstat WHERE name = '%1' AND "
                                "aggregate = TRUE")
                            .arg(QString::fromUtf8(table)));
}

struct Figures
{
    double seconds = 0;
    Io io;
    qint64 archived = 0, purged = 0;
    qint64 archivedBytes = 0, purgedBytes = 0;
    qint64 fileBytes = 0;
};

double mb(qint64 bytes) { return double(bytes) / 1e6; }

QString sizeName(int bookings)
{
    QString s = QString::number(bookings);
    for (int i = int(s.size()) - 3; i > 0; i -= 3)
        s.insert(i, ',');
    return s;
}

// The archiving and purge alone, or the day's whole run (whole), on a fresh copy of the bench's
// file with the clock `months` after the bench's day, when the file was archived last.
Figures measure(int bookings, int months, bool whole, const QString &build)
{
    QTemporaryDir work;
    const QString path = BenchFile::copyTo(work.path(), bookings, build + "/Emptydatabase.mdb");
    Figures f;
    f.fileBytes = QFileInfo(path).size();
    const qint64 archiveRows = number(path, "SELECT count(*) FROM bookingarkiv");
    const qint64 bookingRows = number(path, "SELECT count(*) FROM booking");
    const qint64 archiveBytes = payload(path, "bookingarkiv");
    const qint64 bookingBytes = payload(path, "booking");

    System::setNow(QDateTime(BenchFile::today().addMonths(months), QTime(10, 0)));
    start::StoreBookingfilePath(path);
    // What the copy and the counts wrote is on the disk before the count of bytes begins.
    ::sync();

    const Io before = ioNow();
    QElapsedTimer clock;
    clock.start();
    if (whole) {
        if (!start::StartUp())
            throw std::runtime_error("start-up refused " + path.toStdString());
        start::WaitForDailyArchiving();
        Forms::unloadAll();
    } else {
        gDatabasePath = path;
        start::LoadSettings();
        gLastArchiveDate = QDateTime(BenchFile::today(), QTime(0, 0));
        if (!start::RunDailyArchiving())
            throw std::runtime_error("the archiving did not run");
    }
    ::sync();
    f.seconds = double(clock.nsecsElapsed()) / 1e9;
    const Io after = ioNow();
    f.io = {after.wchar - before.wchar, after.written - before.written};
    f.archived = number(path, "SELECT count(*) FROM bookingarkiv") - archiveRows;
    f.purged = bookingRows - number(path, "SELECT count(*) FROM booking");
    f.archivedBytes = payload(path, "bookingarkiv") - archiveBytes;
    f.purgedBytes = bookingBytes - payload(path, "booking");
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application app(argc, argv);
    std::vector<int> sizes;
    int months = 9;
    bool archivingOnly = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == "--months" && i + 1 < argc) {
            months = QString::fromLocal8Bit(argv[++i]).toInt();
        } else if (arg == "--archiving-only") {
            archivingOnly = true;
        } else if (arg.toInt() > 0) {
            sizes.push_back(arg.toInt());
        } else {
            std::fprintf(stderr, "usage: %s [--months N] [--archiving-only] [bookings...]\n",
                         argv[0]);
            return 2;
        }
    }
    if (sizes.empty())
        sizes = {2000000};

    // A program folder of its own: storing the file's path there makes its paths.mdb.
    QTemporaryDir folder;
    System::setProgramFolder(folder.path());
    const QString build = QStringLiteral(VANTIX_BUILD_DIR);
    int messages = 0;
    MsgBox::setHandler([&messages](const MsgBox::Shown &shown) {
        ++messages;
        std::fprintf(stderr, "message: %s\n", qPrintable(shown.text));
        return int(MsgBox::Ok);
    });

    std::printf("| %d months | s | MB written | MB, write calls | archived | purged | "
                "MB of rows | written / rows |\n|---|---:|---:|---:|---:|---:|---:|---:|\n",
                months);
    try {
        for (int bookings : sizes) {
            for (bool whole : {false, true}) {
                if (whole && archivingOnly)
                    continue;
                const Figures f = measure(bookings, months, whole, build);
                const qint64 rows = f.archivedBytes + f.purgedBytes;
                std::printf("| %s (%.0f MB), %s | %.1f | %.0f | %.0f | %lld | %lld | %.0f | %.0f |\n",
                            qPrintable(sizeName(bookings)), mb(f.fileBytes),
                            whole ? "whole run" : "archiving and purge", f.seconds,
                            mb(f.io.written), mb(f.io.wchar), f.archived, f.purged, mb(rows),
                            rows > 0 ? double(f.io.written) / double(rows) : 0.0);
                std::fflush(stdout);
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "archiving_bench: %s\n", e.what());
        return 1;
    }
    if (messages)
        std::fprintf(stderr, "%d messages were shown; see above\n", messages);
    return 0;
}
