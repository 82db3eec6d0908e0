/*
 * Edits cell text against an input mask. SetMask splits the mask into two parallel strings, one
 * holding character classes and one holding literals, and both ApplyMask and AcceptChar walk them
 * by position. ApplyMask fits a whole text at once, while AcceptChar judges one typed character at
 * the cursor. The m_inSet flag marks the editor's own changes so that AcceptChar lets them
 * through. BeginEdit fetches the mask from the host before the base class starts editing, and
 * AfterEndEdit lifts the length limit again.
 */
#include "grid/gridmaskededit.h"

#include <algorithm>

#include "grid/gridkeys.h"
#include "grid/gridtypes.h"

namespace lumo {

namespace {

// Fills the unused side of a position: a literal has this in m_maskChars, an input position has it
// in m_literals.
constexpr char16_t kNoChar = 8;
constexpr int kNoLimit = 32767;
// Keep in step with the cases of MaskAccepts: a character listed here without a case there would
// accept any input.
const QString kMaskCharSet = QStringLiteral("09#L?Aa&C");

// The character classes of the single-byte C locale; nothing above 127 belongs to them.
bool IsDigit(unsigned ch)
{
    return ch >= '0' && ch <= '9';
}
bool IsLetter(unsigned ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}
bool IsPrintable(unsigned ch)
{
    return ch >= 0x20 && ch <= 0x7E;
}

} // namespace

CGridMaskedEditor::CGridMaskedEditor(QWidget* parent) : CGridEditBase(parent, GRID_ID_MASKEDEDIT) {}

bool CGridMaskedEditor::MaskAccepts(QChar maskChar, unsigned ch)
{
    switch (maskChar.unicode()) {
    case '0':
        return IsDigit(ch);
    case '9':
        return IsDigit(ch) || ch == ' ';
    case '#':
        return IsDigit(ch) || ch == ' ' || ch == '+' || ch == '-';
    case 'L':
        return IsLetter(ch);
    case '?':
        return IsLetter(ch) || ch == ' ';
    case 'A':
        return IsLetter(ch) || IsDigit(ch);
    case 'a':
        return IsLetter(ch) || IsDigit(ch) || ch == ' ';
    case '&':
    case 'C':
        return IsPrintable(ch);
    default:
        return true;
    }
}

int CGridMaskedEditor::SetMask(const QString& mask)
{
    // An empty mask turns masking off and leaves the text and the length limit as they are.
    if (mask.isEmpty()) {
        m_useMask = false;
        m_mask.clear();
        m_maskChars.clear();
        m_literals.clear();
        return 0;
    }
    m_mask = mask;
    m_useMask = true;
    m_maskChars.clear();
    m_literals.clear();
    for (qsizetype i = 0; i < mask.length(); ++i) {
        QChar c = mask.at(i);
        // A backslash makes the next character literal, so the mask \00 yields two positions: a
        // literal 0, then a digit. A backslash at the very end is itself a literal.
        if (c == u'\\' && i + 1 < mask.length()) {
            c = mask.at(++i);
            m_maskChars += QChar(kNoChar);
            m_literals += c;
        } else if (kMaskCharSet.contains(c)) {
            m_maskChars += c;
            m_literals += QChar(kNoChar);
        } else {
            m_maskChars += QChar(kNoChar);
            m_literals += c;
        }
    }
    // The limit counts the mask text as written, escapes included.
    const QString present = text();
    // Lifted first so that a shorter limit from an earlier mask cannot cut the text while it is
    // reformatted.
    setMaxLength(kNoLimit);
    setText(present);
    ReformatText();
    setMaxLength(static_cast<int>(mask.length()));
    return 0;
}

// With the mask 00-00, both "1234" and "12-34" give "12-34". Output stops when the text runs out,
// so "12" stays "12" without a trailing dash.
QString CGridMaskedEditor::ApplyMask(const QString& text) const
{
    if (text.isEmpty() || !m_useMask)
        return text;
    QString out;
    qsizetype t = 0;
    for (qsizetype pos = 0; pos < m_maskChars.length() && t < text.length(); ++pos) {
        const QChar literal = m_literals.at(pos);
        if (literal.unicode() != kNoChar) {
            out += literal;
            // A text that already holds the literal keeps its characters in place.
            if (text.at(t) == literal)
                ++t;
            continue;
        }
        // Characters the position refuses are dropped until one fits: "1x2" under 00 gives "12".
        while (t < text.length()) {
            const QChar ch = text.at(t++);
            if (MaskAccepts(m_maskChars.at(pos), ch.unicode())) {
                out += ch;
                break;
            }
        }
    }
    return out;
}

void CGridMaskedEditor::ReformatText()
{
    if (text().isEmpty())
        return;
    m_inSet = true;
    const int start = selectionStart();
    const int length = selectionLength();
    const int cursor = cursorPosition();
    setText(ApplyMask(text()));
    const int size = static_cast<int>(text().length());
    // Reformatting can shorten the text, so the selection is clamped: start 6 and length 3 in a
    // text of 7 become start 6 and length 1.
    if (start >= 0)
        setSelection(std::min(start, size), std::min(length, size - std::min(start, size)));
    else
        setCursorPosition(std::min(cursor, size));
    m_inSet = false;
}

bool CGridMaskedEditor::AcceptChar(unsigned* ch)
{
    if (m_inSet || !m_useMask)
        return true;
    // Control characters and Delete are editing keys rather than text, so they pass without a mask
    // check or a call to the host.
    if (*ch < 0x20 || *ch == kDeleteChar)
        return true;
    // Removing the selection first puts the cursor at the position where the new character will
    // land.
    if (hasSelectedText())
        del();
    const int positions = static_cast<int>(m_maskChars.length());
    int p = cursorPosition();
    if (p >= positions)
        return false;
    const QChar literal = m_literals.at(p);
    // Typing 3 after "12" under 00-00 inserts the dash first, then checks the 3 against the digit
    // position behind it.
    if (literal.unicode() != kNoChar) {
        m_inSet = true;
        insert(QString(literal));
        m_inSet = false;
        p = cursorPosition();
    }
    if (p < positions && !MaskAccepts(m_maskChars.at(p), *ch))
        return false;
    // The host has the last word, on characters the mask has already let through; it receives the
    // pointer, not a copy.
    return !m_host || m_host->VerifyKeyOwner(ch);
}

void CGridMaskedEditor::BeginEdit()
{
    SetMask(m_host ? m_host->EditCellMask() : QString());
    CGridEditBase::BeginEdit();
}

void CGridMaskedEditor::AfterEndEdit()
{
    // SetMask does not touch the limit for an empty mask, so without this a following unmasked
    // edit would keep the old mask's length.
    setMaxLength(kNoLimit);
}

} // namespace lumo
