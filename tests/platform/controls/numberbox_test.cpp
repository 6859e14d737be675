#include "platform/controls/maskededit.h"
#include "platform/controls/msgbox.h"

#include <QDialog>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A number box in a dialog with a second box to leave it for and an Ok button, typed into as a user does.
class NumberBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_locale = QLocale();
        MsgBox::setHandler([this](const MsgBox::Shown &shown) {
            messages << shown.text;
            return int(MsgBox::Ok);
        });
        auto *layout = new QVBoxLayout(&window);
        box = new MaskedEdit(&window);
        box->setFieldName("Fee");
        next = new QLineEdit(&window);
        auto *ok = new QPushButton("Ok", &window);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &window, &QDialog::accept);
        layout->addWidget(box);
        layout->addWidget(next);
        layout->addWidget(ok);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        QLocale::setDefault(m_locale);
        MsgBox::setHandler(nullptr);
    }

    void type(const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void leave() { QTest::keyClick(box, Qt::Key_Tab); }

    QLocale m_locale;
    QStringList messages;
    QDialog window;
    MaskedEdit *box = nullptr;
    QLineEdit *next = nullptr;
};

const char kNotANumber[] = "Fee must be a number, such as 1250.50 or 1250,50, without thousands "
                           "separators.";

const char kAmbiguous[] = "Fee: %1 may mean %2 or %3. Type the number without a thousands "
                          "separator.";

std::string ambiguous(const char *typed, const char *thousands, const char *decimals)
{
    return QString(kAmbiguous).arg(typed, thousands, decimals).toStdString();
}

// What is typed, key by key or pasted whole: what the box says as it is typed and as it is
// left, what it then shows and what it holds. A number read exactly is taken; anything else
// stays in the box as typed, keeps the focus and leaves the box's number from before (here
// none), never another number.
TEST_F(NumberBoxTest, ReadsAPointOrACommaAndRefusesWhatItCannotReadExactly)
{
    struct Case
    {
        QLocale::Language desktop;
        bool money;
        const char *format, *typed;
        std::string whileTyping, leaving;   // the messages, "" for none
        const char *left;
        QVariant value;
    };
    const auto English = QLocale::English, Danish = QLocale::Danish;
    const std::string none, nan = kNotANumber;
    const std::string negative = "Fee cannot be negative: type the number without a minus.";
    const std::string tooLarge = "Fee is too large.";
    const Case cases[] = {
        {English, false, "", "1234,50", none, none, "1234.5", 1234.5},
        {English, false, "", "1234.5", none, none, "1234.5", 1234.5},
        {English, false, "", " 7 ", none, none, "7", 7.0},
        {English, false, "", "-", negative, negative, "-", QVariant()},
        {English, false, "", "12a", nan, nan, "12a", QVariant()},
        {English, false, "", "1 2", nan, nan, "1 2", QVariant()},
        {English, false, "", ",", none, nan, ",", QVariant()},
        {English, false, "", "1234567890123", tooLarge, tooLarge, "1234567890123", QVariant()},
        {English, false, "", "1,250", none, ambiguous("1,250", "1250", "1.250"), "1,250",
         QVariant()},
        {English, false, "", "1.250", none, none, "1.25", 1.25},
        {English, false, "0.00", "87,5", none, none, "87.50", 87.5},
        {English, false, "0.00", "1.255", "Fee takes 2 decimals at most.",
         "Fee takes 2 decimals at most.", "1.255", QVariant()},
        {English, false, "0", "12.", "Fee must be a whole number, such as 12.",
         "Fee must be a whole number, such as 12.", "12.", QVariant()},
        {Danish, false, "", "1,250", none, none, "1.25", 1.25},
        {Danish, false, "", "1.250", none, ambiguous("1.250", "1250", "1.250"), "1.250",
         QVariant()},
        // Money: a single mark with three digits after one to three may group thousands,
        // whichever mark it is and whatever the desktop's.
        {English, true, "", "1.250", none, ambiguous("1.250", "1250", "1.250"), "1.250",
         QVariant()},
        {English, true, "", "1,250", none, ambiguous("1,250", "1250", "1.250"), "1,250",
         QVariant()},
        {Danish, true, "", "1,250", none, ambiguous("1,250", "1250", "1.250"), "1,250",
         QVariant()},
        {English, true, "", "12.500", none, ambiguous("12.500", "12500", "12.500"), "12.500",
         QVariant()},
        {English, true, "", "999,999", none, ambiguous("999,999", "999999", "999.999"),
         "999,999", QVariant()},
        {English, true, "0.00", "1.250", none, ambiguous("1.250", "1250", "1.250"), "1.250",
         QVariant()},
        {English, true, "", "1.250,50", nan, nan, "1.250,50", QVariant()},
        {Danish, true, "", "1.250,50", nan, nan, "1.250,50", QVariant()},
        {English, true, "", "1,250.50", nan, nan, "1,250.50", QVariant()},
        {English, true, "", "1.250.000", nan, nan, "1.250.000", QVariant()},
        {English, true, "", "1.2505", none, none, "1.2505", 1.2505},
        {English, true, "", "1250.50", none, none, "1250.5", 1250.5},
        {English, true, "", "1250,50", none, none, "1250.5", 1250.5},
        {Danish, true, "", "1,25", none, none, "1.25", 1.25},
        {English, true, "", "1234.500", none, none, "1234.5", 1234.5},
        {English, true, "", "0,250", none, none, "0.25", 0.25},
        {English, true, "", "1.25", none, none, "1.25", 1.25},
        {English, true, "", "1250", none, none, "1250", 1250.0},
    };
    for (const bool pasted : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (c.money ? " money" : "")
                         + (pasted ? " pasted" : " typed"));
            QLocale::setDefault(QLocale(c.desktop));
            box->setMoney(c.money);
            box->setFormat(c.format);
            box->setValue(QVariant());
            messages.clear();
            if (pasted) {
                box->setFocus();
                box->selectAll();
                box->insert(c.typed);
            } else {
                type(c.typed);
            }
            EXPECT_EQ(box->text(), c.typed);   // as typed, nothing dropped
            EXPECT_EQ(messages.join('|').toStdString(), c.whileTyping);
            EXPECT_EQ(box->Value().isNull(), c.value.isNull());
            messages.clear();
            leave();
            EXPECT_EQ(messages.join('|').toStdString(), c.leaving);
            EXPECT_EQ(box->text(), c.left);
            EXPECT_EQ(box->Value(), c.value);
            // A text refused as the box is left keeps the focus; a number lets it go.
            EXPECT_EQ(box->hasFocus(), !c.leaving.empty());
        }
    }
}

