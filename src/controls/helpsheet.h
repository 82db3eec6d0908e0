#pragma once
// Base of the program's property sheets: a dialog with a tab per CHelpPage and the OK and
// Cancel buttons. Leaving a page asks it first (OnKillActive); OK asks the shown page and then
// lets every page apply; Cancel tells every page. Help gestures:
//   F1                      the shown page's topic: (page help id, HELP_CONTEXT)
//   Shift+F1 / What's This  a control on a page: (ControlHelpContext(page help id, control id),
//                           HELP_CONTEXTPOPUP); a tab: (that page's help id, HELP_CONTEXTPOPUP)
// The sheet offers the title-bar "?" where the window system has one.
#include <cstdint>

#include <QDialog>

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

namespace lumo {

class CHelpPage;

class CHelpSheet : public QDialog
{
    Q_OBJECT

public:
    // captionId 0 leaves the title empty; selectPage is shown first.
    explicit CHelpSheet(std::uint32_t captionId, QWidget* parent = nullptr, int selectPage = 0);
    ~CHelpSheet() override;

    // The sheet takes the page over.
    void AddPage(CHelpPage* page);
    int GetPageCount() const;
    CHelpPage* GetPage(int index) const;
    int GetActiveIndex() const;
    CHelpPage* GetActivePage() const;
    // Shows the page when the shown one lets the user leave; before the sheet is shown it
    // chooses the first page.
    bool SetActivePage(int index);

    QTabWidget* GetTabControl() const { return m_tabs; }
    QPushButton* GetOkButton() const;
    QPushButton* GetCancelButton() const;

    // The help context of what lies under pos (sheet coordinates), or kNoHelpContext.
    std::uint32_t HelpHitTest(const QPoint& pos) const;

    void accept() override;
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnTabChanged(int index);
    void ShowTab(int index);
    std::uint32_t ControlContext(const QWidget* control) const;

    QTabWidget* m_tabs;
    QDialogButtonBox* m_buttons;
    int m_active = -1;
    int m_startPage;
    bool m_started = false;
    bool m_switching = false;
};

} // namespace lumo
