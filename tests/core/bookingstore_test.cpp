// The booking store: each write checked, in its transaction, against what another copy of the
// program (here a second connection) committed between this copy's read and its write.
#include "fixtures/sandbox.h"

#include "core/bookingstore.h"
#include "core/generalen.h"
#include "fixtures/sqlhelpers.h"

#include <gtest/gtest.h>

using namespace Generalen;
using BookingStore::Booking;
using BookingStore::Check;
using BookingStore::Field;
using BookingStore::Result;

namespace {

// Each test gets a new bookingfile holding one resource type, the items Aula (fee 100) and Lab
// (fee 150), two accounts and booking 7, a one-hour Choir on Aula. execSql and sqlValue act here
// as the second copy, writing to the file between this copy's read and its write.
class BookingStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetState();
        file = sandbox.newBookingfile("store.mdb");
        // The differences texts below show dates in this format.
        gDateFormat = "dd-mm-yyyy";
        exec("INSERT INTO lokaliteter (Lokalitetsnr, Lokalitetsnavn) VALUES (1, 'Meeting')");
        exec("INSERT INTO lokale (lokalenr, Lokalenavn, lokalinr, gebyr) VALUES "
             "(10, 'Aula', 1, 100), (11, 'Lab', 1, 150)");
        exec("INSERT INTO Konti (ID, Kontonavn) VALUES (2, 'Anna Berg'), (3, 'Ben Holm')");
        exec("INSERT INTO booking (Bookingnr, Beskrivelse, Bdato, bstart, bslut, Bgruppe, "
             "Lokalenr, kontonr, curacname, Pris) VALUES (7, 'Choir', 45000, 600, 660, 1, 10, 2, "
             "'Anna Berg', 100)");
        // New bookings are numbered from 500: Add gives 500 and AddSeries gives 500, 501 and 502.
        // A refused write leaves nextkey at 500, so it uses up no number.
        exec("UPDATE næstenøgle SET nextkey = 500");
    }
    void TearDown() override { resetState(); }

    void exec(const QString &sql) { execSql(file, sql); }
    // Reads one field of one stored booking straight from the file. The field name goes in double
    // quotes as an SQL identifier.
    QVariant stored(int nr, const QString &field)
    {
        return sqlValue(file, QString("SELECT \"%1\" FROM booking WHERE Bookingnr = %2")
                                  .arg(field)
                                  .arg(nr));
    }
    // Booking 7 as a copy read it.
    static Booking asRead()
    {
        // Matches the row SetUp inserted. Bemærkninger is read as null. bvpris 1 is the list
        // price, which the differences text calls "List price", against 2, "Agreed". Pris 100 is
        // Aula's fee for the one hour 600 to 660.
        Booking b;
        b.Bookingnr = 7;
        b[Field::Beskrivelse] = "Choir";
        b[Field::Bdato] = 45000;
        b[Field::bstart] = 600;
        b[Field::bslut] = 660;
        b[Field::Lokalenr] = 10;
        b[Field::kontonr] = 2;
        b[Field::Bemærkninger] = QVariant();
        b[Field::bvpris] = 1;
        b[Field::Pris] = 100.0;
        return b;
    }

    Sandbox sandbox;
    QString file;
};

} // namespace

// The other copy changed only bslut and Pris, and this copy only the title. Under the default
// check, no field changed on both sides, so the write is stored and their values stay.
TEST_F(BookingStoreTest, AChangeOfOtherFieldsByAnotherCopyStaysAndNeitherIsUndone)
{
    exec("UPDATE booking SET bslut = 720, Pris = 200 WHERE Bookingnr = 7");
    Booking mine = asRead();
    mine[Field::Beskrivelse] = "Choir practice";
    const auto o = BookingStore::Change(file, asRead(), mine);
    ASSERT_EQ(o.result, Result::Stored);
    EXPECT_EQ(stored(7, "Beskrivelse"), "Choir practice");
    EXPECT_EQ(stored(7, "bslut").toInt(), 720);
    EXPECT_EQ(stored(7, "Pris").toDouble(), 200);
}

