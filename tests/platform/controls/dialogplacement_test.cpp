// Where the program's windows open: over the window they are opened from, on the screen, and
// message boxes wide enough for their titles.
#include "platform/controls/form.h"
#include "platform/controls/msgbox.h"
#include "platform/report/pagemodel.h"
#include "platform/report/previewwindow.h"
#include "platform/report/printing.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <ostream>

// Readable rectangles in test failures.
void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

class PlainForm final : public Form
{
};
class OtherForm final : public Form
{
};

// A planner-like window somewhere off the middle of the screen.
struct Opener
{
    Opener()
    {
        window.setGeometry(QRect(QPoint(40, 30), QSize(500, 400)));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
    }
    QWidget window;
};

bool nearlyCentred(const QRect &inner, const QRect &outer)
{
    const QPoint d = inner.center() - outer.center();
    return std::abs(d.x()) <= 20 && std::abs(d.y()) <= 20;
}

} // namespace

TEST(DialogPlacement, AFormOpensCentredOverItsOwnerOrTheActiveWindow)
{
    Opener opener;
    auto *owned = Forms::get<PlainForm>();
    owned->resize(200, 120);
    owned->Show(Form::Modeless, &opener.window);
    EXPECT_TRUE(nearlyCentred(owned->frameGeometry(), opener.window.frameGeometry()))
        << owned->frameGeometry().x() << "," << owned->frameGeometry().y();

    // Without an owner: over the active window, kept above it but not owned by it.
    QApplication::setActiveWindow(&opener.window);
    auto *free = Forms::get<OtherForm>();
    free->resize(240, 100);
    free->Show();
    EXPECT_TRUE(nearlyCentred(free->frameGeometry(), opener.window.frameGeometry()));
    EXPECT_EQ(free->parentWidget(), nullptr);
    ASSERT_NE(free->windowHandle(), nullptr);
    EXPECT_EQ(free->windowHandle()->transientParent(), opener.window.windowHandle());
    Forms::unloadAll();
}

TEST(DialogPlacement, AWindowLargerThanTheScreenIsMadeToFitIt)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget big;
    big.resize(room.width() + 300, room.height() + 300);
    Forms::centreOver(&big, nullptr);
    EXPECT_LE(big.width(), room.width());
    EXPECT_LT(big.height(), room.height());
    EXPECT_TRUE(room.contains(big.pos()));

    // The print preview opens fitted to the screen, so its whole page can be shown.
    PageModel model;
    Printing::preview(model, "Fits");
    QPointer<PreviewWindow> preview;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *p = qobject_cast<PreviewWindow *>(w))
            preview = p;
    }
    ASSERT_TRUE(preview);
    EXPECT_GE(preview->geometry().top(), room.top());
    EXPECT_LE(preview->geometry().bottom(), room.bottom()) << preview->height();
    delete preview;
}

// The placement rule, with the screen's available area and the window manager's frame given:
// the frame lies within the area, centred over the opener where there is room; a window too
// large for the area is made as large as it; a shown frame that crosses an edge moves in.
TEST(DialogPlacement, AWindowsFrameLiesWithinTheAvailableArea)
{
    struct Case
    {
        const char *name;
        QSize size;
        QMargins frame;
        QRect over, room;
        QRect client;   // where the client area goes
    };
    const QRect full(0, 0, 1440, 900), panel(0, 40, 1440, 860), small(0, 0, 1024, 768);
    const QMargins thin(1, 20, 1, 5), thick(1, 42, 1, 5);
    const Case cases[] = {
        // A preview as tall as a page, over the day view: as tall as the area lets it be.
        {"preview, full screen", {857, 1100}, thin, {129, 55, 1182, 785}, full,
         {291, 20, 857, 875}},
        {"preview, panel above", {857, 870}, thick, {129, 75, 1182, 807}, panel,
         {291, 82, 857, 813}},
        {"preview, small screen", {857, 1100}, thin, {0, 0, 1024, 763}, small,
         {83, 20, 857, 743}},
        {"landscape preview, small screen", {1186, 871}, thin, {0, 0, 1024, 763}, small,
         {1, 20, 1022, 743}},
        // A dialog over its opener, centred.
        {"dialog centred", {400, 200}, thin, {100, 100, 600, 400}, full,
         {200, 207, 400, 200}},
        // Over an opener near the corner: moved in from the right and the bottom.
        {"dialog at the corner", {400, 300}, thin, {1200, 700, 240, 200}, full,
         {1039, 595, 400, 300}},
        // Over an opener near the top left of an area with a panel: moved in from both.
        {"dialog at the panel", {400, 300}, thick, {0, 0, 200, 100}, panel,
         {1, 82, 400, 300}},
        // Without an opener: centred on the area.
        {"no opener", {400, 300}, thin, {}, small, {312, 241, 400, 300}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect client = Forms::placeOver(c.size, c.frame, c.over, c.room);
        EXPECT_EQ(client, c.client);
        EXPECT_TRUE(c.room.contains(client.marginsAdded(c.frame)));
        // Placed, it stays where it is.
        EXPECT_EQ(Forms::fitFrame(client, c.frame, c.room), client);
    }

    // A shown window whose frame is larger than it was placed with moves in and, where it
    // must, becomes smaller: a preview at y = 40 with a frame of 47 on a 900-pixel screen.
    EXPECT_EQ(Forms::fitFrame({291, 82, 857, 870}, thick, full), QRect(291, 42, 857, 853));
    EXPECT_EQ(Forms::fitFrame({291, 82, 857, 870}, thick, panel), QRect(291, 82, 857, 813));
    EXPECT_EQ(Forms::fitFrame({-20, 500, 300, 200}, thin, full), QRect(1, 500, 300, 200));
}

TEST(DialogPlacement, AMessageBoxIsWideEnoughForItsTitle)
{
    // With and without an icon: setting the icon lays the box out anew.
    const int styles[] = {MsgBox::OkOnly, MsgBox::YesNo | MsgBox::Question,
                          MsgBox::OkOnly | MsgBox::Exclamation};
    for (const int style : styles) {
        Opener opener;
        int width = 0;
        int titleWidth = 0;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                width = box->width();
                titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
                EXPECT_EQ(box->parentWidget(), &opener.window);
                box->done(0);
            }
        });
        MsgBox::show("Ok", style, "Service Message  - a long title of the program");
        ASSERT_GT(titleWidth, 0) << style;
        EXPECT_GT(width, titleWidth + 100) << style;
    }
}
