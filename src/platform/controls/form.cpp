#include "platform/controls/form.h"

#include "platform/controls/typedline.h"
#include "platform/system.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace Forms {
namespace {
ModalRunner g_modalRunner;
QPointer<QWidget> g_lastActive;
} // namespace

void setModalRunner(ModalRunner runner) { g_modalRunner = std::move(runner); }

namespace detail {
Instances<Form> &instances()
{
    static Instances<Form> forms;
    return forms;
}
} // namespace detail

QWidget *activeWindow()
{
    if (QWidget *w = QApplication::activeWindow())
        return w;
    if (g_lastActive && g_lastActive->isVisible())
        return g_lastActive;
    return nullptr;
}

QRect fitFrame(const QRect &client, const QMargins &frame, const QRect &room)
{
    QRect outer = client.marginsAdded(frame);
    if (room.isEmpty())
        return client;
    outer.setSize(outer.size().boundedTo(room.size()));
    if (outer.right() > room.right())
        outer.moveRight(room.right());
    if (outer.bottom() > room.bottom())
        outer.moveBottom(room.bottom());
    if (outer.left() < room.left())
        outer.moveLeft(room.left());
    if (outer.top() < room.top())
        outer.moveTop(room.top());
    return outer.marginsRemoved(frame);
}

QRect placeOver(const QSize &size, const QMargins &frame, const QRect &over, const QRect &room)
{
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(!over.isEmpty() ? over.center() : room.center());
    return fitFrame(outer.marginsRemoved(frame), frame, room);
}

namespace {

// The margins of the frame around a shown window; null while it has none (yet).
QMargins frameOf(const QWidget *window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// Keeps a window's frame within the screen's available area once the window manager has
// framed it: its frame may be larger than the one it was placed with. Gives up after a few
// seconds, as a window without a frame never gets one.
class FrameFitter : public QObject
{
public:
    explicit FrameFitter(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
        QTimer::singleShot(3000, this, &QObject::deleteLater);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_window
            && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show
                || type == QEvent::UpdateRequest || type == QEvent::WindowActivate))
            QMetaObject::invokeMethod(this, &FrameFitter::fit, Qt::QueuedConnection);
        return false;
    }

private:
    void fit()
    {
        if (!m_window->isVisible() || m_done)
            return;
        const QMargins frame = frameOf(m_window);
        if (frame.isNull())
            return;
        m_done = true;
        const QScreen *screen = m_window->screen();
        const QRect client = m_window->geometry();
        const QRect fitted = screen ? fitFrame(client, frame, screen->availableGeometry())
                                    : client;
        if (fitted != client)
            m_window->setGeometry(fitted);
        deleteLater();
    }

    QWidget *m_window;
    bool m_done = false;
};

} // namespace

void centreOver(QWidget *window, QWidget *opener)
{
    const QWidget *top = opener ? opener->window() : nullptr;
    if (top == window || (top && !top->isVisible()))
        top = nullptr;
    const QScreen *screen = top ? top->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // Before its first show a window has no frame yet: it is placed with a frame like the
    // opener's (or a usual one).
    QMargins frame = top ? frameOf(top) : QMargins();
    if (frame.isNull())
        frame = QMargins(1, 25, 1, 5);
    const QRect place = placeOver(window->size(), frame,
                                  top ? top->frameGeometry() : QRect(), room);
    window->resize(place.size());
    window->move(place.topLeft() - QPoint(frame.left(), frame.top()));
    if (window->isWindow() && !window->isVisible())
        new FrameFitter(window);
    // Kept above its opener by the window manager, without being owned by it.
    if (top && window->isWindow() && window->parentWidget() != top) {
        window->winId();
        if (QWindow *handle = window->windowHandle())
            handle->setTransientParent(top->windowHandle());
    }
}

QList<Form *> ownedBy(const QWidget *owner)
{
    QList<Form *> owned;
    if (!owner)
        return owned;
    for (Form *f : loaded()) {
        if (f != owner && f->owner() == owner)
            owned << f;
    }
    return owned;
}

