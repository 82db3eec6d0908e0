#include "controls/commandprompt.h"

#include "controls/loadqstring.h"

namespace lumo {

QString StripMnemonics(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A mark goes; the character after it stays, also when it is the second "&" of "&&".
        if (text[i] == u'&' && ++i == text.size())
            break;
        out += text[i];
    }
    return out;
}

CommandPrompt LoadCommandPrompt(std::uint32_t id)
{
    const QString prompt = LoadQString(id);
    const qsizetype lineBreak = prompt.indexOf(u'\n');
    CommandPrompt result;
    result.statusTip = prompt.left(lineBreak);
    if (lineBreak >= 0)
        result.toolTip = StripMnemonics(prompt.mid(lineBreak + 1));
    return result;
}

} // namespace lumo
