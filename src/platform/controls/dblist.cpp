/*
 * Shows the rows of a DataControl as a combo box or a list, each entry the text of one field with
 * a value from another field (the bound column) kept beside it. ReFill reads both columns of every
 * row through rowValues, fills the view, and maps each value's key to the first row holding it, so
 * rowOf finds a row without a scan. When data-bound, the control keeps a value of its own and
 * selects the row that holds it. Otherwise it follows the source's position on Reposition, and a
 * pick moves the source to the picked row. While m_filling is set, selection changes made by the
 * code itself are not taken as picks.
 */
#include "platform/controls/dblist.h"

#include "platform/controls/msgbox.h"
#include "platform/db/dberror.h"

#include <QComboBox>
#include <QListWidget>
#include <QScreen>
#include <QStringListModel>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>

namespace {

// How wide a combo box asks to be, in characters: a long entry never widens its window; it is
// shown cut short with an ellipsis.
constexpr int kComboCharacters = 20;

// The key under which a value is found among the rows: values that sameValue holds equal have
// one key. A whole number (the usual bound value) is its own key; any other value a text.
struct ValueKey
{
    // True for a null, invalid or empty-text value, which no row is found under.
    bool empty = true;
    // When set, number is the key; otherwise text is.
    bool whole = false;
    qint64 number = 0;
    QString text;
};

// Int 7 and the text "7" both give the whole key 7; "7.5" gives the text "#7.5"; "abc" gives
// "$abc". The two prefixes keep number texts apart from other texts, so the text "#7.5" (keyed
// "$#7.5") never meets the number 7.5.
ValueKey valueKey(const QVariant &v)
{
    ValueKey key;
    if (v.isNull() || !v.isValid())
        return key;
    // Other types, such as a double, go by their text: 7.0 reads "7" and so becomes the whole key
    // 7.
    double d = 0;
    bool number = false;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        key.empty = false;
        key.whole = true;
        key.number = v.toLongLong();
        return key;
    default:
        key.text = v.toString();
        if (key.text.isEmpty())
            return key;
        d = key.text.toDouble(&number);
    }
    key.empty = false;
    if (!number) {
        key.text.prepend(QLatin1Char('$'));
    } else if (d == std::floor(d) && std::abs(d) < 9e15) {
        key.whole = true;
        key.number = qint64(d);
    } else {
        key.text = QLatin1Char('#') + QString::number(d, 'g', 17);
    }
    return key;
}

// A combo box that shows a text longer than itself cut short with an ellipsis, and whose list of
// entries is at most a few times its own width.
class ElidingComboBox : public QComboBox
{
    // The list's width bound, in average characters; a wider combo box keeps its own width.
    static constexpr int kListCharacters = 60;

public:
    explicit ElidingComboBox(QWidget *parent) : QComboBox(parent) {}

    void showPopup() override
    {
        // Lets Qt place the popup first, then only narrows it.
        QComboBox::showPopup();
        // Qt makes the list as wide as its longest entry, up to the screen's width.
        QWidget *list = view()->window();
        const int bound = std::max(width(), fontMetrics().averageCharWidth() * kListCharacters);
        if (list->width() <= bound)
            return;
        QRect place = list->geometry();
        place.setWidth(bound);
        // Aligns the narrowed list with the combo box's left edge, then pulls it inside the
        // screen. When it is wider than the screen, the later moveLeft wins, so the left edge
        // stays visible.
        place.moveLeft(mapToGlobal(QPoint(0, 0)).x());
        if (const QScreen *shown = screen()) {
            const QRect room = shown->availableGeometry();
            place.moveRight(std::min(place.right(), room.right()));
            place.moveLeft(std::max(place.left(), room.left()));
        }
        list->setGeometry(place);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // Draws the frame and arrow, then the label separately, so the text can be cut to the edit
        // field's width.
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect text = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, this);
        option.currentText =
            fontMetrics().elidedText(option.currentText, Qt::ElideRight, text.width());
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

// Lays the entries of a list out as wide as the list itself, so that a long entry is cut short
// with an ellipsis rather than widening the list or its window.
class ViewWideDelegate : public QStyledItemDelegate
{
public:
    explicit ViewWideDelegate(QListWidget *list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Caps the width at the viewport's width. The minimum of 1 keeps a positive width while
        // the viewport has none yet.
        size.setWidth(std::min(size.width(), std::max(1, m_list->viewport()->width())));
        return size;
    }

private:
    QListWidget *m_list;
};

// Values of a row source compare as numbers when both read as numbers ("7" finds 7).
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Null, invalid and empty text all count as empty, and two empty values are equal.
    const bool aNull = a.isNull() || !a.isValid() || a.toString().isEmpty();
    const bool bNull = b.isNull() || !b.isValid() || b.toString().isEmpty();
    if (aNull || bNull)
        return aNull && bNull;
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toString().toDouble(&aNumber);
    const double y = b.toString().toDouble(&bNumber);
    // "7", "7.0" and 7 are all equal here; otherwise the texts must match exactly.
    if (aNumber && bNumber)
        return x == y;
    return a.toString() == b.toString();
}

} // namespace

