#pragma once

#include "platform/report/pagemodel.h"
#include "platform/report/printing.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>

// The texts of a model that do not show whole in their boxes (cut at a side or below), each
// with its page, as "page 2: +45 86 12 34".
inline QStringList cutTexts(const PageModel &model)
{
    QStringList cut;
    for (int p = 0; p < model.pageCount(); ++p) {
        for (const PageItem &item : model.page(p).items) {
            if (!TextMetrics::fits(item))
                cut.append(QStringLiteral("page %1: %2").arg(p + 1).arg(item.text));
        }
    }
    return cut;
}

// Where a text item's letters stand: its lines' widest extent and their height, placed in its
// rectangle as its alignment places them.
inline QRectF inkOf(const PageItem &item)
{
    const QStringList lines = (item.flags & Qt::TextWordWrap)
                                  ? TextMetrics::wrappedLines(item.font, item.text,
                                                              item.rect.width())
                                  : QStringList{item.text};
    double width = 0;
    for (const QString &line : lines)
        width = std::max(width, TextMetrics::textWidth(item.font, line));
    const double height = lines.size() * TextMetrics::lineHeight(item.font);
    const QRectF r = item.rect;
    double x = r.left();
    if (item.flags & Qt::AlignRight)
        x = r.right() - width;
    else if (item.flags & Qt::AlignHCenter)
        x = r.center().x() - width / 2;
    double y = r.center().y() - height / 2;
    if (item.flags & Qt::AlignTop)
        y = r.top();
    else if (item.flags & Qt::AlignBottom)
        y = r.bottom() - height;
    return QRectF(x, y, width, height);
}

// The pairs of texts of a model whose letters run into each other (a grown box that did not
// push down what stands below it), as "page 1: Aula / 10:00".
inline QStringList overlappingTexts(const PageModel &model)
{
    QStringList overlaps;
    for (int p = 0; p < model.pageCount(); ++p) {
        const QList<const PageItem *> items = model.textItems(p);
        for (int i = 0; i < items.size(); ++i) {
            // A fraction of a point where two boxes touch is no overlap.
            const QRectF a = inkOf(*items[i]).adjusted(0.3, 0.3, -0.3, -0.3);
            for (int j = i + 1; j < items.size(); ++j) {
                if (a.intersects(inkOf(*items[j]).adjusted(0.3, 0.3, -0.3, -0.3)))
                    overlaps.append(QStringLiteral("page %1: %2 / %3")
                                        .arg(p + 1)
                                        .arg(items[i]->text, items[j]->text));
            }
        }
    }
    return overlaps;
}

// Takes the place of the preview window and the printer dialog for one test: every model
// handed to Printing::preview or Printing::print is kept, nothing opens.
class PrintCapture
{
public:
    PrintCapture()
    {
        Printing::setPreviewHandler([this](const PageModel &model, const QString &title) {
            previews.append(model);
            titles.append(title);
        });
        Printing::setPrintHandler([this](const PageModel &model) {
            printed.append(model);
            return printAnswer;
        });
    }
    ~PrintCapture()
    {
        Printing::setPreviewHandler(nullptr);
        Printing::setPrintHandler(nullptr);
    }
    PrintCapture(const PrintCapture &) = delete;
    PrintCapture &operator=(const PrintCapture &) = delete;

    QList<PageModel> previews;
    QList<QString> titles;
    QList<PageModel> printed;
    bool printAnswer = true;
};