// Only Beskrivelse is in the conflict: this copy left bslut as read, so their 720 is no conflict.
// The conflict writes nothing, so the note "Bring chairs" is not stored either.
TEST_F(BookingStoreTest, AFieldBothCopiesChangedIsAConflictUntilTheUserStoresHisOwn)
{
    exec("UPDATE booking SET Beskrivelse = 'Band', bslut = 720 WHERE Bookingnr = 7");
    Booking mine = asRead();
    mine[Field::Beskrivelse] = "Choir practice";
    mine[Field::Bemærkninger] = "Bring chairs";
    auto o = BookingStore::Change(file, asRead(), mine);
    ASSERT_EQ(o.result, Result::Conflict);
    EXPECT_EQ(o.changed, QList<Field>({Field::Beskrivelse}));
    EXPECT_EQ(o.stored.value(Field::Beskrivelse), "Band");
    EXPECT_EQ(stored(7, "Beskrivelse"), "Band");
    EXPECT_TRUE(stored(7, "Bemærkninger").isNull());
    EXPECT_EQ(BookingStore::differences(file, o, mine),
              "Title: theirs \"Band\", yours \"Choir practice\"");

    // A third copy changes the title again before the second try: asked again.
    const Booking second = BookingStore::acceptingTheirs(asRead(), o);
    exec("UPDATE booking SET Beskrivelse = 'Brass' WHERE Bookingnr = 7");
    o = BookingStore::Change(file, second, mine);
    ASSERT_EQ(o.result, Result::Conflict);
    EXPECT_EQ(o.stored.value(Field::Beskrivelse), "Brass");

    // This read now holds "Brass", matching the file, so this copy's title and note go through.
    o = BookingStore::Change(file, BookingStore::acceptingTheirs(second, o), mine);
    ASSERT_EQ(o.result, Result::Stored);
    EXPECT_EQ(stored(7, "Beskrivelse"), "Choir practice");
    EXPECT_EQ(stored(7, "Bemærkninger"), "Bring chairs");
    EXPECT_EQ(stored(7, "bslut").toInt(), 720);   // their end, which this copy did not change
    EXPECT_EQ(stored(7, "Pris").toDouble(), 200);
}

// Under Check::AsRead, every field in the read booking must still match the file. A title change
// by the other copy then blocks this copy's change of times, and bstart stays 600.
TEST_F(BookingStoreTest, AsReadEveryFieldReadMustStillHoldWhatWasRead)
{
    exec("UPDATE booking SET Beskrivelse = 'Band' WHERE Bookingnr = 7");
    Booking mine = asRead();
    mine[Field::bstart] = 630;
    mine[Field::bslut] = 690;
    const auto o = BookingStore::Change(file, asRead(), mine, Check::AsRead);
    ASSERT_EQ(o.result, Result::Conflict);
    EXPECT_EQ(o.changed, QList<Field>({Field::Beskrivelse}));
    EXPECT_EQ(stored(7, "bstart").toInt(), 600);
    // Both copies made the same change: nothing to refuse.
    exec("UPDATE booking SET Beskrivelse = 'Choir', bstart = 630 WHERE Bookingnr = 7");
    EXPECT_EQ(BookingStore::Change(file, asRead(), mine, Check::Written).result, Result::Stored);
    EXPECT_EQ(stored(7, "bslut").toInt(), 690);
}

// Change and Remove on a row another copy deleted both report Deleted, and neither recreates it.
// Only Add brings number 7 back. A second Add of 7 is refused.
TEST_F(BookingStoreTest, ADeletedBookingComesBackOnlyWhenAddedAgain)
{
    exec("DELETE FROM booking WHERE Bookingnr = 7");
    Booking mine = asRead();
    mine[Field::Beskrivelse] = "Choir practice";
    auto o = BookingStore::Change(file, asRead(), mine);
    EXPECT_EQ(o.result, Result::Deleted);
    EXPECT_EQ(sqlValue(file, "SELECT COUNT(*) FROM booking").toInt(), 0);
    EXPECT_EQ(BookingStore::Remove(file, asRead()).result, Result::Deleted);

    o = BookingStore::Add(file, mine);
    ASSERT_EQ(o.result, Result::Stored);
    EXPECT_EQ(o.Bookingnr, 7);
    EXPECT_EQ(stored(7, "Beskrivelse"), "Choir practice");
    EXPECT_EQ(stored(7, "Bgruppe").toInt(), 1);   // the item's type, as none was given
    EXPECT_EQ(BookingStore::Add(file, mine).result, Result::Refused);   // the number is taken
}

