#pragma once
// How a cell reads and writes numbers and dates in the user's locale: grouped digits, the
// locale's decimal point and minus sign, a currency symbol to skip, and dates kept as day
// numbers. Locale-free text ("-1234.5") is read too, so stored values survive any locale.
#include <string>

#include <QString>

namespace lumo {

// The locale form of a locale-free number text ("-1234.50") with the given digits after the
// point: grouping by three, the locale's separators and minus sign.
QString LocaliseNumberText(const std::string& t, int digits);
// A minus sign on a value that prints as zero only confuses: "-0.00" becomes "0.00".
void DropNegativeZero(std::string& t);
// A date, a time or both in the locale's short or long form or in ISO 8601, as days since
// 30 December 1899 with the time of day as the fraction; false (and *value untouched) when none
// fits.
bool ParseLocaleDateTime(const QString& text, double* value);
// The leading number of text (0 when there is none): with `localised`, in the locale's form or
// the locale-free one, whichever reads more of it, and past the currency symbol; else only the
// locale-free form.
double ParseCellNumber(const QString& text, bool localised);

} // namespace lumo
