/*
 * Shared recordset machinery over SQLite: describeObject reads a table's or view's key from the
 * schema, describeColumns turns a prepared statement's columns into fields and decides which can
 * be written and where, and Edit, AddNew and SetField fill a buffer with dirty flags that Update
 * turns into one UPDATE or INSERT keyed by the target's key expression. Subclasses supply the
 * current row, its key and their statements; after each stored write the base calls rowEdited,
 * rowAdded or rowDeleted so they can adjust the rows they hold. A closed or detached recordset
 * throws DbError 3420 from any call that reaches checkOpen.
 */
#include "platform/db/recordsetbase.h"

#include "platform/db/jetsql.h"
#include "platform/db/statement.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>

namespace Dao {

QString ObjectInfo::keyExpression() const
{
    // The bare word rowid is used only for the implicit rowid when no real column carries that
    // name; a column actually named rowid is quoted so it names the column.
    if (key.compare("rowid", Qt::CaseInsensitive) == 0 && keyIsRowid && !columns.contains(key))
        return QStringLiteral("rowid");
    return JetSql::quoteName(key);
}

ObjectInfo describeObject(sqlite3 *db, const QString &name)
{
    ObjectInfo info;
    // An empty name, or one holding a newline, yields an ObjectInfo with found false, without
    // querying the schema.
    if (name.isEmpty() || name.contains('\n'))
        return info;
    Statement find(db, "SELECT name, type, sql FROM sqlite_schema "
                       "WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE");
    find.bind(1, name);
    if (!find.step())
        return info;
    info.found = true;
    info.name = find.value(0).toString();
    info.isView = find.value(1).toString() == "view";
    // A WITHOUT ROWID table has no rowid, so below it cannot fall back to one.
    const bool withoutRowid = find.value(2).toString().contains(
        QRegularExpression("WITHOUT\\s+ROWID", QRegularExpression::CaseInsensitiveOption));
    find.finalize();

    Statement columns(db, "SELECT name, type, pk FROM pragma_table_info(?1)");
    columns.bind(1, info.name);
    QStringList keys;
    QString keyType;
    while (columns.step()) {
        const QString column = columns.value(0).toString();
        info.columns.append(column);
        // pk is the column's position in the primary key and zero for other columns; keyType keeps
        // the declared type of the last key column, which matters only when there is exactly one.
        if (columns.value(2).toInt() > 0) {
            keys.append(column);
            keyType = columns.value(1).toString();
        }
    }
    // A view has no primary key, so its first column stands in; it is writable only when a trigger
    // is attached to it by name.
    if (info.isView) {
        if (!info.columns.isEmpty())
            info.key = info.columns.first();
        Statement triggers(db, "SELECT count(*) FROM sqlite_schema "
                               "WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE");
        triggers.bind(1, info.name);
        triggers.step();
        info.hasTriggers = triggers.value(0).toInt() > 0;
    } else if (keys.size() == 1) {
        info.key = keys.first();
        info.keyIsRowid = !withoutRowid && keyType.compare("INTEGER", Qt::CaseInsensitive) == 0;
    } else if (!withoutRowid) {
        info.key = QStringLiteral("rowid");
        info.keyIsRowid = true;
    }
    return info;
}

RecordsetBase::RecordsetBase(Database &db, RecordsetType type) : m_db(&db), m_type(type)
{
    // Registering lets the database call detachFromDatabase when it closes.
    db.attach(this);
}

RecordsetBase::~RecordsetBase()
{
    if (m_db)
        m_db->detach(this);
}

sqlite3 *RecordsetBase::db() const
{
    checkOpen();
    return m_db->handle();
}

Database &RecordsetBase::database() const
{
    checkOpen();
    return *m_db;
}

void RecordsetBase::checkOpen() const
{
    if (m_closed || !m_db || !m_db->isOpen())
        throw DbError("Object invalid or no longer set (the recordset is closed).", 3420);
}

void RecordsetBase::detachFromDatabase()
{
    // Unlike Close, this does not call back into the database's detach, since the database is the
    // caller.
    releaseStatements();
    m_db = nullptr;
    m_closed = true;
    m_editMode = EditMode::None;
}

void RecordsetBase::Close()
{
    // A second Close does nothing.
    if (m_closed)
        return;
    releaseStatements();
    if (m_db)
        m_db->detach(this);
    m_db = nullptr;
    m_closed = true;
    m_editMode = EditMode::None;
}

DbError RecordsetBase::notSupported()
{
    return DbError("Operation is not supported for this type of object.", 3251);
}

DbError RecordsetBase::noCurrentRecord() { return DbError("No current record.", 3021); }

// Exact field names are tried first; only when none matches is "table.field" split at its last
// dot, so "Booking.Nr" matches a field Nr whose source table is Booking. Returns -1 when nothing
// matches.
int RecordsetBase::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // "table.field" names the field of that table.
    const int dot = int(name.lastIndexOf('.'));
    if (dot > 0) {
        const QString table = name.left(dot);
        const QString field = name.mid(dot + 1);
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].name.compare(field, Qt::CaseInsensitive) == 0
                && m_columns[i].table.compare(table, Qt::CaseInsensitive) == 0)
                return i;
    }
    return -1;
}

