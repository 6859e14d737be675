#pragma once

#include <QString>

#include <functional>

struct sqlite3;

namespace Dao {

// SQLite's full integrity check of a database file, every line of it, with the check of each of
// its full-text indexes. Damage confined to indexes (an index that lacks rows of its table, holds
// rows its table has not, or a full-text index that differs from its texts) is mended by
// rebuilding those indexes, and the whole file is checked again, round after round while the
// rebuilds lessen what the check finds: the file counts as mended only when the whole check then
// passes. Any other damage, or index damage that rebuilding does not mend, marks the file
// damaged (Damage), so that nothing more is written to it.
namespace Integrity {

enum class Outcome {
    Whole,       // the check passed
    Mended,      // the check found damage to indexes alone; rebuilt, the whole file passed
    Damaged,     // the file is damaged otherwise; it is marked, and detail says how
    Unfinished,  // the check ran out of time, was stopped, or could not read the file; the file
                 // is taken as it is, and detail says why when it is known
};

struct Finding
{
    Outcome outcome = Outcome::Unfinished;
    QString detail;   // the first problem found, for Damaged; why, for Unfinished
};

// Checks the file open on db within the bounds of the calling thread (Dao::Deadline) and mends
// damage to indexes on it: the rebuilds and the checks after them run in one transaction,
// which is kept only when the whole file then passes.
Finding checkAndMend(sqlite3 *db);

// Checks a copy of the file at path, taken in short reads so that other connections to the file
// are kept waiting no longer than by any other read; the check of the copy then takes as long as
// it needs, within maxMilliseconds, while the file itself is used as ever. The file is opened
// for writing, so that the journal of a copy of the program killed in a write is rolled back
// before it is read. Damage to indexes that the copy shows is mended on the file itself, and a
// new copy is checked whole after each rebuild; other damage marks the file. The copy is made in
// folder, which needs room for the whole file, and its name is taken off the folder at once: the
// copy goes when the check ends, also when the program is ended meanwhile. stopped is asked now
// and then; when it answers true, the check ends Unfinished.
Finding checkCopy(const QString &path, const QString &folder, int maxMilliseconds,
                  const std::function<bool()> &stopped);

} // namespace Integrity
} // namespace Dao
