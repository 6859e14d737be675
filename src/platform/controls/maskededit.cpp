/*
 * Reads a number typed in a line edit, refuses any text that is not exactly one number with no
 * minus, and shows accepted numbers in the format's form. Every check goes through read, which
 * sorts a text into a Reading. edited calls it on each keystroke to warn once, and acceptInput
 * calls it as the box is left, where refuse shows the message. m_held keeps the last accepted or
 * code-set value, which Value returns while the text is unreadable. m_refusing and
 * m_toldWhileTyping keep one refusal from being shown twice.
 */
#include "platform/controls/maskededit.h"

#include "platform/controls/msgbox.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

MaskedEdit::MaskedEdit(QWidget *parent) : TypedLine(parent)
{
    // acceptInput becomes what TypedLine::take runs, so every way of leaving the box reads the
    // text through read.
    setTaker([this] { return acceptInput(); });
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // textChanged fires for code's setText too, while textEdited fires only for the user's typing,
    // so code never raises a warning.
    connect(this, &QLineEdit::textChanged, this, &MaskedEdit::valueChanged);
    connect(this, &QLineEdit::textEdited, this, &MaskedEdit::edited);
}

void MaskedEdit::setFormat(const QString &format)
{
    m_format = format;
    const int point = int(format.indexOf('.'));
    // The decimals are the characters after the first point: "0.00" gives 4 - 1 - 1 = 2 and "0"
    // gives 0. An empty format gives -1, which shows values as they stand and reads up to six
    // decimals.
    m_decimals = format.isEmpty() ? -1 : point < 0 ? 0 : int(format.size()) - point - 1;
    // A value set by code is shown again in the new form ("5" becomes "5.00"), while text the user
    // changed is left alone.
    if (!m_held.isNull() && !isModified())
        setValue(m_held);
}

int MaskedEdit::maxDecimals() const { return m_decimals >= 0 ? m_decimals : 6; }

MaskedEdit::Reading MaskedEdit::read(const QString &text, double *value) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Reading::Empty;
    // A minus anywhere, ASCII or U+2212, is refused before the digits are looked at, so "1-2"
    // reads as Negative.
    if (t.contains('-') || t.contains(QChar(0x2212)))
        return Reading::Negative;
    int separators = 0;
    qsizetype at = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == '.' || c == ',') {
            ++separators;
            at = i;
        } else if (!(c >= '0' && c <= '9')) {
            return m_decimals == 0 ? Reading::NotWhole : Reading::NotANumber;
        }
    }
    if (separators > 0 && m_decimals == 0)
        return Reading::NotWhole;
    if (separators > 1)
        return Reading::NotANumber;
    const QString whole = at < 0 ? t : t.left(at);
    const QString decimals = at < 0 ? QString() : t.mid(at + 1);
    // Only a lone "." or "," is Unfinished: "5." reads as 5 and ".5" as 0.5.
    if (whole.isEmpty() && decimals.isEmpty())
        return Reading::Unfinished;
    QString significant = whole;
    while (significant.startsWith('0'))
        significant.remove(0, 1);
    // Leading zeros do not count, so "000123" has three digits.
    if (significant.size() > (m_decimals == 0 ? 9 : 12))
        return Reading::TooLarge;
    // "1,250" where the desktop groups thousands with a comma: a thousand and more, or a
    // number with decimals? In a box for money either mark may be a thousands separator.
    const QLocale desktop;
    // This is reached only where decimals are allowed, since a whole-number box has already
    // refused every separator. It runs before the decimal count, so "1,250" in a "0.00" box is
    // told as ambiguous rather than as having too many decimals.
    if (at >= 0 && decimals.size() == 3 && !whole.isEmpty() && whole.size() <= 3
        && !whole.startsWith('0')
        && (m_money
            || (QString(t.at(at)) == desktop.groupSeparator()
                && desktop.groupSeparator() != desktop.decimalPoint())))
        return Reading::Ambiguous;
    if (decimals.size() > maxDecimals())
        return Reading::TooManyDecimals;
    if (value)
        *value = QString(t).replace(',', '.').toDouble();
    return Reading::Number;
}

std::optional<double> MaskedEdit::number() const
{
    QString t = text().trimmed();
    // read refuses every minus, but setValue may show a negative value. One leading minus is taken
    // off here and put back on the result, so "-12.5" gives -12.5 while "--12" gives nothing.
    const bool negative = t.startsWith('-') || t.startsWith(QChar(0x2212));
    if (negative)
        t.remove(0, 1);
    double v = 0;
    if (read(t, &v) != Reading::Number)
        return std::nullopt;
    return negative ? -v : v;
}

QVariant MaskedEdit::Value() const
{
    if (text().trimmed().isEmpty())
        return QVariant();
    const std::optional<double> v = number();
    // An unreadable text leaves the value as it was before the typing.
    if (!v)
        return m_held;
    if (m_decimals == 0 && *v == std::floor(*v))
        return QVariant(qlonglong(*v));
    return QVariant(*v);
}

