/*
 * Binds form widgets to the fields of one recordset and writes their edits back. bind keeps one
 * Binding per widget and connects the widget's change signal, so an edit marks that binding
 * changed. fillBoxes copies the current row into every box while m_filling is set, so a fill never
 * counts as an edit. Each move, refresh, add and close first goes through writePending, which
 * emits Validate and then hands an edited row to m_rowWriter when one is set, or else to writeRow.
 * writeRow rereads the row inside one transaction and asks the user about a conflicting or deleted
 * row before storing.
 */
#include "platform/controls/datacontrol.h"

#include "platform/controls/dblist.h"
#include "platform/controls/dedit.h"
#include "platform/controls/msgbox.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Carries the change notification of a widget known only by its USER property.
class ChangeRelay : public QObject
{
    Q_OBJECT
public:
    // The relay is parented to the bound widget, so it is freed with that widget; unbind also
    // deletes it explicitly.
    ChangeRelay(std::function<void()> onChange, QObject *parent)
        : QObject(parent), m_onChange(std::move(onChange))
    {}
    // It is declared a slot so that bind can connect it by meta-method to a notify signal that is
    // known only at run time.
    Q_SLOT void changed() { m_onChange(); }

private:
    std::function<void()> m_onChange;
};

// The text a box shows for a field value.
QString displayText(const QVariant &value)
{
    // Null and invalid values both show as an empty text.
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date-time at exactly midnight shows only its ISO date; any other time also keeps its
        // time part.
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                        : dt.toString(Qt::ISODate);
    }
    default:
        return value.toString();
    }
}

bool truthy(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return false;
    // A text counts as true when it parses as a nonzero number, or reads "true" or "yes" in any
    // case. So "0" and "no" are false, and " 2 " is true after trimming.
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        bool isNumber = false;
        const double d = t.toDouble(&isNumber);
        if (isNumber)
            return d != 0;
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
               || t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    }
    // Any other type follows QVariant's own conversion to bool.
    return value.toBool();
}