TEST_F(BookingStoreTest, ABookingNamesOnlyItemsTypesAndAccountsTheFileHolds)
{
    Booking b;
    b[Field::Bdato] = 45001;
    b[Field::bstart] = 600;
    b[Field::bslut] = 660;
    b[Field::Lokalenr] = 11;
    b[Field::kontonr] = 3;
    b[Field::Bgruppe] = 1;
    // Each case spoils one field of the valid booking b. Each refusal names the missing item, type
    // or account, or the missing item number.
    struct Case
    {
        Field field;
        QVariant value;
        QString refusal;
    };
    const QList<Case> cases = {
        {Field::Lokalenr, 12, "Resource item 12 is no longer in the bookingfile; another user may "
                              "have deleted it."},
        {Field::Lokalenr, QVariant(), "The booking names no resource item."},
        {Field::Bgruppe, 4, "Resource type 4 is no longer in the bookingfile; another user may "
                            "have deleted it."},
        {Field::kontonr, 9, "Account 9 is no longer in the bookingfile; another user may have "
                            "deleted it."},
    };
    for (const Case &c : cases) {
        Booking wrong = b;
        wrong[c.field] = c.value;
        const auto o = BookingStore::Add(file, wrong);
        EXPECT_EQ(o.result, Result::Refused) << c.refusal.toStdString();
        EXPECT_EQ(o.refusal, c.refusal);
    }
    // The four refused adds took no number.
    EXPECT_EQ(sqlValue(file, "SELECT nextkey FROM næstenøgle").toInt(), 500);
    const auto o = BookingStore::Add(file, b);
    ASSERT_TRUE(o.ok());
    EXPECT_EQ(o.Bookingnr, 500);
    // Lab's fee 150 for one hour, since bvpris was not given.
    EXPECT_EQ(stored(500, "Pris").toDouble(), 150);   // the table's list price, Lab's fee

    // A change that moves a booking onto a deleted item is refused; one that leaves the item
    // alone is stored.
    exec("DELETE FROM lokale WHERE lokalenr = 11");
    Booking read = asRead();
    Booking moved = read;
    moved[Field::Lokalenr] = 11;
    EXPECT_EQ(BookingStore::Change(file, read, moved).result, Result::Refused);
    exec("UPDATE booking SET Lokalenr = 11 WHERE Bookingnr = 7");
    read[Field::Lokalenr] = 11;
    Booking retitled = read;
    retitled[Field::Beskrivelse] = "Still here";
    EXPECT_EQ(BookingStore::Change(file, read, retitled).result, Result::Stored);
}

// 600 to 690 is 90 minutes, which is 1.5 hours and rounds to 2. At Aula's fee of 100 that gives
// 200, and the 999 given is ignored under the list price.
TEST_F(BookingStoreTest, UnderListPriceThePriceFollowsItemAndTimesAnAgreedPriceIsKept)
{
    Booking mine = asRead();
    mine[Field::bslut] = 690;   // 1.5 hours: 2 at the even rounding
    mine[Field::Pris] = 999.0;  // a list price given is the rule's all the same
    ASSERT_TRUE(BookingStore::Change(file, asRead(), mine).ok());
    EXPECT_EQ(stored(7, "Pris").toDouble(), 200);

    Booking read = mine;
    read[Field::Pris] = 200.0;
    Booking agreed = read;
    // With bvpris 2 the given price is kept, even when the times and the item change.
    agreed[Field::bvpris] = 2;
    agreed[Field::Pris] = 55.0;
    ASSERT_TRUE(BookingStore::Change(file, read, agreed).ok());
    EXPECT_EQ(stored(7, "Pris").toDouble(), 55);
    read = agreed;
    Booking longer = read;
    longer[Field::bslut] = 900;
    longer[Field::Lokalenr] = 11;
    ASSERT_TRUE(BookingStore::Change(file, read, longer).ok());
    EXPECT_EQ(stored(7, "Pris").toDouble(), 55);

    // Another copy moved the booking: a list price is no conflict, it follows the result.
    exec("UPDATE booking SET bvpris = 1, Pris = 100, bslut = 660, Lokalenr = 10 "
         "WHERE Bookingnr = 7");
    // The other copy put the booking back on list price and then moved it to Lab at 150. This
    // copy's Pris equals what it read, so the stored price follows the stored item and hour: 150.
    exec("UPDATE booking SET Lokalenr = 11, Pris = 150 WHERE Bookingnr = 7");
    Booking titled = asRead();
    titled[Field::Beskrivelse] = "Priced";
    titled[Field::Pris] = 100.0;
    ASSERT_TRUE(BookingStore::Change(file, asRead(), titled).ok());
    EXPECT_EQ(stored(7, "Pris").toDouble(), 150);
}

