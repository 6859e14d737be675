/*
 * Stores laid-out report pages compactly. Each placed item is split into a shared look and a span
 * of the page's text. lookOf finds or adds a look through a hash index, and place first tries the
 * looks the same source used at the same positions last time. finish drops both placing indexes.
 * items rebuilds PageItems by joining each look with its text, expanding page-number patterns and
 * moving each item by its placement's origin.
 */
#include "platform/report/compactpages.h"

#include "platform/report/reportcontrols.h"

#include <QHashFunctions>

#include <algorithm>
#include <bit>

namespace {

// Looks are told apart by their exact values: two rectangles a rounding apart stay two.
quint64 bits(double value)
{
    // Comparing bit patterns makes 0.0 and -0.0 two looks, and it lets a NaN equal itself.
    return std::bit_cast<quint64>(value);
}

size_t hashOf(const QRectF &r, size_t seed)
{
    return qHashMulti(seed, bits(r.x()), bits(r.y()), bits(r.width()), bits(r.height()));
}

size_t hashOf(const QColor &c, size_t seed)
{
    // An invalid colour hashes as 0. Colours that share a hash are still told apart by sameLook's
    // equality.
    return qHashMulti(seed, int(c.spec()), c.isValid() ? c.rgba64().toArgb32() : 0u);
}

size_t lookHash(const PageItem &item)
{
    // The text is left out, since it is not part of a look. The font's resolve mask counts as
    // well, so fonts with equal values but different explicitly set properties are different
    // looks.
    size_t h = qHashMulti(0, int(item.kind), item.flags, bits(item.penWidth), item.keepAspect,
                          item.image.cacheKey(), qHash(item.font),
                          uint(item.font.resolveMask()));
    h = hashOf(item.rect, h);
    // The line is hashed through its two endpoints without normalising, so a line drawn the other
    // way is a different look.
    h = hashOf(QRectF(item.line.p1(), item.line.p2()), h);
    h = hashOf(item.color, h);
    return hashOf(item.fill, h);
}

bool same(double a, double b)
{
    return bits(a) == bits(b);
}

bool same(const QRectF &a, const QRectF &b)
{
    return same(a.x(), b.x()) && same(a.y(), b.y()) && same(a.width(), b.width())
           && same(a.height(), b.height());
}

bool same(const QLineF &a, const QLineF &b)
{
    return same(a.x1(), b.x1()) && same(a.y1(), b.y1()) && same(a.x2(), b.x2())
           && same(a.y2(), b.y2());
}

bool sameLook(const PageItem &a, const PageItem &b)
{
    return a.kind == b.kind && a.flags == b.flags && same(a.penWidth, b.penWidth)
           && a.keepAspect == b.keepAspect && a.image.cacheKey() == b.image.cacheKey()
           && same(a.rect, b.rect) && same(a.line, b.line) && a.color == b.color
           && a.fill == b.fill && a.font == b.font
           && a.font.resolveMask() == b.font.resolveMask();
}

} // namespace

void CompactPages::PageText::append(QStringView text)
{
    // While every text so far is Latin-1, each character takes one byte. For example, appending
    // "abc" to 2 bytes gives 5. The first text outside Latin-1 converts the whole buffer to UTF-16
    // once. The stored offsets stay valid because each character is one unit in both forms.
    if (!m_wide) {
        const bool latin1 = std::all_of(text.begin(), text.end(),
                                        [](QChar c) { return c.unicode() <= 0xff; });
        if (latin1) {
            const qsizetype at = m_latin1.size();
            m_latin1.resize(at + text.size());
            char *out = m_latin1.data() + at;
            for (const QChar c : text)
                *out++ = char(c.unicode());
            return;
        }
        m_utf16 = QString::fromLatin1(m_latin1);
        m_latin1 = QByteArray();
        m_wide = true;
    }
    m_utf16.append(text);
}

QString CompactPages::PageText::mid(qsizetype start, qsizetype length) const
{
    if (m_wide)
        return m_utf16.mid(start, length);
    return QString::fromLatin1(m_latin1.constData() + start, length);
}

void CompactPages::PageText::reserve(qsizetype size)
{
    if (m_wide)
        m_utf16.reserve(size);
    else
        m_latin1.reserve(size);
}

