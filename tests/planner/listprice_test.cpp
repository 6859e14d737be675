// Under list price a booking's stored price follows its item and times, whatever writes it
// (typed, moved, resized, pasted):
// what the daily archiving copies into the archive, and the period reports add up, is the list
// price, also of a booking never opened in the booking form.
#include "plannerfixture.h"

#include "core/generalen.h"
#include "core/start.h"
#include "fixtures/sqlhelpers.h"
#include "planner/calendar.h"
#include "planner/calmdag.h"
#include "platform/controls/plannergrid.h"

using namespace Generalen;

namespace {

class ListPriceTest : public TwoRoomsTest
{
protected:
    void SetUp() override
    {
        TwoRoomsTest::SetUp();
        exec(QString("UPDATE lokale SET gebyr = 100 WHERE lokalenr = %1").arg(aula));
        exec(QString("UPDATE lokale SET gebyr = 150 WHERE lokalenr = %1").arg(lab));
    }
    double price(int32_t nr) { return field(nr, "Pris").toDouble(); }
    // Runs the daily archiving as on the first of the next month; the archived prices by number.
    QMap<qlonglong, double> archive()
    {
        sb.setNow(QDateTime(QDate(2024, 2, 1), QTime(8, 0)));
        gArchiveDelay = 3;
        gDeleteDelay = 3650;
        gLastArchiveDate = QDateTime(QDate(2024, 1, 31), QTime(0, 0));
        EXPECT_TRUE(start::RunDailyArchiving());
        QMap<qlonglong, double> prices;
        for (qlonglong nr : sqlNumbers(file, "SELECT Bookingnr FROM bookingarkiv"))
            prices[nr] = sqlValue(file, QString("SELECT Pris FROM bookingarkiv WHERE Bookingnr "
                                                "= %1").arg(nr)).toDouble();
        return prices;
    }
};

} // namespace

TEST_F(ListPriceTest, TypedMovedAndResizedBookingsAreArchivedAtTheirListPrice)
{
    // An agreed price is never touched.
    addBooking(1, type, aula, gCurrentDay, 480, 540, "Agreed");
    exec("UPDATE booking SET bvpris = 2, Pris = 55 WHERE Bookingnr = 1");

    auto *cal = Forms::get<Calendar>();
    PlannerGrid &day = *cal->cc;
    typeItem(day, 1, 600, 690, "Typed");   // 500: 1.5 hours of Aula round to 2
    EXPECT_EQ(price(500), 200);
    typeItem(day, 1, 720, 780, "Moved");   // 501: moved to Lab, 150 an hour
    EXPECT_EQ(price(501), 100);
    moveItem(day, int(keys(day).indexOf("501")) + 1, 2, 720, 780);
    EXPECT_EQ(price(501), 150);
    typeItem(day, 1, 900, 960, "Resized");   // 502: three hours
    moveItem(day, int(keys(day).indexOf("502")) + 1, 1, 900, 1080);
    EXPECT_EQ(price(502), 300);
    moveItem(day, int(keys(day).indexOf("1")) + 1, 2, 480, 660);
    EXPECT_EQ(price(1), 55);
    // Pasted: a copy of 500 onto Lab (503), and 502 cut and pasted onto Lab.
    day.SetSelectedItem(int(keys(day).indexOf("500")) + 1);
    gPasteMode = 2;
    cal->CopyBookingToClipboard();
    day.SetSelection(2, 960, 990);
    cal->PasteBookingCommand();
    EXPECT_EQ(price(503), 300);
    day.SetSelectedItem(int(keys(day).indexOf("502")) + 1);
    gPasteMode = 1;
    cal->CopyBookingToClipboard();
    day.SetSelection(2, 480, 510);
    cal->PasteBookingCommand();
    EXPECT_EQ(price(502), 450);
    cal->Unload();

    auto *week = Forms::get<CalMdag>();
    PlannerGrid &grid = *week->dd;
    typeItem(grid, 4, 600, 660, "Week");   // 504
    moveItem(grid, int(keys(grid).indexOf("504")) + 1, 4, 600, 780);
    EXPECT_EQ(price(504), 300);
    week->Unload();
    EXPECT_TRUE(sb.shown().isEmpty()) << sb.lastText().toStdString();

    EXPECT_EQ(archive(), (QMap<qlonglong, double>{{1, 55},
                                                  {500, 200},
                                                  {501, 150},
                                                  {502, 450},
                                                  {503, 300},
                                                  {504, 300}}));
}
