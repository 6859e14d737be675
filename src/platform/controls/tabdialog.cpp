/*
 * Wraps a QTabWidget that fills the widget, adding one page per tab and passing captions, enabling
 * and the current tab straight through. On each change of tab, every TypedLine on the page being
 * left is taken. The first one that refuses turns the tabs back to its page and gets the focus,
 * with m_keeping muting the change that this causes. m_current keeps the last tab let through,
 * since QTabWidget has already moved by the time it signals, and only a change between two real
 * tabs raises Click.
 */
#include "platform/controls/tabdialog.h"

#include "platform/controls/typedline.h"

#include <QTabWidget>
#include <QVBoxLayout>

TabDialog::TabDialog(QWidget *parent) : QWidget(parent), m_tabs(new QTabWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    setFocusProxy(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        const int previous = m_current;
        if (m_keeping)
            return;
        // The page left takes what was typed in its boxes, as leaving a box does; a box that
        // refuses its text keeps its page up, so that nothing typed is lost unseen.
        if (QWidget *left = previous != tab ? m_tabs->widget(previous) : nullptr) {
            for (TypedLine *line : left->findChildren<TypedLine *>()) {
                if (!line->take()) {
                    m_keeping = true;
                    m_tabs->setCurrentIndex(previous);
                    m_keeping = false;
                    line->setFocus(Qt::OtherFocusReason);
                    return;
                }
            }
        }
        m_current = tab;
        if (previous >= 0 && tab >= 0 && previous != tab)
            emit Click(previous);
    });
}

TabDialog::~TabDialog() = default;

QWidget *TabDialog::addTab(const QString &caption)
{
    auto *page = new QWidget;
    m_tabs->addTab(page, caption);
    return page;
}

int TabDialog::Tabs() const
{
    return m_tabs->count();
}

QWidget *TabDialog::page(int tab) const
{
    return m_tabs->widget(tab);
}

QString TabDialog::TabCaption(int tab) const
{
    return m_tabs->tabText(tab);
}

void TabDialog::setTabCaption(int tab, const QString &caption)
{
    m_tabs->setTabText(tab, caption);
}

bool TabDialog::TabEnabled(int tab) const
{
    return m_tabs->isTabEnabled(tab);
}

void TabDialog::setTabEnabled(int tab, bool enabled)
{
    m_tabs->setTabEnabled(tab, enabled);
}

int TabDialog::Tab() const
{
    return m_tabs->currentIndex();
}

void TabDialog::setTab(int tab)
{
    if (tab >= 0 && tab < m_tabs->count())
        m_tabs->setCurrentIndex(tab);
}