int RecordsetBase::requireField(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QString("Item not found in this collection: no field '%1'.").arg(name),
                      3265);
    return i;
}

void RecordsetBase::requireCurrent() const
{
    checkOpen();
    if (!currentValues())
        throw noCurrentRecord();
    if (currentDeleted())
        throw DbError("Record is deleted.", 3167);
}

void RecordsetBase::requireWritable() const
{
    checkOpen();
    if (m_target.name.isEmpty())
        throw DbError("Cannot update. Database or object is read-only.", 3027);
}

QString RecordsetBase::FieldName(int index) const
{
    if (index < 0 || index >= m_columns.size())
        throw DbError(QString("Item not found in this collection: no field %1.").arg(index), 3265);
    return m_columns[index].name;
}

QVariant RecordsetBase::Field(const QString &name) const
{
    return Field(requireField(name));
}

QVariant RecordsetBase::Field(int index) const
{
    if (index < 0 || index >= m_columns.size())
        throw DbError(QString("Item not found in this collection: no field %1.").arg(index), 3265);
    // During Edit or AddNew the buffer is read, so a field reads back its pending value; after
    // AddNew an unset field reads as null.
    if (m_editMode != EditMode::None)
        return m_buffer.value(index);
    requireCurrent();
    return currentValues()->value(index);
}

QVariant RecordsetBase::normalized(const QVariant &value, FieldKind kind) const
{
    return convertForKind(value, kind);
}

void RecordsetBase::SetField(const QString &name, const QVariant &value)
{
    checkOpen();
    const int i = requireField(name);
    if (m_editMode == EditMode::None)
        throw DbError("Update or CancelUpdate without AddNew or Edit.", 3020);
    // Computed columns, columns of other tables in a join and every column of a read-only
    // recordset have no writeName.
    if (m_columns[i].writeName.isEmpty())
        throw DbError(QString("Field '%1' cannot be updated.").arg(name), 3164);
    // The value is converted to the column's kind before buffering, and only fields marked dirty
    // are written later.
    m_buffer[i] = normalized(value, m_columns[i].kind);
    m_dirty[i] = true;
}

void RecordsetBase::Edit()
{
    requireWritable();
    requireCurrent();
    // The buffer starts as a copy of the current row, so fields not set still read their stored
    // values.
    m_buffer = *currentValues();
    m_dirty = QVector<bool>(m_columns.size(), false);
    m_editMode = EditMode::Edit;
}

void RecordsetBase::AddNew()
{
    requireWritable();
    m_buffer = QVector<QVariant>(m_columns.size());
    m_dirty = QVector<bool>(m_columns.size(), false);
    m_editMode = EditMode::AddNew;
}

void RecordsetBase::CancelUpdate()
{
    // Clears the state unconditionally, so it may be called with no edit pending.
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_dirty.clear();
}

void RecordsetBase::discardEdit() { CancelUpdate(); }

