#include "controls/valuelabel.h"

#include "controls/accessiblenames.h"

namespace lumo {

CValueLabel::CValueLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    // Before the text: a screen reader's view of the label is made at its first change.
    InstallAccessibleNames();
    setTextFormat(Qt::PlainText);
    setText(text);
}

CValueLabel::~CValueLabel() = default;

} // namespace lumo
