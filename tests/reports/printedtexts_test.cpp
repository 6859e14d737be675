// Every list and report prints its widest realistic values whole, and its dates in the
// settings' date form on a desktop of any language and region.
#include "reportfixture.h"

#include "admin/unavailablelist.h"
#include "bookings/tentbookings.h"
#include "core/generalen.h"
#include "platform/controls/dblist.h"
#include "platform/controls/form.h"
#include "reports/archiveperioddialogs.h"
#include "reports/archivereports.h"
#include "reports/datobookingperiode.h"
#include "reports/enkeltkvitto.h"
#include "reports/gudloebover.h"
#include "reports/kontoudskrift.h"
#include "reports/multikvitto.h"
#include "reports/myboo.h"
#include "reports/overview.h"
#include "reports/reslistadd.h"
#include "reports/reslistdom.h"
#include "reports/reslistsa.h"
#include "reports/todays.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

using namespace Generalen;

namespace {

// Every booking day in addTexts is an offset from this day number, and the expected dates in
// kCases follow from it: kToday + 7 prints as 17-12-2026, and the period totals run from a year
// before it up to it.
constexpr int kToday = 46364;   // 2026-12-10, the fixture's clock

// The texts of a bookingfile that the lists and reports print.
struct Texts
{
    // Only labels the parameter in test names and in PrintTo; it is never written to the
    // bookingfile.
    const char *name;
    // addTexts writes these fields as SQL literals. SetUp copies account, institution,
    // instAddress, instCity, phone and mail into the program's globals, so a report's header is as
    // wide as its rows.
    QString title, account, contact, address, zip, city, phone, mail, user, password;
    QString roomGroup, roomType, room, roomText, furniture;
    QString equipmentGroup, equipmentType, equipment, serial, supplier;
    QString remarks, institution, instAddress, instCity;
};

// The widest values a real institution has: a 40-character title, a phone number with its
// country code, a long mail address and account name.
const Texts kWidest{
    "Widest", "Generalforsamling i Kulturforeningen 2026",
    "Kulturforeningen Østjylland af 1987 ApS", "Marie-Louise Kristensen-Bach",
    "Skt. Clemens Torv 17, 3. th.", "8000", "Aarhus C", "+45 86 12 34 72",
    "marie-louise.kristensen@kulturforening.dk", "marielouise", "Hemmelig1Hemmelig2Hemmelig3",
    "Kulturhuset, Mødelokaler og Sale", "Mødelokaler med projektor",
    "Store Mødesal, Kulturhusets 2. sal", "Lys sal mod haven med udgang til terrassen",
    "Flygel, lærred og lydanlæg", "AV-udstyr til udlån", "Projektorer og lærreder",
    "Projektor Epson EB-L1755U med linse", "X5KF2300154-DK", "Dansk AV-Teknik ApS",
    "Nøgle hentes i receptionen", "Kulturhuset Østjylland", "", "Aarhus C"};

// Texts far longer than any column, in every field: each takes several lines.
const QString kMore = " med en tekst der er meget længere end nogen kolonne kan rumme på én linje";
// Each field is its kWidest value with kMore appended, or a longer value of its own, so no text
// fits its column. Remarks gets kMore twice, and instAddress reuses the account address.
const Texts kLong{
    "Long", "Quarterly board meeting with the auditor and the whole board" + kMore,
    kWidest.account + kMore, kWidest.contact + kMore, kWidest.address + kMore,
    "DK-8000-8200-8210", kWidest.city + kMore,
    "+45 86 12 34 72 / +45 86 12 34 73 / +45 40 11 22 33", "kontakt." + kWidest.mail,
    "marielouisekristensenbach", "Hemmelig1Hemmelig2Hemmelig3Hemmelig4Hemmelig5",
    kWidest.roomGroup + kMore, kWidest.roomType + kMore, kWidest.room + kMore,
    kWidest.roomText + kMore, kWidest.furniture + kMore, kWidest.equipmentGroup + kMore,
    kWidest.equipmentType + kMore, kWidest.equipment + kMore, "X5KF2300154-DK-0000-1111-2222",
    kWidest.supplier + kMore, kWidest.remarks + kMore + kMore, kWidest.institution + kMore,
    kWidest.address + kMore, kWidest.city + kMore};

// Text as an SQL literal.
QString quoted(const QString &text)
{
    // Doubling each single quote keeps the literal closed in the right place: O'Brien becomes
    // 'O''Brien'. The copy is needed because replace changes the string it is called on.
    return "'" + QString(text).replace("'", "''") + "'";
}

// One account with the texts, a room and a piece of equipment with theirs, and one booking of
// each kind that the lists and reports print: a tentative series member today, its head and
// an archived booking last month.
void addTexts(const ReportFixture &f, const Texts &t)
{
    // Account 2 is the one SetUp logs in. The room (Gruppeart 1) is inactive from 46370 to 46380,
    // six and sixteen days after kToday, which the unavailable list prints as 16-12-2026 and
    // 26-12-2026; its fee 1234.5 prints as 1234.50. The equipment (Gruppeart 3) carries 2025-02-12
    // and 2027-03-01, printed as 12-02-2025 and 01-03-2027, and its fee 250 prints as 250.00.
    f.exec({"INSERT INTO Konti (ID, Kontonavn, kontokontakt, Kontoadresse, Kontopnr, Kontoby, "
            "Kontotlf, kontomail, Kontouser, KontoPass, Kontotype, admin) VALUES (2, "
                + quoted(t.account) + ", " + quoted(t.contact) + ", " + quoted(t.address) + ", "
                + quoted(t.zip) + ", " + quoted(t.city) + ", " + quoted(t.phone) + ", "
                + quoted(t.mail) + ", " + quoted(t.user) + ", " + quoted(t.password)
                + ", 'p', 1)",
            "INSERT INTO grptilk (gnr, pnr) VALUES (2, 2)",
            "INSERT INTO overgruppenavne (overgruppenr, OverGruppenavn, Gruppeart) VALUES "
            "(1, " + quoted(t.roomGroup) + ", 1), (2, " + quoted(t.equipmentGroup) + ", 3)",
            "INSERT INTO lokaliteter (Lokalitetsnr, Lokalitetsnavn, Overgruppenr) VALUES "
            "(1, " + quoted(t.roomType) + ", 1), (2, " + quoted(t.equipmentType) + ", 2)",
            "INSERT INTO lokale (lokalenr, Lokalenavn, lokalinr, Gruppeart, maxprs, gebyr, "
            "lokbeskrivelse, Lokfastinv, inaktiv, inakstart, inakslut) VALUES (1, "
                + quoted(t.room) + ", 1, 1, 120, 1234.5, " + quoted(t.roomText) + ", "
                + quoted(t.furniture) + ", 1, 46370, 46380)",
            "INSERT INTO lokale (lokalenr, Lokalenavn, lokalinr, Gruppeart, gebyr, lokfabrikat, "
            "lokmodel, loksernr, lokårgang, Leverandør, Garantislut, levphone, nextservice) "
            "VALUES (2, " + quoted(t.equipment) + ", 2, 3, 250, 'Epson', 'EB-L1755U', "
                + quoted(t.serial) + ", 2024, " + quoted(t.supplier) + ", '2025-02-12', "
                + quoted(t.phone) + ", '2027-03-01')"});
    // Number, day, item, tentative, series number (0: none), table.
    auto book = [&](int nr, int day, int item, bool tentative, int series,
                    const QString &table = "booking") {
        // A series member stores its series number and 1 in gennr and gentagende, so series 100
        // gives "100, 1". A single booking stores NULL and 0.
        const QString seriesValues = series ? QString("%1, 1").arg(series) : "NULL, 0";
        // Each arg fills the lowest remaining placeholders: first the table and an optional
        // Tentative column, then number, title and remarks, then day, then item for both %7
        // places, so Bgruppe equals the item's lokalinr here. The archive table gets neither the
        // Tentative column nor its value. Start 600 and end 1005 are minutes, printed as 10:00 and
        // 16:45.
        f.exec({QString("INSERT INTO %1 (Bookingnr, Beskrivelse, Bemærkninger, Bdato, bstart, "
                        "bslut, Lokalenr, Bgruppe, kontonr, Antalpers, Pris, gennr, "
                        "gentagende%2) VALUES (%3, %4, %5, %6, 600, 1005, %7, %7, 2, 120, "
                        "12345.5, %8%9)")
                    .arg(table, table == "booking" ? ", Tentative" : "")
                    .arg(nr).arg(quoted(t.title), quoted(t.remarks)).arg(day).arg(item)
                    .arg(seriesValues)
                    .arg(table == "booking" ? (tentative ? ", 1" : ", 0") : "")});
    };
    // Bookings 100 and 101 make up series 100, a week apart. The series receipt prints both dates,
    // and the expiring-series list prints the later one, 17-12-2026.
    book(100, kToday, 1, true, 100);
    book(101, kToday + 7, 1, false, 100);
    // The only booking of the equipment; the single receipt prints it by number.
    book(102, kToday, 2, false, 0);
    // Thirty days back in the archive table, inside the year that the period totals cover.
    book(90, kToday - 30, 1, false, 0, "bookingarkiv");
}

using Field = QString Texts::*;

// One list or report: how to print it, and which texts must stand whole in its one preview.
struct PrintCase
{
    const char *name;
    std::function<void()> print;
    std::vector<Field> whole;   // texts of the bookingfile that stand whole on the pages
    QStringList also;           // and the program's own
};

// gtest prints a parameter through a PrintTo overload when one is found, so these show only the
// name instead of the struct's bytes.
void PrintTo(const PrintCase &c, std::ostream *os) { *os << c.name; }
void PrintTo(const Texts &t, std::ostream *os) { *os << t.name; }

// Each test runs once for every pair of print case and text set built by the instantiation below.
class PrintedTextsTest : public ::testing::TestWithParam<std::tuple<PrintCase, Texts>>
{
protected:
    // Runs before each test body, so the bookingfile holds the current parameter's texts before
    // any form opens. The date form dd-mm-yyyy set here is the form every expected date in kCases
    // is written in.
    void SetUp() override
    {
        const Texts &t = texts();
        addTexts(f, t);
        gDateFormat = "dd-mm-yyyy";
        gUserNo = 2;
        gUserName = t.account;
        gIsAdmin = true;
        gInstName = t.institution;
        gInstAddress = t.instAddress;
        gInstCity = t.instCity;
        gInstPhone = t.phone;
        gInstMail = t.mail;
    }
    // Forms are unloaded before the locale is restored, so none carries into the next test, which
    // starts again with the system locale and reset globals.
    void TearDown() override
    {
        Forms::unloadAll();
        QLocale::setDefault(QLocale::system());
        resetState();
    }
    // The text set of the current parameter, the second member of its tuple.
    static const Texts &texts() { return std::get<1>(GetParam()); }
    // The pages of one print on a desktop of the given locale.
    PageModel printUnder(const QLocale &desktop)
    {
        // Sets the locale that default-constructed QLocale objects use from here on; the test
        // calls this twice with different locales and compares the two prints.
        QLocale::setDefault(desktop);
        // Cleared so that the count below sees only this print's previews.
        f.capture.previews.clear();
        std::get<0>(GetParam()).print();
        // Unloading here makes the second print build its forms afresh under the new default
        // locale.
        Forms::unloadAll();
        // Zero or several previews fail the test. The empty page model returned then makes the
        // later comparisons fail as well, instead of reading a preview that is not there.
        if (f.capture.previews.size() != 1) {
            ADD_FAILURE() << "previews shown: " << f.capture.previews.size();
            return {};
        }
        return f.capture.previews.first();
    }

