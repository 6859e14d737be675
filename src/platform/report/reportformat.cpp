/*
 * Turns report values into the text they print, either as they stand or through a format pattern.
 * A pattern is a named form (Fixed, Standard, Percent, General Number, Short/Long Date, Short/Long
 * Time), a number pattern of '#', '0', ',', '.' and '%', or a date pattern of d, m, y, h, n, s and
 * AM/PM runs. format reads each pattern text once into a Pattern through a per-thread cache. It
 * then converts the value to a number or to a When and hands it to formatNumber or formatDate,
 * falling back to plainText when the value does not convert. The short date pattern comes from a
 * function set with setShortDatePattern and is asked for on every use.
 */
#include "platform/report/reportformat.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace ReportFormat {

namespace {

// A function-local static, so it exists before any caller sets or reads it; empty until
// setShortDatePattern runs.
std::function<QString()> &shortDateSource()
{
    static std::function<QString()> source;
    return source;
}

// Day and month names are the program's own language's, whatever the desktop's.
const QLocale &names()
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english;
}

// Both are read only as date patterns through formatDate: in kLongDate the four-letter run is the
// month name, in kLongTime "mm" follows "hh" and so reads as minutes.
const QString kLongDate = QStringLiteral("dddd, mmmm d, yyyy");
const QString kLongTime = QStringLiteral("hh:mm:ss");

// Bools, strings and dates are left to the callers' own branches, which keeps toWhen from reading
// a numeric string or a bool as a date serial.
bool isNumberType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool toNumber(const QVariant &v, double *out)
{
    if (isNumberType(v)) {
        *out = v.toDouble();
        return true;
    }
    if (v.typeId() == QMetaType::Bool) {
        *out = v.toBool() ? -1 : 0;   // the classic platform's True
        return true;
    }
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok) {
            *out = d;
            return true;
        }
    }
    return false;
}

// The platform's date serial: days since 1899-12-30, the fraction being the time of day.
const QDate kSerialZero(1899, 12, 30);

// A date and a time of day as they print: the fields as given, with no zone and so no
// daylight-saving shift or look-up of the local zone for each value.
struct When
{
    QDate date;
    QTime time;
};

When whenOf(const QDateTime &dt)
{
    return {dt.date(), dt.time()};
}

// Returns whether the result is valid. A time alone lands on the serial's day zero; strings are
// tried as an ISO date-time, an ISO date at midnight, then "h:mm:ss" or "h:mm". A number is a
// serial: -0.25 floors to day -1 with a fraction of 0.75, giving 1899-12-29 at 18:00.
bool toWhen(const QVariant &v, When *out)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        *out = whenOf(dt);
        return dt.isValid();
    }
    case QMetaType::QDate:
        *out = {v.toDate(), QTime(0, 0)};
        return out->date.isValid();
    case QMetaType::QTime:
        *out = {kSerialZero, v.toTime()};
        return out->time.isValid();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(s, Qt::ISODate);
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0), Qt::UTC);
        }
        if (!dt.isValid()) {
            QTime t = QTime::fromString(s, "h:mm:ss");
            if (!t.isValid())
                t = QTime::fromString(s, "h:mm");
            if (t.isValid())
                dt = QDateTime(kSerialZero, t, Qt::UTC);
        }
        *out = whenOf(dt);
        return dt.isValid();
    }
    default:
        break;
    }
    double serial = 0;
    if (isNumberType(v) && toNumber(v, &serial)) {
        const double days = std::floor(serial);
        // Rounding to whole milliseconds absorbs the binary error of the fraction; the day is
        // built at midnight UTC and the time added after, so no daylight-saving gap can shift it.
        const qint64 ms = qint64(std::llround((serial - days) * 86400000.0));
        *out = whenOf(
            QDateTime(kSerialZero.addDays(qint64(days)), QTime(0, 0), Qt::UTC).addMSecs(ms));
        return true;
    }
    return false;
}

// Rounds |value| to decimals places, halves away from zero, and returns the digits.
QString roundedDigits(double value, int decimals)
{
    const long double scale = std::pow(10.0L, decimals);
    long double x = std::fabs(static_cast<long double>(value)) * scale;
    // Values such as 1.005 are stored a hair below their decimal text; nudge them back.
    x = std::floor(x + 0.5L + x * 1e-12L);
    QString digits = QString::number(double(x), 'f', 0);
    // Keeps at least one digit before the fraction: 0.05 at 2 places rounds to 5 and comes back as
    // "005".
    if (digits.size() <= decimals)
        digits = QString(decimals - digits.size() + 1, QLatin1Char('0')) + digits;
    return digits;
}

