/*
 * Drives the list of unavailable resources and its edit form through a fixture of three items in
 * one type, two of them flagged unavailable with periods stored as day numbers in inaktiv,
 * inakstart and inakslut. The list shows flagged items, one row per item with its id as row data,
 * and opens the edit form for the selected row through Edit or a double click. The edit form
 * corrects an end before its start by fourteen days, asks before a period that covers a booking,
 * and on Ok or the close box writes the item and updates the owning list. Messages go through sb,
 * which records each text and returns the answer set in advance, and printing is caught by a
 * preview handler that TearDown clears.
 */
#include "resourcefixture.h"

#include "admin/editunavail.h"
#include "admin/unavailablelist.h"
#include "core/generalen.h"
#include "fixtures/sqlhelpers.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/form.h"
#include "platform/controls/listgrid.h"
#include "platform/report/pagemodel.h"
#include "platform/report/printing.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Generalen;

namespace {

class UnavailableTest : public ResourceTest
{
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        meeting = addType("Meeting", addGroup("Rooms"));
        aula = addItem("Aula", meeting);
        lab = addItem("Lab", meeting);
        addItem("Hall", meeting);   // available: not listed
        // The list shows Aula's 45359 to 45373 as 10-03-2024 to 24-03-2024.
        setPeriod(aula, 45359, 45373);
        setPeriod(lab, 45400, 45410);
    }
    void TearDown() override
    {
        // Clears the preview handler so a capture set in one test cannot reach the next.
        Printing::setPreviewHandler(nullptr);
        ResourceTest::TearDown();
    }
    // Sets the flag and both days in one UPDATE, so an item can be made unavailable again or given
    // a period out of order.
    void setPeriod(int32_t item, int from, int to)
    {
        exec(QString("UPDATE lokale SET inaktiv = 1, inakstart = %1, inakslut = %2 "
                     "WHERE lokalenr = %3").arg(from).arg(to).arg(item));
    }
    UnavailableList *openList()
    {
        auto *l = Forms::get<UnavailableList>();
        l->Show();
        return l;
    }
    // Selects the row before clicking Edit, since Edit without a selection only shows a message;
    // the form returned is the single instance Forms::get holds.
    EditUnavail *editRow(UnavailableList *l, int row)
    {
        l->Unal->setSelectedRow(row);
        l->Edit->click();
        return Forms::get<EditUnavail>();
    }
    int32_t meeting = 0, aula = 0, lab = 0;
};

TEST_F(UnavailableTest, TheListShowsTheUnavailableItemsWithTheirPeriod)
{
    UnavailableList *l = openList();
    EXPECT_EQ(l->windowTitle(), "Vantix  -  Unavailable Resources List");
    ASSERT_EQ(l->Unal->ColumnCount(), 5);
    EXPECT_EQ(l->Unal->ColumnCaption(3), "Resource Group");
    EXPECT_EQ(l->Unal->ColumnWidth(4), 60);
    ASSERT_EQ(l->Unal->RowCount(), 2);
    QStringList first;
    // Columns count from 1 here: caption 3, Resource Group, matches cell 3, Rooms.
    for (int c = 1; c <= 5; ++c)
        first << l->Unal->CellText(0, c);
    EXPECT_EQ(first, QStringList({"Aula", "Meeting", "Rooms", "10-03-2024", "24-03-2024"}));
    // RowData holds the item's lokalenr, which is how row 1 opens Lab in the tests below.
    EXPECT_EQ(l->Unal->RowData(0), aula);
    EXPECT_EQ(l->Unal->RowData(1), lab);
}

TEST_F(UnavailableTest, AnEmptyListOrNoSelectionAsksForAResource)
{
    // Clearing every flag empties the list, so Edit has no selection to open.
    exec("UPDATE lokale SET inaktiv = 0");
    UnavailableList *l = openList();
    EXPECT_EQ(l->Unal->RowCount(), 0);
    l->Edit->click();
    EXPECT_EQ(sb.lastText(), "Select Resource!");
    EXPECT_EQ(sb.shown().last().title, "Service message");
    EXPECT_FALSE(Forms::isLoaded<EditUnavail>());
}

