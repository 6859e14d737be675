/*
 * Implements ListGrid as a QTreeWidget with flat rows, single selection and no editing. A delegate
 * draws the check and picture cells and turns clicks on check cells into CheckClick. Column
 * settings live in m_columns and are copied onto the header and the items. Cell text, check state,
 * picture number and RowData are stored as item data. Every row or size change calls scheduleFit,
 * which queues one fitColumns that shares the viewport width through fitWidths. printPages
 * measures the same columns in report units, fits them to the paper with fitWidths, and builds a
 * Report whose detail fields c1, c2, ... are filled from the rows.
 */
#include "platform/controls/listgrid.h"

#include "platform/report/pagemodel.h"
#include "platform/report/printing.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data roles: RowData sits on column 0 of each row, while the check state (0 or 1) and the
// picture number sit on the cell's own column.
constexpr int kRowDataRole = Qt::UserRole;
constexpr int kCheckRole = Qt::UserRole + 1;
constexpr int kPictureRole = Qt::UserRole + 2;

// Any value but 1 or 2, negatives included, gives left alignment; every text is centred
// vertically.
Qt::Alignment alignmentFor(int value)
{
    switch (value) {
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Spaces are trimmed first: " -1 " and "TRUE" give checked, while "0", "yes" or an empty part give
// unchecked.
bool checkedText(const QString &part)
{
    const QString p = part.trimmed();
    return p == QLatin1String("1") || p == QLatin1String("-1")
           || p.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The widths of the columns within width (on paper or on screen). A column gets what its widest
// text needs where there is room for every such width, and the room left is shared in
// proportion to the columns' designed widths. Where there is not, the widest columns are cut
// down to one common width, never below their least, so that their longest texts take a
// smaller font or more lines on paper and are cut with an ellipsis on screen.
QList<double> fitWidths(const QList<double> &need, const QList<double> &least,
                          const QList<double> &designed, double width)
{
    const int n = int(need.size());
    double needed = 0, designedTotal = 0;
    for (int i = 0; i < n; ++i) {
        needed += need[i];
        designedTotal += designed[i];
    }
    // Roomy case example: need {100, 50}, designed {60, 40} and width 200 leave 50 spare, shared
    // as 30 and 20, giving {130, 70}. With all designed widths 0 the spare is split evenly.
    QList<double> widths = need;
    if (needed <= width) {
        for (int i = 0; i < n; ++i)
            widths[i] += (width - needed) * (designedTotal > 0 ? designed[i] / designedTotal
                                                                : 1.0 / n);
        return widths;
    }
    // total(cap) is the summed width when each column is held to cap, raised to its least and
    // limited to its need; it never falls as cap grows.
    auto total = [&](double cap) {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += std::min(need[i], std::max(cap, least[i]));
        return sum;
    };
    // Bisection for the largest cap whose total fits. low only takes caps whose total is at most
    // width, so it stays 0 only when even the least widths overflow. Example: need {300, 100},
    // least {80, 60} and width 250 give cap 150 and widths {150, 100}.
    double low = 0, high = width;
    for (int step = 0; step < 40; ++step) {
        const double cap = (low + high) / 2;
        (total(cap) > width ? high : low) = cap;
    }
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        widths[i] = std::min(need[i], std::max(low, least[i]));
        sum += widths[i];
    }
    // Even the least widths are too many for the paper: all give way alike.
    if (sum > width) {
        for (double &w : widths)
            w *= width / sum;
    }
    return widths;
}

} // namespace

// Draws check and picture cells centred, and turns a click on a check cell into CheckClick.
class ListGridDelegate : public QStyledItemDelegate
{
public:
    // Parented to the grid, so Qt deletes it with the grid. The friend declaration lets it read
    // the grid's private column list.
    explicit ListGridDelegate(ListGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Model columns count from 0 and grid columns from 1, hence the +1 before validColumn and
        // the -1 on m_columns.
        const int column = index.column() + 1;
        if (!m_grid->validColumn(column)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const auto &c = m_grid->m_columns[column - 1];
        if (!c.check && !c.picture) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The background (selection, alternate rows) without the text.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget *w = opt.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);

        if (c.check) {
            QStyleOptionButton box;
            // The box takes the style's indicator size and is centred in the cell; any nonzero
            // kCheckRole value draws it checked.
            const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w);
            box.rect = QRect(0, 0, side, side);
            box.rect.moveCenter(option.rect.center());
            box.state = QStyle::State_Enabled
                        | (index.data(kCheckRole).toInt() ? QStyle::State_On : QStyle::State_Off);
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, w);
        } else {
            // Picture numbers other than 1 or 2 give a null image, so the cell shows its
            // background only.
            const QImage image = ListGrid::pictureImage(index.data(kPictureRole).toInt());
            if (!image.isNull()) {
                // The cached 64-pixel image is drawn smoothly scaled, at most 16 pixels square and
                // 2 pixels shorter than the row: a 20-pixel row gets 16, a 14-pixel row gets 12.
                const int side = qMin(option.rect.height() - 2, 16);
                QRect r(0, 0, side, side);
                r.moveCenter(option.rect.center());
                painter->save();
                painter->setRenderHint(QPainter::SmoothPixmapTransform);
                painter->drawImage(r, image);
                painter->restore();
            }
        }
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model,
                     const QStyleOptionViewItem &option, const QModelIndex &index) override
    {
        const int column = index.column() + 1;
        // Only a left press in a check column toggles; other events go to the base delegate.
        // toggleCheck both flips the value and emits CheckClick.
        if (m_grid->validColumn(column) && m_grid->m_columns[column - 1].check
            && event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_grid->toggleCheck(m_grid->m_view->topLevelItem(index.row()), column);
            return false;   // the click still selects the row
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    // A text cell's tip is its whole text, which the column may cut short.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        // Tool tips are handled for every cell, text or not; other help events go to the base
        // delegate.
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        // A cell without display text, such as a check or picture cell, hides any open tip instead
        // of showing an empty one. Returning true marks the event as handled.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
        return true;
    }

private:
    // The grid whose columns decide how each cell is drawn; it is also the delegate's parent.
    ListGrid *m_grid;
};

