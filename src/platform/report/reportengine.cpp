/*
 * Lays out a report's sections as placed items, either onto pages kept compact in a PageModel or
 * stacked inside one box for a subreport. openRows prepares a run: it opens the rows, reads one
 * row ahead into m_next and clears bound controls and summaries. walk then drives the sections in
 * report order, using that row ahead to tell which groups close. Each section passes through
 * prepare (bind, the Format handler, build) and goes to a sink. For pages the sink is placeOnPage,
 * which tracks m_y, m_bodyBottom and the pending break and repeats group headers after a break;
 * for a box it stops taking sections once the box is full. openRows must run before walk, and
 * m_pages is set only while layOutPages runs.
 */
#include "platform/report/reportengine.h"

#include "platform/report/compactpages.h"
#include "platform/report/report.h"

#include <QVarLengthArray>

#include <algorithm>
#include <optional>
#include <vector>

ReportEngine::ReportEngine(Report &report) : m_report(report) {}

// A source from the data control is owned here in m_opened; rows held by the report are only
// borrowed, and are rewound so a second run starts again from the first row.
void ReportEngine::openRows()
{
    // Dropping the previous run's owned source first closes its recordset and database before
    // another is opened.
    m_opened.reset();
    m_source = nullptr;
    if (m_report.m_dataControl) {
        m_opened = m_report.m_dataControl->openRows();
        m_source = m_opened.get();
    } else if (m_report.m_rows) {
        m_source = m_report.m_rows.get();
        m_source->rewind();
    }
    // Clearing the field index makes readNext build it afresh from this source's field names.
    m_fieldNames.clear();
    m_fieldIndex.reset();
    // Primes m_next and m_hasNext with the first row; walk reads rows only through this one-row
    // lookahead.
    readNext();

    // Bound controls start each run empty, so that a run without rows shows no values of the
    // run before.
    m_summaries.clear();
    for (ReportSection *section : m_report.sections()) {
        for (const auto &c : section->controls()) {
            if (c->kind() == ReportControl::CheckBox) {
                auto *box = static_cast<ReportCheckBox *>(c.get());
                if (!box->dataField().isEmpty())
                    box->setValue(false);
            } else if (c->kind() == ReportControl::Picture) {
                auto *pic = static_cast<ReportPicture *>(c.get());
                if (!pic->dataField().isEmpty())
                    pic->setImage(QImage());
            }
            if (c->kind() != ReportControl::TextBox)
                continue;
            auto *box = static_cast<ReportTextBox *>(c.get());
            if (box->isBound())
                box->setValue(QVariant());
            // Every summarised box gets a zeroed accumulator keyed by the box itself; bind and
            // accumulate look boxes up by that pointer.
            if (box->summary() != ReportTextBox::Summary::None)
                m_summaries.insert(box, Accumulator());
        }
    }
}

// Reads one row ahead into m_next. At the end m_next becomes an empty row, which bind treats as no
// row, and the owned source is released at once rather than when the engine dies.
bool ReportEngine::readNext()
{
    m_hasNext = m_source && m_source->next();
    if (!m_hasNext) {
        m_next = ReportRow();
        // The source is done with: a database's rows let go of the file at once.
        m_opened.reset();
        m_source = nullptr;
        return false;
    }
    // The rows of a recordset all have the same fields: their index is made once.
    if (!m_fieldIndex || !m_source->sameFieldsOnEveryRow()) {
        QStringList now = m_source->fieldNames();
        if (!m_fieldIndex || now != m_fieldNames) {
            m_fieldNames = std::move(now);
            m_fieldIndex = ReportRow::indexOf(m_fieldNames);
        }
    }
    m_next = ReportRow::fromSource(*m_source, m_fieldNames, m_fieldIndex);
    return true;
}