TEST_F(UnavailableTest, TheListStopsAt2000Rows)
{
    // The recursive CTE counts 1 to 1999 and inserts one flagged item per number, all in the type
    // meeting.
    QString sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1999)"
                  " INSERT INTO lokale (Lokalenavn, lokalinr, inaktiv, inakstart, inakslut)"
                  " SELECT 'Item ' || i, " + QString::number(meeting) + ", 1, 45000, 45001 FROM n";
    exec(sql);
    // With Aula and Lab that makes 2001 flagged items, one more than the list shows.
    EXPECT_EQ(count("lokale", "inaktiv <> 0"), 2001);
    EXPECT_EQ(openList()->Unal->RowCount(), 2000);
}

TEST_F(UnavailableTest, EditOpensTheChosenItemAndOkWritesAndReloads)
{
    UnavailableList *l = openList();
    EditUnavail *e = editRow(l, 1);
    EXPECT_EQ(e->windowTitle(), "Vantix -  Unavailable ressource edit");
    EXPECT_EQ(e->owner(), l);
    EXPECT_EQ(e->Lokalenavn->text(), "Lab");
    EXPECT_FALSE(e->Lokalenavn->isEnabled());
    // One spin step moves the end a day, 45410 to 45411, which the list shows below as 01-05-2024.
    e->cslut->spinUp();
    e->ok->click();
    EXPECT_FALSE(Forms::isLoaded<EditUnavail>());
    EXPECT_EQ(value(QString("SELECT inakslut FROM lokale WHERE lokalenr = %1").arg(lab)).toInt(),
              45411);
    EXPECT_EQ(l->Unal->CellText(1, 5), "01-05-2024");

    // A double click opens the row as Edit does; a cleared flag leaves the list.
    l->Unal->setSelectedRow(0);
    l->Unal_DblClick();
    e = Forms::get<EditUnavail>();
    EXPECT_EQ(e->Lokalenavn->text(), "Aula");
    // Clearing the flag disables the start box while the days stay as they were.
    e->inaktiv->click();
    EXPECT_FALSE(e->cstart->isEnabled());
    // Ok writes the cleared flag, so the list keeps only Lab while Aula's days stay in the file.
    e->ok_Click();
    ASSERT_EQ(l->Unal->RowCount(), 1);
    EXPECT_EQ(l->Unal->RowData(0), lab);
    EXPECT_EQ(value(QString("SELECT inakstart || ' ' || inakslut FROM lokale "
                            "WHERE lokalenr = %1").arg(aula)).toString(),
              "45359 45373");
}

TEST_F(UnavailableTest, AnEndBeforeTheStartIsCorrectedToFourteenDays)
{
    // Each case sets one box to day and expects the resulting pair from..to and whether a message
    // was shown.
    struct Case { const char *name; bool moveEnd; int day; int from; int to; bool told; };
    // With Lab at 45400 to 45410: an end of 45399 becomes 45400 + 14 = 45414, a start of 45411
    // becomes 45410 - 14 = 45396; equal days are accepted without a message.
    const Case cases[] = {
        {"end a day before the start", true, 45399, 45400, 45414, true},
        {"start a day after the end", false, 45411, 45396, 45410, true},
        {"end on the start", true, 45400, 45400, 45400, false},
        {"start on the end", false, 45410, 45410, 45410, false},
    };
    for (const Case &c : cases) {
        // Each round restores Lab's period and reloads the list, since the previous round's Ok
        // stored the corrected days.
        setPeriod(lab, 45400, 45410);
        UnavailableList *l = openList();
        l->Reload();
        EditUnavail *e = editRow(l, 1);
        // Messages from opening the form are dropped so only the correction's message is counted.
        sb.clearShown();
        (c.moveEnd ? e->cslut : e->cstart)->setValue(c.day);
        EXPECT_EQ(e->cstart->value(), c.from) << c.name;
        EXPECT_EQ(e->cslut->value(), c.to) << c.name;
        if (c.told) {
            ASSERT_EQ(sb.shown().size(), 1) << c.name;
            EXPECT_EQ(sb.lastText(), "End date must exceed start date!");
            EXPECT_EQ(sb.shown().last().title, "");
        } else {
            EXPECT_TRUE(sb.shown().isEmpty()) << c.name;
        }
        e->ok_Click();
    }
}

