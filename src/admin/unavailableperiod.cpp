/*
 * Keeps the start and end day boxes of an item's unavailable period in order, and checks a period
 * against the item's bookings before it is stored. A change to either box comes in through
 * startChanged or endChanged. It is ignored while the form or the data control fills the boxes. A
 * day still being typed is only flagged, and is checked when its box loses focus or when
 * corrected() runs. confirmed() compares the boxes with the stored row, counts matching bookings
 * and asks before going on.
 */
#include "admin/unavailableperiod.h"

#include "admin/formlayout.h"
#include "core/extrafunktioner.h"
#include "core/format.h"
#include "core/generalen.h"
#include "platform/controls/datacontrol.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/msgbox.h"

#include <QCheckBox>

#include <utility>

namespace {
const char kOrder[] = "End date must exceed start date!";

// Whether a box holds another day than the stored row's field.
bool differs(const DateEdit *box, const QVariant &stored)
{
    // Two empty boxes count as equal, and exactly one empty side counts as a difference. Only when
    // both hold a day are the day numbers compared.
    if (box->isNull() || stored.isNull())
        return box->isNull() != stored.isNull();
    return stored.toLongLong() != box->value();
}

// Turns the box's day number into a date text in the program's date format. Callers only pass a
// box that holds a day.
QString dayText(const DateEdit *box)
{
    return Format(Extrafunktioner::DayNumberToDate(box->value()), Generalen::gDateFormat);
}
} // namespace

UnavailablePeriod::UnavailablePeriod(QCheckBox *flag, DateEdit *start, DateEdit *end,
                                     DataControl &data, QObject *parent)
    : QObject(parent), m_flag(flag), m_start(start), m_end(end), m_data(data)
{
    // std::exchange clears the flag before correcting, so leaving the box again without typing
    // does not check it a second time.
    connect(m_start, &DEdit::LostFocus, this, [this] {
        if (std::exchange(m_startTyped, false))
            correctStart();
    });
    connect(m_end, &DEdit::LostFocus, this, [this] {
        if (std::exchange(m_endTyped, false))
            correctEnd();
    });
}

void UnavailablePeriod::flagClicked(int days)
{
    // The bracket makes the Change signals raised by setUnavailable return early in startChanged
    // and endChanged.
    m_setting = true;
    FormLayout::setUnavailable(m_flag, m_start, m_end, days);
    m_setting = false;
    // Days set from the flag replace anything typed, so no pending check may survive to fire on
    // the next focus loss.
    m_startTyped = m_endTyped = false;
}

void UnavailablePeriod::endChanged()
{
    // Only the user's changes are corrected; filling the boxes from a row changes nothing.
    if (m_setting || m_data.isFilling())
        return;
    // While the user is typing, a half-typed day is not judged. It is checked at focus loss or in
    // corrected().
    if (m_end->isTyping())
        m_endTyped = true;
    else
        correctEnd();
}

void UnavailablePeriod::startChanged()
{
    if (m_setting || m_data.isFilling())
        return;
    if (m_start->isTyping())
        m_startTyped = true;
    else
        correctStart();
}

// The typed start is checked first, then the typed end, and the first correction returns at once.
// The end's flag then stays set for the next call.
bool UnavailablePeriod::corrected()
{
    if (std::exchange(m_startTyped, false) && correctStart())
        return true;
    if (std::exchange(m_endTyped, false) && correctEnd())
        return true;
    // correctEnd and correctStart test the same condition. So once this returns false with the
    // flag checked, the start never lies after the end.
    return m_flag->isChecked() && correctEnd();
}

bool UnavailablePeriod::correctEnd()
{
    // An empty side leaves nothing to order. For example, start 45000 and end 44990 make the end
    // 45014.
    if (m_start->isNull() || m_end->isNull() || m_end->value() >= m_start->value())
        return false;
    MsgBox::show(QString::fromLatin1(kOrder));
    m_end->setValue(m_start->value() + 14);
    return true;
}

bool UnavailablePeriod::correctStart()
{
    // For example, start 45020 and end 45000 make the start 45006, which now lies before the end.
    if (m_start->isNull() || m_end->isNull() || m_start->value() <= m_end->value())
        return false;
    MsgBox::show(QString::fromLatin1(kOrder));
    m_start->setValue(m_end->value() - 14);
    return true;
}

bool UnavailablePeriod::confirmed()
{
    if (!m_flag->isChecked())
        return true;
    // If the stored row already had the period in force with the same two days, the user was
    // already asked, so there is no question.
    const bool wasInForce = m_data.value(m_data.boundField(m_flag)).toBool();
    if (wasInForce && !differs(m_start, m_data.value(m_data.boundField(m_start)))
        && !differs(m_end, m_data.value(m_data.boundField(m_end))))
        return true;
    bool whole = false;
    // A lokalenr that is empty or not a whole number leaves whole false.
    const qlonglong item = m_data.value("lokalenr").toLongLong(&whole);
    if (!whole)
        return true;   // a new item has no bookings
    // An open end, as the planner takes it, reaches every day on that side.
    QString criteria = "Lokalenr = " + QString::number(item);
    // An empty box adds no bound. With both boxes empty, every booking of the item is counted.
    if (!m_start->isNull())
        criteria += " And Bdato >= " + QString::number(m_start->value());
    if (!m_end->isNull())
        criteria += " And Bdato <= " + QString::number(m_end->value());
    const qlonglong count = Extrafunktioner::CountWhere("*", "booking", criteria).toLongLong();
    if (count == 0)
        return true;
    QString period;
    if (!m_start->isNull() && !m_end->isNull())
        period = "from " + dayText(m_start) + " to " + dayText(m_end);
    else if (!m_start->isNull())
        period = "from " + dayText(m_start) + " on";
    else if (!m_end->isNull())
        period = "up to " + dayText(m_end);
    else
        period = "without an end";
    const QString name = m_data.value("Lokalenavn").toString();
    // Example: count 3 and name "Hall A" give "3 bookings of Hall A fall in the unavailable period
    // …".
    const QString text = (count == 1 ? QStringLiteral("1 booking of ")
                                     : QString::number(count) + " bookings of ")
                         + (name.isEmpty() ? QStringLiteral("this item") : name)
                         + (count == 1 ? " falls" : " fall") + " in the unavailable period "
                         + period
                         + ". While the item is unavailable, the day view shows neither the item "
                           "nor "
                         + (count == 1 ? "this booking" : "these bookings")
                         + " on those days.\n\nMark the item unavailable all the same?";
    // DefaultButton2 makes No the default. Only an explicit Yes lets the period be stored.
    return MsgBox::show(text, MsgBox::YesNo | MsgBox::Question | MsgBox::DefaultButton2,
                        "Unavailable resource")
           == MsgBox::Yes;
}
