/*
 * Drives the account forms the way a manager would, through the form registry. The list of
 * accounts opens the add form and the edit form, and the account menu opens My Account. Each test
 * starts from the fixture's file, where account 1 is the logged-in administrator. Results are
 * checked by reading the file directly, by checking the sandbox's record of shown message boxes,
 * and by checking which forms are still loaded.
 */
#include "adminfixture.h"

#include "admin/accountmenu.h"
#include "admin/kontoliste.h"
#include "admin/minkonto.h"
#include "admin/personkonto.h"
#include "admin/personkontoadd.h"
#include "core/extrafunktioner.h"
#include "core/frmlogin.h"
#include "core/generalen.h"
#include "fixtures/sqlhelpers.h"
#include "platform/controls/dblist.h"
#include "platform/controls/listgrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Generalen;

namespace {

using AccountFormsTest = AdminTest;

// The first add has only a name, so it is refused and the form stays loaded. The second add stores
// a personal account: type "p", the password as typed, and a grptilk row that makes the account
// its own member. The new user name and password then get through frmLogin.
TEST_F(AccountFormsTest, AddedAccountLogsInAndBooksAtOnce)
{
    auto *list = Forms::get<Kontoliste>();
    list->AddAcc_Click();
    auto *add = Forms::get<PersonkontoAdd>();
    EXPECT_EQ(add->windowTitle(), "Vantix  -  Add Account");
    EXPECT_EQ(add->KontoPass->echoMode(), QLineEdit::Password);

    // The contact is left empty so that the required-field check refuses the add.
    add->Kontonavn->setText("Dora Dahl");
    add->addknap_Click();
    EXPECT_EQ(sb.lastText(), "Account Name and Account Contact are required parameters.");
    EXPECT_EQ(sb.shown().last().title, "Service Message");
    EXPECT_TRUE(Forms::isLoaded<PersonkontoAdd>());

    add->kontokontakt->setText("Dora Dahl");
    add->Kontouser->setText("dora");
    add->KontoPass->setText("Pw1");
    // An empty QVariant leaves the department box without a value, and the add still succeeds with
    // it unset.
    add->depnr->setBoundText(QVariant());
    add->addknap_Click();
    EXPECT_FALSE(Forms::isLoaded<PersonkontoAdd>());

    const auto dora = static_cast<int32_t>(
        sqlValue(file, "SELECT ID FROM Konti WHERE Kontonavn = 'Dora Dahl'").toLongLong());
    // Key 1 belongs to the fixture's administrator, so the new account's key has to be above it.
    ASSERT_GT(dora, 1);
    EXPECT_EQ(accountField(dora, "Kontotype").toString(), "p");
    EXPECT_EQ(accountField(dora, "KontoPass").toString(), "Pw1");
    // sqlNumbers returns one entry per row, so a one-element list proves a single membership row,
    // whose group number is the account's own key.
    EXPECT_EQ(sqlNumbers(file, "SELECT gnr FROM grptilk WHERE pnr = " + QString::number(dora)),
              QList<qlonglong>({dora}));
    // The list shows the new account once the add returns, without Reload being called here.
    EXPECT_EQ(list->acclist->CellText(1, 1), "Dora Dahl");

    // The login finds her, and she may edit her own bookings.
    auto *login = Forms::get<frmLogin>();
    login->txtUserName->setText("dora");
    login->txtPassword->setText("Pw1");
    login->cmdOK_Click();
    EXPECT_TRUE(gLoginOk);
    EXPECT_EQ(gUserNo, dora);
    EXPECT_TRUE(Extrafunktioner::CanEditAccountBookings(dora));
}

// Covers three ways out of the add form: Cancel, the window's close(), and Escape in a text box.
// None of them writes anything, so Konti and grptilk each keep the fixture's single row. A
// criteria of "1" counts every row.
TEST_F(AccountFormsTest, AddingIsDroppedByCancelAndByClosing)
{
    auto *list = Forms::get<Kontoliste>();
    list->AddAcc_Click();
    Forms::get<PersonkontoAdd>()->Kontonavn->setText("Gone");
    Forms::get<PersonkontoAdd>()->Canc_Click();
    EXPECT_FALSE(Forms::isLoaded<PersonkontoAdd>());

    list->AddAcc_Click();
    Forms::get<PersonkontoAdd>()->Kontonavn->setText("Closed");
    Forms::get<PersonkontoAdd>()->kontokontakt->setText("Closed");
    // No check follows the close itself. The counts at the end of the test prove that nothing was
    // written.
    Forms::get<PersonkontoAdd>()->close();

    list->AddAcc_Click();
    Forms::get<PersonkontoAdd>()->Kontonavn->setText("Escaped");
    Forms::get<PersonkontoAdd>()->kontokontakt->setText("Escaped");
    QTest::keyClick(Forms::get<PersonkontoAdd>()->Kontonavn, Qt::Key_Escape);
    EXPECT_FALSE(Forms::isLoaded<PersonkontoAdd>());
    EXPECT_EQ(count("Konti", "1"), 1);
    EXPECT_EQ(count("grptilk", "1"), 1);
}

// Command22 is the edit form's Ok. It writes the changed name and the archive flag, then unloads
// the form.
TEST_F(AccountFormsTest, EditStoresOnOkAndTheListShowsIt)
{
    const int32_t anna = addPerson("Anna");
    auto *form = openFromList(anna);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Vantix  -  Edit Account");
    EXPECT_EQ(form->Kontonavn->text(), "Anna");
    form->Kontonavn->setText("Anna Berg");
    form->PArc->setChecked(true);
    form->Command22_Click();
    EXPECT_FALSE(Forms::isLoaded<Personkonto>());
    EXPECT_EQ(accountField(anna, "Kontonavn").toString(), "Anna Berg");
    EXPECT_TRUE(accountField(anna, "archived").toBool());
    // Archived now, so off the list of active accounts.
    EXPECT_EQ(Forms::get<Kontoliste>()->acclist->RowCount(), 1);
}

// A single Personkonto instance is reused. The second openFromList moves it to Anna, and the login
// boxes are enabled or disabled to match the type of the account now shown.
TEST_F(AccountFormsTest, LoginBoxesFollowTheTypeOfEachAccountOpened)
{
    const int32_t anna = addPerson("Anna");
    const int32_t choir = addGroup("Choir", anna);
    auto *list = Forms::get<Kontoliste>();
    // OptGrp switches the list to group accounts, so the Choir row can be selected. OptPri
    // switches back so that Anna's row can be found.
    list->OptGrp->setChecked(true);
    Personkonto *form = openFromList(choir);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->Kontouser->isEnabled());
    EXPECT_FALSE(form->KontoPass->isEnabled());

    list->OptPri->setChecked(true);
    form = openFromList(anna);
    EXPECT_TRUE(form->Kontouser->isEnabled());
    EXPECT_TRUE(form->KontoPass->isEnabled());
    EXPECT_EQ(form->Kontonavn->text(), "Anna");
}

// The loop runs twice. The first pass clears PAdmin with PArc off, and the second keeps PAdmin on
// and checks PArc. Each Ok is refused with the same message, the form stays open, and the file
// keeps account 1 as an active administrator.
TEST_F(AccountFormsTest, TheLastActiveAdministratorStays)
{
    Personkonto *form = openFromList(1);
    ASSERT_TRUE(form);
    for (QCheckBox *flag : {form->PAdmin, form->PArc}) {
        sb.clearShown();
        form->PAdmin->setChecked(flag != form->PAdmin);
        form->PArc->setChecked(flag == form->PArc);
        form->Command22_Click();
        EXPECT_EQ(sb.lastText(),
                  "The last active administrator can't be archived or lose the administrator "
                  "right.");
        EXPECT_TRUE(Forms::isLoaded<Personkonto>());
        EXPECT_TRUE(accountField(1, "admin").toBool());
        EXPECT_FALSE(accountField(1, "archived").toBool());
    }
    // Nor is the change written when the manager moves the form to another account.
    const int32_t anna = addPerson("Anna");
    // Reload gives the list a row for Anna, so openFromList can select it.
    Forms::get<Kontoliste>()->Reload();
    sb.clearShown();
    form = openFromList(anna);
    // The refusal is shown once, and the form stays on account 1, still showing "Administrator".
    // It keeps the pending archive flag left over from the loop's second pass.
    EXPECT_EQ(sb.shown().size(), 1);
    EXPECT_EQ(form->Kontonavn->text(), "Administrator");
    EXPECT_TRUE(accountField(1, "admin").toBool());
    EXPECT_FALSE(accountField(1, "archived").toBool());
    // With a second administrator the first may step down.
    addPerson("Second Admin", false, true);
    form->Command22_Click();
    EXPECT_FALSE(Forms::isLoaded<Personkonto>());
    EXPECT_TRUE(accountField(1, "archived").toBool());
}