void RecordsetBase::Update()
{
    checkOpen();
    if (m_editMode == EditMode::None)
        throw DbError("Update or CancelUpdate without AddNew or Edit.", 3020);
    if (m_editMode == EditMode::Edit) {
        requireCurrent();
        // The key is taken before the write because the UPDATE may change the key column; when the
        // key field was set, the row's new key is its buffered value.
        QVariant key = currentKey();
        writeUpdate(key);
        if (m_target.keyField >= 0 && m_dirty.value(m_target.keyField))
            key = m_buffer[m_target.keyField];
        m_editMode = EditMode::None;
        m_lastModified = key;
        rowEdited(key, m_buffer);
    } else {
        const QVariant key = writeInsert();
        m_editMode = EditMode::None;
        m_lastModified = key;
        // The row as the recordset holds it carries the key the database gave it.
        if (m_target.keyField >= 0 && !m_dirty.value(m_target.keyField))
            m_buffer[m_target.keyField] = key;
        rowAdded(key, m_buffer);
    }
    // Reached only after a write succeeded; when a write throws, the edit mode and buffer remain
    // so the caller can retry or call CancelUpdate.
    m_buffer.clear();
    m_dirty.clear();
}

void RecordsetBase::Delete()
{
    requireWritable();
    // A pending edit is dropped first, so Delete never stores it.
    if (m_editMode != EditMode::None)
        CancelUpdate();
    requireCurrent();
    writeDelete(currentKey());
    rowDeleted();
}

void RecordsetBase::writeUpdate(const QVariant &key)
{
    QStringList sets;
    QList<int> written;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_dirty[i])
            continue;
        sets.append(JetSql::quoteName(m_columns[i].writeName) + " = ?");
        written.append(i);
    }
    // With no field set nothing is written, and no check for a vanished row is made.
    if (written.isEmpty())
        return;
    Statement update(db(), "UPDATE " + JetSql::quoteName(m_target.name) + " SET "
                               + sets.join(", ") + " WHERE " + m_target.keyExpression + " = ?");
    int n = 1;
    for (int i : written)
        update.bind(n++, m_buffer[i], m_columns[i].kind);
    update.bind(n, key, m_target.keyKind);
    update.step();
    // Changes made by a view's INSTEAD OF triggers are not counted by sqlite3_changes, so zero
    // proves nothing there; on a table it means no row had the key.
    if (!m_target.isView && sqlite3_changes(db()) == 0)
        throw DbError("The record was deleted by another user; the change was not written.",
                      3167);
}

QVariant RecordsetBase::writeInsert()
{
    QStringList names;
    QList<int> written;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_dirty[i])
            continue;
        names.append(JetSql::quoteName(m_columns[i].writeName));
        written.append(i);
    }
    QString sql = "INSERT INTO " + JetSql::quoteName(m_target.name);
    // AddNew with no field set inserts a row of column defaults.
    if (written.isEmpty())
        sql += " DEFAULT VALUES";
    else
        sql += " (" + names.join(", ") + ") VALUES (" + QString("?, ").repeated(written.size())
                   .chopped(2) + ")";
    Statement insert(db(), sql);
    int n = 1;
    for (int i : written)
        insert.bind(n++, m_buffer[i], m_columns[i].kind);
    insert.step();
    // An explicitly set, non-null key is returned as the new row's key; otherwise a table returns
    // sqlite3_last_insert_rowid and a view returns null.
    if (m_target.keyField >= 0 && m_dirty[m_target.keyField]
        && !m_buffer[m_target.keyField].isNull())
        return m_buffer[m_target.keyField];
    if (!m_target.isView)
        return qlonglong(sqlite3_last_insert_rowid(db()));
    return QVariant();
}

void RecordsetBase::writeDelete(const QVariant &key)
{
    Statement remove(db(), "DELETE FROM " + JetSql::quoteName(m_target.name) + " WHERE "
                               + m_target.keyExpression + " = ?");
    remove.bind(1, key, m_target.keyKind);
    remove.step();
}