// An empty text is no value: it is written as Null.
QVariant textValue(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QMetaProperty userProperty(const QWidget *box)
{
    // Invalid when the widget's class declares no USER property.
    return box->metaObject()->userProperty();
}

// A label shows its field and never changes it, unless a subclass offers a USER property
// (a picture box that the form can load a new picture into).
bool isPlainLabel(const QWidget *box)
{
    return qobject_cast<const QLabel *>(box) && !userProperty(box).isValid();
}

// A line edit binds by its text, unless a subclass offers a USER property of its own (a number
// box whose value is a number).
QLineEdit *plainLineEdit(QWidget *box)
{
    auto *e = qobject_cast<QLineEdit *>(box);
    // When a subclass declares its own USER property instead of inheriting QLineEdit's, it is not
    // treated as a plain line edit; it falls to the USER-property branch of bind, boxValue and
    // setBoxValue.
    if (e && userProperty(box).enclosingMetaObject() != &QLineEdit::staticMetaObject)
        return nullptr;
    return e;
}

// The engine's number for a field that cannot be written (of another table, or computed).
constexpr int kNotUpdatable = 3164;

bool isEmptyValue(const QVariant &v)
{
    // Invalid, Null and the empty text all count as empty.
    return !v.isValid() || v.isNull()
           || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Whether a stored value and another (read before, or in a box) are the same: texts as texts,
// numbers and truth values as numbers, an empty text as no value.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Two empty values are equal, and an empty value never equals a non-empty one.
    if (isEmptyValue(a) || isEmptyValue(b))
        return isEmptyValue(a) && isEmptyValue(b);
    // Two texts are compared as texts only, so "5" and "5.0" differ. A text and a number are
    // compared as numbers below, so "5" and 5 match.
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    bool numberA = false;
    bool numberB = false;
    const double x = a.toDouble(&numberA);
    const double y = b.toDouble(&numberB);
    // The tolerance is relative. For 100 and 100.0000000001, the gap of 1e-10 lies within 1e-9 ×
    // 100, so the two match. For values below 1, the bound is an absolute 1e-9.
    if (numberA && numberB)
        return std::abs(x - y) <= 1e-9 * std::max({1.0, std::abs(x), std::abs(y)});
    // Values that are not both numbers fall back to comparing their display texts.
    return displayText(a) == displayText(b);
}

// What a box is called on its form: the text of the label that names it, else its accessible
// name, else the field.
QString captionOf(const QWidget *box, const QString &field)
{
    // Every label in the box's window is checked for one whose buddy is the box. The first one
    // with a non-empty text wins.
    for (const QLabel *label : box->window()->findChildren<QLabel *>()) {
        if (label->buddy() != box)
            continue;
        QString text = label->text();
        // Mnemonic ampersands are dropped, while a doubled one stays a literal ampersand. "Save &&
        // E&xit:" becomes "Save & Exit" once the colon is chopped.
        text.replace(QLatin1String("&&"), QLatin1String("\x01")).remove('&');
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        text = text.trimmed();
        if (text.endsWith(':'))
            text.chop(1);
        if (!text.isEmpty())
            return text;
    }
    return box->accessibleName().isEmpty() ? field : box->accessibleName();
}

// A value as the box shows it, for the user.
QString shownValue(const QWidget *box, const QVariant &value)
{
    // A check box shows Yes or No, whatever form the stored value takes.
    if (qobject_cast<const QCheckBox *>(box))
        return truthy(value) ? QStringLiteral("Yes") : QStringLiteral("No");
    if (isEmptyValue(value))
        return QStringLiteral("empty");
    // For a DEdit, a value that converts to an integer is shown through the box's textOf. Any
    // other value falls through to the generic forms.
    if (auto *d = qobject_cast<const DEdit *>(box)) {
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        if (ok)
            return d->textOf(int(v));
    }
    // A DBList's text for the value is used when the list gives one; an empty result falls through
    // to the forms below.
    if (auto *list = qobject_cast<const DBList *>(box)) {
        const QString text = list->TextOf(value);
        if (!text.isEmpty())
            return text;
    }
    // Texts are quoted with their whitespace collapsed, so a line of the conflict message shows
    // where each text starts and ends.
    if (value.typeId() == QMetaType::QString)
        return "\"" + value.toString().simplified() + "\"";
    return displayText(value);
}

} // namespace

DataControl::DataControl(QObject *parent) : QObject(parent) {}

DataControl::~DataControl()
{
    // A change still pending is dropped: only the form's own ways out write a row, through its
    // checks, and the form that owns the control may be half destroyed by now. A destructor
    // must not throw.
    try {
        if (m_recordset) {
            if (m_recordset->editMode() != Dao::EditMode::None)
                m_recordset->CancelUpdate();
            m_recordset->Close();
        }
    } catch (...) {
    }
    try {
        // The recordset is released before the database it was opened on.
        m_recordset.reset();
        m_db.reset();
    } catch (...) {
    }
}

void DataControl::setDatabaseName(const QString &path)
{
    m_databaseName = path;
}

void DataControl::setRecordSource(const QString &source)
{
    m_recordSource = source;
}

void DataControl::requireOpen() const
{
    // It throws rather than ignoring the call, because every move and write below relies on
    // m_recordset.
    if (!m_recordset)
        throw Dao::DbError(QStringLiteral("The data control has no open recordset."));
}

