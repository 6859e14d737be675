// A report's pages are kept compact: they read back as the very items that were placed, each
// where it was placed and with the page numbers of the finished report, whatever reads them
// (a test, the preview, the printer); editing them turns them into items.
#include "platform/report/compactpages.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"

#include <QImage>

#include <gtest/gtest.h>

using Units::mm;

namespace {

// Readable texts in test failures.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Every property of an item, its numbers to the last bit.
std::string describe(const PageItem &item)
{
    auto n = [](double v) { return QString::number(v, 'g', 17); };
    return QStringList{QString::number(item.kind),
                       n(item.rect.x()), n(item.rect.y()), n(item.rect.width()),
                       n(item.rect.height()), n(item.line.x1()), n(item.line.y1()),
                       n(item.line.x2()), n(item.line.y2()), item.text, item.font.toString(),
                       QString::number(item.font.resolveMask()), QString::number(item.flags),
                       item.color.name(QColor::HexArgb),
                       item.fill.isValid() ? item.fill.name(QColor::HexArgb) : "none",
                       n(item.penWidth), QString::number(item.image.cacheKey()),
                       QString::number(item.keepAspect)}
        .join(' ')
        .toStdString();
}

std::vector<std::string> describe(const QList<PageItem> &items)
{
    std::vector<std::string> out;
    for (const PageItem &item : items)
        out.push_back(describe(item));
    return out;
}

QList<PageItem> placedAt(const QList<PageItem> &items, const QPointF &origin)
{
    QList<PageItem> out;
    for (const PageItem &item : items)
        out.append(item.translated(origin.x(), origin.y()));
    return out;
}

// A section's items: texts in two fonts, a line, a filled box and a picture; the second text
// is a page number, and the last stands a hair to the right of the first.
QList<PageItem> sectionItems(const QString &name)
{
    QFont bold("DejaVu Sans");
    bold.setPointSizeF(9);
    bold.setBold(true);
    QImage logo(4, 2, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    return {PageItem::makeText({0, 0, mm(40), mm(5)}, name, bold),
            PageItem::makeText({mm(150), 0, mm(30), mm(5)}, "Page {page} of {pages}",
                               QFont("DejaVu Sans", 8), Qt::AlignRight),
            PageItem::makeLine(QLineF(0, mm(5), mm(180), mm(5)), 0.8),
            PageItem::makeRect({mm(50), 0, mm(20), mm(5)}, 0, Qt::black, QColor(230, 230, 230)),
            PageItem::makePicture({mm(80), 0, mm(10), mm(5)}, logo),
            PageItem::makeText({std::nextafter(0.0, 1.0), 0, mm(40), mm(5)}, name + "'", bold)};
}

} // namespace

TEST(CompactPages, ReadBackEveryItemAsPlacedWithThePageNumbersOfTheFinishedReport)
{
    CompactPages pages;
    std::vector<std::vector<std::string>> expected(3);
    const QList<int> pageNumber{1};
    int section = 0;
    auto place = [&](int page, double y, const void *source, const QString &name = "Ø row") {
        const QList<PageItem> items = sectionItems(QString("%1 %2").arg(name).arg(++section));
        pages.place(items, pageNumber, QPointF(mm(15), y), source);
        QList<PageItem> shown = placedAt(items, QPointF(mm(15), y));
        shown[1].text = QString("Page %1 of 3").arg(page + 1);
        for (const std::string &item : describe(shown))
            expected[size_t(page)].push_back(item);
    };
    const int source = 0;
    pages.addPage();
    for (int i = 0; i < 4; ++i)
        place(0, mm(12 + 6 * i), &source);
    place(0, mm(40), nullptr);
    pages.addPage();
    place(1, mm(12), &source);
    place(1, mm(18), &source, "会议 row");   // beyond Latin-1, after texts within it
    place(1, mm(24), &source);
    // The last page: the count read from every page is 3, not the 2 there were above.
    pages.addPage();
    place(2, mm(12.5), nullptr);
    pages.finish();

    ASSERT_EQ(pages.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(describe(pages.items(p)), expected[size_t(p)]) << "page " << p + 1;
        EXPECT_EQ(pages.itemCount(p), int(expected[size_t(p)].size()));
    }
    EXPECT_TRUE(pages.items(3).isEmpty());
}

TEST(CompactPages, AReportsModelReadsAsItemsAndTurnsIntoItemsWhenEdited)
{
    Report r("list");
    r.PageHeader().setHeight(mm(8));
    r.PageHeader().addLabel("cap", {0, 0, mm(30), mm(6)}, "Booking No.");
    r.Detail().setHeight(mm(5));
    r.Detail().addTextBox("Bookingnr", {0, 0, mm(30), mm(5)}, "Bookingnr");
    r.PageFooter().setHeight(mm(10));
    r.PageFooter().addPageNumber("page", {mm(130), mm(2), mm(50), mm(5)});
    QList<QVariantMap> rows;
    for (int i = 1; i <= 120; ++i)
        rows.append({{"Bookingnr", i}});
    r.setRows(rows);

    const PageModel model = r.run();
    ASSERT_TRUE(model.isCompact());
    ASSERT_EQ(model.pageCount(), 3);
    // What a reader was handed stays valid while other pages are read.
    const PageItem *first = model.findText("1", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(model.texts(2).last(), "Page 3 of 3");
    EXPECT_EQ(first->text, "1");
    EXPECT_EQ(&model.page(0), &model.page(0));

    // A copy reads the same; editing the copy leaves the report's pages as they were.
    const std::vector<std::string> page2 = describe(model.page(1).items);
    PageModel edited = model;
    EXPECT_EQ(describe(edited.items(1)), page2);
    edited.page(1).items.append(PageItem::makeText({0, 0, mm(20), mm(5)}, "added", QFont()));
    EXPECT_FALSE(edited.isCompact());
    EXPECT_EQ(edited.pageCount(), 3);
    EXPECT_EQ(edited.texts(1).first(), "added");   // at the page's top
    EXPECT_EQ(describe(edited.page(2).items), describe(model.page(2).items));
    EXPECT_TRUE(model.isCompact());
    EXPECT_EQ(describe(model.items(1)), page2);
    edited.addPage();
    EXPECT_EQ(edited.pageCount(), 4);
}

// The rows are read as they are laid out, one ahead of the row being printed: a report of any
// length holds two rows at a time.
TEST(CompactPages, TheRowsAreReadAsTheyAreLaidOut)
{
    class Counted final : public RowSource
    {
    public:
        bool next() override { return ++read <= 500; }
        QVariant value(const QString &) const override { return read; }
        QStringList fieldNames() const override { return {"n"}; }
        void rewind() override { read = 0; }
        int read = 0;
    };
    auto source = std::make_unique<Counted>();
    Counted *counted = source.get();
    Report r("stream");
    r.Detail().setHeight(mm(5));
    r.Detail().addTextBox("n", {0, 0, mm(30), mm(5)}, "n");
    int printed = 0;
    int mostAhead = 0;
    r.Detail().Format = [&] {
        ++printed;
        EXPECT_EQ(r.fieldValue("n").toInt(), printed);
        mostAhead = std::max(mostAhead, counted->read - printed);
    };
    r.setRows(std::move(source));
    const PageModel model = r.run();
    EXPECT_EQ(printed, 500);
    EXPECT_EQ(mostAhead, 1);
    EXPECT_EQ(model.texts().count("500"), 1);
}