// Puts a comma before each digit that has a multiple of three digits to its right: "1234567"
// becomes "1,234,567", "123" is unchanged.
QString groupThousands(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

// Only '#', '0' and ',' with an optional '.' part and a trailing '%' qualify, so "0.00" is a
// number pattern but "0.00 kg" and "$#,##0" are not.
bool isNumberPattern(const QString &pattern)
{
    static const QRegularExpression re(QStringLiteral("^[#0,]*(\\.[#0]*)?%?$"));
    return !pattern.isEmpty() && re.match(pattern).hasMatch();
}

// The '0's before and after the point are the digits always shown, every character after the point
// counts toward the most decimals, and a ',' turns on grouping. For 1234.5 with "#,##0.00" the
// digits "123450" split into "1234", grouped to "1,234", and "50", giving "1,234.50"; with "0.##",
// 3.10 gives "3.1" and 3 gives "3".
QString formatNumber(double value, const QString &pattern)
{
    const bool percent = pattern.endsWith(QLatin1Char('%'));
    const QString body = percent ? pattern.chopped(1) : pattern;
    const int dot = int(body.indexOf(QLatin1Char('.')));
    const QString intPart = dot < 0 ? body : body.left(dot);
    const QString decPart = dot < 0 ? QString() : body.mid(dot + 1);
    const bool grouping = intPart.contains(QLatin1Char(','));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int minDec = int(decPart.count(QLatin1Char('0')));
    const int maxDec = int(decPart.size());
    if (percent)
        value *= 100;

    const QString digits = roundedDigits(value, maxDec);
    QString ip = digits.left(digits.size() - maxDec);
    QString dp = digits.right(maxDec);
    while (dp.size() > minDec && dp.endsWith(QLatin1Char('0')))
        dp.chop(1);
    // Zeros are padded back only up to the count of '0's, so 0.5 with "#.##" prints ".5".
    ip.remove(QRegularExpression(QStringLiteral("^0+")));
    if (ip.size() < minInt)
        ip = QString(minInt - ip.size(), QLatin1Char('0')) + ip;
    if (grouping)
        ip = groupThousands(ip);

    QString text = ip;
    if (!dp.isEmpty())
        text += QLatin1Char('.') + dp;
    // Judged on the rounded digits, so -0.001 with "0.00" prints "0.00" with no minus.
    const bool zero = !digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (value < 0 && !zero)
        text.prepend(QLatin1Char('-'));
    if (percent)
        text += QLatin1Char('%');
    return text;
}

struct DateToken
{
    QChar letter;     // 'd', 'm', 'y', 'h', 'n', 's', 'a' (am/pm) or 0 for literal text
    int count = 0;
    QString literal;
    // From the case of the marker's first letter: "AM/PM" prints "PM", "am/pm" prints "pm".
    bool upperAmPm = true;
};

// Splits a pattern into runs of one date letter (case aside), AM/PM markers, quoted text,
// characters escaped by a backslash and single literal characters; an unclosed quote runs to the
// end.
QList<DateToken> tokenize(const QString &pattern)
{
    QList<DateToken> tokens;
    const int n = int(pattern.size());
    for (int i = 0; i < n;) {
        const QChar c = pattern.at(i);
        const QChar lc = c.toLower();
        // Checked first, or the 'M' of the marker would start a month run.
        if (pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            DateToken t;
            t.letter = QLatin1Char('a');
            t.upperAmPm = pattern.at(i).isUpper();
            tokens.append(t);
            i += 5;
        } else if (QStringLiteral("dmyhns").contains(lc)) {
            int j = i;
            while (j < n && pattern.at(j).toLower() == lc)
                ++j;
            DateToken t;
            t.letter = lc;
            t.count = j - i;
            tokens.append(t);
            i = j;
        } else if (c == QLatin1Char('"')) {
            const int end = int(pattern.indexOf(QLatin1Char('"'), i + 1));
            DateToken t;
            t.literal = pattern.mid(i + 1, (end < 0 ? n : end) - i - 1);
            tokens.append(t);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('\\') && i + 1 < n) {
            DateToken t;
            t.literal = pattern.at(i + 1);
            tokens.append(t);
            i += 2;
        } else {
            DateToken t;
            t.literal = c;
            tokens.append(t);
            ++i;
        }
    }
    // "m" and "mm" next to hours or seconds are minutes.
    for (int k = 0; k < tokens.size(); ++k) {
        DateToken &t = tokens[k];
        if (t.letter != QLatin1Char('m') || t.count > 2)
            continue;
        QChar before, after;
        for (int b = k - 1; b >= 0; --b) {
            if (!tokens[b].letter.isNull()) { before = tokens[b].letter; break; }
        }
        for (int a = k + 1; a < tokens.size(); ++a) {
            if (!tokens[a].letter.isNull()) { after = tokens[a].letter; break; }
        }
        // Only the nearest lettered token on each side counts, literals skipped: "dd/mm" keeps the
        // month, and "mmm" or longer is never changed.
        if (before == QLatin1Char('h') || after == QLatin1Char('s'))
            t.letter = QLatin1Char('n');
    }
    return tokens;
}

// Text made only of literals is not a date pattern, and readPattern then leaves it Plain.
bool isDatePattern(const QString &pattern)
{
    for (const DateToken &t : tokenize(pattern)) {
        if (!t.letter.isNull())
            return true;
    }
    return false;
}

// Pads 0 to 99 to two digits (7 becomes "07"); negative or three-digit values print in full.
QString two(int v)
{
    if (v >= 0 && v < 100) {
        const QChar digits[2] = {QChar(u'0' + v / 10), QChar(u'0' + v % 10)};
        return QString(digits, 2);
    }
    return QString::number(v);
}

// A pattern as format reads it, made once for each pattern text.
struct Pattern
{
    enum Kind { Plain, Number, ShortDate, LongDate, ShortTime, LongTime, Date };
    Kind kind = Plain;
    QString number;             // Number: the number pattern
    QList<DateToken> tokens;    // Date
    bool twelveHour = false;    // Date: with AM/PM
};

// One AM/PM marker anywhere puts every hour run of the pattern on the twelve-hour clock.
Pattern datePattern(const QString &pattern)
{
    Pattern p;
    p.kind = Pattern::Date;
    p.tokens = tokenize(pattern);
    for (const DateToken &t : p.tokens)
        p.twelveHour = p.twelveHour || t.letter == QLatin1Char('a');
    return p;
}

// Named forms match in any case after trimming and, with number patterns, come before the date
// checks, so "General Number" is never read as a date pattern though it holds date letters. Blank
// or unmatched text stays Plain.
Pattern readPattern(const QString &pattern)
{
    Pattern read;
    const QString p = pattern.trimmed();
    if (p.isEmpty())
        return read;
    const QString named = p.toLower();
    if (named == QLatin1String("fixed")) {
        read.kind = Pattern::Number;
        read.number = QStringLiteral("0.00");
    } else if (named == QLatin1String("standard")) {
        read.kind = Pattern::Number;
        read.number = QStringLiteral("#,##0.00");
    } else if (named == QLatin1String("percent")) {
        read.kind = Pattern::Number;
        read.number = QStringLiteral("0.00%");
    } else if (named == QLatin1String("general number")) {
        read.kind = Pattern::Plain;
    } else if (isNumberPattern(p)) {
        read.kind = Pattern::Number;
        read.number = p;
    } else if (named == QLatin1String("short date")) {
        read.kind = Pattern::ShortDate;
    } else if (named == QLatin1String("long date")) {
        read.kind = Pattern::LongDate;
    } else if (named == QLatin1String("short time")) {
        read.kind = Pattern::ShortTime;
    } else if (named == QLatin1String("long time")) {
        read.kind = Pattern::LongTime;
    } else if (isDatePattern(p)) {
        read = datePattern(p);
    }
    return read;
}

// A report formats each of its values by one of a few patterns: each is read once (in each
// thread that formats), and the last few are found again without hashing.
const Pattern &patternOf(const QString &pattern)
{
    struct Recent
    {
        QString text;
        const Pattern *read = nullptr;
    };
    // Each slot keeps a copy of the text, which shares the caller's string data, so the same
    // string passed again matches on its data pointer without comparing characters.
    thread_local std::array<Recent, 8> recent;
    thread_local size_t next = 0;
    for (const Recent &r : recent) {
        if (r.read && r.text.size() == pattern.size()
            && (r.text.constData() == pattern.constData() || r.text == pattern))
            return *r.read;
    }
    // Patterns are kept for good: a program uses a few dozen.
    thread_local std::unordered_map<QString, std::unique_ptr<Pattern>> read;
    // Each Pattern lives behind a unique_ptr, so pointers kept in recent stay valid as the map
    // grows.
    auto &slot = read[pattern];
    if (!slot)
        slot = std::make_unique<Pattern>(readPattern(pattern));
    recent[next] = {pattern, slot.get()};
    next = (next + 1) % recent.size();
    return *slot;
}

QString formatDate(const When &dt, const Pattern &pattern);

QString formatDate(const When &dt, const QString &pattern)
{
    // The date patterns of the settings and the named forms, read as they stand and kept
    // where they are: a pattern ("ddddd") may print through another one.
    thread_local std::unordered_map<QString, std::unique_ptr<Pattern>> read;
    auto &slot = read[pattern];
    if (!slot)
        slot = std::make_unique<Pattern>(datePattern(pattern));
    return formatDate(dt, *slot);
}

// Five 'd's print through the short date pattern and six or more through kLongDate. Three 'm's
// give the short month name and four or more the long one, up to two 'y's the two-digit year. A
// single h, n or s prints unpadded.
QString formatDate(const When &dt, const Pattern &pattern)
{
    const QList<DateToken> &tokens = pattern.tokens;
    const bool twelveHour = pattern.twelveHour;
    const QLocale &locale = names();
    const QDate d = dt.date;
    const QTime tm = dt.time;
    QString out;
    out.reserve(32);
    for (const DateToken &t : tokens) {
        const char l = t.letter.toLatin1();
        switch (l) {
        case 'd':
            if (t.count == 1) out += QString::number(d.day());
            else if (t.count == 2) out += two(d.day());
            else if (t.count == 3) out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (t.count == 4) out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else
                out += formatDate(When{d, QTime(0, 0)},
                                  t.count == 5 ? shortDatePattern() : kLongDate);
            break;
        case 'm':
            if (t.count == 1) out += QString::number(d.month());
            else if (t.count == 2) out += two(d.month());
            else if (t.count == 3) out += locale.monthName(d.month(), QLocale::ShortFormat);
            else out += locale.monthName(d.month(), QLocale::LongFormat);
            break;
        case 'y':
            if (t.count <= 2) out += two(d.year() % 100);
            else out += QString::number(d.year());
            break;
        case 'h': {
            int h = tm.hour();
            // Hours run 1 to 12 here: 0 prints 12, 13 prints 1.
            if (twelveHour) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += t.count == 1 ? QString::number(h) : two(h);
            break;
        }
        case 'n':
            out += t.count == 1 ? QString::number(tm.minute()) : two(tm.minute());
            break;
        case 's':
            out += t.count == 1 ? QString::number(tm.second()) : two(tm.second());
            break;
        case 'a': {
            // Taken from the 24-hour hour, so noon is PM and midnight AM.
            const QString ampm = tm.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += t.upperAmPm ? ampm : ampm.toLower();
            break;
        }
        default:
            out += t.literal;
        }
    }
    return out;
}

} // namespace