DBList::DBList(Style style, QWidget *parent) : QWidget(parent), m_style(style)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_style == ComboStyle) {
        auto *combo = new ElidingComboBox(this);
        combo->setEditable(false);
        // Sized from a fixed length, not from its entries, which may be thousands of accounts;
        // filled in one go from a model of its own.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(kComboCharacters);
        m_model = new QStringListModel(combo);
        combo->setModel(m_model);
        if (auto *popup = qobject_cast<QListView *>(combo->view())) {
            popup->setUniformItemSizes(true);
            popup->setTextElideMode(Qt::ElideRight);
        }
        // activated is raised only on the user's choice, so code that sets the index never counts
        // as a pick.
        connect(combo, &QComboBox::activated, this, [this](int row) { userPicked(row); });
        m_view = combo;
    } else {
        auto *list = new QListWidget(this);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setTextElideMode(Qt::ElideRight);
        list->setResizeMode(QListView::Adjust);
        list->setItemDelegate(new ViewWideDelegate(list));
        // currentRowChanged also fires when the code fills or selects; m_filling tells those
        // apart.
        connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
            if (!m_filling && row >= 0)
                userPicked(row);
        });
        m_view = list;
    }
    layout->addWidget(m_view);
    setFocusProxy(m_view);
    setFocusPolicy(m_view->focusPolicy());
}

DBList::~DBList() = default;

void DBList::setRowSource(DataControl *source)
{
    // Drops the previous source's signals, so only the new source moves this list.
    disconnect(m_repositionConnection);
    disconnect(m_refreshedConnection);
    m_source = source;
    if (source) {
        m_repositionConnection = connect(source, &DataControl::Reposition, this,
                                         [this] { followSource(); });
        m_refreshedConnection = connect(source, &DataControl::Refreshed, this,
                                        [this] { ReFill(); });
    }
    ReFill();
}

void DBList::setListField(const QString &field)
{
    m_listField = field;
    ReFill();
}

void DBList::setBoundColumn(const QString &field)
{
    m_boundColumn = field;
    ReFill();
}

void DBList::setDataBound(bool bound)
{
    m_dataBound = bound;
}

void DBList::setPlaceholderText(const QString &text)
{
    if (auto *combo = qobject_cast<QComboBox *>(m_view))
        combo->setPlaceholderText(text);
}

QVariant DBList::BoundText() const
{
    // No value reads as an empty string.
    return m_value.isNull() ? QVariant(QString()) : m_value;
}

QString DBList::Text() const
{
    const int row = selectedRow();
    return row >= 0 ? List(row) : QString();
}

int DBList::ListCount() const
{
    return int(m_values.size());
}

QString DBList::List(int row) const
{
    if (auto *combo = qobject_cast<QComboBox *>(m_view))
        return combo->itemText(row);
    auto *list = static_cast<QListWidget *>(m_view);
    const QListWidgetItem *item = list->item(row);
    return item ? item->text() : QString();
}

QString DBList::TextOf(const QVariant &value) const
{
    const int row = rowOf(value);
    return row >= 0 ? List(row) : QString();
}

int DBList::ListIndex() const
{
    return selectedRow();
}

int DBList::selectedRow() const
{
    if (auto *combo = qobject_cast<QComboBox *>(m_view))
        return combo->currentIndex();
    auto *list = static_cast<QListWidget *>(m_view);
    const QListWidgetItem *item = list->currentItem();
    // A current item that is not selected (after clearSelection) counts as no row.
    return item && item->isSelected() ? list->row(item) : -1;
}

void DBList::select(int row)
{
    // Saves and restores the flag instead of clearing it, so a select inside ReFill leaves
    // ReFill's own filling state in place.
    const bool wasFilling = m_filling;
    m_filling = true;
    // Any row out of range clears the selection.
    if (row < 0 || row >= ListCount())
        row = -1;
    if (auto *combo = qobject_cast<QComboBox *>(m_view)) {
        combo->setCurrentIndex(row);
    } else {
        auto *list = static_cast<QListWidget *>(m_view);
        if (row < 0) {
            list->clearSelection();
            list->setCurrentRow(-1);
        } else {
            list->setCurrentRow(row);
            list->scrollToItem(list->item(row));
        }
    }
    m_filling = wasFilling;
}