// For each summarised box the value is taken from its expression, else its field, else 1. Null or
// invalid values are skipped, so a count counts non-null values. For example, the values 2, null
// and 3 give count 2 and, for Sum, sum 5.
void ReportEngine::accumulate(const ReportRow &row)
{
    for (auto it = m_summaries.begin(); it != m_summaries.end(); ++it) {
        ReportTextBox *box = it.key();
        Accumulator &acc = it.value();
        QVariant v;
        if (box->expression())
            v = box->expression()(row);
        else if (!box->dataField().isEmpty())
            v = row.value(box->dataField());
        else
            v = 1;   // a count without a field counts rows
        if (v.isNull() || !v.isValid())
            continue;
        ++acc.count;
        if (box->summary() == ReportTextBox::Summary::Sum)
            acc.sum += v.toDouble();
    }
}

// Only boxes whose summary group matches groupName, ignoring case, start again at zero. Boxes with
// an empty summary group are never reset during a run, so they total every row of the report.
void ReportEngine::resetSummaries(const QString &groupName)
{
    for (auto it = m_summaries.begin(); it != m_summaries.end(); ++it) {
        if (!it.key()->summaryGroup().isEmpty()
            && it.key()->summaryGroup().compare(groupName, Qt::CaseInsensitive) == 0) {
            it.value() = Accumulator();
        }
    }
}

// Fills the section's bound controls from the report's current row. With no row (an empty row),
// bound values keep what the last row or openRows left. Summary boxes always take their
// accumulator, and a box missing from the map reads as a zeroed one.
void ReportEngine::bind(ReportSection &section)
{
    const ReportRow &row = m_report.m_currentRow;
    const bool hasRow = !row.isEmpty();
    for (const auto &c : section.controls()) {
        switch (c->kind()) {
        case ReportControl::TextBox: {
            auto *box = static_cast<ReportTextBox *>(c.get());
            if (box->summary() != ReportTextBox::Summary::None) {
                const Accumulator acc = m_summaries.value(box);
                box->setValue(box->summary() == ReportTextBox::Summary::Sum
                                  ? QVariant(acc.sum) : QVariant(acc.count));
            } else if (box->expression()) {
                if (hasRow)
                    box->setValue(box->expression()(row));
            } else if (!box->dataField().isEmpty() && hasRow) {
                box->setValue(row.value(box->dataField()));
            }
            break;
        }
        case ReportControl::CheckBox: {
            auto *box = static_cast<ReportCheckBox *>(c.get());
            if (!box->dataField().isEmpty() && hasRow)
                box->setValue(row.value(box->dataField()).toBool());
            break;
        }
        case ReportControl::Picture: {
            auto *pic = static_cast<ReportPicture *>(c.get());
            if (!pic->dataField().isEmpty() && hasRow)
                pic->setValue(row.value(pic->dataField()));
            break;
        }
        default:
            break;
        }
    }
}

// Bind runs before Format, so the Format handler sees this row's values and can still cancel or
// hide the section. resetCancel comes first so that a cancel from the section's last print does
// not carry over. On false, out is left untouched and nothing is built.
bool ReportEngine::prepare(ReportSection &section, Output *out)
{
    section.resetCancel();
    bind(section);
    if (section.Format)
        section.Format();
    if (section.isCancelled() || !section.isVisible() || section.height() <= 0)
        return false;
    *out = build(section);
    return true;
}