ListGrid::ListGrid(QWidget *parent) : QWidget(parent)
{
    m_view = new QTreeWidget(this);
    // Rows are flat, selected one at a time and whole, never edited or sorted, so row numbers keep
    // the order in which rows were added.
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setAlternatingRowColors(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSortingEnabled(false);
    m_view->setAllColumnsShowFocus(true);
    m_view->header()->setSectionsMovable(false);
    m_view->header()->setStretchLastSection(false);
    // Starts with no columns; AddColumn adds them one at a time.
    m_view->setColumnCount(0);
    m_view->setHeaderLabels({});
    m_view->setItemDelegate(new ListGridDelegate(this));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // Viewport resizes reach eventFilter, which refits the columns to the new width.
    m_view->viewport()->installEventFilter(this);
    // A section resize while m_fitting is false counts as the user's and stops automatic fitting
    // until ClearColumns. Widths the grid sets itself are wrapped in m_fitting.
    connect(m_view->header(), &QHeaderView::sectionResized, this, [this] {
        if (!m_fitting)
            m_userSized = true;
    });
    connect(m_view, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) {
                // Makes the double-clicked row the current one before DblClick, so handlers that
                // read SelectedRow find it.
                m_view->setCurrentItem(item);
                emit DblClick();
            });
}

ListGrid::~ListGrid() = default;

QTreeWidgetItem *ListGrid::rowItem(int row) const
{
    // Any number outside 0..RowCount()-1 gives nullptr, which each caller in this file checks.
    if (row < 0 || row >= m_view->topLevelItemCount())
        return nullptr;
    return m_view->topLevelItem(row);
}

void ListGrid::ClearRows()
{
    m_view->clear();
    // With no rows left, the queued fit sizes the columns from captions and designed widths alone.
    scheduleFit();
}

void ListGrid::ClearColumns()
{
    m_columns.clear();
    m_view->setColumnCount(0);
    m_view->setHeaderLabels({});
    // Reset so that columns added next are fitted again, even after the user sized the old ones.
    m_userSized = false;
}

int ListGrid::AddColumn(const QString &caption, int width)
{
    Column c;
    c.caption = caption;
    // Widths below 1 become 1, so designed pixels and fitWidths' shares never start from zero or
    // below.
    c.width = qMax(1, width);
    m_columns.push_back(c);
    const int n = ColumnCount();
    m_view->setColumnCount(n);
    QTreeWidgetItem *header = m_view->headerItem();
    header->setText(n - 1, caption);
    // Set inside m_fitting so the sectionResized handler does not take this width for a user
    // resize.
    m_fitting = true;
    m_view->setColumnWidth(n - 1, designedPixels(c));
    m_fitting = false;
    applyColumn(n);
    scheduleFit();
    // n is the new column's 1-based number, equal to ColumnCount.
    return n;
}

