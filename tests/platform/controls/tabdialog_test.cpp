/*
 * Tests TabDialog through its public calls and the real QTabBar inside it. The Click signal
 * carries the index of the tab that was current before a change, whether setTab or a mouse click
 * made it. A page whose MaskedEdit refuses its text keeps the dialog on that page until the text
 * is corrected. A disabled tab ignores clicks until it is enabled again.
 */
#include "platform/controls/maskededit.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/tabdialog.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(TabDialogTest, ClickCarriesTheTabThatWasCurrentBefore)
{
    TabDialog tabs;
    QWidget *general = tabs.addTab("General Info");
    tabs.addTab("Account Info");
    tabs.addTab("Reciept");
    ASSERT_EQ(tabs.Tabs(), 3);
    EXPECT_EQ(tabs.page(0), general);
    EXPECT_EQ(tabs.TabCaption(2), "Reciept");
    EXPECT_EQ(tabs.Tab(), 0);

    QSignalSpy clicks(&tabs, &TabDialog::Click);
    tabs.setTab(2);   // by code
    ASSERT_EQ(clicks.count(), 1);
    // Click's argument is the tab being left: setTab(2) from tab 0 records 0, not 2.
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 0);
    EXPECT_EQ(tabs.Tab(), 2);

    // The dialog is sized and shown so the tab bar has laid-out tab rectangles, and the click
    // lands at the centre of tab 1's.
    tabs.resize(400, 300);
    tabs.show();
    QTabBar *bar = tabs.findChild<QTabBar *>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());   // by the user
    ASSERT_EQ(clicks.count(), 2);
    // From tab 2 to tab 1 by mouse, the recorded argument is 2, the tab that was left.
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 2);
    EXPECT_EQ(tabs.Tab(), 1);

    tabs.setTab(1);   // the same tab again, or no tab at all: no change, no click
    // Index 3 is past the last of the three tabs and -1 is before the first; neither moves the
    // dialog off tab 1.
    tabs.setTab(3);
    tabs.setTab(-1);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(tabs.Tab(), 1);
}

// A box that refuses what was typed in it keeps its page up, by the user's click or by code,
// with the text as typed; corrected, the page may be left.
TEST(TabDialogTest, APageWhoseBoxRefusesItsTextStaysUp)
{
    QStringList shown;
    // Each message box goes to this handler, which records its text and answers Ok, so the test
    // can check the wording; the handler is cleared at the end.
    MsgBox::setHandler([&shown](const MsgBox::Shown &box) {
        shown << box.text;
        return int(MsgBox::Ok);
    });
    TabDialog tabs;
    tabs.addTab("General Info");
    auto *fee = new MaskedEdit(tabs.addTab("Reciept"));
    fee->setFieldName("Fee");
    fee->setMoney(true);
    tabs.setTab(1);
    QSignalSpy clicks(&tabs, &TabDialog::Click);
    fee->setFocus();
    // In a money field, 1.250 is ambiguous between a thousands separator and a decimal point, so
    // leaving the page must fail, with no Click and the text left as typed.
    QTest::keyClicks(fee, "1.250");
    tabs.setTab(0);
    EXPECT_EQ(tabs.Tab(), 1);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(shown, QStringList{"Fee: 1.250 may mean 1250 or 1.250. Type the number without a "
                                 "thousands separator."});
    EXPECT_EQ(fee->text(), "1.250");

    // selectAll makes the next keys replace 1.250 rather than append to it.
    fee->selectAll();
    QTest::keyClicks(fee, "1250");
    tabs.setTab(0);
    EXPECT_EQ(tabs.Tab(), 0);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(fee->Value().toDouble(), 1250.0);
    MsgBox::setHandler(nullptr);
}

TEST(TabDialogTest, ADisabledTabCannotBeChosenByTheUser)
{
    TabDialog tabs;
    tabs.addTab("Company");
    tabs.addTab("Floorplans");
    // With tab 1 disabled and tab 0 current, a click on tab 1 must change nothing and emit no
    // Click.
    tabs.setTabEnabled(1, false);
    EXPECT_FALSE(tabs.TabEnabled(1));
    EXPECT_TRUE(tabs.TabEnabled(0));
    tabs.resize(300, 200);
    tabs.show();
    QSignalSpy clicks(&tabs, &TabDialog::Click);
    QTabBar *bar = tabs.findChild<QTabBar *>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(tabs.Tab(), 0);
    EXPECT_EQ(clicks.count(), 0);
    tabs.setTabEnabled(1, true);
    tabs.setTabCaption(1, "Floor Plans");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(tabs.Tab(), 1);
    EXPECT_EQ(tabs.TabCaption(1), "Floor Plans");
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace
