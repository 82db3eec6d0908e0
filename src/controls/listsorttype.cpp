/*
 * Compares two cell texts by sort type. CompareTextsBySortType picks the rule, the helpers read
 * the texts as numbers, dates or plain strings and give -1, 0 or 1, and the direction then
 * multiplies that result.
 */
#include "controls/listsorttype.h"

#include <cmath>

#include <QDateTime>
#include <QLocale>

#include "platform/numtext.h"

namespace lumo {
namespace {

int CompareIntegers(const QString& a, const QString& b)
{
    return CompareThreeWay(TextToInt64(a.toStdString()), TextToInt64(b.toStdString()));
}

// Values less than 1 apart are equal; a difference that is no number (NaN, infinity minus
// infinity) is equal too.
int CompareReals(const QString& a, const QString& b)
{
    // Equality does not carry over here: 1.0 equals 1.6 and 1.6 equals 2.2, yet 1.0 comes before
    // 2.2. The sort that uses this must bear such answers, as StableSortRows does.
    const double difference = TextToDouble(a.toStdString()) - TextToDouble(b.toStdString());
    if (std::isnan(difference) || std::fabs(difference) < 1.0) {
        return 0;
    }
    return difference < 0 ? -1 : 1;
}

// QString::compare promises a sign but no size, so the result is cut to -1, 0 or 1.
int CompareSign(int value)
{
    return CompareThreeWay(value, 0);
}

} // namespace

bool ParseListDateTime(const QString& text, double& msecsSinceEpoch)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    const QLocale locale = QLocale::system();
    QDateTime parsed;
    // Each format is tried as date with time, then date, then time, the short format first. The
    // first match wins; ISO text is the fallback after both.
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        parsed = locale.toDateTime(trimmed, format);
        if (parsed.isValid()) {
            break;
        }
        const QDate date = locale.toDate(trimmed, format);
        if (date.isValid()) {
            parsed = date.startOfDay();
            break;
        }
        const QTime time = locale.toTime(trimmed, format);
        if (time.isValid()) {
            // A bare time gets one fixed day, so bare times compare among themselves by the clock
            // and come before any later date.
            parsed = QDateTime(QDate(1899, 12, 30), time);
            break;
        }
    }
    if (!parsed.isValid()) {
        parsed = QDateTime::fromString(trimmed, Qt::ISODate);
    }
    if (!parsed.isValid()) {
        const QDate date = QDate::fromString(trimmed, Qt::ISODate);
        if (date.isValid()) {
            parsed = date.startOfDay();
        }
    }
    if (!parsed.isValid()) {
        return false;
    }
    msecsSinceEpoch = static_cast<double>(parsed.toMSecsSinceEpoch());
    return true;
}

int CompareTextsBySortType(int type, const QString& a, const QString& b, int direction,
                           bool* unparsed)
{
    if (unparsed) {
        *unparsed = false;
    }
    switch (type) {
    case SORT_INTEGER:
        return CompareIntegers(a, b) * direction;
    case SORT_REAL:
        return CompareReals(a, b) * direction;
    case SORT_TEXT:
        return CompareSign(QString::compare(a, b, Qt::CaseSensitive)) * direction;
    case SORT_TEXT_NOCASE:
        return CompareSign(QString::compare(a, b, Qt::CaseInsensitive)) * direction;
    case SORT_TEXT_EMPTY_LAST:
        if (a.isEmpty() || b.isEmpty()) {
            // An empty a and a filled b give 1, which puts a last; leaving out the direction keeps
            // it last when the sort is reversed.
            return CompareThreeWay(a.isEmpty(), b.isEmpty());
        }
        return CompareSign(QString::compare(a, b, Qt::CaseSensitive)) * direction;
    case SORT_DATE_TIME: {
        double first = 0;
        double second = 0;
        // One unreadable text makes the pair equal, whatever the other holds.
        if (!ParseListDateTime(a, first) || !ParseListDateTime(b, second)) {
            if (unparsed) {
                *unparsed = true;
            }
            return 0;
        }
        return CompareThreeWay(first, second) * direction;
    }
    default:
        return 0;
    }
}

} // namespace lumo