int ListGrid::designedPixels(const Column &c) const
{
    // Each width unit is a tenth of the font height: width 60 with a 14-pixel height gives
    // qRound(84.0) = 84 pixels.
    return qRound(c.width * m_view->fontMetrics().height() / 10.0);
}

void ListGrid::scheduleFit()
{
    // Calls made before the event loop runs collapse into one queued fitColumns: adding 2000 rows
    // one by one fits only once, after the batch.
    if (m_fitPending)
        return;
    m_fitPending = true;
    QMetaObject::invokeMethod(this, [this] { fitColumns(); }, Qt::QueuedConnection);
}

bool ListGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the view's viewport refit. The event is passed on, never consumed.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        scheduleFit();
    return QWidget::eventFilter(watched, event);
}

void ListGrid::fitColumns()
{
    // Cleared first so that a change made after this point queues a new fit. A user-sized grid, no
    // columns or a zero-width viewport leave the widths as they are.
    m_fitPending = false;
    const int available = m_view->viewport()->width();
    if (m_userSized || m_columns.empty() || available <= 0)
        return;
    const QFontMetrics cells = m_view->fontMetrics();
    const QFontMetrics captions(m_view->header()->font());
    // Pixel padding around cell text: with a focus-frame margin of 1 it is 2 * (1 + 1) + 4 = 8.
    const int pad = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 4;
    const int headerPad = 2 * m_view->style()->pixelMetric(QStyle::PM_HeaderMargin) + 4;
    QList<double> need, least, designed;
    for (int i = 0; i < ColumnCount(); ++i) {
        const Column &c = m_columns[i];
        const int caption = captions.horizontalAdvance(c.caption) + headerPad;
        // Check and picture columns need their caption or their designed pixels, whichever is
        // wider, and are not measured further.
        double widest = std::max(caption, c.check || c.picture ? designedPixels(c) : 0);
        if (!c.check && !c.picture) {
            // The widest text is among the longest: only those are measured, so that a list
            // of 2000 rows fits at once.
            qsizetype longest = 0;
            // The first pass finds the longest text length in characters.
            for (int r = 0; r < RowCount(); ++r)
                longest = std::max(longest, m_view->topLevelItem(r)->text(i).size());
            int measured = 0;
            for (int r = 0; r < RowCount() && measured < 40; ++r) {
                const QString text = m_view->topLevelItem(r)->text(i);
                // Texts shorter than three quarters of the longest are skipped: with a longest of
                // 20, a text of 14 (56 < 60) is skipped and one of 15 (60) is measured.
                if (text.size() * 4 < longest * 3)
                    continue;
                widest = std::max(widest, double(cells.horizontalAdvance(text) + pad));
                ++measured;
            }
        }
        need.append(widest);
        // The least width is the caption or two thirds of the designed pixels, whichever is
        // larger, but never more than the need.
        least.append(std::min(widest, double(std::max(caption, designedPixels(c) * 2 / 3))));
        designed.append(c.width);
    }
    const QList<double> widths = fitWidths(need, least, designed, available);
    m_fitting = true;
    int used = 0;
    for (int i = 0; i < ColumnCount(); ++i) {
        // Whole pixels; the last column takes what rounding left over.
        const int w = i + 1 < ColumnCount() ? int(widths[i]) : std::max(1, available - used);
        // A column never goes below its least, so the columns can overrun the viewport when even
        // the least widths do not fit.
        m_view->setColumnWidth(i, std::max(w, int(least[i])));
        used += int(widths[i]);
    }
    m_fitting = false;
}

void ListGrid::applyColumn(int column)
{
    // Takes a valid 1-based column and applies its alignment to the caption and every existing
    // row, then repaints so that check and picture changes show at once.
    const Column &c = m_columns[column - 1];
    const Qt::Alignment a = alignmentFor(c.alignment);
    m_view->headerItem()->setTextAlignment(column - 1, a);
    for (int i = 0; i < m_view->topLevelItemCount(); ++i)
        m_view->topLevelItem(i)->setTextAlignment(column - 1, a);
    m_view->viewport()->update();
}