// Null and invalid values and byte arrays print empty; floating values keep 15 significant digits,
// so 0.1 + 0.2 prints "0.3"; a date-time adds its time only when it is not midnight.
QString plainText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return formatDate(When{value.toDate(), QTime(0, 0)}, shortDatePattern());
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        QString text = formatDate(When{dt.date(), QTime(0, 0)}, shortDatePattern());
        if (dt.time() != QTime(0, 0))
            text += QLatin1Char(' ') + dt.time().toString(QStringLiteral("hh:mm:ss"));
        return text;
    }
    case QMetaType::QByteArray:
        return QString();
    default:
        return value.toString();
    }
}

// Every miss falls back to plainText: a blank or Plain pattern, a number pattern given a
// non-numeric value ("abc" with "0.00" prints "abc"), or a date pattern given a value that is not
// a date.
QString format(const QVariant &value, const QString &pattern)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (pattern.isEmpty())
        return plainText(value);
    const Pattern &p = patternOf(pattern);
    switch (p.kind) {
    case Pattern::Plain:
        return plainText(value);
    case Pattern::Number: {
        double d = 0;
        if (!toNumber(value, &d))
            return plainText(value);
        return formatNumber(d, p.number);
    }
    default:
        break;
    }
    When when;
    if (!toWhen(value, &when))
        return plainText(value);
    switch (p.kind) {
    case Pattern::ShortDate:
        return formatDate(when, shortDatePattern());
    case Pattern::LongDate:
        return formatDate(when, kLongDate);
    case Pattern::ShortTime:
        return two(when.time.hour()) + QLatin1Char(':') + two(when.time.minute());
    case Pattern::LongTime:
        return formatDate(when, kLongTime);
    default:
        return formatDate(when, p);
    }
}

// The function is called on each later use, so a change in what it returns shows in the next value
// formatted; formatDate's cache is keyed by pattern text, so a new pattern is read afresh.
void setShortDatePattern(std::function<QString()> pattern)
{
    shortDateSource() = std::move(pattern);
}

QString shortDatePattern()
{
    const QString pattern = shortDateSource() ? shortDateSource()() : QString();
    return pattern.isEmpty() ? QStringLiteral("dd-mm-yyyy") : pattern;
}

} // namespace ReportFormat