bool DataControl::Refresh()
{
    // When a pending edit is refused, by validation or by the user in a conflict, the open
    // recordset stays and false is returned. Nothing is reopened.
    if (m_recordset && !writePending())
        return false;
    if (m_recordset) {
        m_recordset->Close();
        m_recordset.reset();
    }
    // A blank source leaves the control with neither a database nor a recordset.
    if (m_recordSource.trimmed().isEmpty()) {
        m_db.reset();
        throw Dao::DbError(QStringLiteral("The data control has no record source."));
    }
    try {
        // The connection is reused only while it is open and on the same path. A changed database
        // name opens a new one.
        if (!m_db || !m_db->isOpen() || m_db->path() != m_databaseName) {
            m_db.reset();
            m_db = Dao::Database::open(m_databaseName);
        }
        // A read-only control opens a snapshot; any other opens an editable dynaset.
        m_recordset = m_db->OpenRecordset(m_recordSource, m_readOnly
                                                              ? Dao::RecordsetType::Snapshot
                                                              : Dao::RecordsetType::Dynaset);
        // With no rows, MoveFirst is skipped and there is no current row, so the boxes fill empty.
        if (m_recordset->RecordCount() > 0)
            m_recordset->MoveFirst();
    } catch (...) {
        // On any failure, the control is left with neither a recordset nor a database before the
        // error is passed on.
        m_recordset.reset();
        m_db.reset();
        throw;
    }
    clearChanged();
    fillBoxes();
    // Refreshed is emitted only here; moves and adds emit only Reposition.
    emit Refreshed();
    emit Reposition();
    return true;
}

// The shared tail of every successful move: the boxes show the new row, then listeners hear of the
// move.
void DataControl::afterMove()
{
    fillBoxes();
    emit Reposition();
}

bool DataControl::MoveFirst()
{
    requireOpen();
    // Pending changes are written, or refused, before each move. False means a check or the user
    // stopped the move, and no move is made.
    if (!writePending())
        return false;
    m_recordset->MoveFirst();
    afterMove();
    return true;
}

bool DataControl::MoveNext()
{
    requireOpen();
    if (!writePending())
        return false;
    m_recordset->MoveNext();
    afterMove();
    return true;
}

bool DataControl::MovePrevious()
{
    requireOpen();
    if (!writePending())
        return false;
    m_recordset->MovePrevious();
    afterMove();
    return true;
}

bool DataControl::MoveLast()
{
    requireOpen();
    if (!writePending())
        return false;
    m_recordset->MoveLast();
    afterMove();
    return true;
}

bool DataControl::FindFirst(const QString &criteria)
{
    requireOpen();
    if (!writePending())
        return false;
    m_recordset->FindFirst(criteria);
    // With no match the boxes are refilled but no Reposition is emitted, and the call still
    // returns true.
    if (m_recordset->NoMatch()) {
        fillBoxes();   // a new row just written leaves the row that was current before it
        return true;
    }
    afterMove();
    return true;
}

bool DataControl::AddNew()
{
    requireOpen();
    if (!writePending())
        return false;
    m_recordset->AddNew();
    // The new row starts with no change marks, and fillBoxes fills its boxes from value() while
    // the recordset is in adding mode.
    clearChanged();
    fillBoxes();
    emit Reposition();
    return true;
}

bool DataControl::UpdateRecord()
{
    requireOpen();
    // Having nothing to write counts as success.
    if (!hasPending())
        return true;
    // The mode is read before writing, because storing a new row ends adding mode.
    const bool added = m_recordset->editMode() == Dao::EditMode::AddNew;
    if (!writePending())
        return false;
    // After a new row is stored, the recordset moves onto it so that the boxes show what was
    // stored.
    if (added)
        m_recordset->MoveToLastModified();
    fillBoxes();
    if (added)
        emit Reposition();
    return true;
}

// With no recordset this does nothing, whereas the moves throw.
void DataControl::CancelUpdate()
{
    if (!m_recordset)
        return;
    const bool added = m_recordset->editMode() == Dao::EditMode::AddNew;
    if (m_recordset->editMode() != Dao::EditMode::None)
        m_recordset->CancelUpdate();
    clearChanged();
    fillBoxes();
    // Only an abandoned new row changes the position, so only then is Reposition emitted.
    if (added)
        emit Reposition();
}

