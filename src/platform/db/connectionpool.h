#pragma once

#include <QString>

struct sqlite3;

namespace Dao {

// Connections that Database closed with nothing left on them, kept a short while for the next
// open of the same file on the same thread: that open then needs no new connection and no new
// reading of the file's schema by SQLite. A connection is kept only as it was opened (its page
// cache and its functions as they were) and handed out again only while its file is the same
// file, unchanged since.
namespace ConnectionPool {

// What a connection is like as Database opens it.
struct Shape
{
    int functions = 0;
    int cacheSize = 0;
};
Shape shapeOf(sqlite3 *db);

// What a kept connection had checked when it was released: the file's schema cookie and the
// generation of the known layouts (SchemaCheck::generation) it was checked against.
struct Checked
{
    int schemaVersion = -1;
    int layouts = -1;
    bool trusted = false;   // what the check said of the schema
};

// A kept connection to the file at path, or nullptr; shape receives what it was opened with,
// checked what it had checked.
sqlite3 *take(const QString &path, Shape *shape, Checked *checked = nullptr);
// Keeps db for the next open of path when it is as it was opened and holds nothing open; closes
// it otherwise.
void release(sqlite3 *db, const QString &path, const Shape &shape, const Checked &checked = {});

// The file's schema cookie as the connection reads it now (-1 when it cannot be read).
int schemaVersion(sqlite3 *db);

} // namespace ConnectionPool
} // namespace Dao
