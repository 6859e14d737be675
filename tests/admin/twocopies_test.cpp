// An account form and a resource item form of one copy of the program against another copy (a
// second connection) that changes or deletes the row between the form's read and its write.
#include "adminfixture.h"
#include "resourcefixture.h"

#include "admin/personkonto.h"
#include "admin/resourceitemform.h"
#include "fixtures/sqlhelpers.h"
#include "platform/controls/maskededit.h"
#include "platform/controls/msgbox.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using AccountTwoCopiesTest = AdminTest;

} // namespace

// The form edits Kontonavn and kontomail while the other copy edits Kontonavn and Kontotlf, so
// Kontonavn is the one field changed on both sides and the only conflict the message can list.
TEST_F(AccountTwoCopiesTest, AnotherCopysChangeIsToldAndKeptOrOverwrittenAsTheUserChooses)
{
    const int32_t anna = addPerson("Anna");
    Personkonto *form = openFromList(anna);
    ASSERT_TRUE(form);
    form->Kontonavn->setText("Anna Berg");
    form->kontomail->setText("anna@example.com");
    exec(QString("UPDATE Konti SET Kontonavn = 'Anna B.', Kontotlf = '86 12 34 61' WHERE ID = %1")
             .arg(anna));

    // The answer is set before the click, so the conflict message returns No without waiting for a
    // user.
    sb.answer(MsgBox::No);
    form->Command22_Click();
    // Exactly one message: the phone changed only by the other copy and the mail changed only in
    // the form are not conflicts and are not listed.
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.lastText(), "Another user has changed this record since you opened it:\n\n"
                             "Account Name: theirs \"Anna B.\", yours \"Anna Berg\"\n\n"
                             "Store yours over theirs? Yes stores yours; No keeps theirs, and "
                             "the form shows them.");
    EXPECT_EQ(sb.shown()[0].title, "Service Message");
    // The form stays and shows theirs; Ok then stores the user's other change.
    ASSERT_TRUE(Forms::isLoaded<Personkonto>());
    EXPECT_EQ(form->Kontonavn->text(), "Anna B.");
    // This second Ok meets no conflict, since after No the form holds the row as the other copy
    // left it.
    form->Command22_Click();
    EXPECT_FALSE(Forms::isLoaded<Personkonto>());
    EXPECT_EQ(accountField(anna, "Kontonavn").toString(), "Anna B.");
    EXPECT_EQ(accountField(anna, "Kontotlf").toString(), "86 12 34 61");
    // The stored row mixes both sides: their name and phone, and this form's mail.
    EXPECT_EQ(accountField(anna, "kontomail").toString(), "anna@example.com");

    // Yes stores the user's own over theirs.
    form = openFromList(anna);
    ASSERT_TRUE(form);
    form->Kontonavn->setText("Anna Berg");
    // The other copy changes the name again after the reopen, so the same conflict comes up once
    // more.
    exec(QString("UPDATE Konti SET Kontonavn = 'A. Berg' WHERE ID = %1").arg(anna));
    sb.answer(MsgBox::Yes);
    form->Command22_Click();
    EXPECT_FALSE(Forms::isLoaded<Personkonto>());
    EXPECT_EQ(accountField(anna, "Kontonavn").toString(), "Anna Berg");
    // The phone read at the reopen is written back unchanged; Yes puts only the user's name over
    // theirs.
    EXPECT_EQ(accountField(anna, "Kontotlf").toString(), "86 12 34 61");
}

TEST_F(AccountTwoCopiesTest, AnAccountDeletedByAnotherCopyIsNotBroughtBackUnasked)
{
    const int32_t anna = addPerson("Anna");
    Personkonto *form = openFromList(anna);
    ASSERT_TRUE(form);
    form->Kontonavn->setText("Anna Berg");
    // The row vanishes between the form's read and its Ok, which turns the save into the
    // deleted-record question.
    exec(QString("DELETE FROM Konti WHERE ID = %1").arg(anna));
    sb.answer(MsgBox::No);
    form->Command22_Click();
    EXPECT_EQ(sb.lastText(), "This record is no longer in the file; another user may have "
                             "deleted it.\n\nStore it again with your changes? Yes stores it "
                             "again; No leaves it deleted.");
    EXPECT_FALSE(Forms::isLoaded<Personkonto>());
    // A count of zero shows that No did not insert the row again.
    EXPECT_EQ(count("Konti", QString("ID = %1").arg(anna)), 0);
}

namespace {

// Each test in this fixture starts with one item, Aula, under the type Meeting in the group Rooms;
// aula keeps its lokalenr for the filters and SQL below.
class ItemTwoCopiesTest : public ResourceTest
{
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        aula = addItem("Aula", addType("Meeting", addGroup("Rooms")));
    }
    int32_t aula = 0;
};

} // namespace

TEST_F(ItemTwoCopiesTest, AFeeChangedByAnotherCopyIsToldAndTheUsersIsStoredWhenHeSaysSo)
{
    auto *f = Forms::get<resitemL>();
    f->Show();
    // position moves the form onto the row that matches the filter before the fee is edited.
    ASSERT_TRUE(f->position(QString("lokalenr = %1").arg(aula)));
    f->gebyr->setText("120");
    // Both the fee and the name change here, but only the fee was edited in the form, so Fee/hour
    // is the one field listed.
    exec(QString("UPDATE lokale SET gebyr = 130, Lokalenavn = 'Aula 2' WHERE lokalenr = %1")
             .arg(aula));
    sb.answer(MsgBox::Yes);
    // Luk closes the form, and closing saves, which is where the conflict check runs.
    f->Luk->click();
    ASSERT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(sb.lastText(), "Another user has changed this record since you opened it:\n\n"
                             "Fee/hour: theirs 130, yours 120\n\n"
                             "Store yours over theirs? Yes stores yours; No keeps theirs, and "
                             "the form shows them.");
    EXPECT_FALSE(f->isVisible());
    // The SQL joins fee and name: the user's 120 has replaced their 130 while their name is kept,
    // and the fee column reads back as 120.0.
    EXPECT_EQ(value(QString("SELECT gebyr || ' ' || Lokalenavn FROM lokale WHERE lokalenr = %1")
                        .arg(aula))
                  .toString(),
              "120.0 Aula 2");
}