namespace {

// A printed text never loses characters: a single line that is too wide for its box takes a
// smaller font, down to kMinScale of its size; a text that would need an even smaller one,
// and a wrapping text, breaks into lines at the box's width, and the box grows to hold them.
constexpr double kMinScale = 0.8;
// The shrink floor, for example: a 10-point font may go down to 8 points, but a font of 6 points
// or less is never shrunk, because the smaller size is always below the size itself, so such a
// text wraps instead.
constexpr double kMinPoints = 6.0;

struct FittedText
{
    QRectF rect;
    QFont font;
    int flags = 0;
    double growth = 0;   // how much taller than designed
};

FittedText fitText(const ReportTextControl &t)
{
    // Starts from the designed box, font and alignment with no growth; only the copy is changed,
    // never the control.
    FittedText fit{t.geometry(), t.font(), int(t.alignment()), 0};
    const QString text = t.text();
    const double width = fit.rect.width();
    bool wrap = t.wordWrap();
    if (!wrap && !text.isEmpty()) {
        QString line = text;
        // Line breaks count as blanks only for measuring; the item keeps the original text and is
        // drawn as a single line.
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // When surelyNarrower vouches for the text, need is 0 and the exact measurement is
        // skipped.
        const double need = TextMetrics::surelyNarrower(fit.font, line, width)
                                ? 0 : TextMetrics::textWidth(fit.font, line);
        if (need > width) {
            const double size = fit.font.pointSizeF();
            // Example: size 10, width 90 and need 100 give 10 × 0.9 × 0.98 = 8.82 points, above
            // the floor of 8, so the font shrinks. A need of 130 gives about 6.78, below 8, so the
            // text wraps instead. The 0.98 leaves a little slack.
            const double smaller = size * width / need * 0.98;
            if (smaller >= std::max(size * kMinScale, std::min(size, kMinPoints)))
                fit.font.setPointSizeF(smaller);
            else
                wrap = true;
        }
    }
    fit.flags |= wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    if (wrap) {
        const double need = TextMetrics::wrappedHeight(fit.font, text, width);
        if (need > fit.rect.height()) {
            fit.growth = need - fit.rect.height();
            fit.rect.setHeight(need);
            // The grown box is exactly as tall as its lines, so the lines are pinned to the
            // designed top in place of the designed vertical alignment.
            fit.flags = (fit.flags & ~int(Qt::AlignVertical_Mask)) | Qt::AlignTop;
        }
    }
    return fit;
}

// The page number's text is a pattern until the page count is known; it is not fitted.
bool isFittedText(const ReportControl &c)
{
    return c.kind() == ReportControl::Label || c.kind() == ReportControl::TextBox;
}

} // namespace