// Only an administrator who can log in counts: active, personal, with a user name and a password.
TEST_F(AccountFormsTest, TheLastAdministratorWhoCanLogInKeepsTheRightAndTheLogin)
{
    // Every row is an administrator who cannot log in: one is archived, one has no password, one
    // has no user name, and one is a group. The values follow the column order of the INSERT
    // below.
    const char *others[] = {
        "'Archived', 'Archived', 'x', 'x', 'p', 1, 1",
        "'No password', 'No password', 'y', NULL, 'p', 0, 1",
        "'No user', 'No user', NULL, 'z', 'p', 0, 1",
        "'Group', 'Group', 'g', 'g', 'g', 0, 1",
    };
    for (const char *other : others)
        exec(QString("INSERT INTO Konti (Kontonavn, kontokontakt, Kontouser, KontoPass, Kontotype, "
                     "archived, admin) VALUES (%1)").arg(other));
    Personkonto *form = openFromList(1);
    ASSERT_TRUE(form);
    form->PAdmin->setChecked(false);
    form->Command22_Click();
    EXPECT_EQ(sb.lastText(),
              "The last active administrator can't be archived or lose the administrator right.");
    EXPECT_TRUE(accountField(1, "admin").toBool());

    // Nor may the last one lose the login, here or in My Account.
    form->PAdmin->setChecked(true);
    form->Kontouser->clear();
    form->KontoPass->clear();
    form->Command22_Click();
    EXPECT_EQ(sb.lastText(),
              "The last active administrator needs a user name and a password to log in.");
    EXPECT_EQ(accountField(1, "Kontouser").toString(), "admin");
    // Escape leaves the edit form before My Account is opened on the same account.
    QTest::keyClick(form, Qt::Key_Escape);
    AccountMenu::showMinkonto(*planner);
    auto *mine = Forms::get<Minkonto>();
    mine->Kontouser->clear();
    mine->KontoPass->clear();
    // Closing the window runs the same check as Ok. The form stays loaded and the file keeps the
    // user name "admin".
    mine->close();
    EXPECT_TRUE(Forms::isLoaded<Minkonto>());
    EXPECT_EQ(accountField(1, "Kontouser").toString(), "admin");
    QTest::keyClick(mine, Qt::Key_Escape);

    // An administrator who can log in besides: the first may step down.
    addPerson("Second Admin", false, true);
    // With a second administrator who can log in, the form reopens on account 1 and the
    // administrator right can now be removed.
    form = openFromList(1);
    form->PAdmin->setChecked(false);
    form->Command22_Click();
    EXPECT_FALSE(Forms::isLoaded<Personkonto>());
    EXPECT_FALSE(accountField(1, "admin").toBool());
}

