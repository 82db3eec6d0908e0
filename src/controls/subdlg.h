#pragma once
// One page of the collapsible page manager: the page widget (not owned) with a titled frame
// around it, a title strip shown in its place while it is collapsed, and the "+"/"-" button
// at the frame's top right. The button tells a screen reader what it does to which page
// ("Collapse Device Information").
#include <string>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QGroupBox;
class QObject;
class QPushButton;
class QWidget;

namespace lumo {

class CSubDlg
{
public:
    // Space between the frame and the page, in pixels.
    static constexpr int kInsetLeft = 10;
    static constexpr int kInsetTop = 10;
    static constexpr int kInsetRight = 10;
    static constexpr int kInsetBottom = 14;
    static constexpr int kStripHeight = 14;
    static constexpr int kButtonDialogUnits = 12;

    // Builds the title frame, strip and button in parent (the form view's page area) for page,
    // which it moves into parent. firstPage starts the button and title numbering again.
    CSubDlg(QWidget* page, const QString& title, QWidget* parent, std::string section,
            bool firstPage);
    ~CSubDlg();
    CSubDlg(const CSubDlg&) = delete;
    CSubDlg& operator=(const CSubDlg&) = delete;

    QWidget* GetPage() const { return page_; }
    const std::string& GetSection() const { return section_; }
    bool IsCollapsed() const { return collapsed_; }
    void SetCollapsed(bool collapsed) { collapsed_ = collapsed; }
    bool IsHidden() const { return hidden_; }
    void SetHidden(bool hidden) { hidden_ = hidden; }

    // The space the page takes in the stack (zero while hidden).
    QSize GetSize() const;
    // Whether the page asks for another size than it was placed at.
    bool NeedsPlacing() const { return PageSize() != placedSize_; }
    // Shows the page at (x, y) with its frame ending at right less half the button.
    void Place(int x, int y, int right);
    // Sets the title of the frame and the strip where it differs, and the page's window title.
    void SetTitle(const QString& title);
    QString GetTitle() const;

    // True when globalPoint lies on the visible title's text.
    bool IsOnTitle(QPoint globalPoint) const;
    bool IsTitleControl(const QObject* object) const;

    QGroupBox* GetExpandedFrame() const { return expanded_; }
    QGroupBox* GetCollapsedStrip() const { return collapsedStrip_; }
    QPushButton* GetButton() const { return button_; }
    QRect GetPageRect() const { return pageRect_; }
    QRect GetExpandedRect() const { return expandedRect_; }
    QRect GetCollapsedRect() const { return collapsedRect_; }
    QRect GetButtonRect() const { return buttonRect_; }

    // The button size every page shares, fixed by the first page ever created.
    static QSize ButtonSize();

private:
    QSize PageSize() const;
    int StripHeight() const;
    void NameButton();

    QWidget* parent_;
    QWidget* page_;
    std::string section_;
    QGroupBox* expanded_;
    QGroupBox* collapsedStrip_;
    QPushButton* button_;
    QRect pageRect_;
    QRect expandedRect_;
    QRect collapsedRect_;
    QRect buttonRect_;
    // The page's size when it was placed last.
    QSize placedSize_;
    bool collapsed_ = true;
    bool hidden_ = false;
};

// Dialog units of a widget's font turned into pixels.
QSize DialogUnitsToPixels(const QWidget* widget, QSize dialogUnits);

} // namespace lumo
