/*
 * Looks up a text by its id and decodes its UTF-8 bytes into a QString.
 */
#include "controls/loadqstring.h"

#include <string_view>

#include "res/stringtable.h"

namespace lumo {

QString LoadQString(std::uint32_t id)
{
    const std::string_view text = LoadStr(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace lumo
