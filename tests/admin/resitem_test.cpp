/*
 * Tests the resource item forms: the room form and the equipment form, their add forms, and their
 * read-only view forms. SetUp adds two rooms under one type and one equipment item under another,
 * and gives the equipment item a homebase and a warranty end. openOn shows a form and moves it to
 * an item. period reads the item's unavailable flag, start and end from the file, so checks can
 * tell what Ok stored from what the form shows.
 */
#include "resourcefixture.h"

#include "admin/resourceitemform.h"
#include "core/generalen.h"
#include "platform/controls/datecalendar.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/dblist.h"
#include "platform/controls/form.h"
#include "platform/controls/maskededit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Generalen;

namespace {

class ItemFormsTest : public ResourceTest
{
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        // Aula and Lab share the Meeting type, and Beamer belongs to Screens.
        meeting = addType("Meeting", addGroup("Rooms"));
        aula = addItem("Aula", meeting);
        lab = addItem("Lab", meeting);
        screens = addType("Screens", addGroup("Gear", 2), 2);
        beamer = addItem("Beamer", screens, 2);
        // Homebase 3 is created so the equipment form's homebase box has a name to show for
        // Beamer.
        exec(QString("INSERT INTO Homebases (ID, Homebase) VALUES (3, 'Basement')"));
        exec(QString("UPDATE lokale SET ID = 3, Garantislut = '2025-06-30 00:00:00' "
                     "WHERE lokalenr = %1").arg(beamer));
    }
    template<typename F>
    F *openOn(int32_t item)
    {
        F *f = Forms::get<F>();
        f->Show();
        // A failed positioning fails the test, but the form is still returned.
        EXPECT_TRUE(f->position(QString("lokalenr = %1").arg(item)));
        return f;
    }
    QString period(int32_t item)
    {
        // The result reads flag, start and end, for example "1 45359 45373". A NULL day reads "-".
        return value(QString("SELECT inaktiv || ' ' || IFNULL(inakstart, '-') || ' ' || "
                             "IFNULL(inakslut, '-') FROM lokale WHERE lokalenr = %1").arg(item))
            .toString();
    }
    int32_t meeting = 0, aula = 0, lab = 0, screens = 0, beamer = 0;
};

// Runs once on the room form and once on the equipment form. Checking the unavailable box enables
// the date boxes and presets an end 14 days after the start (45373 − 45359 = 14), and Ok stores
// them. Unchecking stores flag 0 and keeps both days.
TEST_F(ItemFormsTest, CheckingUnavailablePresetsTwoWeeksAndUncheckingKeepsTheDays)
{
    for (bool domestic : {true, false}) {
        ResourceItemForm *f = domestic ? static_cast<ResourceItemForm *>(openOn<resitemL>(aula))
                                       : openOn<ResitemA>(beamer);
        const int32_t item = domestic ? aula : beamer;
        EXPECT_FALSE(f->cstart->isEnabled());
        f->inaktiv->click();
        EXPECT_TRUE(f->cstart->isEnabled());
        EXPECT_EQ(f->cstart->value(), 45359);
        EXPECT_EQ(f->cslut->value(), 45373);
        f->Luk->click();
        EXPECT_EQ(period(item), "1 45359 45373");

        f = domestic ? static_cast<ResourceItemForm *>(openOn<resitemL>(item))
                     : openOn<ResitemA>(item);
        EXPECT_TRUE(f->cslut->isEnabled());   // it follows the row it was moved to
        f->inaktiv->click();
        EXPECT_FALSE(f->cslut->isEnabled());
        f->Luk->click();
        EXPECT_EQ(period(item), "0 45359 45373");
    }
}

TEST_F(ItemFormsTest, OpeningAnItemChangesNothingItShows)
{
    // Stores a period in force whose end lies before its start.
    exec(QString("UPDATE lokale SET inaktiv = 1, inakstart = 45000, inakslut = 44990 "
                 "WHERE lokalenr = %1").arg(lab));
    auto *f = openOn<resitemL>(lab);
    EXPECT_TRUE(f->inaktiv->isChecked());
    EXPECT_EQ(f->cstart->value(), 45000);
    EXPECT_EQ(f->cslut->value(), 44990);   // shown as stored
    // Showing the stored values does not mark the record as changed.
    EXPECT_FALSE(f->Data1.isDirty());
    EXPECT_EQ(f->gebyr->text(), "150.00");
    EXPECT_TRUE(sb.shown().isEmpty());
    // Ok corrects a period in force that ends before it starts, and shows it before it closes.
    f->Luk->click();
    EXPECT_EQ(sb.lastText(), "End date must exceed start date!");
    EXPECT_TRUE(f->isVisible());
    // The first Ok sets the end to the start plus 14 days (45000 + 14 = 45014) and stops with a
    // message, so the file still holds 44990. The second Ok stores the corrected day.
    EXPECT_EQ(f->cslut->value(), 45014);
    EXPECT_EQ(period(lab), "1 45000 44990");
    f->Luk->click();
    EXPECT_EQ(period(lab), "1 45000 45014");
    // The second Ok shows no further message.
    EXPECT_EQ(sb.shown().size(), 1);
}

