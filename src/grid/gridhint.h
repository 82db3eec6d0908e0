#pragma once
// The hint window: a small borderless tip showing one line of text near a point of the grid
// control. The control keeps one, hidden; the vertical scroll bar shows it while its thumb is
// dragged.
#include <QString>
#include <QWidget>

#include "grid/gridpart.h"
#include "platform/colorref.h"

class QFont;

namespace lumo {

class CGridHint : public QWidget, public CGridPartLink
{
    Q_OBJECT

public:
    // Placement flags: without them the window extends right and down from the point.
    static constexpr int kRightAlign = 2;
    static constexpr int kCentreHorz = 4;
    static constexpr int kAbove = 16;
    static constexpr int kCentreVert = 32;

    explicit CGridHint(QWidget* owner = nullptr);

    // The back colour defaults to the light yellow of tips when none is given.
    int Create(QWidget* owner, COLORREF backColor = 0x00E0FFFF);
    void SetText(const QString& text, int redraw = 1);
    QString GetText() const { return m_text; }
    void SetPlacement(int flags) { m_placement = flags; }
    void SetTextColor(COLORREF color) { m_textColor = color; }
    void SetBackColor(COLORREF color) { m_backColor = color; }
    void SetHintFont(const QFont* font);
    // Where MoveHintWindow puts the window, in the control's client coordinates.
    QRect HintRect(int x, int y, int minWidth) const;
    void MoveHintWindow(int x, int y, int minWidth);
    void Show();
    void Hide();
    int LineHeight() const { return m_lineHeight; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    COLORREF m_textColor = 0;
    COLORREF m_backColor = 0x00E0FFFF;
    int m_placement = 1;
    const QFont* m_font = nullptr;
    int m_lineHeight = 0;
};

} // namespace lumo