TEST_F(UnavailableTest, ATypedDayIsCheckedOnceWhenTheUserLeavesItsBox)
{
    UnavailableList *l = openList();
    EditUnavail *e = editRow(l, 1);   // Lab, 45400 to 45410
    e->activateWindow();
    // The window is made active so focus changes reach the box's editor as they would for a user.
    QApplication::setActiveWindow(e);
    auto *text = e->cslut->findChild<QLineEdit *>();
    text->setFocus();
    text->setCursorPosition(0);
    sb.clearShown();
    QTest::keyClicks(text, "01042024");   // 2024-04-01, day 45381, typed digit by digit
    EXPECT_EQ(e->cslut->value(), 45381);
    EXPECT_TRUE(sb.shown().isEmpty());
    // Moving focus to the start box runs the check once: 45381 is before 45400, so the end becomes
    // 45400 + 14 = 45414.
    e->cstart->findChild<QLineEdit *>()->setFocus();
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.lastText(), "End date must exceed start date!");
    EXPECT_EQ(e->cslut->value(), 45414);

    // Typed and then Ok at once: checked there, and the form stays to show the correction.
    text->setFocus();
    text->setCursorPosition(0);
    QTest::keyClicks(text, "01042024");
    // Ok shows the second message and corrects to 45414 again; only the next Ok stores it.
    e->ok_Click();
    EXPECT_EQ(sb.shown().size(), 2);
    EXPECT_TRUE(Forms::isLoaded<EditUnavail>());
    e->ok_Click();
    EXPECT_FALSE(Forms::isLoaded<EditUnavail>());
    EXPECT_EQ(value(QString("SELECT inakslut FROM lokale WHERE lokalenr = %1").arg(lab)).toInt(),
              45414);
}

// A longer period that takes in a booking of the item is stored only once the administrator
// agrees; No keeps the form open with the days and the list as it was.
TEST_F(UnavailableTest, APeriodThatHidesABookingIsStoredOnlyWhenTheAdministratorAgrees)
{
    // Booking 7 for Aula falls on day 45380, a week after Aula's stored end of 45373.
    exec(QString("INSERT INTO booking (Bookingnr, Beskrivelse, Bdato, Bstart, Bslut, Bgruppe, "
                 "Lokalenr, kontonr) VALUES (7, 'Board', 45380, 600, 660, %1, %2, 1)")
             .arg(meeting).arg(aula));
    UnavailableList *l = openList();
    EditUnavail *e = editRow(l, 0);   // Aula, 45359 to 45373
    sb.clearShown();
    e->cslut->setValue(45380);
    sb.answer(MsgBox::No);
    e->ok->click();
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_TRUE(sb.lastText().startsWith("1 booking of Aula falls in the unavailable period "
                                         "from 10-03-2024 to 31-03-2024."))
        << sb.lastText().toStdString();
    // Yes and No with the second button, No, as the default.
    EXPECT_EQ(sb.shown()[0].style, MsgBox::YesNo | MsgBox::Question | MsgBox::DefaultButton2);
    EXPECT_TRUE(Forms::isLoaded<EditUnavail>());
    EXPECT_EQ(e->cslut->value(), 45380);
    EXPECT_EQ(value(QString("SELECT inakslut FROM lokale WHERE lokalenr = %1").arg(aula)).toInt(),
              45373);
    EXPECT_EQ(l->Unal->CellText(0, 5), "24-03-2024");

    sb.answer(MsgBox::Yes);
    e->ok->click();
    // Yes brings no further message and stores the end, which the list now shows as 31-03-2024.
    EXPECT_EQ(sb.shown().size(), 2);
    EXPECT_FALSE(Forms::isLoaded<EditUnavail>());
    EXPECT_EQ(value(QString("SELECT inakslut FROM lokale WHERE lokalenr = %1").arg(aula)).toInt(),
              45380);
    EXPECT_EQ(l->Unal->CellText(0, 5), "31-03-2024");
}