bool unloadOwnedBy(const QWidget *owner)
{
    QList<QPointer<Form>> owned;
    for (Form *f : ownedBy(owner))
        owned << f;
    for (const QPointer<Form> &f : std::as_const(owned)) {
        if (f && !f->Unload())
            return false;
    }
    return true;
}

void unloadAll()
{
    QList<QPointer<Form>> forms;
    for (Form *f : loaded())
        forms << f;
    for (const QPointer<Form> &f : std::as_const(forms)) {
        if (f && !f->Unload())
            f->discard();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<Form *> loaded()
{
    return detail::instances().all();
}

} // namespace Forms

Form::Form(QWidget *parent) : QWidget(parent, Qt::Window) {}

Form::~Form() { Forms::detail::instances().remove(this); }

void Form::Show(ShowMode mode, QWidget *owner)
{
    if (owner && owner->window() != this)
        m_owner = owner->window();
    // The window manager keeps a window above another only when it is a dialog window that
    // is transient for it; an owned form keeps its minimise and maximise buttons.
    if (m_owner && windowType() != Qt::Dialog)
        setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    if (!m_placed && !isVisible()) {
        // The first show puts the form in the middle of the window it is opened from.
        m_placed = true;
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
        Forms::centreOver(this, m_owner ? m_owner.data() : Forms::activeWindow());
    }
    // Kept above its owner, also when it is shown again for another one.
    if (m_owner && m_owner->isVisible()) {
        winId();
        if (QWindow *handle = windowHandle())
            handle->setTransientParent(m_owner->windowHandle());
    }
    if (mode == Modeless) {
        show();
        raise();
        activateWindow();
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    if (Forms::g_modalRunner) {
        Forms::g_modalRunner(this);
        return;
    }
    QPointer<Form> self(this);
    QEventLoop loop;
    connect(this, &Form::unloaded, &loop, &QEventLoop::quit);
    m_modalRunning = true;
    while (self && isVisible()) {
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
    if (self) {
        m_modalRunning = false;
        setWindowModality(Qt::NonModal);
    }
}

void Form::Hide() { hide(); }

bool Form::Unload()
{
    // Also when an owned form asks its owner to unload while the owner unloads it.
    if (m_unloading || m_unloadingOwned)
        return true;
    // A box that still holds a text it refuses keeps the form open, having said why.
    for (TypedLine *line : findChildren<TypedLine *>()) {
        if (!line->take())
            return false;
    }
    m_unloadingOwned = true;
    const bool ownedGone = Forms::unloadOwnedBy(this);
    m_unloadingOwned = false;
    if (!ownedGone)
        return false;
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel)
        return false;
    discard();
    return true;
}

void Form::discard()
{
    m_unloading = true;
    Forms::detail::instances().remove(this);
    hide();
    emit unloaded();
    deleteLater();
}

bool Form::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && !m_unloading) {
        Forms::g_lastActive = this;
        Form_Activate();
    }
    return QWidget::event(e);
}

void Form::closeEvent(QCloseEvent *e)
{
    // The window's close box unloads the form, as a form's own close button does.
    if (!m_unloading && !Unload())
        e->ignore();
    else
        e->accept();
}

void Form::setDialogKeys(std::function<void()> enter, std::function<void()> escape)
{
    m_enterAction = std::move(enter);
    m_escapeAction = std::move(escape);
}

void Form::pressFocusedButton()
{
    if (auto *button = qobject_cast<QAbstractButton *>(focusWidget()))
        button->click();
}

void Form::keyPressEvent(QKeyEvent *e)
{
    // Help from every form, as from the planners.
    if (e->matches(QKeySequence::HelpContents)) {
        System::showHelp();
        return;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && m_enterAction) {
        m_enterAction();
        return;
    }
    if (e->key() == Qt::Key_Escape && m_escapeAction) {
        m_escapeAction();
        return;
    }
    QWidget::keyPressEvent(e);
}