// Drops the user's edits and shows the current row again without rereading it from the file;
// Resync is the variant that rereads.
void DataControl::UpdateControls()
{
    if (!m_recordset)
        return;
    clearChanged();
    fillBoxes();
}

bool DataControl::isDirty() const
{
    // A read-only control never reports changes, whatever its boxes hold. Bindings whose box is
    // null are ignored.
    if (!m_recordset || m_readOnly)
        return false;
    for (const Binding &b : m_bindings) {
        if (b.changed && b.box)
            return true;
    }
    return false;
}

bool DataControl::isChanged(const QWidget *box) const
{
    if (!m_recordset || m_readOnly)
        return false;
    for (const Binding &b : m_bindings) {
        if (b.box == box && b.changed)
            return true;
    }
    return false;
}

// Gives the field name and the box's current value for each changed binding, in bind order.
QList<QPair<QString, QVariant>> DataControl::Changes() const
{
    QList<QPair<QString, QVariant>> changes;
    if (!m_recordset || m_readOnly)
        return changes;
    for (const Binding &b : m_bindings) {
        if (b.changed && b.box)
            changes.append({b.field, boxValue(b.box)});
    }
    return changes;
}

bool DataControl::Resync()
{
    requireOpen();
    bool found = false;
    // A row being added has nothing in the file to reread. found stays false then, as it does with
    // no current row.
    if (hasCurrentRow() && m_recordset->editMode() != Dao::EditMode::AddNew)
        found = m_recordset->Resync();
    clearChanged();
    fillBoxes();
    return found;
}

bool DataControl::Close()
{
    if (m_recordset) {
        // Pending changes must be written, or pass validation, before closing. A refusal keeps
        // everything open and returns false.
        if (!writePending())
            return false;
        m_recordset->Close();
        m_recordset.reset();
    }
    if (m_db) {
        m_db->Close();
        m_db.reset();
    }
    clearChanged();
    return true;
}

bool DataControl::hasCurrentRow() const
{
    if (!m_recordset)
        return false;
    // A row being added counts as current even though it has no position.
    if (m_recordset->editMode() == Dao::EditMode::AddNew)
        return true;
    // No position past either end, nor on a row deleted a moment ago.
    return m_recordset->AbsolutePosition() >= 0;
}

QVariant DataControl::value(const QString &field) const
{
    // With no current row, or a field the source lacks, the value is Null, which fills a box
    // empty.
    if (!hasCurrentRow() || !m_recordset->HasField(field))
        return QVariant();
    try {
        return m_recordset->Field(field);
    } catch (const Dao::DbError &) {
        return QVariant();   // the current row was deleted
    }
}

int DataControl::position() const
{
    // Gives -1 both when there is no current row and for a row being added.
    if (!hasCurrentRow() || m_recordset->editMode() == Dao::EditMode::AddNew)
        return -1;
    return m_recordset->AbsolutePosition();
}

// A negative position steps before the first row and leaves no current row. A position past the
// end stops at EOF. For example, position 2 of 5 rows calls MoveNext twice from the first row.
bool DataControl::moveTo(int position)
{
    requireOpen();
    if (!writePending())
        return false;
    if (m_recordset->RecordCount() > 0) {
        m_recordset->MoveFirst();
        if (position < 0) {
            m_recordset->MovePrevious();
        } else {
            for (int i = 0; i < position && !m_recordset->EOF_(); ++i)
                m_recordset->MoveNext();
        }
    }
    afterMove();
    return true;
}