int DBList::rowOf(const QVariant &value) const
{
    const ValueKey key = valueKey(value);
    if (key.empty)
        return -1;
    return key.whole ? m_rowOfNumber.value(key.number, -1) : m_rowOfText.value(key.text, -1);
}

void DBList::setValue(const QVariant &value)
{
    const bool empty = value.isNull() || !value.isValid() || value.toString().isEmpty();
    const QVariant v = empty ? QVariant() : value;
    // A change of form only ("7" into 7) raises no boundTextChanged.
    const bool changed = !sameValue(v, m_value);
    m_value = v;
    if (changed)
        emit boundTextChanged();
}

void DBList::ReFill()
{
    QList<QVariantList> rows;
    if (m_source && m_source->isOpen() && !m_listField.isEmpty()) {
        // Without a bound column, the listed text is also the value.
        const QString bound = m_boundColumn.isEmpty() ? m_listField : m_boundColumn;
        // rowValues answers empty while the source is closed or its row is being added or edited;
        // the list is then emptied.
        rows = m_source->rowValues({m_listField, bound});
    }
    const bool wasFilling = m_filling;
    m_filling = true;
    m_values.clear();
    m_rowOfNumber.clear();
    m_rowOfText.clear();
    QStringList texts;
    texts.reserve(rows.size());
    m_values.reserve(rows.size());
    m_rowOfNumber.reserve(rows.size());
    for (const QVariantList &r : std::as_const(rows)) {
        texts << r.value(0).toString();
        // Each value finds the first row that holds it.
        const ValueKey key = valueKey(r.value(1));
        const int row = int(m_values.size());
        // Empty keys are never entered, and a duplicate value keeps its first row.
        if (key.whole && !m_rowOfNumber.contains(key.number))
            m_rowOfNumber.insert(key.number, row);
        else if (!key.whole && !key.empty && !m_rowOfText.contains(key.text))
            m_rowOfText.insert(key.text, row);
        m_values << r.value(1);
    }
    if (auto *combo = qobject_cast<QComboBox *>(m_view)) {
        m_model->setStringList(texts);
        // Starts with no selection; the code below selects the row again.
        combo->setCurrentIndex(-1);
    } else {
        auto *list = static_cast<QListWidget *>(m_view);
        list->clear();
        list->addItems(texts);
    }
    m_filling = wasFilling;

    // Reselects afterwards: the data-bound value is kept even when no row holds it.
    if (m_dataBound)
        select(rowOf(m_value));
    else
        followSource();
}

void DBList::followSource()
{
    if (m_dataBound)
        return;
    // The source's position indexes the list directly, since both come in the recordset's order.
    const int row = m_source ? m_source->position() : -1;
    select(row);
    // A position outside the list, or no current row, leaves a null value.
    setValue(row >= 0 && row < m_values.size() ? m_values[row] : QVariant());
}

void DBList::userPicked(int row)
{
    if (row < 0 || row >= m_values.size())
        return;
    select(row);
    setValue(m_values[row]);
    // moveTo writes the source's pending change first. That write can throw, or Validate can
    // refuse it and keep the source where it is; in either case the selection goes back to the
    // source's row, and Click is not raised.
    if (!m_dataBound && m_source && m_source->position() != row) {
        try {
            m_source->moveTo(row);
        } catch (const Dao::DbError &e) {
            // The row source could not write its own changed row before moving.
            followSource();
            MsgBox::show(e.description(), MsgBox::OkOnly | MsgBox::Exclamation);
            return;
        }
        if (m_source->position() != row) {   // its Validate kept the row it is on
            followSource();
            return;
        }
    }
    emit Click();
}

void DBList::setListIndex(int row)
{
    // Out of range, the selection and value are cleared without a Click; in range, this acts as a
    // user's pick.
    if (row < 0 || row >= m_values.size()) {
        select(-1);
        setValue(QVariant());
        return;
    }
    userPicked(row);
}

void DBList::setBoundText(const QVariant &value)
{
    const int row = rowOf(value);
    select(row);
    if (m_dataBound) {
        // A data-bound list keeps the given value even when no row holds it.
        setValue(value);
        return;
    }
    // Takes the row's stored value rather than the given one, so "7" becomes whatever the row
    // holds; no match gives null.
    setValue(row >= 0 ? m_values[row] : QVariant());
    // Moves the source to that row, which writes its pending change first.
    if (row >= 0 && m_source && m_source->position() != row)
        m_source->moveTo(row);
}