// The login opens the first account of a user name: a name another personal account has is
// refused in Add, Edit and My Account; one without a password could never log in.
TEST_F(AccountFormsTest, AUserNameIsOneAccountsAndComesWithAPassword)
{
    // addPerson gives Anna the user name "anna" and the password "anna".
    const int32_t anna = addPerson("Anna");   // user anna
    const int32_t ben = addPerson("Ben");
    const int32_t choir = addGroup("Choir", anna);
    // Choir gets a user name. The "ghost" case shows that a group's user name does not count as
    // taken.
    exec("UPDATE Konti SET Kontouser = 'ghost' WHERE ID = " + QString::number(choir));
    const char taken[] = "The user name \"anna\" belongs to another account already. Choose "
                         "another user name.";
    const char noPassword[] = "An account with a user name needs a password to log in. Fill in "
                              "a password, or clear the user name.";
    struct Case { const char *form; const char *user; const char *password; const char *refusal; };
    // Each case names the form, the user name and password typed, and the expected refusal. A null
    // refusal means the entry is accepted.
    const Case cases[] = {
        {"add", "anna", "pw", taken},
        {"edit", "anna", "pw", taken},
        {"mine", "anna", "pw", taken},
        {"add", "newcomer", "", noPassword},
        {"edit", "ben", "", noPassword},
        {"mine", "ben", "", noPassword},
        {"add", "Anna", "pw", nullptr},    // compared exactly, as the login compares
        {"edit", "ghost", "pw", nullptr},  // a group's user name logs nobody in
        {"mine", "", "", nullptr},         // no login at all
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.user);
        // Ben's login is reset and any Newcomer left by an accepted add is deleted, so every case
        // starts from the same file.
        exec(QString("UPDATE Konti SET Kontouser = 'ben', KontoPass = 'ben' WHERE ID = %1")
                 .arg(ben));
        exec("DELETE FROM Konti WHERE Kontonavn = 'Newcomer'");
        // The account count is kept so that a refused add can be shown to have inserted nothing.
        const qlonglong accounts = count("Konti", "1");
        AccountForm *form = nullptr;
        QPushButton *ok = nullptr;
        if (c.form == std::string("add")) {
            Forms::get<Kontoliste>()->AddAcc_Click();
            auto *add = Forms::get<PersonkontoAdd>();
            add->Kontonavn->setText("Newcomer");
            add->kontokontakt->setText("Newcomer");
            form = add;
            ok = add->addknap;
        } else if (c.form == std::string("edit")) {
            Forms::get<Kontoliste>()->Reload();
            auto *edit = openFromList(ben);
            form = edit;
            ok = edit->Command22;
        } else {
            // My Account opens the logged-in user's own row, so Ben logs in for the "mine" cases.
            // The logIn(1) at the end of the loop restores the administrator.
            logIn(ben);
            AccountMenu::showMinkonto(*planner);
            auto *mine = Forms::get<Minkonto>();
            form = mine;
            ok = mine->Command22;
        }
        ASSERT_TRUE(form);
        form->Kontouser->setText(c.user);
        form->KontoPass->setText(c.password);
        sb.clearShown();
        // All three forms are driven through the shared AccountForm type and a real button click,
        // so Ok runs the same way in every case.
        ok->click();
        // COALESCE makes a NULL and an empty value read alike. For example, the accepted "mine"
        // case with no user name and no password expects "/" whichever way the file stores them.
        const QString login = "COALESCE(Kontouser, '') || '/' || COALESCE(KontoPass, '')";
        const QString stored = c.form == std::string("add")
            ? sqlValue(file, "SELECT " + login + " FROM Konti WHERE Kontonavn = 'Newcomer'")
                  .toString()
            : sqlValue(file, QString("SELECT %1 FROM Konti WHERE ID = %2").arg(login).arg(ben))
                  .toString();
        const QString typed = QString(c.user) + "/" + c.password;
        if (c.refusal) {
            ASSERT_EQ(sb.shown().size(), 1);
            EXPECT_EQ(sb.lastText(), c.refusal);
            EXPECT_EQ(sb.shown().last().title, "Service Message");
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(count("Konti", "1"), accounts);
            // A refused entry leaves the old login in the file. For example, Ben keeps "ben/ben"
            // instead of the typed "anna/pw".
            EXPECT_NE(stored, typed);
            QTest::keyClick(form, Qt::Key_Escape);
        } else {
            EXPECT_TRUE(sb.shown().isEmpty()) << sb.lastText().toStdString();
            EXPECT_EQ(stored, typed);
        }
        // Unloading the forms the list owns lets the next case open its form afresh.
        Forms::unloadOwnedBy(Forms::get<Kontoliste>());
        logIn(1);
    }
    // An account that already shares its user name keeps it through an edit of another field.
    exec(QString("UPDATE Konti SET Kontouser = 'anna', KontoPass = 'b' WHERE ID = %1").arg(ben));
    Forms::get<Kontoliste>()->Reload();
    Personkonto *edit = openFromList(ben);
    edit->Kontotlf->setText("556");
    edit->Command22_Click();
    EXPECT_FALSE(Forms::isLoaded<Personkonto>());
    EXPECT_EQ(
        sqlValue(file, QString("SELECT Kontotlf FROM Konti WHERE ID = %1").arg(ben)).toString(),
        "556");
}

// My Account is limited to the logged-in user's row. The record count is 1, and FindFirst on key 1
// leaves the form on Anna. Ok therefore writes only her password, and the administrator's password
// stays "admin".
TEST_F(AccountFormsTest, MyAccountShowsTheOwnRowOnly)
{
    const int32_t anna = addPerson("Anna");
    logIn(anna);
    AccountMenu::showMinkonto(*planner);
    ASSERT_TRUE(Forms::isLoaded<Minkonto>());
    auto *mine = Forms::get<Minkonto>();
    EXPECT_EQ(mine->windowTitle(), "Vantix  -  My Account");
    EXPECT_EQ(mine->Kontonavn->text(), "Anna");
    EXPECT_EQ(mine->Data1.Recordset()->RecordCount(), 1);
    EXPECT_EQ(mine->KontoPass->echoMode(), QLineEdit::Password);
    mine->Data1.FindFirst("[ID]=1");
    EXPECT_EQ(mine->Kontonavn->text(), "Anna");
    mine->KontoPass->setText("new");
    mine->Command22_Click();
    EXPECT_EQ(accountField(anna, "KontoPass").toString(), "new");
    EXPECT_EQ(accountField(1, "KontoPass").toString(), "admin");

    // Another user's login opens his own row; a user without a row gets no form.
    logIn(1);
    AccountMenu::showMinkonto(*planner);
    EXPECT_EQ(Forms::get<Minkonto>()->Kontonavn->text(), "Administrator");
    // No account has key 99, so the menu refuses to open the form and shows a message instead.
    gUserNo = 99;
    AccountMenu::showMinkonto(*planner);
    EXPECT_FALSE(Forms::isLoaded<Minkonto>());
    EXPECT_EQ(sb.lastText(), "Your account is not in this bookingfile.");
}

} // namespace