void CompactPages::PageText::squeeze()
{
    m_latin1.squeeze();
    m_utf16.squeeze();
}

void CompactPages::addPage()
{
    StoredPage page;
    // The new page is reserved at the size of the page before it. That page's text is squeezed
    // because place only ever appends to the last page.
    if (!m_pages.empty()) {
        // A page holds about as much as the one before it.
        const StoredPage &last = m_pages.back();
        page.placements.reserve(last.placements.size());
        page.items.reserve(last.items.size());
        page.text.reserve(last.text.size());
    }
    if (!m_pages.empty())
        m_pages.back().text.squeeze();
    m_pages.push_back(std::move(page));
}

quint32 CompactPages::lookOf(const PageItem &item)
{
    const size_t h = lookHash(item);
    // Entries with equal hashes are visited one after another. Hash collisions are settled by
    // sameLook.
    for (auto it = m_lookIndex.constFind(h); it != m_lookIndex.constEnd() && it.key() == h;
         ++it) {
        if (sameLook(m_looks.at(it.value()), item))
            return it.value();
    }
    // The stored look has no text. Its index is its position in m_looks.
    PageItem look = item;
    look.text.clear();
    m_looks.append(look);
    const quint32 index = quint32(m_looks.size() - 1);
    m_lookIndex.insert(h, index);
    return index;
}

void CompactPages::place(const QList<PageItem> &items, const QList<int> &patterns,
                         const QPointF &origin, const void *source)
{
    if (m_pages.empty())
        addPage();
    StoredPage &page = m_pages.back();
    Placement placement;
    placement.origin = origin;
    placement.firstItem = quint32(page.items.size());
    placement.itemCount = quint32(items.size());
    // Each source keeps the look index it used at each item position. When the section is placed
    // again and item i looks the same, that index is reused without hashing.
    std::vector<quint32> *last = source ? &m_lastLooks[source] : nullptr;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PageItem &item = items.at(i);
        Item stored;
        if (last && size_t(i) < last->size() && sameLook(m_looks.at((*last)[size_t(i)]), item)) {
            stored.look = (*last)[size_t(i)];
        } else {
            stored.look = lookOf(item);
            if (last) {
                // The cache grows to cover position i and records the look found for it.
                last->resize(std::max(last->size(), size_t(i) + 1));
                (*last)[size_t(i)] = stored.look;
            }
        }
        stored.textStart = quint32(page.text.size());
        // textLength is a 31-bit field, which leaves one bit for the pattern flag.
        stored.textLength = quint32(item.text.size());
        stored.pattern = patterns.contains(int(i)) ? 1 : 0;
        page.text.append(item.text);
        page.items.push_back(stored);
    }
    page.placements.push_back(placement);
}

void CompactPages::finish()
{
    // After this, lookOf starts from an empty index, so a later place would add looks again rather
    // than find the earlier ones.
    m_lookIndex.clear();
    m_lookIndex.squeeze();
    m_lastLooks.clear();
    m_lastLooks.squeeze();
    m_looks.squeeze();
    for (StoredPage &page : m_pages) {
        page.placements.shrink_to_fit();
        page.items.shrink_to_fit();
        page.text.squeeze();
    }
}

int CompactPages::itemCount(int page) const
{
    // A page out of range has 0 items.
    return page < 0 || page >= pageCount() ? 0 : int(m_pages[size_t(page)].items.size());
}

QList<PageItem> CompactPages::items(int page) const
{
    QList<PageItem> out;
    if (page < 0 || page >= pageCount())
        return out;
    const StoredPage &stored = m_pages[size_t(page)];
    out.reserve(qsizetype(stored.items.size()));
    // Placements are visited in the order they were placed. The items of one placement are
    // consecutive, starting at firstItem.
    for (const Placement &placement : stored.placements) {
        for (quint32 i = 0; i < placement.itemCount; ++i) {
            const Item &item = stored.items[placement.firstItem + i];
            PageItem shown = m_looks.at(item.look);
            shown.text = stored.text.mid(item.textStart, item.textLength);
            if (item.pattern)
                shown.text = ReportPageNumber::expand(shown.text, page + 1, pageCount());
            // translated moves both the rect and the line by the placement's origin.
            out.append(shown.translated(placement.origin.x(), placement.origin.y()));
        }
    }
    return out;
}