// The item forms keep the end of the period from lying before its start, as the unavailable
// list's form does: a spin or a pick that would put it there is corrected with the message.
TEST_F(ItemFormsTest, APeriodThatWouldEndBeforeItStartsIsCorrected)
{
    for (bool domestic : {true, false}) {
        const int32_t item = domestic ? aula : beamer;
        exec(QString("UPDATE lokale SET inaktiv = 1, inakstart = 45400, inakslut = 45400 "
                     "WHERE lokalenr = %1").arg(item));
        ResourceItemForm *f = domestic ? static_cast<ResourceItemForm *>(openOn<resitemL>(item))
                                       : openOn<ResitemA>(item);
        sb.clearShown();
        // The spin would set the end to 45399. It is corrected to 45400 + 14 = 45414.
        f->cslut_Spin(true);   // the day before the start
        ASSERT_EQ(sb.shown().size(), 1);
        EXPECT_EQ(sb.lastText(), "End date must exceed start date!");
        EXPECT_EQ(f->cslut->value(), 45414);
        f->cstart_DropDown();
        // A picked start of 45420 lies after the end of 45414. It is refused with a second message
        // and the start stays 45400.
        f->ctDateST->setValue(45420);   // picked after the end
        f->ctDateST_DateChange();
        EXPECT_EQ(sb.shown().size(), 2);
        EXPECT_EQ(f->cstart->value(), 45400);
        f->Luk->click();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(period(item), "1 45400 45414");
    }
}

// A period in force that hides bookings of the item is stored only once the administrator has
// been told how many and agreed; No keeps the form open with the days. A period without
// bookings, an unchanged one and a cleared flag pass without a word.
TEST_F(ItemFormsTest, APeriodThatHidesBookingsIsStoredOnlyWhenTheAdministratorAgrees)
{
    for (bool domestic : {true, false}) {
        SCOPED_TRACE(domestic ? "room" : "equipment");
        const int32_t item = domestic ? aula : beamer;
        const int32_t type = domestic ? meeting : screens;
        const QString name = domestic ? "Aula" : "Beamer";
        // Bookings are cleared on each pass, so each form counts only the four rows inserted
        // below.
        exec("DELETE FROM booking");
        // A single booking and a series date in the two weeks, one after them, one of another
        // item.
        exec(QString("INSERT INTO booking (Bookingnr, Beskrivelse, Bdato, Bstart, Bslut, Bgruppe, "
                     "Lokalenr, kontonr, gennr, gentagende) VALUES "
                     "(1, 'Single', %1, 600, 660, %2, %3, 1, NULL, 0), "
                     "(2, 'Series', %4, 600, 660, %2, %3, 1, 2, 1), "
                     "(3, 'Later', %5, 600, 660, %2, %3, 1, NULL, 0), "
                     "(4, 'Other', %1, 600, 660, %6, %7, 1, NULL, 0)")
                 .arg(kToday + 2).arg(type).arg(item).arg(kToday + 9).arg(kToday + 20)
                 .arg(meeting).arg(lab));
        ResourceItemForm *f = domestic ? static_cast<ResourceItemForm *>(openOn<resitemL>(item))
                                       : openOn<ResitemA>(item);
        sb.clearShown();
        f->inaktiv->click();   // today to today + 14
        // No is the answer given to the question that Ok raises.
        sb.answer(MsgBox::No);
        f->Luk->click();
        ASSERT_EQ(sb.shown().size(), 1);
        EXPECT_EQ(sb.lastText(),
                  "2 bookings of " + name + " fall in the unavailable period from 10-03-2024 "
                  "to 24-03-2024. While the item is unavailable, the day view shows neither the "
                  "item nor these bookings on those days.\n\nMark the item unavailable all "
                  "the same?");
        EXPECT_EQ(sb.shown()[0].title, "Unavailable resource");
        EXPECT_EQ(sb.shown()[0].style,
                  MsgBox::YesNo | MsgBox::Question | MsgBox::DefaultButton2);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->inaktiv->isChecked());
        EXPECT_EQ(f->cstart->value(), kToday);
        EXPECT_EQ(f->cslut->value(), kToday + 14);
        // After No, the file still holds no period.
        EXPECT_EQ(period(item), "0 - -");

        // A period of one of the two: the count follows the days.
        f->cslut->setValue(kToday + 5);
        sb.answer(MsgBox::Yes);
        f->Luk->click();
        ASSERT_EQ(sb.shown().size(), 2);
        EXPECT_TRUE(sb.lastText().startsWith("1 booking of " + name + " falls in the "
                                             "unavailable period from 10-03-2024 to "
                                             "15-03-2024."))
            << sb.lastText().toStdString();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(period(item), QString("1 %1 %2").arg(kToday).arg(kToday + 5));

        // Another box changed under the stored period, or the period cleared: no question.
        f = domestic ? static_cast<ResourceItemForm *>(openOn<resitemL>(item))
                     : openOn<ResitemA>(item);
        f->lokbeskrivelse->setText("Second floor");
        f->Luk->click();
        // The count stays at 2, so no new question was asked.
        EXPECT_EQ(sb.shown().size(), 2);
        EXPECT_FALSE(f->isVisible());
        f = domestic ? static_cast<ResourceItemForm *>(openOn<resitemL>(item))
                     : openOn<ResitemA>(item);
        // Unchecking stores flag 0 and keeps the stored days.
        f->inaktiv->click();
        f->Luk->click();
        EXPECT_EQ(sb.shown().size(), 2);
        EXPECT_EQ(period(item), QString("0 %1 %2").arg(kToday).arg(kToday + 5));
    }
    // An item without bookings in the period.
    const int32_t hall = addItem("Hall", meeting);
    auto *f = openOn<resitemL>(hall);
    sb.clearShown();
    f->inaktiv->click();
    f->Luk->click();
    EXPECT_TRUE(sb.shown().isEmpty()) << sb.lastText().toStdString();
    EXPECT_EQ(period(hall), QString("1 %1 %2").arg(kToday).arg(kToday + 14));
}

