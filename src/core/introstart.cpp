/*
 * Shows a frameless splash window with the product picture over a "Starting..." line, centred on
 * the primary screen. A single-shot five-second timer then runs the program's start-up and unloads
 * the splash.
 */
#include "core/introstart.h"

#include "core/productpicture.h"
#include "core/start.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

introstart::introstart()
{
    setWindowTitle("Vantix");
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    Image1 = new QLabel(this);
    Image1->setPixmap(ProductPicture(480, 200));
    auto *loading = new QLabel("Starting...", this);
    loading->setAlignment(Qt::AlignCenter);
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 6);
    top->addWidget(Image1);
    top->addWidget(loading);
    // The layout is sized first, so that rect() below gives the final size and the centring is
    // exact.
    adjustSize();
    // Without a primary screen the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Timer1 = new QTimer(this);
    Timer1->setInterval(5000);
    Timer1->setSingleShot(true);
    // On the millisecond: a coarse timer may fire up to a twentieth of its interval early
    // or late.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &introstart::Timer1_Timer);
    Timer1->start();
}

// Unload comes after start::StartUp, so the splash closes only once that call has returned.
void introstart::Timer1_Timer()
{
    Timer1->stop();
    start::StartUp();
    Unload();
}