QList<QVariantList> DataControl::rowValues(const QStringList &fields)
{
    QList<QVariantList> rows;
    // Gives no rows while an edit or add is started, or when the recordset has no rows.
    if (!m_recordset || m_recordset->editMode() != Dao::EditMode::None
        || m_recordset->RecordCount() <= 0)
        return rows;
    // The position and the BOF and EOF flags are taken first, because the walk below leaves the
    // recordset at EOF.
    const bool wasEof = m_recordset->EOF_();
    const bool wasBof = m_recordset->BOF();
    const int pos = position();
    for (m_recordset->MoveFirst(); !m_recordset->EOF_(); m_recordset->MoveNext()) {
        QVariantList row;
        row.reserve(fields.size());
        // A field the source lacks gives Null, so every row has one entry per requested field.
        for (const QString &f : fields)
            row << (m_recordset->HasField(f) ? m_recordset->Field(f) : QVariant());
        rows << row;
    }
    // Back to the row that was current, without a move of the control.
    if (pos >= 0) {
        m_recordset->MoveFirst();
        for (int i = 0; i < pos && !m_recordset->EOF_(); ++i)
            m_recordset->MoveNext();
    } else if (wasBof && !wasEof) {
        // Reached only with no saved position. A position before the first row is restored by
        // stepping back from the first; a position at EOF stays where the walk ended.
        m_recordset->MoveFirst();
        m_recordset->MovePrevious();
    }
    return rows;
}

void DataControl::bind(QWidget *box, const QString &field)
{
    if (!box)
        return;
    // Binding a widget again first drops its old binding, so each widget has at most one binding.
    unbind(box);
    Binding b;
    b.box = box;
    b.field = field;
    // Every kind of widget reports through boxChanged, which ignores signals raised during a fill.
    auto changed = [this, box] { boxChanged(box); };
    // Widget kinds are matched in this order, so a subclass is caught by the first class in the
    // list that it derives from.
    if (auto *e = plainLineEdit(box)) {
        b.connection = connect(e, &QLineEdit::textChanged, this, changed);
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(box)) {
        b.connection = connect(e, &QPlainTextEdit::textChanged, this, changed);
    } else if (auto *e = qobject_cast<QTextEdit *>(box)) {
        b.connection = connect(e, &QTextEdit::textChanged, this, changed);
    } else if (auto *c = qobject_cast<QCheckBox *>(box)) {
        b.connection = connect(c, &QCheckBox::stateChanged, this, changed);
    } else if (auto *c = qobject_cast<QComboBox *>(box)) {
        b.connection = connect(c, &QComboBox::currentTextChanged, this, changed);
    } else if (auto *d = qobject_cast<DEdit *>(box)) {
        b.connection = connect(d, &DEdit::Change, this, changed);
    } else if (isPlainLabel(box)) {
        // shows the field, never changes it
    } else {
        // Other widgets, DBList included, are watched through the notify signal of their USER
        // property. A widget without such a signal is bound for display only.
        if (auto *list = qobject_cast<DBList *>(box))
            list->setDataBound(true);
        const QMetaProperty prop = userProperty(box);
        if (prop.isValid() && prop.hasNotifySignal()) {
            // The relay is made a child of the box, which is how unbind finds and deletes it.
            auto *relay = new ChangeRelay(changed, box);
            const int slot = relay->metaObject()->indexOfSlot("changed()");
            b.connection = QObject::connect(box, prop.notifySignal(), relay,
                                            relay->metaObject()->method(slot));
        }
    }
    m_bindings << b;
    // A box bound while a recordset is open shows the current value at once. m_filling stops that
    // from marking it changed, and the previous flag is restored in case bind runs during a fill.
    if (m_recordset) {
        const bool wasFilling = m_filling;
        m_filling = true;
        setBoxValue(box, value(field));
        m_filling = wasFilling;
    }
}

void DataControl::unbind(QWidget *box)
{
    // The loop walks backwards so that removeAt does not skip the next entry.
    for (int i = m_bindings.size() - 1; i >= 0; --i) {
        if (m_bindings[i].box != box)
            continue;
        QObject::disconnect(m_bindings[i].connection);
        if (box) {
            if (auto *list = qobject_cast<DBList *>(box))
                list->setDataBound(false);
            // Deletes every ChangeRelay that is a direct child of the box.
            const auto relays = box->findChildren<ChangeRelay *>(Qt::FindDirectChildrenOnly);
            for (ChangeRelay *r : relays)
                delete r;
        }
        m_bindings.removeAt(i);
    }
}