// Refused, the box keeps the number it held: "1.250,50" typed into a box that held 40 is
// told at the comma and stays whole; Enter and the close box then refuse it, and the box
// holds 40 until the user types a number.
TEST_F(NumberBoxTest, ARefusedTextStaysWholeAndTheNumberHeldStays)
{
    QLocale::setDefault(QLocale(QLocale::English));
    box->setMoney(true);
    box->setValue(40);
    type("1.250,50");
    EXPECT_EQ(box->text(), "1.250,50");
    EXPECT_EQ(messages, QStringList{kNotANumber});
    EXPECT_DOUBLE_EQ(box->Value().toDouble(), 40.0);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(window.result(), 0);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(messages.size(), 3);
    EXPECT_EQ(box->text(), "1.250,50");
    EXPECT_DOUBLE_EQ(box->Value().toDouble(), 40.0);

    // Corrected, it is taken.
    type("1250,50");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(box->Value().toDouble(), 1250.5);
    EXPECT_EQ(messages.size(), 3);
}

// A text that may be read two ways is held by Enter (the dialog's Ok) and by the close box;
// once it is a number both go on.
TEST_F(NumberBoxTest, EnterAndTheCloseBoxWaitForANumber)
{
    QLocale::setDefault(QLocale(QLocale::English));
    box->setValue(40);
    type("2,500");
    EXPECT_DOUBLE_EQ(box->Value().toDouble(), 40.0);   // what it held before
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.result(), 0);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(box->text(), "2,500");

    type("2500");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(box->Value().toDouble(), 2500.0);
    EXPECT_EQ(messages.size(), 2);
}

// Code sets what the file holds, also a number the user could not type; leaving the box
// says nothing of it.
TEST_F(NumberBoxTest, ATextSetByCodeIsNotRefused)
{
    box->setFormat("0.00");
    box->setValue(-50);
    EXPECT_EQ(box->text(), "-50.00");
    EXPECT_DOUBLE_EQ(box->Value().toDouble(), -50.0);
    box->setValue(3.456);
    EXPECT_EQ(box->text(), "3.46");
    box->setText("abc");
    box->setFocus();
    leave();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(box->number());
    box->setValue(QVariant());
    EXPECT_TRUE(box->Value().isNull());

    MaskedEdit plain;   // without a format the number shows as it stands
    plain.setValue(150.0);
    EXPECT_EQ(plain.text(), "150");
    EXPECT_TRUE(MaskedEdit().Value().isNull());
}

} // namespace