bool RecordsetBase::Resync()
{
    requireWritable();
    // Any unsaved edit is discarded before rereading; only written columns are read again, and
    // other fields keep their current values.
    discardEdit();
    requireCurrent();
    QStringList names;
    QList<int> fields;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].writeName.isEmpty())
            continue;
        names.append(JetSql::quoteName(m_columns[i].writeName));
        fields.append(i);
    }
    const QVariant key = currentKey();
    // With no writable column the query selects the constant 1, only to test that the row still
    // exists.
    Statement read(db(), "SELECT " + (names.isEmpty() ? QString("1") : names.join(", "))
                             + " FROM " + JetSql::quoteName(m_target.name) + " WHERE "
                             + m_target.keyExpression + " = ?");
    read.bind(1, key, m_target.keyKind);
    if (!read.step()) {
        rowDeleted();
        return false;
    }
    QVector<QVariant> values = *currentValues();
    for (int j = 0; j < fields.size(); ++j)
        values[fields[j]] = readColumn(read.get(), j, m_columns[fields[j]].kind);
    read.finalize();
    rowEdited(key, values);
    return true;
}

void RecordsetBase::SetIndex(const QString &) { throw notSupported(); }

void RecordsetBase::Seek(const QString &, const QVariant &) { throw notSupported(); }

void RecordsetBase::FindFirst(const QString &) { throw notSupported(); }

void RecordsetBase::FindNext(const QString &) { throw notSupported(); }

void RecordsetBase::describeColumns(sqlite3_stmt *stmt, int first, const ObjectInfo *target)
{
    m_columns.clear();
    m_target = WriteTarget();
    // A target is writable only when found, keyed, and either a table or a view with triggers.
    const bool writable = target && target->found && !target->key.isEmpty()
                          && (!target->isView || target->hasTriggers);
    const int count = sqlite3_column_count(stmt);
    for (int i = first; i < count; ++i) {
        Column column;
        column.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        column.table = QString::fromUtf8(sqlite3_column_table_name(stmt, i));
        // SQLite names a column "name:1" when a parenthesised join beside a RIGHT JOIN holds
        // two columns of that name; the column keeps the name it was selected by.
        const int colon = int(column.name.lastIndexOf(':'));
        if (colon > 0) {
            const QString origin = QString::fromUtf8(sqlite3_column_origin_name(stmt, i));
            // The suffix is dropped only when the part before the colon equals the origin column,
            // so "Nr:1" with origin Nr becomes Nr while a column really named with a colon keeps
            // its name.
            if (origin.compare(column.name.left(colon), Qt::CaseInsensitive) == 0)
                column.name = column.name.left(colon);
        }
        column.kind = kindOfDeclaredType(QString::fromUtf8(sqlite3_column_decltype(stmt, i)));
        if (writable) {
            const QString origin = QString::fromUtf8(sqlite3_column_origin_name(stmt, i));
            if (target->isView) {
                // A view's columns are written through its triggers, by the view's own names.
                for (const QString &c : target->columns)
                    if (c.compare(column.name, Qt::CaseInsensitive) == 0)
                        column.writeName = c;
            } else if (column.table.compare(target->name, Qt::CaseInsensitive) == 0) {
                column.writeName = origin;
            }
        }
        m_columns.append(column);
    }
    if (!writable)
        return;
    m_target.name = target->name;
    m_target.isView = target->isView;
    m_target.keyExpression = target->keyExpression();
    m_target.keyIsRowid = target->keyIsRowid;
    // The key field is the first field that writes the key column; it stays -1 when the key is not
    // among the selected fields.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].writeName.compare(target->key, Qt::CaseInsensitive) == 0) {
            m_target.keyField = i;
            m_target.keyKind = m_columns[i].kind;
            break;
        }
    }
    // A rowid key is bound as an integer whatever kind the key field was given.
    if (m_target.keyIsRowid)
        m_target.keyKind = FieldKind::Integer;
}

// first is the statement column where the fields begin; each value is converted by its field's
// kind.
QVector<QVariant> RecordsetBase::readRow(sqlite3_stmt *stmt, int first) const
{
    QVector<QVariant> values;
    values.reserve(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        values.append(readColumn(stmt, first + i, m_columns[i].kind));
    return values;
}

} // namespace Dao