    ReportFixture f;
};

// Every text shows whole in its box (a longer one on more lines, in a box grown to hold them)
// and runs into no other: what stands below a grown box moved down.
TEST_P(PrintedTextsTest, EveryTextIsWholeAndTheDatesFollowTheSettingsUnderAnyLocale)
{
    const PrintCase &c = std::get<0>(GetParam());
    const PageModel us = printUnder(QLocale(QLocale::English, QLocale::UnitedStates));
    // Each is compared with an empty list, so a failure prints whatever texts the fixture
    // returned.
    EXPECT_EQ(cutTexts(us), QStringList());
    EXPECT_EQ(overlappingTexts(us), QStringList());
    const QStringList printed = us.texts();
    // The program's own texts come first, then the chosen fields of the current text set, read
    // through the member pointers.
    QStringList whole = c.also;
    for (Field field : c.whole)
        whole.append(texts().*field);
    // QStringList::contains matches whole entries exactly, so a text shown only in part does not
    // count. On failure, all printed texts are listed, joined by bars.
    for (const QString &text : whole)
        EXPECT_TRUE(printed.contains(text))
            << text.toStdString() << " in " << printed.join(" | ").toStdString();
    // The Danish print must give exactly the US texts. Dates stay in the settings' form, and a
    // total such as 12,345.50 keeps its grouping, although the two locales write dates and
    // decimals differently.
    const PageModel danish = printUnder(QLocale(QLocale::Danish, QLocale::Denmark));
    EXPECT_EQ(danish.texts(), printed);
}

// Each entry opens its form or report through Forms::get or Reports::get and starts printing. The
// fixed texts follow from addTexts: PeriodTotals covers the year up to kToday and prints the price
// 12345.5 grouped as 12,345.50.
const PrintCase kCases[] = {
    {"MyBookings", [] { Forms::get<myboo>()->Printbutton_Click(); },
     {&Texts::title, &Texts::room, &Texts::account}, {"10-12-2026", "10:00", "16:45"}},
    {"TodaysBookings", [] { Forms::get<Todays>()->Printbutton_Click(); },
     {&Texts::room, &Texts::account, &Texts::phone}, {"Bookings on 10-12-2026"}},
    {"ExpiringSeries", [] { Forms::get<gudløbover>()->Printbutton_Click(); },
     {&Texts::title, &Texts::room, &Texts::account, &Texts::phone}, {"17-12-2026"}},
    {"TentativeBookings", [] { Forms::get<TentBookings>()->Printbutton_Click(); },
     {&Texts::room, &Texts::account, &Texts::phone}, {"10-12-2026"}},
    {"UnavailableResources", [] { Forms::get<UnavailableList>()->Printbutton_Click(); },
     {&Texts::room, &Texts::roomType, &Texts::roomGroup}, {"16-12-2026", "26-12-2026"}},
    {"BookingOverview", [] { Forms::get<datobookingperiode>()->uds_Click(); },
     {&Texts::title, &Texts::room, &Texts::account, &Texts::phone, &Texts::roomGroup,
      &Texts::roomType},
     {"Thursday", "10-12-2026", "10-12-2026 / 17-12-2026"}},
    {"PeriodTotals", [] { Forms::get<datoarkivperiodeht>()->Kommandoknap22_Click(); },
     {&Texts::room, &Texts::roomGroup, &Texts::roomType},
     {"Period: 10-12-2025  -  10-12-2026", "12,345.50"}},
    {"PeriodDetails",
     [] {
         // Account number 2 is bound to knr before the command button runs, so the details cover
         // the account that holds the bookings.
         auto *dialog = Forms::get<datoarkivperiodeAC>();
         dialog->knr->setBoundText(2);
         dialog->Kommandoknap22_Click();
     },
     {&Texts::room, &Texts::account}, {}},
    {"DomesticResources", [] { Reports::get<ResListDom>()->Show(); },
     {&Texts::room, &Texts::roomText, &Texts::furniture, &Texts::roomGroup, &Texts::roomType},
     {"1234.50"}},
    {"StandAloneResources", [] { Reports::get<ResListSA>()->Show(); },
     {&Texts::equipment, &Texts::serial, &Texts::supplier, &Texts::phone,
      &Texts::equipmentGroup, &Texts::equipmentType},
     {"250.00", "12-02-2025", "01-03-2027"}},
    {"AccountList", [] { Reports::get<kontoudskrift>()->Show(); },
     {&Texts::account, &Texts::contact, &Texts::phone, &Texts::mail, &Texts::user,
      &Texts::password},
     {"Password"}},
    {"SingleReceipt",
     [] {
         // Booking 102 is the equipment booking, so the receipt names the equipment rather than
         // the room.
         auto *r = Reports::get<enkeltkvitto>();
         r->setBookingnr("102");
         r->Show();
     },
     {&Texts::title, &Texts::account, &Texts::contact, &Texts::address, &Texts::phone,
      &Texts::mail, &Texts::equipment, &Texts::remarks},
     {"10-12-2026", "12345.50"}},
    {"SeriesReceipt",
     [] {
         // Series 100 holds bookings 100 and 101, so both of their dates print.
         auto *r = Reports::get<multikvitto>();
         r->setGennr("100");
         r->Show();
     },
     {&Texts::title, &Texts::account, &Texts::contact, &Texts::address, &Texts::phone,
      &Texts::mail, &Texts::room, &Texts::remarks},
     {"10-12-2026", "17-12-2026"}},
};

// Combine gives 13 cases times 2 text sets, 26 instances of the test.
INSTANTIATE_TEST_SUITE_P(
    ListsAndReports, PrintedTextsTest,
    ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(kWidest, kLong)),
    [](const auto &info) {
        // Gives names such as SingleReceipt_Long. Both parts hold only letters, and gtest allows
        // only letters, digits and underscores in these names.
        return std::string(std::get<0>(info.param).name) + "_"
               + std::get<1>(info.param).name;
    });

} // namespace
