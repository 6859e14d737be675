#include "platform/application.h"

#include "platform/controls/helpviewer.h"
#include "platform/controls/msgbox.h"
#include "platform/db/dberror.h"
#include "platform/system.h"

#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <malloc.h>

#include <exception>

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // Blocks of 128 KB and more (window images, a report's pages, a long list) are mapped on
    // their own and go back to the system when freed. Left to itself, the C library raises
    // that bound after the first such block is freed and keeps the later ones in a heap that
    // it seldom gives back, so the program's memory would only ever grow to its last peak.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024);
    // Qt paints large areas (a window's background, a long line) in bands on the threads of
    // the global pool. Left to expire, those threads were made anew for nearly every paint:
    // hundreds of thread starts for one opened form. Kept, the few of them wait for the next.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    // What a closed window held (a report's pages, a long list) is freed in small blocks
    // among blocks still in use, where the C library keeps it; it is given back to the system
    // once the window is gone, so that the program's memory returns to what the open windows
    // need.
    m_trim = new QTimer(this);
    m_trim->setSingleShot(true);
    m_trim->setInterval(250);
    connect(m_trim, &QTimer::timeout, this, [] { malloc_trim(0); });
    System::setHelpViewer([](const QString &file, const QString &topic) {
        HelpViewer::showTopic(file, topic);
    });
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::Hide && receiver->isWidgetType()) {
        const auto *widget = static_cast<QWidget *>(receiver);
        if (widget->isWindow() && widget->windowType() != Qt::Popup
            && widget->windowType() != Qt::ToolTip)
            m_trim->start();
    }
    QString text;
    try {
        return QApplication::notify(receiver, event);
    } catch (const Dao::DbError &e) {
        text = e.description();
    } catch (const std::exception &e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = QStringLiteral("An unknown error occurred.");
    }
    // Shown once the failed event has been unwound, so the box never runs inside it. While
    // the box waits, the same fault may strike again (a repaint, a timer): that one is only
    // logged, or the boxes would pile up without end.
    static bool showing = false;
    if (showing) {
        qWarning("%s", qPrintable(text));
        return false;
    }
    showing = true;
    try {
        MsgBox::show(text, MsgBox::OkOnly | MsgBox::Critical, applicationName());
    } catch (...) {
    }
    showing = false;
    return false;
}