void ListGrid::ColumnAlignment(int column, int value)
{
    if (!validColumn(column))
        return;
    m_columns[column - 1].alignment = value;
    applyColumn(column);
}

void ListGrid::ColumnCheck(int column, int value)
{
    if (!validColumn(column))
        return;
    // Existing rows keep their item text. From now on the delegate draws the column from
    // kCheckRole, and rows added later store a check value instead of text.
    m_columns[column - 1].check = value != 0;
    applyColumn(column);
}

void ListGrid::ColumnPicture(int column, int value)
{
    if (!validColumn(column))
        return;
    // Rows added later get no text in this column; their pictures come only from CellPicture. A
    // column that is also a check column is treated as a check column.
    m_columns[column - 1].picture = value != 0;
    applyColumn(column);
}

void ListGrid::ColumnStyle(int column, int value)
{
    if (validColumn(column))
        m_columns[column - 1].style = value;
}

void ListGrid::ColumnFlag(int column, bool value)
{
    if (validColumn(column))
        m_columns[column - 1].flag = value;
}

int ListGrid::AddRow(const QString &text)
{
    return AddRow(text, 0);
}

int ListGrid::AddRow(const QString &text, int rowData)
{
    // Example: "a;;c" gives the cells "a", "" and "c".
    return addRowCells(text.split(QLatin1Char(';')), rowData);
}

QTreeWidgetItem *ListGrid::rowFor(const QStringList &parts, int rowData) const
{
    // Builds a detached item; the caller adds it to the view, which then owns it.
    auto *item = new QTreeWidgetItem;
    for (int c = 1; c <= ColumnCount(); ++c) {
        // Parts map to columns by position; a missing part becomes an empty string.
        const QString part = c - 1 < parts.size() ? parts.at(c - 1) : QString();
        const Column &col = m_columns[c - 1];
        // Left is the view's own alignment: a list of 2000 rows holds the others only.
        if (col.alignment != 0)
            item->setTextAlignment(c - 1, alignmentFor(col.alignment));
        // A check column stores 0 or 1 and no text. A picture column stores nothing, so it shows
        // no image until CellPicture sets a number.
        if (col.check)
            item->setData(c - 1, kCheckRole, checkedText(part) ? 1 : 0);
        else if (!col.picture)
            item->setText(c - 1, part);
    }
    // RowData always sits on column 0, whatever the column count.
    item->setData(0, kRowDataRole, rowData);
    return item;
}

int ListGrid::addRowCells(const QStringList &parts, int rowData)
{
    m_view->addTopLevelItem(rowFor(parts, rowData));
    scheduleFit();
    // The new row is always the last one, since rows are only appended.
    return m_view->topLevelItemCount() - 1;
}

void ListGrid::addRowsCells(const QList<QStringList> &rows, const QList<int> &rowData)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        items.append(rowFor(rows.at(i), i < rowData.size() ? rowData.at(i) : 0));
    m_view->addTopLevelItems(items);
    scheduleFit();
}

int ListGrid::RowCount() const
{
    return m_view->topLevelItemCount();
}

int ListGrid::RowData(int row) const
{
    const QTreeWidgetItem *item = rowItem(row);
    return item ? item->data(0, kRowDataRole).toInt() : 0;
}

void ListGrid::RowData(int row, int value)
{
    // Setting the key of a row that does not exist does nothing.
    if (QTreeWidgetItem *item = rowItem(row))
        item->setData(0, kRowDataRole, value);
}

int ListGrid::SelectedRow() const
{
    const QList<QTreeWidgetItem *> selected = m_view->selectedItems();
    // With single selection the first selected item is the only one.
    if (selected.isEmpty())
        return -1;
    return m_view->indexOfTopLevelItem(selected.first());
}

void ListGrid::setSelectedRow(int row)
{
    // A valid row becomes current and selected and is scrolled into view. Any other number clears
    // both the selection and the current item.
    if (QTreeWidgetItem *item = rowItem(row)) {
        m_view->setCurrentItem(item);
        item->setSelected(true);
        m_view->scrollToItem(item);
    } else {
        m_view->clearSelection();
        m_view->setCurrentItem(nullptr);
    }
}

void ListGrid::CellPicture(int row, int column, int picture)
{
    QTreeWidgetItem *item = rowItem(row);
    if (!item || !validColumn(column))
        return;
    // Stores only the number. The delegate draws it in picture columns, and numbers other than 1
    // or 2 show no image.
    item->setData(column - 1, kPictureRole, picture);
}