void MaskedEdit::setValue(const QVariant &value)
{
    bool ok = false;
    // Null, invalid, non-numeric and infinite values all leave m_held null and the box empty.
    const double v = value.isNull() || !value.isValid() ? 0 : value.toDouble(&ok);
    if (ok && std::isfinite(v))
        m_held = m_decimals == 0 && v == std::floor(v) ? QVariant(qlonglong(v)) : QVariant(v);
    else
        m_held = QVariant();
    const QString t = m_held.isNull() ? QString() : shown(v);
    if (t != text())
        setText(t);
    // Marking the text unmodified makes acceptInput let it pass as it stands.
    setModified(false);
    m_toldWhileTyping = false;
}

QString MaskedEdit::shown(double value) const
{
    if (m_decimals > 0)
        return QString::number(value, 'f', m_decimals);
    // The 1e15 bound keeps the qlonglong cast in range. Anything else, such as a fraction that
    // code gives a whole-number box, shows with up to 15 significant digits: 1234.5 gives
    // "1234.5".
    if (m_decimals == 0 && value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qlonglong(value));
    return QString::number(value, 'g', 15);
}

bool MaskedEdit::acceptInput()
{
    // While a refusal is shown, the focus moving away and back must not take the text again.
    if (m_refusing)
        return false;
    // A text that code set stands as it is: only what the user typed is read here.
    if (!isModified())
        return true;
    const QString typed = text();
    double v = 0;
    const Reading reading = read(typed, &v);
    if (reading == Reading::Empty) {
        m_held = QVariant();
        return true;
    }
    // A lone separator and an ambiguous text, both let through while typing, are refused here.
    if (reading != Reading::Number) {
        refuse(reading, typed);
        return false;
    }
    // The number as the program shows numbers, with a point before the decimals.
    const QString t = shown(v);
    if (t != text())
        setText(t);
    setModified(false);
    // A whole-number box gets here only with digits alone, so the cast loses nothing.
    m_held = m_decimals == 0 ? QVariant(qlonglong(v)) : QVariant(v);
    return true;
}

QString MaskedEdit::refusal(Reading reading, const QString &text) const
{
    const QString name = m_fieldName.isEmpty() ? QStringLiteral("The number") : m_fieldName;
    switch (reading) {
    case Reading::Negative:
        return QStringLiteral("%1 cannot be negative: type the number without a minus.").arg(name);
    case Reading::NotWhole:
        return QStringLiteral("%1 must be a whole number, such as 12.").arg(name);
    case Reading::TooLarge:
        return QStringLiteral("%1 is too large.").arg(name);
    case Reading::TooManyDecimals:
        return maxDecimals() == 1
                   ? QStringLiteral("%1 takes one decimal at most.").arg(name)
                   : QStringLiteral("%1 takes %2 decimals at most.").arg(name).arg(maxDecimals());
    case Reading::Ambiguous: {
        const QString t = text.trimmed();
        // An ambiguous text has exactly one separator: "1,250" gives "1250" or "1.250".
        const qsizetype at = t.indexOf(QRegularExpression(QStringLiteral("[.,]")));
        const QString thousands = t.left(at) + t.mid(at + 1);
        const QString decimals = t.left(at) + '.' + t.mid(at + 1);
        return QStringLiteral("%1: %2 may mean %3 or %4. Type the number without a thousands "
                              "separator.")
            .arg(name, t, thousands, decimals);
    }
    default:
        return QStringLiteral("%1 must be a number, such as 1250.50 or 1250,50, without "
                              "thousands separators.")
            .arg(name);
    }
}

bool MaskedEdit::refusable(Reading reading)
{
    // A lone separator or an ambiguous text may still become a number with more typing, so neither
    // is told while typing.
    return reading != Reading::Empty && reading != Reading::Number
           && reading != Reading::Unfinished && reading != Reading::Ambiguous;
}

void MaskedEdit::edited(const QString &text)
{
    // The text stays as typed; what no further typing makes a number is said at once, once,
    // and refused again as the box is left. A text that may be read two ways is only refused
    // as the box is left, since more digits may still make it a number.
    const Reading reading = read(text, nullptr);
    if (!refusable(reading)) {
        m_toldWhileTyping = false;
        return;
    }
    // Only one message is shown per run of wrong typing.
    if (m_toldWhileTyping || m_refusing)
        return;
    m_toldWhileTyping = true;
    // The caret is kept so that typing goes on where it stopped, with nothing selected to be typed
    // over.
    const int caret = cursorPosition();
    m_refusing = true;
    MsgBox::show(refusal(reading, text), MsgBox::OkOnly | MsgBox::Exclamation, QString());
    m_refusing = false;
    setFocus(Qt::OtherFocusReason);
    deselect();
    setCursorPosition(caret);
}

void MaskedEdit::refuse(Reading reading, const QString &text)
{
    if (m_refusing)
        return;
    m_refusing = true;
    // After a refusal on leaving, the next wrong keystroke is told again.
    m_toldWhileTyping = false;
    MsgBox::show(refusal(reading, text), MsgBox::OkOnly | MsgBox::Exclamation, QString());
    setFocus(Qt::OtherFocusReason);
    selectAll();
    // This flag is cleared only after the focus is back, so the focus returning does not take the
    // text again.
    m_refusing = false;
}
