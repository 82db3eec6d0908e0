#pragma once
// The sheet tab strip (section 7) at the bottom left: up to 64 trapezoid tabs with labels and
// owner-chosen identifiers, scrolled by a small arrow bar at the left end, with a right edge
// that can be dragged to change the strip's width. A click on a tab makes it current and
// raises the owner's tab notification; so do the keys that turn to the previous or next tab
// (CGridCtrl::MoveCurrentTab). A screen reader is told the strip by the current tab's label.
#include <vector>

#include <QFont>
#include <QString>
#include <QWidget>

#include "grid/gridpart.h"
#include "platform/colorref.h"

class QScrollBar;

namespace lumo {

class CGridTab : public QWidget, public CGridPartLink
{
    Q_OBJECT

public:
    static constexpr int kMaxTabs = 64;
    static constexpr int kMinStripWidth = 40;
    // The own font's cell height, and where a label starts below the strip's top.
    static constexpr int kOwnFontHeight = 14;
    static constexpr int kLabelTop = 1;
    // Arrow bar codes.
    static constexpr int kLineLeft = 0;
    static constexpr int kLineRight = 1;

    explicit CGridTab(QWidget* parent = nullptr);

    // 1 when the strip already holds kMaxTabs tabs; no repaint.
    int AddTab(const QString& label, long id);
    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    // 1 when no tab has the identifier; raises no notification.
    int SetCurrentTab(long id);
    // The index of the current tab.
    int GetCurrentTab() const { return m_current; }
    // Makes the tab at the index current as a click on it does: scrolled into view and the
    // owner told (OnTabSelected). 1 when there is no tab at the index.
    int ChooseTab(int index);
    // The back colour of the tab while it is current; 1 when no tab has the identifier.
    int SetTabBackColor(long id, COLORREF color);
    // Measures every tab again, with the font when one is given.
    int Update(const QFont* font = nullptr);
    virtual void Refresh();
    // The strip's new width from a drag of its right edge, at least kMinStripWidth.
    virtual void OnTabSizing(int width);
    int GetTabWidth(const QString& label) const;
    // 0 while the arrow bar is hidden: the tabs then start at the strip's left end.
    int GetArrowBarWidth() const;
    void ShowArrowBar(bool show);
    bool IsArrowBarShown() const { return m_arrowBarShown; }
    // The font the labels are drawn and measured in: the current font, made smaller when its
    // lines would not fit the strip's height.
    const QFont& GetLabelFont() const;
    bool IsSizing() const { return m_sizing != 0; }
    int TabWidthAt(int index) const;
    int GetScrollOffset() const { return m_scrollOffset; }
    int GetMaxScrollOffset() const { return m_maxScrollOffset; }
    // One step of the arrow bar.
    void ArrowScroll(int code);
    // The tab under a point of the strip, or -1.
    int TabFromPoint(QPoint point) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Tab
    {
        QString label;
        int width = 0;
        long id = 0;
        COLORREF textColor = 0;
        COLORREF backColor = 0;
        COLORREF currentTextColor = 0;
        COLORREF currentBackColor = 0x00FFFFFF;
    };
    int CalcMaxScrollOffset();
    // Fitting a font loads it, so the strip's fonts are fitted when first needed: once it holds
    // tabs or is shown with a size. Most grids never show their tabs.
    bool NeedsFonts() const { return !m_tabs.empty() || (isVisible() && !size().isEmpty()); }
    void FitFonts() const;
    QFont LabelFontFor(const QFont& font) const;
    // True when the label font changed.
    bool FitLabelFont();
    void ScrollPressedTabIntoView(int index);
    // The current tab becomes the index's, and the strip is named after it.
    void MakeCurrent(int index);

    QScrollBar* m_arrowBar = nullptr;
    mutable QFont m_ownFont;
    mutable bool m_ownFontFitted = false;
    const QFont* m_font = nullptr;
    mutable QFont m_labelFont;
    // The label font is to be fitted again (the strip or its font changed meanwhile).
    mutable bool m_labelFontStale = true;
    bool m_arrowBarShown = true;
    std::vector<Tab> m_tabs;
    int m_scrollOffset = 0;
    int m_maxScrollOffset = 0;
    int m_current = 0;
    int m_arrowBarWidth = 0;
    int m_onEdge = 0;
    int m_sizing = 0;
};

} // namespace lumo