ReportEngine::Output ReportEngine::build(ReportSection &section)
{
    Output out;
    out.height = section.height();
    out.items.reserve(qsizetype(section.controls().size()));

    // Texts are fitted first; a box that grows pushes down what stands below it. Both are
    // kept by the control's place in the section.
    const auto &controls = section.controls();
    const qsizetype count = qsizetype(controls.size());
    // Both arrays are indexed by the control's place in the section; fitted stays empty for hidden
    // controls and for controls that are not fitted texts.
    QVarLengthArray<std::optional<FittedText>, 16> fitted(count);
    QVarLengthArray<double, 16> shifts(count);
    bool anyGrown = false;
    for (qsizetype i = 0; i < count; ++i) {
        const ReportControl &c = *controls[size_t(i)];
        shifts[i] = 0;
        if (!c.isVisible() || !isFittedText(c))
            continue;
        fitted[i] = fitText(static_cast<const ReportTextControl &>(c));
        anyGrown = anyGrown || fitted[i]->growth > 0;
    }
    // How far each control moves down: as far as the lowest bottom above it moved, that of a
    // box that grew or of a control that was pushed down itself, so that boxes stacked in a
    // column that each grow stay one below the other.
    if (anyGrown) {
        std::vector<qsizetype> byTop;
        for (qsizetype i = 0; i < count; ++i) {
            if (controls[size_t(i)]->isVisible())
                byTop.push_back(i);
        }
        // The stable sort keeps section order among controls with the same top. Visiting them
        // top-down lets a shift found for one control be passed on to those below it.
        std::stable_sort(byTop.begin(), byTop.end(), [&](qsizetype a, qsizetype b) {
            return controls[size_t(a)]->geometry().top() < controls[size_t(b)]->geometry().top();
        });
        QList<std::pair<QRectF, double>> moved;   // designed box, how far its bottom moved
        for (const qsizetype i : byTop) {
            const QRectF g = controls[size_t(i)]->geometry();
            double shift = 0;
            for (const auto &[box, by] : moved) {
                // A box counts as above when this control's top is at or below its bottom, within
                // 0.01 points, and the two overlap horizontally. Example: A spans 0 to 20 and
                // grows by 10; B at top 20 moves 10 and is recorded as moving 10; C at top 40,
                // below B, then moves 10 as well.
                if (g.top() >= box.bottom() - 0.01 && g.left() < box.right()
                    && g.right() > box.left())
                    shift = std::max(shift, by);
            }
            const double growth = fitted[i] ? fitted[i]->growth : 0;
            // Controls that neither grew nor moved are not recorded, so they push nothing below
            // them.
            if (shift + growth <= 0)
                continue;
            shifts[i] = shift;
            moved.append({g, shift + growth});
            out.height = std::max(out.height, g.bottom() + shift + growth);
        }
    }

    // The background rectangle spans the print width and the grown height, with no border, and
    // comes first among the section's items.
    if (section.backColor().isValid()) {
        out.items.append(PageItem::makeRect(QRectF(0, 0, m_report.printWidth(), out.height), 0,
                                            Qt::black, section.backColor()));
    }

    for (qsizetype i = 0; i < count; ++i) {
        const auto &c = controls[size_t(i)];
        if (!c->isVisible())
            continue;
        const QRectF g = c->geometry();
        const double shift = shifts[i];
        const qsizetype first = out.items.size();
        switch (c->kind()) {
        case ReportControl::Label:
        case ReportControl::TextBox:
        // A page number is not fitted; its index among the section's items goes out in
        // pageNumberItems along with the items.
        case ReportControl::PageNumber: {
            auto *t = static_cast<ReportTextControl *>(c.get());
            const FittedText fit = isFittedText(*c)
                ? *fitted[i]
                : FittedText{g, t->font(), int(t->alignment()) | Qt::TextSingleLine, 0};
            PageItem item = PageItem::makeText(fit.rect, t->text(), fit.font, fit.flags);
            item.color = t->foreColor();
            item.fill = t->backColor();
            if (c->kind() == ReportControl::PageNumber)
                out.pageNumberItems.append(int(out.items.size()));
            out.items.append(item);
            break;
        }
        case ReportControl::CheckBox: {
            auto *box = static_cast<ReportCheckBox *>(c.get());
            // The box is a square of at most 8 points, centred vertically in the control; a check
            // is drawn as two 1-point strokes placed by fractions of the side.
            const double side = std::min(g.height(), 8.0);
            const QRectF square(g.left(), g.center().y() - side / 2, side, side);
            out.items.append(PageItem::makeRect(square, 0.6));
            if (box->value()) {
                const QPointF a(square.left() + side * 0.2, square.top() + side * 0.55);
                const QPointF b(square.left() + side * 0.42, square.bottom() - side * 0.2);
                const QPointF e(square.right() - side * 0.18, square.top() + side * 0.2);
                out.items.append(PageItem::makeLine(QLineF(a, b), 1.0));
                out.items.append(PageItem::makeLine(QLineF(b, e), 1.0));
            }
            if (!box->text().isEmpty()) {
                // The caption starts 3 points to the right of the square and takes the rest of the
                // control's width.
                const QRectF textRect(square.right() + 3, g.top(), g.width() - side - 3,
                                      g.height());
                out.items.append(PageItem::makeText(textRect, box->text(), box->font(),
                                                    int(box->alignment()) | Qt::TextSingleLine));
            }
            break;
        }
        case ReportControl::Line: {
            auto *line = static_cast<ReportLine *>(c.get());
            out.items.append(PageItem::makeLine(line->line(), line->lineWeight(),
                                                line->lineColor()));
            break;
        }
        case ReportControl::Shape: {
            auto *shape = static_cast<ReportShape *>(c.get());
            out.items.append(PageItem::makeRect(g, shape->lineWeight(), shape->lineColor(),
                                                shape->fillColor()));
            break;
        }
        case ReportControl::Picture: {
            auto *pic = static_cast<ReportPicture *>(c.get());
            if (pic->image().isNull())
                break;
            // The image is scaled to fit inside the control, keeping its proportions, and placed
            // at the top left unless the alignment says otherwise. The item asks for no further
            // aspect keeping, since the target already has the image's proportions.
            QRectF target = g;
            QSizeF s = QSizeF(pic->image().size());
            s.scale(g.size(), Qt::KeepAspectRatio);
            target.setSize(s);
            const Qt::Alignment a = pic->alignment();
            if (a & Qt::AlignHCenter)
                target.moveLeft(g.left() + (g.width() - s.width()) / 2);
            else if (a & Qt::AlignRight)
                target.moveRight(g.right());
            if (a & Qt::AlignVCenter)
                target.moveTop(g.top() + (g.height() - s.height()) / 2);
            else if (a & Qt::AlignBottom)
                target.moveBottom(g.bottom());
            out.items.append(PageItem::makePicture(target, pic->image(), false));
            break;
        }
        case ReportControl::SubReport: {
            auto *sub = static_cast<ReportSubReport *>(c.get());
            if (!sub->report())
                break;
            QList<PageItem> items;
            // Only subreports marked the same on every page are cached; layOutPages clears the
            // cache when it starts. Otherwise a separate engine lays out the inner report within
            // the control's size, and its items are moved to the control's place.
            const auto same = m_sameSubReports.constFind(sub);
            if (same != m_sameSubReports.constEnd()) {
                items = same.value();
            } else {
                Report &inner = *sub->report();
                inner.ActiveReport_ReportStart();
                ReportEngine engine(inner);
                items = engine.layOutInBox(g.size());
                inner.ActiveReport_ReportEnd();
                if (sub->sameOnEveryPage())
                    m_sameSubReports.insert(sub, items);
            }
            for (const PageItem &item : items)
                out.items.append(item.translated(g.left(), g.top()));
            break;
        }
        }
        // The shift moves every item this control added, from index first onward, so a check box's
        // square, check and caption move together.
        if (shift > 0) {
            for (qsizetype i = first; i < out.items.size(); ++i)
                out.items[i] = out.items[i].translated(0, shift);
        }
    }
    return out;
}