TEST_F(ItemFormsTest, ThePopUpCalendarAndTheSpinsMoveTheDay)
{
    exec(QString("UPDATE lokale SET inaktiv = 1, inakstart = 45000, inakslut = 45010 "
                 "WHERE lokalenr = %1").arg(aula));
    auto *f = openOn<resitemL>(aula);
    // The pop-up calendar stays hidden until the drop-down is used.
    EXPECT_TRUE(f->ctDateST->isHidden());
    f->cstart_DropDown();
    ASSERT_FALSE(f->ctDateST->isHidden());
    EXPECT_EQ(f->ctDateST->value(), 45000);
    f->cstart_DropDown();
    EXPECT_TRUE(f->ctDateST->isHidden());   // a second drop-down closes it

    f->cslut_DropDown();
    // Picking a day closes the calendar and writes that day into the end box.
    f->ctDateSL->pick(QDate(2024, 3, 20));
    EXPECT_TRUE(f->ctDateSL->isHidden());
    EXPECT_EQ(f->cslut->value(), 45369);
    f->cslut->spinDown();
    // Each spin moves the day by one: the end goes down by one and the start goes up by one.
    EXPECT_EQ(f->cslut->value(), 45368);
    f->cstart->spinUp();
    EXPECT_EQ(f->cstart->value(), 45001);
    f->Luk->click();
    EXPECT_EQ(period(aula), "1 45001 45368");
}

TEST_F(ItemFormsTest, AnItemNamedByABookingOrAnArchivedBookingIsNotDeleted)
{
    // One booking is added for Aula and an archived one for Lab.
    addBooking(aula, meeting);
    addBooking(lab, meeting, true);
    for (int32_t item : {aula, lab}) {
        auto *f = openOn<resitemL>(item);
        f->del->click();
        EXPECT_EQ(sb.lastText(), "Unable to delete resource with underlaying bookings ! !");
        EXPECT_EQ(sb.shown().last().title, "");
        EXPECT_EQ(sb.shown().last().style, int(MsgBox::Exclamation));
        f->Unload();
    }
    // All three items remain.
    EXPECT_EQ(count("lokale"), 3);

    // An item without bookings goes after Yes; the form then shows the next item.
    auto *f = openOn<resitemL>(aula);
    // The same form is moved to Lab. Clearing the archive leaves Lab with no bookings, and Yes
    // confirms the delete.
    ASSERT_TRUE(f->position(QString("lokalenr = %1").arg(lab)));
    exec(QString("DELETE FROM bookingarkiv"));
    sb.answer(MsgBox::Yes);
    f->DeleteResourceItem();
    EXPECT_EQ(sb.lastText(), "Confirm deletion ?");
    EXPECT_EQ(count("lokale", QString("lokalenr = %1").arg(lab)), 0);
    // After the delete, the form shows the next item, Beamer.
    EXPECT_EQ(f->Lokalenavn->text(), "Beamer");
}