QString DataControl::boundField(QWidget *box) const
{
    for (const Binding &b : m_bindings) {
        if (b.box == box)
            return b.field;
    }
    return QString();
}

void DataControl::boxChanged(QWidget *box)
{
    // Changes made by a fill, and every change on a read-only control, are not marked.
    if (m_filling || m_readOnly)
        return;
    for (Binding &b : m_bindings) {
        if (b.box == box)
            b.changed = true;
    }
}

void DataControl::clearChanged()
{
    for (Binding &b : m_bindings)
        b.changed = false;
}

bool DataControl::hasPending() const
{
    if (!m_recordset || m_readOnly)
        return false;
    if (m_recordset->editMode() == Dao::EditMode::AddNew)
        return true;   // a started row is stored even when no box was typed in
    return hasCurrentRow() && isDirty();
}

bool DataControl::writePending()
{
    if (!hasPending()) {
        clearChanged();   // with no row to hold them, changes have nowhere to go
        return true;
    }
    bool cancel = false;
    // A handler sets cancel to refuse the write. The write then stops, and the caller returns
    // false.
    emit Validate(cancel);
    if (cancel)
        return false;
    // The row writer takes edited rows only; new rows always go through writeRow.
    if (m_rowWriter && m_recordset->editMode() != Dao::EditMode::AddNew) {
        if (!m_rowWriter())
            return false;
        clearChanged();
        // The row as the writer left it in the file, which may hold more than the boxes did.
        if (hasCurrentRow())
            m_recordset->Resync();
        return true;
    }
    return writeRow();
}

bool DataControl::writeRow()
{
    const Dao::EditMode mode = m_recordset->editMode();
    // A new row has nothing to conflict with. It is stored at once and reported as added, with
    // true.
    if (mode == Dao::EditMode::AddNew) {
        storeChanges();
        emit Written(m_recordset->LastModifiedKey(), true);
        return true;
    }
    // The loop repeats only when the user chooses to store over another user's change; every other
    // path returns.
    for (;;) {
        QStringList differences;
        QList<Binding *> conflicting;
        QVector<QPair<QString, QVariant>> whole;   // the row as read, for a row deleted since
        bool deleted = false;
        {
            // One write transaction from the fresh read to the write: no other connection
            // writes in between.
            Dao::Transaction transaction(*m_db);
            // The whole row is copied before Resync, so that a row deleted since can be offered
            // back with its old values.
            for (int i = 0; i < m_recordset->FieldCount(); ++i)
                whole.append({m_recordset->FieldName(i), m_recordset->Field(i)});
            QList<QVariant> read;
            // read holds, by binding index, each changed field's value before the reread.
            // Unchanged bindings hold Null, so the indexes match m_bindings.
            for (const Binding &b : std::as_const(m_bindings))
                read.append(b.changed && b.box ? m_recordset->Field(b.field) : QVariant());
            // Resync rereads the current row. False means the row is no longer in the file.
            deleted = !m_recordset->Resync();
            for (int i = 0; i < m_bindings.size() && !deleted; ++i) {
                Binding &b = m_bindings[i];
                if (!b.changed || !b.box)
                    continue;
                const QVariant theirs = m_recordset->Field(b.field);
                const QVariant yours = boxValue(b.box);
                // There is no conflict when the other side left the field as it was read, or
                // already holds what the user typed. With read 5, theirs 7 and yours 7, the field
                // passes; with read 5, theirs 7 and yours 6, it conflicts.
                if (sameValue(theirs, read[i]) || sameValue(theirs, yours))
                    continue;
                conflicting.append(&b);
                differences.append(QString("%1: theirs %2, yours %3")
                                       .arg(captionOf(b.box, b.field), shownValue(b.box, theirs),
                                            shownValue(b.box, yours)));
            }
            // The store and its commit happen in the same transaction as the reread, so the checks
            // still hold when the row is written.
            if (!deleted && conflicting.isEmpty()) {
                storeChanges();
                transaction.commit();
                emit Written(m_recordset->LastModifiedKey(), false);
                return true;
            }
        }
        if (deleted) {
            offerToStoreAgain(whole);
            return true;
        }
        // Asked once the transaction is over: no lock on the file waits for an answer.
        const int answer = MsgBox::show(
            "Another user has changed this record since you opened it:\n\n"
                + differences.join("\n")
                + "\n\nStore yours over theirs? Yes stores yours; No keeps theirs, and the form "
                  "shows them.",
            MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2, "Service Message");
        // Any answer other than Yes keeps theirs. Returning false stops the move or close that
        // asked for the write.
        if (answer != MsgBox::Yes) {
            // Theirs in the boxes of the conflict; the user's other changes stay to be written.
            const bool wasFilling = m_filling;
            m_filling = true;
            // Only the conflicting boxes are refilled and unmarked, and m_filling stops the refill
            // from marking them again.
            for (Binding *b : std::as_const(conflicting)) {
                setBoxValue(b->box, m_recordset->Field(b->field));
                b->changed = false;
            }
            m_filling = wasFilling;
            return false;
        }
        // Once more, over the row as it now stands.
    }
}

