#pragma once
// Stacks pages one below the other in a scrolling form view, each in a titled frame that the
// user collapses to a title strip or expands with its "+"/"-" button or a double click on the
// title. Every page keeps its state as "Collapsed" in its own profile section. A right click on
// a title posts UWM_PAGE_CONTEXT_MENU (the page, the screen point) to that page. Once laid out,
// the pages are laid out again whenever one of them comes to need another size (a row of lamps
// that grows with the device's channels), so that no page is cut and the view scrolls to all.
// For the keyboard the pages stand in the same order: each shown page's button, then the
// controls of the page while it is expanded (a collapsed page's controls are out of reach); a
// page that collapses under the focus hands it to its button.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include "controls/subdlg.h"

class QScrollArea;
class QWidget;

namespace lumo {

class Profile;

class CSubDlgManager final : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxPages = 20;
    // Outer margins and the gap between pages, in dialog units of the first page.
    static constexpr int kMarginLeft = 12;
    static constexpr int kMarginTop = 8;
    static constexpr int kMarginRight = 8;
    static constexpr int kMarginBottom = 8;
    static constexpr int kPageGap = 4;
    static constexpr int kScrollLine = 32;

    explicit CSubDlgManager(Profile& profile, QObject* parent = nullptr);
    ~CSubDlgManager() override;

    // The pages go into the form view's widget (made when it has none).
    void Attach(QScrollArea* formView);

    // False when kMaxPages pages exist, nothing is attached or the page is missing. The first
    // page added fixes the margins and the gap in pixels.
    bool AddPage(QWidget* page, const QString& title, std::string section, bool firstPage = false);
    bool AddPage(QWidget* page, std::uint32_t titleId, std::string section, bool firstPage = false);

    void LoadCollapsed();
    void SaveCollapsed();
    void Layout();

    // Saves every state and lays out; false for a page it does not manage.
    bool SetCollapsed(QWidget* page, bool collapsed);
    // Whether the state changed; the caller lays out afterwards.
    bool SetHidden(QWidget* page, bool hidden);
    void SetPageTitle(QWidget* page, const QString& title);
    void SetPageTitle(QWidget* page, std::uint32_t titleId);

    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    CSubDlg* GetSubDlg(int index) const;
    CSubDlg* Find(const QWidget* page) const;
    // The size of the whole stack at the last layout.
    QSize GetTotalSize() const { return totalSize_; }
    QWidget* GetPageArea() const { return area_; }

    // The controls that Tab and Shift+Tab walk, in order: of each shown page its button, then,
    // while it is expanded, its visible and enabled controls in the page's own order.
    std::vector<QWidget*> FocusStops() const;
    // Where the focus goes when it comes to the pages: last when it is still a stop, else the
    // first field of the first expanded page, else the first button; null without any stop.
    QWidget* EntryStop(const QWidget* last) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Toggle(CSubDlg& page);
    // A page's layout asks for another size after its contents changed.
    void OnPageLayoutRequest(const QObject* page);
    CSubDlg* TitleAt(QObject* watched, QPoint globalPoint) const;

    Profile& profile_;
    QPointer<QScrollArea> formView_;
    QPointer<QWidget> area_;
    std::vector<std::unique_ptr<CSubDlg>> pages_;
    int marginLeft_ = 0;
    int marginTop_ = 0;
    int marginRight_ = 0;
    int marginBottom_ = 0;
    int gap_ = 0;
    QSize totalSize_;
    // The owner lays the pages out first, when it has them all.
    bool laidOut_ = false;
};

} // namespace lumo
