// Lays a copy of one of the bench's bookingfiles (benchfile.h) into a folder, for benchmarks
// that run the program itself (bench/screen.sh):
//
//   bench_copy FOLDER BOOKINGS      prints the copy's path, and on a second line the day the
//                                   file is laid around (yyyy-MM-dd), on which the program runs
//
// The file is made once per size and cached as the other benchmarks cache it.

#include "benchfile.h"

#include <QCoreApplication>

#include <cstdio>
#include <stdexcept>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3 || QString(argv[2]).toInt() <= 0) {
        std::fprintf(stderr, "usage: %s FOLDER BOOKINGS\n", argv[0]);
        return 2;
    }
    try {
        const QString path = BenchFile::copyTo(QString::fromLocal8Bit(argv[1]),
                                               QString(argv[2]).toInt(),
                                               QStringLiteral(VANTIX_BUILD_DIR)
                                                   + "/Emptydatabase.mdb");
        std::printf("%s\n%s\n", qPrintable(path),
                    qPrintable(BenchFile::today().toString("yyyy-MM-dd")));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_copy: %s\n", e.what());
        return 1;
    }
    return 0;
}
