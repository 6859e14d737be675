#include "core/frmlogin.h"

#include "core/generalen.h"
#include "core/start.h"
#include "platform/controls/msgbox.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/system.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

using namespace Generalen;

namespace {

struct Login
{
    QString user;
    QString password;
    bool admin = false;
};

// The row of activekonti that a login with this name and password takes: the first whose
// name, password and type "p" match exactly. Nothing when none does.
struct Account
{
    QString user;
    QString name;
    int32_t id = 0;
    bool admin = false;
};

std::optional<Account> firstMatch(Dao::Recordset &rs, const QString &user,
                                  const QString &password)
{
    if (!rs.EOF_())
        rs.MoveFirst();
    while (!rs.EOF_()) {
        const QVariant name = rs.Field("Kontouser");
        const QVariant pass = rs.Field("KontoPass");
        const QVariant type = rs.Field("Kontotype");
        if (!name.isNull() && !pass.isNull() && !type.isNull() && name.toString() == user
            && pass.toString() == password && type.toString() == QLatin1String("p")) {
            return Account{name.toString(), rs.Field("Kontonavn").toString(),
                           static_cast<int32_t>(rs.Field("ID").toLongLong()),
                           rs.Field("admin").toBool()};
        }
        rs.MoveNext();
    }
    return std::nullopt;
}

// The personal accounts of one of the program's own files, administrators or users, in the
// order of their numbers. Empty when the file cannot be read.
QList<Login> shippedLogins(const QString &file, bool admin, int count)
{
    QList<Login> logins;
    try {
        auto db = Dao::Database::open(QDir(System::programFolder()).filePath(file));
        auto rs = db->OpenRecordset(QString("SELECT Kontouser, KontoPass FROM activekonti "
                                            "WHERE %1 AND Kontouser IS NOT NULL "
                                            "AND KontoPass IS NOT NULL ORDER BY ID")
                                        .arg(admin ? "admin <> 0" : "COALESCE(admin, 0) = 0"),
                                    Dao::Bindings(), Dao::RecordsetType::Snapshot);
        while (!rs->EOF_() && logins.size() < count) {
            logins.append({rs->Field(0).toString(), rs->Field(1).toString(), admin});
            rs->MoveNext();
        }
    } catch (const Dao::DbError &) {
        logins.clear();
    }
    return logins;
}

// The administrator a new bookingfile comes with: the first of Emptydatabase.mdb in the
// program's folder. Nothing when the template cannot be read.
std::optional<Login> shippedAdministrator()
{
    const QList<Login> admins = shippedLogins("Emptydatabase.mdb", true, 1);
    return admins.isEmpty() ? std::nullopt : std::optional<Login>(admins.first());
}

// The sample logins of the demonstration file: its first two users and its first
// administrator. Empty when Demodata.mdb cannot be read or holds fewer.
QList<Login> demonstrationLogins()
{
    QList<Login> logins = shippedLogins("Demodata.mdb", false, 2);
    logins += shippedLogins("Demodata.mdb", true, 1);
    return logins.size() == 3 ? logins : QList<Login>();
}

// Whether every one of the logins still logs in to the bookingfile, with its rights.
bool holdsAll(const QString &path, const QList<Login> &logins)
{
    if (logins.isEmpty() || path.isEmpty())
        return false;
    try {
        auto db = Dao::Database::open(path);
        auto rs = db->OpenRecordset("activekonti", Dao::RecordsetType::Snapshot);
        for (const Login &login : logins) {
            const std::optional<Account> account = firstMatch(*rs, login.user, login.password);
            if (!account || account->admin != login.admin)
                return false;
        }
        return true;
    } catch (const Dao::DbError &) {
        return false;
    }
}

const QString passwordPlace = QStringLiteral("Maintenance > Accounts > Personal Account");

} // namespace

