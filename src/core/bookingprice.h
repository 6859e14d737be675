#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The arithmetic of a booking's price, tax and total, apart from the forms so that it reads and
// tests as plain values. The list price is the one rule by which the booking form shows a price
// and by which the booking store keeps it.
namespace BookingPrice {

// The number a price box holds: a finite decimal number written with a point, blanks around it
// allowed. Empty text and anything else give no number.
std::optional<double> amountOf(const QString &text);

// The list price of a booking from startSeconds to endSeconds (seconds since midnight; an end
// before the start lies on the next day): its whole hours, to the nearest whole number and a tie
// to the even one, times the item's fee per hour.
double listPrice(int32_t startSeconds, int32_t endSeconds, double feePerHour);

// The default text of an amount ("200", "62.5"), without a fixed number of decimals.
QString amountText(double amount);

struct TaxAndTotal
{
    QString tax;     // "0" when no tax applies, else the tax with two decimals ("50.00")
    QString total;   // price plus the tax as shown, with two decimals ("250.00")
};

// Tax at taxPct percent when taxed and the rate is above 0; the total adds the tax as it is
// shown (rounded to cents) to the price.
TaxAndTotal taxAndTotal(double price, bool taxed, double taxPct);

} // namespace BookingPrice