// Used only for the keep-together room: the design height, ignoring any growth from fitted texts.
double ReportEngine::designHeight(ReportSection &section) const
{
    return section.isVisible() ? section.height() : 0;
}

// Returns the outermost group level whose key differs between the rows, skipping groups with no
// data field, or groupCount when none differs. Example: with two levels, keys (A, x) and (A, y)
// give 1.
int ReportEngine::firstChange(const ReportRow &a, const ReportRow &b) const
{
    const int levels = m_report.groupCount();
    for (int j = 0; j < levels; ++j) {
        const ReportSection &header = m_report.GroupHeader(j);
        if (header.dataField().isEmpty())
            continue;
        if (header.groupKey(a) != header.groupKey(b))
            return j;
    }
    return levels;
}

void ReportEngine::walk(const Sink &sink, bool withReportHeader)
{
    auto print = [&](ReportSection &section, double keepRoom) {
        Output out;
        if (prepare(section, &out))
            sink(section, std::move(out), keepRoom);
    };

    const int levels = m_report.groupCount();
    // Before the rows, the sections see the first row (none when there are none).
    m_report.m_currentRow = m_next;
    if (withReportHeader)
        print(m_report.ReportHeader(), 0);

    ReportRow previous;
    bool first = true;
    while (m_hasNext) {
        m_report.m_currentRow = m_next;
        const ReportRow &row = m_report.m_currentRow;
        // Reading ahead before printing tells the footers below whether another row follows and
        // which groups it changes. row stays valid, because it refers to the report's own copy of
        // the row.
        readNext();
        // The first row opens every group level.
        const int from = first ? 0 : firstChange(previous, row);
        // Summaries of every group that opens are zeroed before its headers print and before this
        // row is accumulated.
        for (int j = from; j < levels; ++j)
            resetSummaries(m_report.GroupHeader(j).name());
        for (int j = from; j < levels; ++j) {
            ReportSection &header = m_report.GroupHeader(j);
            double keep = 0;
            // A header that keeps together asks for room for the lower headers and one detail, so
            // it is not left alone at the foot of a page.
            if (header.keepTogether()) {
                for (int k = j + 1; k < levels; ++k)
                    keep += designHeight(m_report.GroupHeader(k));
                keep += designHeight(m_report.Detail());
            }
            print(header, keep);
        }
        accumulate(row);
        print(m_report.Detail(), 0);
        // Footers close from the innermost level out to the first level that changes; after the
        // last row, to is 0 and every group closes. Example: with two levels and a change at level
        // 1, only footer 1 prints.
        const int to = m_hasNext ? firstChange(row, m_next) : 0;
        for (int j = levels - 1; j >= to; --j)
            print(m_report.GroupFooter(j), 0);
        previous = row;
        first = false;
    }
    // The report footer is always offered; the report header only when asked, since layOutPages
    // places it itself above the first page header.
    print(m_report.ReportFooter(), 0);
}