TEST_F(BookingStoreTest, TheDifferencesAreToldInPlainWords)
{
    // The other copy changed seven fields and this copy only the title. Under AsRead, each
    // differing field gets one line, in field order. Dates use gDateFormat, minutes are shown as
    // times, item and account numbers as names, the fee with two decimals, and bvpris as Agreed or
    // List price.
    exec("UPDATE booking SET Bdato = 45001, bstart = 630, Lokalenr = 11, kontonr = 3, "
         "Tentative = 1, bvpris = 2, Pris = 55 WHERE Bookingnr = 7");
    Booking read = asRead();
    read[Field::Tentative] = false;
    Booking mine = read;
    mine[Field::Beskrivelse] = "Mine";
    const auto o = BookingStore::Change(file, read, mine, Check::AsRead);
    ASSERT_EQ(o.result, Result::Conflict);
    EXPECT_EQ(BookingStore::differences(file, o, mine),
              "Date: theirs 18-03-2023, yours 17-03-2023\n"
              "Start: theirs 10:30, yours 10:00\n"
              "Resource: theirs Lab, yours Aula\n"
              "Account: theirs Ben Holm, yours Anna Berg\n"
              "Tentative: theirs Yes, yours No\n"
              "Fee: theirs 55.00, yours 100.00\n"
              "Price: theirs Agreed, yours List price");
}

TEST_F(BookingStoreTest, ASeriesOntoADeletedItemOrAccountWritesNothing)
{
    // The head is read without a series. The write makes it its own series head, with gennr 7.
    Booking headRead;
    headRead.Bookingnr = 7;
    headRead[Field::gennr] = QVariant();
    headRead[Field::gentagende] = false;
    Booking head = headRead;
    head[Field::gennr] = 7;
    head[Field::gentagende] = true;
    QList<Booking> members;
    for (int d = 1; d <= 3; ++d) {
        Booking m;
        m[Field::Bdato] = 45000 + 7 * d;
        m[Field::bstart] = 600;
        m[Field::bslut] = 660;
        // The second member names item 12, which the file does not hold.
        m[Field::Lokalenr] = d == 2 ? 12 : 10;
        m[Field::kontonr] = 2;
        m[Field::gennr] = 7;
        m[Field::gentagende] = true;
        m[Field::bvpris] = 1;
        members << m;
    }
    // One bad member refuses the whole series. Only booking 7 remains, its gennr is still null,
    // and nextkey is unchanged.
    auto o = BookingStore::AddSeries(file, headRead, head, members);
    EXPECT_EQ(o.result, Result::Refused);
    EXPECT_EQ(sqlValue(file, "SELECT COUNT(*) FROM booking").toInt(), 1);
    EXPECT_TRUE(stored(7, "gennr").isNull());
    EXPECT_EQ(sqlValue(file, "SELECT nextkey FROM næstenøgle").toInt(), 500);

    // On Lab, the series is stored: head 7 and members 500 to 502. The Lab member gets Lab's fee
    // 150 and the item's type 1.
    members[1][Field::Lokalenr] = 11;
    o = BookingStore::AddSeries(file, headRead, head, members);
    ASSERT_TRUE(o.ok());
    EXPECT_EQ(sqlNumbers(file, "SELECT Bookingnr FROM booking WHERE gennr = 7 ORDER BY 1"),
              (QList<qlonglong>{7, 500, 501, 502}));
    EXPECT_EQ(stored(501, "Pris").toDouble(), 150);
    EXPECT_EQ(stored(501, "Bgruppe").toInt(), 1);
}
