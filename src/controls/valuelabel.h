#pragma once
// A label that shows a value beside its caption (an address, a type, a count of sessions): the
// text as it is, never read as markup. A screen reader is told the value as its name, with the
// caption whose buddy it is through the labelled-by relation, and no name while it shows
// nothing (Qt would name it by its caption then, which a reader takes for the value). It is
// emptied with setText(QString()): QLabel::clear() tells a screen reader nothing, and the
// reader would go on hearing the value that went.
#include <QLabel>

namespace lumo {

class CValueLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CValueLabel(const QString& text = QString(), QWidget* parent = nullptr);
    ~CValueLabel() override;
};

} // namespace lumo