void DataControl::storeChanges()
{
    const Dao::EditMode mode = m_recordset->editMode();
    // An edit is started only when none is active, so a row in adding mode is stored as a new row.
    if (mode == Dao::EditMode::None)
        m_recordset->Edit();
    try {
        for (const Binding &b : std::as_const(m_bindings)) {
            // Only changed bindings are written; every other field keeps what the recordset holds.
            if (b.changed && b.box)
                m_recordset->SetField(b.field, boxValue(b.box));
        }
        m_recordset->Update();
    } catch (...) {
        // The boxes keep the user's input; a row being added stays in adding mode.
        if (mode == Dao::EditMode::None && m_recordset->editMode() == Dao::EditMode::Edit)
            m_recordset->CancelUpdate();
        throw;
    }
    // Reached only when Update succeeded, so the change marks survive a failed write.
    clearChanged();
}

void DataControl::offerToStoreAgain(const QVector<QPair<QString, QVariant>> &values)
{
    const int answer = MsgBox::show(
        "This record is no longer in the file; another user may have deleted it.\n\n"
        "Store it again with your changes? Yes stores it again; No leaves it deleted.",
        MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2, "Service Message");
    if (answer != MsgBox::Yes) {
        clearChanged();
        fillBoxes();   // the row is gone: the boxes show none
        return;
    }
    // The old row's values are set first, and storeChanges then lays the user's changed boxes over
    // them.
    m_recordset->AddNew();
    for (const auto &[field, value] : values) {
        try {
            m_recordset->SetField(field, value);
        } catch (const Dao::DbError &e) {
            if (e.code() != kNotUpdatable)
                throw;   // a field of another table, or a computed one, is not stored
        }
    }
    storeChanges();
    // Moves onto the stored row, so that the boxes and Written refer to it.
    m_recordset->MoveToLastModified();
    fillBoxes();
    emit Written(m_recordset->LastModifiedKey(), true);
}

void DataControl::fillBoxes()
{
    const bool wasFilling = m_filling;
    m_filling = true;
    for (const Binding &b : std::as_const(m_bindings)) {
        if (!b.box)
            continue;
        // A missing field is only logged. Its box fills empty because value() gives Null.
        if (m_recordset && !m_recordset->HasField(b.field))
            qWarning("DataControl %s: the record source has no field %s",
                     qPrintable(objectName()), qPrintable(b.field));
        setBoxValue(b.box, value(b.field));
    }
    m_filling = wasFilling;
    // Marks set before the fill are dropped with it, since the boxes now show the row.
    clearChanged();
}