frmLogin::frmLogin()
{
    setWindowTitle("Vantix - Login");
    setObjectName("frmLogin");
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName("txtUserName");
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName("txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet("lineedit-password-character: 42");   // "*"
    cmdOK = new QPushButton("OK", this);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    lblLabels[0] = new QLabel("&User Name:", this);
    lblLabels[0]->setBuddy(txtUserName);
    lblLabels[1] = new QLabel("&Password:", this);
    lblLabels[1]->setBuddy(txtPassword);
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    for (QLabel *l : {Label1, Label2, Label3})
        l->setWordWrap(true);

    auto *form = new QFormLayout;
    form->addRow(lblLabels[0], txtUserName);
    form->addRow(lblLabels[1], txtPassword);
    auto *hint = m_hint = new QGroupBox(this);
    auto *hintLayout = new QVBoxLayout(hint);
    for (QLabel *l : {Label1, Label2, Label3})
        hintLayout->addWidget(l);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(hint);
    top->addLayout(buttons);
    setMinimumWidth(340);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    connect(txtUserName, &QLineEdit::returnPressed, this, &frmLogin::cmdOK_Click);
    connect(txtPassword, &QLineEdit::returnPressed, this, &frmLogin::cmdOK_Click);
    setDialogKeys({}, [this] { cmdCancel_Click(); });
    showHint();
}

void frmLogin::showEvent(QShowEvent *event)
{
    showHint();
    Form::showEvent(event);
}

void frmLogin::showHint()
{
    // What the hint names must still log in to the file: a file is known by what it holds,
    // wherever it lies.
    const QList<Login> demo = demonstrationLogins();
    if (holdsAll(gDatabasePath, demo)) {
        m_hint->setTitle("Sample logins");
        Label1->setText("User: " + demo[0].user + ", password: " + demo[0].password);
        Label2->setText("User: " + demo[1].user + ", password: " + demo[1].password);
        Label3->setText("Administrator: " + demo[2].user + ", password: " + demo[2].password);
        m_hint->show();
        return;
    }
    const std::optional<Login> admin = shippedAdministrator();
    if (admin && holdsAll(gDatabasePath, {*admin})) {
        m_hint->setTitle("First login");
        Label1->setText("A new bookingfile has one login, its administrator:");
        Label2->setText("User: " + admin->user + ", password: " + admin->password);
        Label3->setText("After the first login, change the password under " + passwordPlace
                        + ", and make the other accounts under Maintenance > Accounts > "
                          "Administrators Account Manager.");
        m_hint->show();
        return;
    }
    // The file's own logins are its users' to know.
    for (QLabel *l : {Label1, Label2, Label3})
        l->clear();
    m_hint->hide();
}

void frmLogin::cmdOK_Click()
{
    gLoginOk = false;
    const QString user = txtUserName->text();
    const QString password = txtPassword->text();
    std::optional<Account> account;
    try {
        auto db = Dao::Database::open(gDatabasePath);
        auto rs = db->OpenRecordset("activekonti", Dao::RecordsetType::Snapshot);
        account = firstMatch(*rs, user, password);
        rs->Close();
    } catch (const Dao::DbError &e) {
        MsgBox::show("The accounts of the bookingfile cannot be read: " + e.description(),
                     MsgBox::OkOnly, "Login");
        return;
    }
    if (!account) {
        MsgBox::show("Invalid Login, try again!", MsgBox::OkOnly, "Login");
        txtUserName->clear();
        txtPassword->clear();
        txtUserName->setFocus();
        txtUserName->selectAll();
        return;
    }
    gLoginOk = true;
    gUserLogin = account->user;
    gUserName = account->name;
    gUserNo = account->id;
    gIsAdmin = account->admin;
    Hide();
    // The password every new bookingfile comes with is known to anyone with the program; on
    // the demonstration file it is one of its sample logins.
    const std::optional<Login> shipped = gIsAdmin ? shippedAdministrator() : std::nullopt;
    if (shipped && shipped->user == user && shipped->password == password
        && !holdsAll(gDatabasePath, demonstrationLogins()))
        MsgBox::show("You logged in with the password that every new bookingfile comes with. "
                     "Change it now under " + passwordPlace
                         + ", so that nobody else can log in as administrator.",
                     MsgBox::OkOnly | MsgBox::Exclamation, "Login");
    start::AfterLogin();
}

void frmLogin::cmdCancel_Click()
{
    gLoginOk = false;
    System::endProgram(0);
}