int ListGrid::CellPicture(int row, int column) const
{
    const QTreeWidgetItem *item = rowItem(row);
    if (!item || !validColumn(column))
        return 0;
    // A cell never given a picture reads 0.
    return item->data(column - 1, kPictureRole).toInt();
}

QString ListGrid::ColumnCaption(int column) const
{
    return validColumn(column) ? m_columns[column - 1].caption : QString();
}

int ListGrid::ColumnWidth(int column) const
{
    // The designed width in units as given (at least 1), not the pixels on screen.
    return validColumn(column) ? m_columns[column - 1].width : 0;
}

QString ListGrid::CellText(int row, int column) const
{
    const QTreeWidgetItem *item = rowItem(row);
    // Check and picture cells are added without text, so they read as an empty string.
    return item && validColumn(column) ? item->text(column - 1) : QString();
}

int ListGrid::CellCheck(int row, int column) const
{
    const QTreeWidgetItem *item = rowItem(row);
    return item && validColumn(column) ? item->data(column - 1, kCheckRole).toInt() : 0;
}

void ListGrid::toggleCheck(QTreeWidgetItem *item, int column)
{
    if (!item)
        return;
    // Flips between 0 and 1: any nonzero stored value counts as checked and becomes 0.
    const int value = item->data(column - 1, kCheckRole).toInt() ? 0 : 1;
    item->setData(column - 1, kCheckRole, value);
    // Emits the 0-based row and the 1-based column, the same numbers CellCheck takes.
    emit CheckClick(m_view->indexOfTopLevelItem(item), short(column), value);
}