TEST_F(ItemFormsTest, CancelDropsANewItemAndRestoresAStoredOne)
{
    auto *add = Forms::get<ResitemAD>();
    add->Show();
    // The new record is preset with the type and the kind of item, and the type box is locked.
    add->addNew({{"lokalinr", screens}, {"Gruppeart", 3}});
    EXPECT_EQ(add->gruppeart->text(), "3");
    EXPECT_FALSE(add->lokalinr->isEnabled());
    add->Lokalenavn->setText("Mixer");
    add->Canc->click();
    EXPECT_FALSE(Forms::isLoaded<ResitemAD>());
    // Still three items, so Mixer was not written.
    EXPECT_EQ(count("lokale"), 3);

    auto *f = openOn<ResitemA>(beamer);
    EXPECT_EQ(f->DBCombo1->Text(), "Basement");
    EXPECT_EQ(f->warrenty->text(), "30-06-2025");
    f->Lokalenavn->setText("Projector");
    // On a stored item, Cancel restores the stored values and keeps the form open.
    f->Canc->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Lokalenavn->text(), "Beamer");

    // A new item without a name is refused, also by the window's close box.
    auto *room = Forms::get<resitemLAD>();
    room->Show();
    room->addNew({{"lokalinr", meeting}, {"Gruppeart", 1}});
    // Closing a new item without a name is refused just as Ok would be, and the form stays loaded.
    room->close();
    EXPECT_TRUE(Forms::isLoaded<resitemLAD>());
    EXPECT_EQ(sb.lastText(), "Resourcename can't be empty. Fill in or cancel the operation.");
    room->Lokalenavn->setText("Studio");
    room->gebyr->setValue(99.5);
    room->maxprs->setText("12");
    room->Luk->click();
    // The stored values are the fee, the capacity and the Meeting type preset by addNew.
    EXPECT_EQ(value("SELECT gebyr || ' ' || maxprs || ' ' || lokalinr FROM lokale "
                    "WHERE Lokalenavn = 'Studio'").toString(),
              QString("99.5 12 %1").arg(meeting));
}

// A fee per hour is typed with a decimal point or a comma; a minus, or a comma in the capacity,
// is refused with a message and never dropped without a word; Enter stores the numbers typed.
TEST_F(ItemFormsTest, FeesAndCapacityTakeAPointOrACommaAndRefuseAMinus)
{
    auto *room = openOn<resitemL>(aula);
    room->gebyr->selectAll();
    // A minus is refused as soon as it is typed.
    QTest::keyClicks(room->gebyr, "-");
    EXPECT_EQ(sb.lastText(), "Fee/hour cannot be negative: type the number without a minus.");
    room->gebyr->selectAll();
    // A comma serves as the decimal mark, and 1234,5 is stored as 1234.5.
    QTest::keyClicks(room->gebyr, "1234,5");
    room->maxprs->selectAll();
    QTest::keyClicks(room->maxprs, "12,");
    EXPECT_EQ(sb.lastText(), "Capacity must be a whole number, such as 12.");
    EXPECT_EQ(sb.shown().size(), 2);
    // The capacity keeps the rejected text as typed.
    EXPECT_EQ(room->maxprs->text(), "12,");
    // Ok refuses the capacity until it is a whole number.
    QTest::keyClick(room->gebyr, Qt::Key_Return);
    ASSERT_TRUE(Forms::isLoaded<resitemL>());
    EXPECT_EQ(sb.shown().size(), 3);
    EXPECT_EQ(room->maxprs->selectedText(), "12,");   // selected, to be typed over
    QTest::keyClicks(room->maxprs, "12");
    QTest::keyClick(room->gebyr, Qt::Key_Return);
    EXPECT_FALSE(Forms::isLoaded<resitemL>());
    EXPECT_EQ(value(QString("SELECT gebyr || ' ' || maxprs FROM lokale WHERE lokalenr = %1")
                        .arg(aula))
                  .toString(),
              "1234.5 12");

    auto *gear = openOn<ResitemA>(beamer);
    gear->gebyr->selectAll();
    QTest::keyClicks(gear->gebyr, "87,25");
    QTest::keyClick(gear->gebyr, Qt::Key_Return);
    EXPECT_FALSE(Forms::isLoaded<ResitemA>());
    EXPECT_EQ(value(QString("SELECT gebyr FROM lokale WHERE lokalenr = %1").arg(beamer)).toDouble(),
              87.25);
    // Still three messages: the equipment form accepted 87,25 without a word.
    EXPECT_EQ(sb.shown().size(), 3);
}

