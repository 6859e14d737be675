#pragma once

#include "platform/report/pagemodel.h"

#include <QByteArray>
#include <QList>
#include <QMultiHash>
#include <QPointF>
#include <QString>
#include <QStringView>

#include <vector>

// The pages of a report as the engine lays them out, kept small: a report prints the same
// sections over and over, so the items of a placed section are kept as their look (every
// property but the text, shared by all items that look the same wherever they stand) and
// their text. A page becomes PageItems again only when it is drawn or read.
class CompactPages
{
public:
    int pageCount() const { return int(m_pages.size()); }
    void addPage();
    // Places items, given relative to origin, on the last page. The texts of the items whose
    // indexes are in patterns are page-number patterns, expanded when the page is read. The
    // items placed from one source (a report's section) mostly look as they did the last time.
    void place(const QList<PageItem> &items, const QList<int> &patterns, const QPointF &origin,
               const void *source = nullptr);
    // Ends the building: lets go of what only placing needs.
    void finish();

    // The items of a page in the order they were placed, each moved to its place, with the
    // page's number (from 1) and the page count in place of the patterns.
    QList<PageItem> items(int page) const;
    int itemCount(int page) const;

private:
    struct Placement
    {
        QPointF origin;
        quint32 firstItem = 0;
        quint32 itemCount = 0;
    };
    struct Item
    {
        quint32 look = 0;
        quint32 textStart = 0;
        quint32 textLength : 31;
        quint32 pattern : 1;
    };
    // The texts of a page one after the other: a byte a character while all of them are
    // Latin-1, as most reports' texts are, and two bytes once one is not.
    class PageText
    {
    public:
        qsizetype size() const { return m_wide ? m_utf16.size() : m_latin1.size(); }
        void append(QStringView text);
        QString mid(qsizetype start, qsizetype length) const;
        void reserve(qsizetype size);
        void squeeze();

    private:
        QByteArray m_latin1;
        QString m_utf16;
        bool m_wide = false;
    };
    struct StoredPage
    {
        std::vector<Placement> placements;
        std::vector<Item> items;
        PageText text;
    };

    quint32 lookOf(const PageItem &item);

    std::vector<StoredPage> m_pages;
    QList<PageItem> m_looks;                 // items without their text
    // While placing: the looks by their hash, and those of each source's last items.
    QMultiHash<size_t, quint32> m_lookIndex;
    QHash<const void *, std::vector<quint32>> m_lastLooks;
};
