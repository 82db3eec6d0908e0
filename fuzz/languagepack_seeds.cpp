// Language packs made of the program's own texts, as a translator starts one: every text of the
// string table written as "identifier=text" with its escapes, whole and in parts, with comments,
// a byte-order mark, Windows line ends and some damaged lines.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzzseeds.h"
#include "languagepackline.h"
#include "res/stringtable.h"

namespace {

constexpr std::uint32_t kLastId = 0xFFFF;
constexpr std::uint32_t kIdsPerPart = 0x1000;

std::string Line(std::uint32_t id, std::string_view text, std::string_view end)
{
    return lumo::fuzzpack::LanguagePackLine(id, text).append(end);
}

} // namespace

void WriteSeeds()
{
    using namespace lumo;
    using fuzzseeds::Seed;
    std::string whole = "# every text\n";
    std::string part;
    int parts = 0;
    for (std::uint32_t id = 0; id <= kLastId; ++id) {
        if (HasStr(id)) {
            whole += Line(id, LoadStr(id), "\n");
            part += Line(id, LoadStr(id), "\r\n");
        }
        if ((id + 1) % kIdsPerPart == 0 && !part.empty()) {
            Seed("part" + std::to_string(parts++), "\xEF\xBB\xBF# part\r\n" + part);
            part.clear();
        }
    }
    Seed("whole", whole);
    Seed("damaged", std::string("2005=Deutsch\n\nno identifier\n=empty\n  40102 = \xC3\x9C"
                                "ber\n4294967296=too large\n+7=x\\q\\\n# comment\n"));
}
