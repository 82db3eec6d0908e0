#pragma once
// A command's prompt in the string table: the status-bar text, a line break, the tool tip.
#include <cstdint>

#include <QString>

namespace lumo {

struct CommandPrompt
{
    QString statusTip;
    // Empty when the prompt has no second line.
    QString toolTip;
};

// The tool tip loses the mnemonic marks that a translated prompt may carry over from its menu
// text: tool tips show text as it is, so "&Connect" would show its "&" ("&&" stays one "&").
CommandPrompt LoadCommandPrompt(std::uint32_t id);
QString StripMnemonics(const QString& text);

} // namespace lumo