QVariant DataControl::boxValue(QWidget *box) const
{
    // Widget kinds are read in the same order that bind matches them, so both agree on how each
    // box is treated.
    if (auto *e = plainLineEdit(box))
        return textValue(e->text());
    if (auto *e = qobject_cast<QPlainTextEdit *>(box))
        return textValue(e->toPlainText());
    if (auto *e = qobject_cast<QTextEdit *>(box))
        return textValue(e->toPlainText());
    // A partially checked box counts as true.
    if (auto *c = qobject_cast<QCheckBox *>(box))
        return c->checkState() != Qt::Unchecked;
    if (auto *c = qobject_cast<QComboBox *>(box))
        return textValue(c->currentText());
    // A DEdit in its null state gives no value.
    if (auto *d = qobject_cast<DEdit *>(box))
        return d->isNull() ? QVariant() : QVariant(d->value());
    // A plain label's text is read back like an edit's text, and an empty text is Null.
    if (isPlainLabel(box))
        return textValue(static_cast<QLabel *>(box)->text());
    const QMetaProperty prop = userProperty(box);
    if (!prop.isValid())
        return QVariant();
    const QVariant v = prop.read(box);
    // Null from the property, or an empty text, becomes no value.
    if (!v.isValid() || v.isNull())
        return QVariant();
    if (v.typeId() == QMetaType::QString)
        return textValue(v.toString());
    return v;
}

void DataControl::setBoxValue(QWidget *box, const QVariant &value)
{
    // The display text is worked out once and used for all the text-like boxes.
    const QString text = displayText(value);
    if (auto *e = plainLineEdit(box)) {
        // The text is set only when it differs, so refilling an unchanged row raises no
        // textChanged.
        if (e->text() != text)
            e->setText(text);
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(box)) {
        if (e->toPlainText() != text)
            e->setPlainText(text);
    } else if (auto *e = qobject_cast<QTextEdit *>(box)) {
        if (e->toPlainText() != text)
            e->setPlainText(text);
    } else if (auto *c = qobject_cast<QCheckBox *>(box)) {
        c->setCheckState(truthy(value) ? Qt::Checked : Qt::Unchecked);
    } else if (auto *c = qobject_cast<QComboBox *>(box)) {
        // An editable combo shows the text even when it is not in its list. A fixed combo takes
        // index -1, showing no choice, when the text is missing.
        const int index = c->findText(text);
        if (c->isEditable()) {
            if (index >= 0)
                c->setCurrentIndex(index);
            c->setEditText(text);
        } else {
            c->setCurrentIndex(index);
        }
    } else if (auto *d = qobject_cast<DEdit *>(box)) {
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        // A value that does not convert to an integer, Null included, puts the DEdit into its null
        // state.
        if (!ok) {
            if (!d->isNull())
                d->setNull();
        } else if (d->isNull() || d->value() != v) {
            d->setValue(int(v));
        }
    } else if (isPlainLabel(box)) {
        auto *l = static_cast<QLabel *>(box);
        // A byte array is loaded as a picture. If the load fails, the label gets an empty pixmap.
        if (value.typeId() == QMetaType::QByteArray) {
            QPixmap picture;
            picture.loadFromData(value.toByteArray());
            l->setPixmap(picture);
        } else {
            l->setText(text);
        }
    } else {
        const QMetaProperty prop = userProperty(box);
        if (!prop.isValid())
            return;
        // A property of type QVariant takes the value as it is. A typed property gets a default
        // value of its own type for Null; an int property gets 0.
        if (prop.metaType().id() == QMetaType::QVariant)
            prop.write(box, value);
        else if (value.isNull() || !value.isValid())
            prop.write(box, QVariant(prop.metaType()));
        else
            prop.write(box, value);
    }
}

#include "datacontrol.moc"
