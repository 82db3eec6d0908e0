#pragma once
// The grid's vertical (section 6) and horizontal (section 5) scroll bars. They keep range,
// page and thumb in step with the view, turn the user's scroll actions into row and column
// moves of the control, and report view moves to the owner. Above 1000 possible top rows the
// vertical bar works on a scale of 0 to 1000.
#include <QScrollBar>

#include "grid/gridpart.h"

namespace lumo {

// Scroll codes of the bars' handlers.
enum GridScrollCode : int
{
    GSB_LINEUP = 0,
    GSB_LINEDOWN = 1,
    GSB_PAGEUP = 2,
    GSB_PAGEDOWN = 3,
    GSB_THUMBPOSITION = 4,
    GSB_THUMBTRACK = 5,
    GSB_TOP = 6,
    GSB_BOTTOM = 7,
    GSB_ENDSCROLL = 8,
};

class CGridVScroll : public QScrollBar, public CGridPartLink
{
    Q_OBJECT

public:
    static constexpr long kScaleAbove = 1000;

    explicit CGridVScroll(QWidget* parent = nullptr);
    // Range and thumb from the view; idempotent while nothing changed.
    void Update();
    // One scroll action, as the bar's own arrows, page areas and thumb produce them.
    void HandleScroll(int code, int thumbPos);
    double GetRowScale() const { return m_rowScale; }
    double GetPosScale() const { return m_posScale; }
    int GetTrackedRow() const { return m_trackRow; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    void OnAction(int action);
    void ResetRecorded();
    // While the thumb is dragged: the row the view will show, beside the thumb.
    void ShowTrackHint();
    void HideTrackHint();

    double m_posScale = 1.0;
    double m_rowScale = 1.0;
    long m_lastMaxTopRow = -2;
    int m_lastVScrollMode = -2;
    long m_lastNumLockRows = -2;
    int m_trackRow = 0;
    long m_shownTopRow = -1;
    bool m_inAction = false;
};

class CGridHScroll : public QScrollBar, public CGridPartLink
{
    Q_OBJECT

public:
    explicit CGridHScroll(QWidget* parent = nullptr);
    void Update();
    void HandleScroll(int code, int thumbPos);
    int GetTrackedCol() const { return m_trackCol; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    void OnAction(int action);

    int m_lastMaxLeftCol = -1;
    int m_lastNumLockCols = -1;
    int m_trackCol = 0;
    int m_shownLeftCol = -1;
    bool m_inAction = false;
};

} // namespace lumo
