#include "grid/gridlocaletext.h"

#include <string_view>

#include <QDateTime>
#include <QLocale>

#include "platform/numtext.h"

namespace lumo {
namespace {

bool StartsWithAt(const QString& s, qsizetype pos, const QString& what)
{
    return !what.isEmpty() && QStringView(s).mid(pos).startsWith(what);
}

bool IsDigitAt(const QString& s, qsizetype pos)
{
    return pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9';
}

qsizetype DigitRun(const QString& s, qsizetype pos)
{
    qsizetype n = 0;
    while (IsDigitAt(s, pos + n))
        ++n;
    return n;
}

// Matches a group separator at pos; a space-like separator also accepts the other spaces users
// type for it. Returns the matched length, 0 for none.
qsizetype GroupSeparatorAt(const QString& s, qsizetype pos, const QString& group)
{
    if (group.isEmpty())
        return 0;
    if (StartsWithAt(s, pos, group))
        return group.size();
    if (group.size() == 1 && group[0].isSpace() && pos < s.size() &&
        (s[pos] == u' ' || s[pos] == QChar(0x00A0) || s[pos] == QChar(0x202F)))
        return 1;
    return 0;
}

// Reads the leading number of s written with the given decimal point and group separator (an
// empty separator: no grouping). Groups after the first must have exactly three digits and the
// first at most three; a separator that breaks this ends the number before it. Gives the
// locale-free text of what was read and how many characters it took (0: no number).
qsizetype ScanNumber(const QString& s, const QString& decimal, const QString& group,
                     const QString& minus, std::string& cText)
{
    cText.clear();
    qsizetype pos = 0;
    while (pos < s.size() && s[pos].isSpace())
        ++pos;
    if (pos < s.size() && (s[pos] == u'-' || s[pos] == u'+')) {
        if (s[pos] == u'-')
            cText += '-';
        ++pos;
    } else if (StartsWithAt(s, pos, minus)) {
        cText += '-';
        pos += minus.size();
    }
    bool anyDigit = false;
    qsizetype run = DigitRun(s, pos);
    if (run > 0) {
        anyDigit = true;
        for (qsizetype i = 0; i < run; ++i)
            cText += static_cast<char>(s[pos + i].unicode());
        pos += run;
        bool grouping = run <= 3;
        while (grouping) {
            const qsizetype sep = GroupSeparatorAt(s, pos, group);
            if (sep == 0 || DigitRun(s, pos + sep) != 3)
                break;
            for (qsizetype i = 0; i < 3; ++i)
                cText += static_cast<char>(s[pos + sep + i].unicode());
            pos += sep + 3;
        }
    }
    if (StartsWithAt(s, pos, decimal)) {
        const qsizetype frac = DigitRun(s, pos + decimal.size());
        if (frac > 0 || anyDigit) {
            cText += '.';
            for (qsizetype i = 0; i < frac; ++i)
                cText += static_cast<char>(s[pos + decimal.size() + i].unicode());
            pos += decimal.size() + frac;
            anyDigit = anyDigit || frac > 0;
        }
    }
    if (!anyDigit) {
        cText.clear();
        return 0;
    }
    if (pos < s.size() && (s[pos] == u'e' || s[pos] == u'E')) {
        qsizetype expPos = pos + 1;
        std::string exp = "e";
        if (expPos < s.size() && (s[expPos] == u'-' || s[expPos] == u'+')) {
            exp += static_cast<char>(s[expPos].unicode());
            ++expPos;
        }
        const qsizetype expRun = DigitRun(s, expPos);
        if (expRun > 0) {
            for (qsizetype i = 0; i < expRun; ++i)
                exp += static_cast<char>(s[expPos + i].unicode());
            cText += exp;
            pos = expPos + expRun;
        }
    }
    return pos;
}

bool IsPlainNumberText(const std::string& t)
{
    if (t.empty())
        return false;
    for (char c : t) {
        if ((c < '0' || c > '9') && c != '.' && c != '-')
            return false;
    }
    return true;
}

double ToOleDate(const QDateTime& when)
{
    static const QDate epoch(1899, 12, 30);
    const qint64 days = epoch.daysTo(when.date());
    const double frac = when.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
}

} // namespace

// The locale form of a locale-free number text ("-1234.50") with the given digits after the
// point: grouping by three, the locale's separators and minus sign.
QString LocaliseNumberText(const std::string& t, int digits)
{
    const QLocale loc;
    if (!IsPlainNumberText(t)) {
        QString out = QString::fromStdString(t);
        out.replace(u'.', loc.decimalPoint());
        return out;
    }
    bool negative = false;
    std::string_view body(t);
    if (!body.empty() && body[0] == '-') {
        negative = true;
        body.remove_prefix(1);
    }
    const std::size_t point = body.find('.');
    const std::string_view wholePart = body.substr(0, point);
    const std::string whole(wholePart.empty() ? std::string_view("0") : wholePart);
    std::string frac(point == std::string_view::npos ? std::string_view() : body.substr(point + 1));
    frac.resize(static_cast<std::size_t>(digits), '0');

    QString grouped;
    const bool group = !(loc.numberOptions() & QLocale::OmitGroupSeparator);
    const QString sep = loc.groupSeparator();
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (group && i > 0 && (whole.size() - i) % 3 == 0)
            grouped += sep;
        grouped += QLatin1Char(whole[i]);
    }
    QString out = negative ? loc.negativeSign() + grouped : grouped;
    if (digits > 0)
        out += loc.decimalPoint() + QString::fromStdString(frac);
    return out;
}

