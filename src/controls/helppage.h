#pragma once
// Base of the pages of a help sheet (helpsheet.h). The sheet turns the help gestures on a
// page into requests with the page's help id; the page takes part in the sheet's page
// protocol through the On... operations.
#include <cstdint>

#include <QWidget>

namespace lumo {

class CHelpSheet;

class CHelpPage : public QWidget
{
    Q_OBJECT

public:
    // captionId 0: the tab shows the page's window title.
    explicit CHelpPage(std::uint32_t templateId, std::uint32_t captionId = 0,
                       QWidget* parent = nullptr);
    ~CHelpPage() override;

    std::uint32_t GetTemplateId() const { return m_templateId; }
    // The template id | HID_BASE_RESOURCE.
    virtual std::uint32_t GetHelpId() const;
    QString GetCaption() const;
    // The sheet the page was added to, nullptr before.
    CHelpSheet* GetSheet() const { return m_sheet; }

    // The page became the shown one.
    virtual void OnSetActive();
    // The user leaves the page (another tab or OK); false keeps the user on it.
    virtual bool OnKillActive();
    // OK was pressed and every check passed: take the values; false keeps the sheet open on
    // this page.
    virtual bool OnApply();
    // The sheet was cancelled.
    virtual void OnCancel();

private:
    friend class CHelpSheet;

    std::uint32_t m_templateId;
    std::uint32_t m_captionId;
    CHelpSheet* m_sheet = nullptr;
};

} // namespace lumo