// The fee an hour is money on both kinds of item form: a thousands separator, whichever
// mark, is refused by Ok and the item keeps its fee.
TEST_F(ItemFormsTest, AFeeWithAThousandsSeparatorIsRefused)
{
    const char ambiguous[] = "Fee/hour: 1.250 may mean 1250 or 1.250. Type the number without "
                             "a thousands separator.";
    const char nan[] = "Fee/hour must be a number, such as 1250.50 or 1250,50, without "
                       "thousands separators.";
    struct Case { const char *typed; const char *message; };
    // Both inputs are tried on both forms. Each pass resets the fee to 40, so the file shows that
    // a refused Ok stored nothing.
    for (const Case &c : {Case{"1.250", ambiguous}, Case{"1.250,50", nan}}) {
        for (const bool domestic : {true, false}) {
            SCOPED_TRACE(std::string(c.typed) + (domestic ? " room" : " gear"));
            sb.clearShown();
            const int32_t item = domestic ? aula : beamer;
            exec(QString("UPDATE lokale SET gebyr = 40 WHERE lokalenr = %1").arg(item));
            ResourceItemForm *f = domestic ? static_cast<ResourceItemForm *>(openOn<resitemL>(item))
                                           : openOn<ResitemA>(item);
            EXPECT_TRUE(f->gebyr->isMoney());
            f->gebyr->selectAll();
            QTest::keyClicks(f->gebyr, c.typed);
            QTest::keyClick(f->gebyr, Qt::Key_Return);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(sb.lastText(), c.message);
            EXPECT_EQ(f->gebyr->text(), c.typed);
            EXPECT_EQ(value(QString("SELECT gebyr FROM lokale WHERE lokalenr = %1").arg(item))
                          .toDouble(),
                      40.0);
            f->gebyr->selectAll();
            QTest::keyClicks(f->gebyr, "1250");
            QTest::keyClick(f->gebyr, Qt::Key_Return);
            EXPECT_FALSE(f->isVisible());
            EXPECT_EQ(value(QString("SELECT gebyr FROM lokale WHERE lokalenr = %1").arg(item))
                          .toDouble(),
                      1250.0);
        }
    }
}

TEST_F(ItemFormsTest, TheViewFormsLockEveryBoxAndWriteNothing)
{
    // A user who is not an administrator opens the view forms.
    gIsAdmin = false;
    for (bool domestic : {true, false}) {
        ResourceItemForm *f = domestic
                                  ? static_cast<ResourceItemForm *>(openOn<resitemLView>(aula))
                                  : openOn<ResitemAView>(beamer);
        EXPECT_EQ(f->windowTitle(), domestic ? "Vantix - View Domestic Resuorce"
                                             : "Vantix  - View  Add-On/Stand-Alone Ressuorce");
        // Every line edit is read-only or disabled.
        for (QLineEdit *e : f->findChildren<QLineEdit *>())
            EXPECT_TRUE(e->isReadOnly() || !e->isEnabled()) << e->objectName().toStdString();
        EXPECT_FALSE(f->inaktiv->isEnabled());
        EXPECT_FALSE(f->cstart->isEnabled());
        // The view forms have no Cancel or Delete button, so both pointers are null.
        EXPECT_EQ(f->Canc, nullptr);
        EXPECT_EQ(f->del, nullptr);
        if (!domestic) {
            EXPECT_FALSE(f->Homeb->isEnabled());
            EXPECT_FALSE(f->warrenty->isEnabled());
        }
        // Text and check state are set in code, past the locks. Ok closes the form, and the count
        // below shows nothing was written.
        f->Lokalenavn->setText("Mine");
        f->inaktiv->setChecked(true);
        f->Luk->click();
        EXPECT_FALSE(f->isVisible());
    }
    EXPECT_EQ(count("lokale", "Lokalenavn = 'Mine' OR inaktiv <> 0"), 0);
}

} // namespace
