#pragma once
// Numeric locale identifiers (1031 German, 2052 Chinese (PRC), ...), which the language option
// and the language-pack names use, and the locales they stand for.
#include <cstdint>

#include <QLocale>
#include <QString>

namespace lumo {

inline constexpr std::uint32_t kLocaleEnglishUS = 0x0409;

// The identifier of a locale: its language and territory, else its language alone; the C
// locale counts as English (United States). 0 when the language is not known here.
std::uint32_t LocaleIdFromLocale(const QLocale& locale);
// False for an identifier not known here.
bool LocaleFromLocaleId(std::uint32_t id, QLocale& locale);
// "German (Germany)", "Unknown"'s text when the identifier is not known.
QString LocaleLanguageName(std::uint32_t id);

} // namespace lumo
