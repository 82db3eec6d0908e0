#pragma once
// The plain edit field of the pages: no context menu, and a focus notice to its notice target.
// A read-only field shows the start of its text, and the whole text as a tip when the field
// is too narrow for it. The keys of undo and redo, in every binding, take its own steps
// (editkeys.h).
#include <QLineEdit>

namespace lumo {

class CEditNC : public QLineEdit
{
    Q_OBJECT

public:
    explicit CEditNC(QWidget* parent = nullptr);
    ~CEditNC() override;

    // Whether the text is wider than the room the field shows it in.
    bool IsTextCut() const;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowStartWhenReadOnly();
};

} // namespace lumo
