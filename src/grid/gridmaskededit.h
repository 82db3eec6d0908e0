#pragma once
// The masked in-cell editor: accepts at each position only what the cell's input mask allows
// there and types the mask's literal characters itself.
#include <QString>

#include "grid/grideditor.h"

namespace lumo {

class CGridMaskedEditor : public CGridEditBase
{
    Q_OBJECT

public:
    explicit CGridMaskedEditor(QWidget* parent = nullptr);

    // An empty mask turns masking off. Returns 0.
    int SetMask(const QString& mask);
    bool UsesMask() const { return m_useMask; }
    // Per position: the mask character, or 8 at a literal position.
    const QString& MaskChars() const { return m_maskChars; }
    // Per position: the literal, or 8 at an input position.
    const QString& Literals() const { return m_literals; }
    void BeginEdit() override;

    // Whether a mask character accepts a character at its position.
    static bool MaskAccepts(QChar maskChar, unsigned ch);
    // The text laid over the mask: literals placed, characters the mask rejects dropped.
    QString ApplyMask(const QString& text) const;

protected:
    bool AcceptChar(unsigned* ch) override;
    void AfterEndEdit() override;

private:
    void ReformatText();

    bool m_useMask = false;
    bool m_inSet = false;
    QString m_mask;
    QString m_maskChars;
    QString m_literals;
};

} // namespace lumo
