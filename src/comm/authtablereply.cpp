/*
 * Decodes an authentication table reply: the body is XORed with the repeating four-byte key, then
 * cut into entries of rights, name and code, and the result reaches out only when all entries
 * pass.
 */
#include <algorithm>

#include "comm/replyparser.h"
#include "comm/wirereader.h"

namespace lumo {

bool ParseAuthTable(std::span<const std::uint8_t> partB, const std::array<std::uint8_t, 4>& key,
                    AuthTableData* out)
{
    if (partB.size() != kAuthTableSize)
        return false;
    std::array<std::uint8_t, kAuthTableSize> plain;
    // The key runs on over the whole body. The name is scrambled again from key[0], so the first
    // entry's name, at offset 2, is decoded with key[2] but stored with key[0].
    for (std::size_t i = 0; i < kAuthTableSize; ++i)
        plain[i] = partB[i] ^ key[i % 4];
    AuthTableData d;
    WireReader reader(plain);
    for (AuthTableEntry& e : d.entry) {
        e.rights = reader.U16();
        const auto user = reader.Bytes(kAuthUserWidth + 1);
        const auto code = reader.Bytes(kAuthKeyWidth + 1);
        if (!reader.Ok())
            return false;
        // The name goes back into the scrambled form a login holds; its terminator does not.
        for (std::size_t j = 0; j < kAuthUserWidth; ++j)
            e.user[j] = user[j] ^ key[j % 4];
        e.user[kAuthUserWidth] = user[kAuthUserWidth];
        std::copy(code.begin(), code.end(), e.key.begin());
        if (e.user[kAuthUserWidth] != 0 || e.key[kAuthKeyWidth] != 0)
            return false;
    }
    if (out)
        *out = d;
    return true;
}

} // namespace lumo
