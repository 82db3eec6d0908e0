// Feeds arbitrary bytes to the language-pack reader: bad lines are kept by number only up to
// the bound and all counted, texts stay within their bound, and the texts read, written back
// as a pack, read again to the same texts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "languagepackline.h"
#include "res/languagepackreader.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumo;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    LanguagePack pack;
    ParseLanguagePack(input, pack);

    std::size_t lines = 1;
    for (const char c : input)
        lines += c == '\n' ? 1 : 0;
    Require(pack.badLines.size() <= kReportedBadLines);
    Require(pack.badLineCount >= pack.badLines.size());
    Require(pack.badLines.size() == std::min(pack.badLineCount, kReportedBadLines));
    for (std::size_t i = 0; i < pack.badLines.size(); ++i) {
        Require(pack.badLines[i] >= 1 && pack.badLines[i] <= lines);
        Require(i == 0 || pack.badLines[i] > pack.badLines[i - 1]);
    }

    std::string written;
    std::size_t writable = 0;
    for (const auto& [id, text] : pack.texts) {
        Require(text.size() <= kMaxLanguagePackText);
        // A line end closes the line, so a text that ends in a carriage return cannot be
        // written back as it is.
        if (!text.empty() && text.back() == '\r')
            continue;
        written += fuzzpack::LanguagePackLine(id, text) + '\n';
        ++writable;
    }
    LanguagePack again;
    ParseLanguagePack(written, again);
    Require(again.badLineCount == 0 && again.texts.size() == writable);
    for (const auto& [id, text] : again.texts)
        Require(pack.texts.at(id) == text);
    return 0;
}