void ReportEngine::append(const ReportSection &section, const Output &out, double x, double y)
{
    m_pages->place(out.items, out.pageNumberItems, QPointF(x, y), &section);
}

// The page number is set before the page header is prepared, so the header's Format handler sees
// this page's number.
void ReportEngine::newPage()
{
    m_pages->addPage();
    m_report.m_pageNumber = m_pages->pageCount();
    m_y = m_report.margins().top();
    m_pageHasBody = false;
    // The body ends above the page footer as it would be laid out now, grown texts included.
    m_bodyBottom = m_report.paperSize().height() - m_report.margins().bottom() - footerHeight();
    Output out;
    if (prepare(m_report.PageHeader(), &out)) {
        append(m_report.PageHeader(), out, m_report.margins().left(), m_y);
        m_y += out.height;
    }
}

// Prepares the footer only to learn its height, so its Format handler runs here as well as in
// finishPage.
double ReportEngine::footerHeight()
{
    // A footer whose texts grew takes more of the page than its design.
    Output out;
    return prepare(m_report.PageFooter(), &out) ? out.height : 0;
}

void ReportEngine::finishPage()
{
    Output out;
    if (prepare(m_report.PageFooter(), &out)) {
        // The footer is pinned to the bottom margin, whatever the height of the body above it.
        const double y = m_report.paperSize().height() - m_report.margins().bottom() - out.height;
        append(m_report.PageFooter(), out, m_report.margins().left(), y);
    }
}

void ReportEngine::placeOnPage(ReportSection &section, Output &&out, double keepRoom)
{
    const ReportSection::NewPage np = section.newPage();
    const bool before = m_breakPending || np == ReportSection::NewPageBefore
                        || np == ReportSection::NewPageBeforeAfter;
    m_breakPending = false;
    // A break asked for before a section happens only when the page already has body, so a fresh
    // page is never left blank.
    if (before && m_pageHasBody)
        breakPage(section);
    // A section on a page with no body is placed even when it does not fit, so a section taller
    // than the body cannot break page after page.
    if (m_pageHasBody && m_y + out.height + keepRoom > m_bodyBottom + 0.01)
        breakPage(section);
    append(section, out, m_report.margins().left(), m_y);
    m_y += out.height;
    m_pageHasBody = true;
    // A break asked for after a section is deferred to the next placed section, so none follows
    // the last one.
    if (np == ReportSection::NewPageAfter || np == ReportSection::NewPageBeforeAfter)
        m_breakPending = true;
}