TEST_F(UnavailableTest, CheckingSetsBothDaysToTodayAndOpeningCorrectsNothing)
{
    setPeriod(lab, 45500, 45490);   // stored out of order by another program
    UnavailableList *l = openList();
    EditUnavail *e = editRow(l, 1);
    // Opening shows the stored days as they are and tells nothing, even with the start after the
    // end.
    EXPECT_EQ(e->cstart->value(), 45500);
    EXPECT_EQ(e->cslut->value(), 45490);
    EXPECT_TRUE(sb.shown().isEmpty());
    e->inaktiv->click();   // off
    e->inaktiv->click();   // on: today to today, told nothing
    EXPECT_EQ(e->cstart->value(), kToday);
    EXPECT_EQ(e->cslut->value(), kToday);
    EXPECT_TRUE(sb.shown().isEmpty());
}

// Ok checks the period too: one stored out of order is corrected, shown, and then stored.
TEST_F(UnavailableTest, OkCorrectsAPeriodStoredOutOfOrder)
{
    setPeriod(lab, 45500, 45490);
    EditUnavail *e = editRow(openList(), 1);
    // Ok finds the end ten days before the start and sets it to 45500 + 14 = 45514 without writing
    // yet.
    e->ok->click();
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.lastText(), "End date must exceed start date!");
    EXPECT_TRUE(Forms::isLoaded<EditUnavail>());
    EXPECT_EQ(e->cslut->value(), 45514);
    EXPECT_EQ(value(QString("SELECT inakslut FROM lokale WHERE lokalenr = %1").arg(lab)).toInt(),
              45490);
    // The second Ok finds the period in order and stores it.
    e->ok->click();
    EXPECT_FALSE(Forms::isLoaded<EditUnavail>());
    EXPECT_EQ(value(QString("SELECT inakslut FROM lokale WHERE lokalenr = %1").arg(lab)).toInt(),
              45514);
}

// The name is only shown here: an item whose stored name is empty is saved like any other.
TEST_F(UnavailableTest, AnItemWithoutANameIsSavedLikeAnyOther)
{
    // A NULL name is shown by the form as an empty text.
    exec(QString("UPDATE lokale SET Lokalenavn = NULL WHERE lokalenr = %1").arg(lab));
    UnavailableList *l = openList();
    // The first round saves through Ok, the second through the close box; each must close the form
    // without a message.
    for (bool closeBox : {false, true}) {
        int row = 0;
        // The row is looked up by its data because the empty name places Lab in row 0, as the end
        // of the test shows.
        while (l->Unal->RowData(row) != lab)
            ++row;
        EditUnavail *e = editRow(l, row);
        EXPECT_EQ(e->Lokalenavn->text(), "");
        // Each round adds one day: 45410 to 45411, then 45412.
        e->cslut->spinUp();
        sb.clearShown();
        if (closeBox)
            e->close();
        else
            e->ok->click();
        EXPECT_TRUE(sb.shown().isEmpty()) << sb.lastText().toStdString();
        EXPECT_FALSE(Forms::isLoaded<EditUnavail>());
    }
    EXPECT_EQ(value(QString("SELECT inakslut FROM lokale WHERE lokalenr = %1").arg(lab)).toInt(),
              45412);
    // The list shows it, also after the close box.
    EXPECT_EQ(l->Unal->CellText(0, 5), "02-05-2024");
}

TEST_F(UnavailableTest, APrintCarriesTheInstitutionTheCityAndTheDate)
{
    gInstName = "Town Hall";
    gInstCity = "Aarhus";
    QList<PageModel> previews;
    // Each preview's page model is collected here, so the test can read the printed texts.
    Printing::setPreviewHandler(
        [&](const PageModel &model, const QString &) { previews.append(model); });
    UnavailableList *l = openList();
    l->Printbutton->click();
    EXPECT_EQ(l->Unal->PrintTitle(), "Unavailable Resources");
    // Institution and city are separated by three spaces, the city and the date by a comma.
    EXPECT_EQ(l->Unal->PrintSubTitle(), "Town Hall   Aarhus, 10-03-2024");
    EXPECT_EQ(l->Unal->PrintOption(), 2);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].texts().contains("Aula"));
}

} // namespace
