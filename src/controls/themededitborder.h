#pragma once
// The style's own frame around an edit-like control (the lamp strips), so that it looks like
// the edit fields beside it in any style and state (the style draws read-only and disabled
// frames itself). A control without a frame stays plain. The border lives as long as the
// control.
#include <QObject>

class QWidget;

namespace lumo {

class CThemedEditBorder : public QObject
{
    Q_OBJECT

public:
    // False for no control or a control that has a border already.
    static bool Attach(QWidget* control);
    // The border of control, nullptr when none was attached.
    static CThemedEditBorder* Of(const QWidget* control);

    bool IsThemed() const { return m_themed; }

private:
    CThemedEditBorder(QWidget* control, bool themed);

    bool m_themed;
};

} // namespace lumo