// How many outer group headers are repeated when a page breaks before this section: all of them
// for a detail, those above level j for header j, those up to and including level j for footer j,
// and none for any other section.
int ReportEngine::continuedGroups(const ReportSection &section) const
{
    const int levels = m_report.groupCount();
    switch (section.kind()) {
    case ReportSection::Detail:
        return levels;
    case ReportSection::GroupHeader:
    case ReportSection::GroupFooter:
        for (int j = 0; j < levels; ++j) {
            if (&m_report.GroupHeader(j) == &section)
                return j;   // a group that starts here is not continued
            if (&m_report.GroupFooter(j) == &section)
                return j + 1;
        }
        return 0;
    default:
        return 0;
    }
}

void ReportEngine::breakPage(const ReportSection &section)
{
    finishPage();
    newPage();
    // newPage left the page without body, but repeated headers count as body, so a section that
    // asks for a break before it does not break this page again.
    const int groups = continuedGroups(section);
    for (int j = 0; j < groups; ++j) {
        ReportSection &header = m_report.GroupHeader(j);
        Output out;
        if (!header.repeatsOnNewPage() || !prepare(header, &out))
            continue;
        append(header, out, m_report.margins().left(), m_y);
        m_y += out.height;
        m_pageHasBody = true;
    }
}

// m_pages points into the shared pages only during this call; the model receives them finished and
// takes over the shared ownership.
void ReportEngine::layOutPages(PageModel &model)
{
    auto pages = std::make_shared<CompactPages>();
    m_pages = pages.get();
    model.clear();
    model.setTitle(m_report.caption());
    model.setPageSize(m_report.pageSize());
    model.setOrientation(m_report.orientation());
    m_sameSubReports.clear();
    m_breakPending = false;
    openRows();

    // The report header stands above the page header on the first page.
    m_report.m_currentRow = m_next;
    Output header;
    const bool hasHeader = prepare(m_report.ReportHeader(), &header);
    m_pages->addPage();
    m_report.m_pageNumber = 1;
    m_y = m_report.margins().top();
    m_bodyBottom = m_report.paperSize().height() - m_report.margins().bottom() - footerHeight();
    if (hasHeader) {
        append(m_report.ReportHeader(), header, m_report.margins().left(), m_y);
        m_y += header.height;
    }
    // A page holding only the page header counts as having no body, so the first section that asks
    // for a break before it does not leave the page empty.
    m_pageHasBody = hasHeader;
    Output pageHeader;
    if (prepare(m_report.PageHeader(), &pageHeader)) {
        append(m_report.PageHeader(), pageHeader, m_report.margins().left(), m_y);
        m_y += pageHeader.height;
    }
    const ReportSection::NewPage np = m_report.ReportHeader().newPage();
    // A break after the report header is carried over to the first section that placeOnPage
    // places.
    m_breakPending = hasHeader && (np == ReportSection::NewPageAfter
                                   || np == ReportSection::NewPageBeforeAfter);

    walk([this](ReportSection &section, Output &&out, double keepRoom) {
        placeOnPage(section, std::move(out), keepRoom);
    }, false);
    finishPage();

    // The pages are finished before the model is given them.
    pages->finish();
    model.setCompactPages(std::move(pages));
    m_pages = nullptr;
}

// Sections are stacked from the top of the box, with no page header or footer. The first section
// is always taken even if it is too tall; after the first one that does not fit, no later section
// is taken, though walk still reads every row.
QList<PageItem> ReportEngine::layOutInBox(const QSizeF &box)
{
    openRows();
    QList<PageItem> items;
    double y = 0;
    bool full = false;
    walk([&](ReportSection &, Output &&out, double) {
        if (full)
            return;
        if (y > 0 && y + out.height > box.height() + 0.01) {
            full = true;
            return;
        }
        for (const PageItem &item : out.items)
            items.append(item.translated(0, y));
        y += out.height;
    }, true);
    return items;
}
