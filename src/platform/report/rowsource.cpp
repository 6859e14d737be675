/*
 * Feeds report rows from an in-memory list of maps or from a database recordset through one
 * RowSource interface, in which next() must succeed before a row's values can be read. ReportRow
 * copies the current row's values by position, and a shared ReportRow::Index maps field names to
 * those positions for every row read with the same field list, case aside.
 */
#include "platform/report/rowsource.h"

#include "platform/db/recordset.h"

ListRowSource::ListRowSource(QList<QVariantMap> rows) : m_rows(std::move(rows)) {}

// Stops one past the last row however often it is called, so value then returns empty.
bool ListRowSource::next()
{
    if (m_pos < int(m_rows.size()))
        ++m_pos;
    return m_pos < int(m_rows.size());
}

// The exact name goes through the map's lookup; failing that, the keys are scanned and the first
// equal case aside, in key order, wins.
QVariant ListRowSource::value(const QString &field) const
{
    if (m_pos < 0 || m_pos >= int(m_rows.size()))
        return QVariant();
    const QVariantMap &row = m_rows.at(m_pos);
    const auto it = row.constFind(field);
    if (it != row.constEnd())
        return it.value();
    for (auto i = row.constBegin(); i != row.constEnd(); ++i) {
        if (i.key().compare(field, Qt::CaseInsensitive) == 0)
            return i.value();
    }
    return QVariant();
}

// Keys come in QMap's sorted order; before the first next() or past the end, the first row's keys
// stand for all rows.
QStringList ListRowSource::fieldNames() const
{
    if (m_pos >= 0 && m_pos < int(m_rows.size()))
        return m_rows.at(m_pos).keys();
    return m_rows.isEmpty() ? QStringList() : m_rows.first().keys();
}

RecordsetRowSource::RecordsetRowSource(Dao::Recordset &recordset) : m_rs(&recordset) {}

RecordsetRowSource::RecordsetRowSource(std::unique_ptr<Dao::Recordset> recordset)
    : m_owned(std::move(recordset)), m_rs(m_owned.get())
{
}

RecordsetRowSource::~RecordsetRowSource() = default;

bool RecordsetRowSource::next()
{
    if (!m_rs)
        return false;
    if (!m_started) {
        // A recordset opens on its first row; forward-only ones cannot move back to it.
        m_started = true;
        return !m_rs->EOF_();
    }
    // Once at EOF, further calls return false without moving the recordset.
    if (m_rs->EOF_())
        return false;
    m_rs->MoveNext();
    return !m_rs->EOF_();
}

QVariant RecordsetRowSource::value(const QString &field) const
{
    if (!m_rs || !m_started || m_rs->EOF_() || m_rs->BOF() || !m_rs->HasField(field))
        return QVariant();
    return m_rs->Field(field);
}

// An index out of range falls back to a lookup by name, which is empty when the field is missing.
QVariant RecordsetRowSource::valueAt(int index, const QString &name) const
{
    if (!m_rs || !m_started || m_rs->EOF_() || m_rs->BOF() || index < 0
        || index >= m_rs->FieldCount())
        return value(name);
    return m_rs->Field(index);
}

QStringList RecordsetRowSource::fieldNames() const
{
    QStringList names;
    if (!m_rs)
        return names;
    for (int i = 0; i < m_rs->FieldCount(); ++i)
        names.append(m_rs->FieldName(i));
    return names;
}

// An empty recordset (BOF and EOF at once) is not moved; either way the next call to next()
// reports the first row again without moving.
void RecordsetRowSource::rewind()
{
    if (m_rs && m_started && !(m_rs->BOF() && m_rs->EOF_()))
        m_rs->MoveFirst();
    m_started = false;
}

// For "ID", "id", "Name": "id" and "ID" both lead to position 1, "name" and "Name" to 2.
ReportRow::Index::Index(const QStringList &names)
{
    // Each lower-case name leads to its field (the last of equal names, case aside), and so
    // does each name as spelled, so that a field asked for as it is spelled needs no folding.
    for (int i = 0; i < names.size(); ++i)
        m_positions.insert(names.at(i).toLower(), i);
    for (const QString &name : names) {
        const QString lower = name.toLower();
        if (name != lower)
            m_positions.insert(name, m_positions.value(lower));
    }
}

// Misses are remembered as -1 as well; unfilled slots hold a null name and so never match.
int ReportRow::Index::find(const QString &field) const
{
    // Mostly the very text kept (a control's field name): its place tells it at once.
    for (const Recent &recent : m_recent) {
        if (recent.name.size() == field.size()
            && (recent.name.constData() == field.constData() || recent.name == field)
            && !recent.name.isNull()) {
            return recent.position;
        }
    }
    auto it = m_positions.constFind(field);
    if (it == m_positions.constEnd())
        it = m_positions.constFind(field.toLower());
    const int position = it == m_positions.constEnd() ? -1 : it.value();
    m_recent[m_nextRecent] = {field, position};
    m_nextRecent = (m_nextRecent + 1) % m_recent.size();
    return position;
}

std::shared_ptr<const ReportRow::Index> ReportRow::indexOf(const QStringList &names)
{
    return std::make_shared<const Index>(names);
}

ReportRow ReportRow::fromSource(const RowSource &source, const QStringList &names,
                                std::shared_ptr<const Index> index)
{
    ReportRow row;
    row.m_index = std::move(index);
    row.m_values.reserve(names.size());
    for (int i = 0; i < names.size(); ++i)
        row.m_values.append(source.valueAt(i, names.at(i)));
    return row;
}

ReportRow ReportRow::fromSource(const RowSource &source)
{
    const QStringList names = source.fieldNames();
    return fromSource(source, names, indexOf(names));
}

ReportRow ReportRow::fromMap(const QVariantMap &values)
{
    ReportRow row;
    const QStringList names = values.keys();
    row.m_index = indexOf(names);
    for (const QString &name : names)
        row.m_values.append(values.value(name));
    return row;
}

// A row with no index, such as a default-built one, finds no field.
int ReportRow::find(const QString &field) const
{
    return m_index ? m_index->find(field) : -1;
}
