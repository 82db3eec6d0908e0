#pragma once
// The plain edit field of the pages: no context menu, and a focus notice to its notice target.
#include <QLineEdit>

namespace lumo {

class CEditNC : public QLineEdit
{
    Q_OBJECT

public:
    explicit CEditNC(QWidget* parent = nullptr);
    ~CEditNC() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace lumo