QImage ListGrid::pictureImage(int picture)
{
    if (picture != 1 && picture != 2)
        return QImage();
    // Each image is drawn into this static cache on first use and returned from it afterwards.
    static QImage images[2];
    QImage &image = images[picture - 1];
    if (!image.isNull())
        return image;
    // The 64-by-64 source is scaled down wherever it is shown; the disc sits 4 pixels in from each
    // edge.
    image = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // One thick, round-capped white pen serves both the cross and the tick.
    QPen mark(Qt::white, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (picture == 1) {
        // Taken: a red disc with a white cross.
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(QRectF(4, 4, 56, 56));
        p.setPen(mark);
        p.drawLine(QPointF(22, 22), QPointF(42, 42));
        p.drawLine(QPointF(42, 22), QPointF(22, 42));
    } else {
        // Free: a green disc with a white tick.
        p.setBrush(QColor(40, 150, 70));
        p.drawEllipse(QRectF(4, 4, 56, 56));
        p.setPen(mark);
        QPainterPath tick;
        tick.moveTo(18, 33);
        tick.lineTo(28, 43);
        tick.lineTo(46, 22);
        // The tick is an open path; without the empty brush its enclosed area would be filled in
        // green.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    return image;
}

PageModel ListGrid::printPages() const
{
    using Units::mm;
    // The report is named "List" when no print title is set.
    Report report(m_printTitle.isEmpty() ? QStringLiteral("List") : m_printTitle);
    const QFont cellFont = report.defaultFont();
    QFont captionFont = cellFont;
    captionFont.setBold(true);
    // Padding in report units on each side of a cell's text.
    const double pad = 2;

    // What each column needs to show its caption and its cells whole.
    QList<double> need, least, designed;
    double designedTotal = 0;
    for (int i = 0; i < ColumnCount(); ++i) {
        const Column &c = m_columns[i];
        // Unlike the screen fit, every row is measured here, so each printed text gets the width
        // it needs wherever the paper allows.
        const double caption = TextMetrics::textWidth(captionFont, c.caption) + 2 * pad;
        double widest = caption;
        if (c.check || c.picture) {
            widest = std::max(widest, mm(8));
        } else {
            for (int r = 0; r < RowCount(); ++r)
                widest = std::max(widest, TextMetrics::textWidth(cellFont, CellText(r, i + 1))
                                              + 2 * pad);
        }
        need.append(widest);
        // The least width is the caption or 14 mm, whichever is wider, capped at the need: a
        // column that needs 10 mm keeps 10 mm.
        least.append(std::min(widest, std::max(caption, mm(14))));
        designed.append(c.width);
        designedTotal += c.width;
    }
    double needed = 0;
    for (double w : need)
        needed += w;
    // A list too wide for upright paper turns it.
    if (designedTotal * 0.75 > report.printWidth() * 1.15 || needed > report.printWidth())
        report.setOrientation(QPageLayout::Landscape);
    // Read after the orientation is set, so the fit and every control below use the landscape
    // width.
    const double width = report.printWidth();
    const QList<double> widths = fitWidths(need, least, designed, width);

    ReportSection &header = report.PageHeader();
    // Header stack: an 8 mm title, a 5.5 mm sub-title when one is set, a 3 mm gap, then a 6.5 mm
    // shaded band with rules above and below that holds the captions.
    auto *title = header.addLabel("PrintTitle", {0, 0, width, mm(8)}, m_printTitle);
    title->setFontSize(14);
    title->setBold(true);
    double y = mm(8);
    if (!m_printSubTitle.isEmpty()) {
        auto *sub = header.addLabel("PrintSubTitle", {0, y, width, mm(5.5)}, m_printSubTitle);
        sub->setFontSize(10);
        y += mm(5.5);
    }
    y += mm(3);
    auto *band = header.addShape("band", {0, y, width, mm(6.5)});
    band->setFillColor(QColor(232, 236, 242));
    band->setLineWeight(0);
    header.addLine("top", {0, y, width, y}, 0.8);
    header.addLine("bottom", {0, y + mm(6.5), width, y + mm(6.5)}, 0.8);

    ReportSection &detail = report.Detail();
    const double rowHeight = mm(5.5);
    detail.setHeight(rowHeight);
    double x = 0;
    for (int i = 0; i < ColumnCount(); ++i) {
        const Column &c = m_columns[i];
        const double w = widths[i];
        const Qt::Alignment a = alignmentFor(c.alignment);
        // Detail controls are bound to fields named c1, c2, ...; the rows loop below fills values
        // under the same names, so the two must stay in step.
        const QString field = QStringLiteral("c%1").arg(i + 1);
        auto *caption = header.addLabel(QStringLiteral("caption%1").arg(i + 1),
                                        {x + pad, y, w - 2 * pad, mm(6.5)}, c.caption,
                                        c.check || c.picture ? Qt::AlignHCenter : a);
        caption->setBold(true);
        if (c.check) {
            const double side = mm(3.2);
            // The 3.2 mm box is centred across the column's width.
            detail.addCheckBox(field, {x + (w - side) / 2, 0, side, rowHeight}, field);
        } else if (c.picture) {
            detail.addPicture(field, {x + pad, mm(0.6), w - 2 * pad, rowHeight - mm(1.2)}, field);
        } else {
            detail.addTextBox(field, {x + pad, 0, w - 2 * pad, rowHeight}, field, QString(), a);
        }
        x += w;
    }
    // The header ends 1.5 mm below the caption band.
    header.setHeight(y + mm(8));
    detail.addLine("rule", {0, rowHeight, width, rowHeight}, 0.25)
        ->setLineColor(QColor(205, 205, 205));

    ReportSection &footer = report.PageFooter();
    footer.setHeight(mm(9));
    footer.addLine("line", {0, mm(2), width, mm(2)}, 0.6);
    auto *page = footer.addPageNumber("page", {0, mm(3), width, mm(5)});
    page->setFontSize(8);

    QList<QVariantMap> rows;
    for (int r = 0; r < RowCount(); ++r) {
        QVariantMap values;
        for (int i = 0; i < ColumnCount(); ++i) {
            const Column &c = m_columns[i];
            const QString field = QStringLiteral("c%1").arg(i + 1);
            // Each value matches its control: a bool for a check box, a QImage (null when there is
            // no picture) for a picture, and the cell text otherwise.
            if (c.check)
                values.insert(field, CellCheck(r, i + 1) != 0);
            else if (c.picture)
                values.insert(field, pictureImage(CellPicture(r, i + 1)));
            else
                values.insert(field, CellText(r, i + 1));
        }
        rows.append(values);
    }
    report.setRows(rows);
    return report.run();
}

void ListGrid::PrintList()
{
    // The pages are built before either path is taken, so the preview and the direct print show
    // the same layout.
    const PageModel pages = printPages();
    if (m_printOption == 2)
        Printing::preview(pages, pages.title());
    else
        Printing::print(pages, this);
}