// A minus sign on a value that prints as zero only confuses.
void DropNegativeZero(std::string& t)
{
    if (t.empty() || t[0] != '-')
        return;
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (t[i] != '0' && t[i] != '.')
            return;
    }
    t.erase(0, 1);
}

bool ParseLocaleDateTime(const QString& text, double* value)
{
    const QLocale loc;
    const QString t = text.trimmed();
    for (QLocale::FormatType f : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime dt = loc.toDateTime(t, f);
        if (dt.isValid()) {
            *value = ToOleDate(dt);
            return true;
        }
    }
    for (QLocale::FormatType f : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDate d = loc.toDate(t, f);
        if (d.isValid()) {
            *value = ToOleDate(QDateTime(d, QTime(0, 0)));
            return true;
        }
    }
    for (QLocale::FormatType f : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QTime tm = loc.toTime(t, f);
        if (tm.isValid()) {
            *value = tm.msecsSinceStartOfDay() / 86400000.0;
            return true;
        }
    }
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    if (iso.isValid()) {
        *value = ToOleDate(iso);
        return true;
    }
    return false;
}

double ParseCellNumber(const QString& text, bool localised)
{
    const QString point = QStringLiteral(".");
    std::string cForm;
    if (!localised)
        return ScanNumber(text, point, QString(), QString(), cForm) > 0 ? TextToDouble(cForm) : 0.0;
    const QLocale loc;
    QString t = text;
    const QString currency = loc.currencySymbol(QLocale::CurrencySymbol);
    if (!currency.isEmpty())
        t.remove(currency);
    const qsizetype cLength = ScanNumber(t, point, QString(), QString(), cForm);
    std::string localForm;
    const qsizetype localLength =
        ScanNumber(t, loc.decimalPoint(), loc.groupSeparator(), loc.negativeSign(), localForm);
    // Locale-free text ("12.5") must keep its value under a locale whose group separator is
    // the point: the reading that takes more of the text wins, the locale's on a tie.
    if (localLength > 0 && localLength >= cLength)
        return TextToDouble(localForm);
    if (cLength > 0)
        return TextToDouble(cForm);
    return 0.0;
}

} // namespace lumo
