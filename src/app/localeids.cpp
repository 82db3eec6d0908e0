/*
 * Translates between numeric locale identifiers and QLocale by linear search through one constant
 * table. The way from a locale to a number is forgiving and falls back to the language's first
 * row, while the way from a number needs an exact match. A round trip can therefore change the
 * territory: German (Luxembourg) becomes 0x0407, which comes back as German (Germany).
 */
#include "app/localeids.h"

#include <array>

#include "controls/loadqstring.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

// One identifier with the language and territory it stands for. Row order matters within a
// language: a new row put ahead of the first one changes the fallback for every territory the
// table does not list.
struct LocaleRow
{
    // Not 0 in any row, since LocaleIdFromLocale returns 0 for an unknown language.
    std::uint32_t id;
    QLocale::Language language;
    QLocale::Territory territory;
};

// The first row of a language is its primary locale.
constexpr std::array kLocales{
    LocaleRow{0x0409, QLocale::English, QLocale::UnitedStates},
    LocaleRow{0x0809, QLocale::English, QLocale::UnitedKingdom},
    LocaleRow{0x0C09, QLocale::English, QLocale::Australia},
    LocaleRow{0x1009, QLocale::English, QLocale::Canada},
    LocaleRow{0x1409, QLocale::English, QLocale::NewZealand},
    LocaleRow{0x1809, QLocale::English, QLocale::Ireland},
    LocaleRow{0x0407, QLocale::German, QLocale::Germany},
    LocaleRow{0x0807, QLocale::German, QLocale::Switzerland},
    LocaleRow{0x0C07, QLocale::German, QLocale::Austria},
    LocaleRow{0x040C, QLocale::French, QLocale::France},
    LocaleRow{0x080C, QLocale::French, QLocale::Belgium},
    LocaleRow{0x0C0C, QLocale::French, QLocale::Canada},
    LocaleRow{0x100C, QLocale::French, QLocale::Switzerland},
    LocaleRow{0x0410, QLocale::Italian, QLocale::Italy},
    LocaleRow{0x0C0A, QLocale::Spanish, QLocale::Spain},
    LocaleRow{0x080A, QLocale::Spanish, QLocale::Mexico},
    LocaleRow{0x0816, QLocale::Portuguese, QLocale::Portugal},
    LocaleRow{0x0416, QLocale::Portuguese, QLocale::Brazil},
    LocaleRow{0x0413, QLocale::Dutch, QLocale::Netherlands},
    LocaleRow{0x0813, QLocale::Dutch, QLocale::Belgium},
    LocaleRow{0x0406, QLocale::Danish, QLocale::Denmark},
    LocaleRow{0x041D, QLocale::Swedish, QLocale::Sweden},
    LocaleRow{0x0414, QLocale::NorwegianBokmal, QLocale::Norway},
    LocaleRow{0x040B, QLocale::Finnish, QLocale::Finland},
    LocaleRow{0x0415, QLocale::Polish, QLocale::Poland},
    LocaleRow{0x0405, QLocale::Czech, QLocale::CzechRepublic},
    LocaleRow{0x041B, QLocale::Slovak, QLocale::Slovakia},
    LocaleRow{0x040E, QLocale::Hungarian, QLocale::Hungary},
    LocaleRow{0x0418, QLocale::Romanian, QLocale::Romania},
    LocaleRow{0x0408, QLocale::Greek, QLocale::Greece},
    LocaleRow{0x041F, QLocale::Turkish, QLocale::Turkey},
    LocaleRow{0x0419, QLocale::Russian, QLocale::Russia},
    LocaleRow{0x0422, QLocale::Ukrainian, QLocale::Ukraine},
    LocaleRow{0x040D, QLocale::Hebrew, QLocale::Israel},
    LocaleRow{0x0401, QLocale::Arabic, QLocale::SaudiArabia},
    LocaleRow{0x041E, QLocale::Thai, QLocale::Thailand},
    LocaleRow{0x0411, QLocale::Japanese, QLocale::Japan},
    LocaleRow{0x0412, QLocale::Korean, QLocale::SouthKorea},
    LocaleRow{0x0804, QLocale::Chinese, QLocale::China},
    LocaleRow{0x0404, QLocale::Chinese, QLocale::Taiwan},
    LocaleRow{0x0C04, QLocale::Chinese, QLocale::HongKong},
    LocaleRow{0x1004, QLocale::Chinese, QLocale::Singapore},
    LocaleRow{0x1404, QLocale::Chinese, QLocale::Macao},
};

// Compares the whole number, so a known language with an unlisted territory part finds nothing:
// 0x0407 has a row, 0x1007 has none. The pointer refers to the constant table and stays valid.
const LocaleRow* FindRow(std::uint32_t id)
{
    for (const LocaleRow& row : kLocales) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

} // namespace

std::uint32_t LocaleIdFromLocale(const QLocale& locale)
{
    // The C locale has no row, so without this case it would end as 0.
    if (locale.language() == QLocale::C)
        return kLocaleEnglishUS;
    const LocaleRow* primary = nullptr;
    for (const LocaleRow& row : kLocales) {
        if (row.language != locale.language())
            continue;
        if (row.territory == locale.territory())
            return row.id;
        // Remembers the first row only, and goes on searching because an exact territory may still
        // follow. French (Canada) passes 0x040C and 0x080C before it returns 0x0C0C; French
        // (Luxembourg) matches no row and ends with 0x040C.
        if (!primary)
            primary = &row;
    }
    return primary ? primary->id : 0;
}

bool LocaleFromLocaleId(std::uint32_t id, QLocale& locale)
{
    const LocaleRow* row = FindRow(id);
    // The caller's locale is left as it was on failure.
    if (!row)
        return false;
    locale = QLocale(row->language, row->territory);
    return true;
}

QString LocaleLanguageName(std::uint32_t id)
{
    const LocaleRow* row = FindRow(id);
    if (!row)
        return LoadQString(IDS_UNKNOWN);
    // Qt's own English names, which do not follow the loaded language pack, unlike the text for an
    // unknown identifier.
    return QStringLiteral("%1 (%2)").arg(QLocale::languageToString(row->language),
                                         QLocale::territoryToString(row->territory));
}

} // namespace lumo
