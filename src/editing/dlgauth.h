#pragma once
// The Authentication page: the device's user table, up to five accounts with user name,
// password and the rights Admin, Read, Write, Telnet and Download. Every edit needs the
// Admin right; Admin implies Read and Write, Write implies Read.
#include <array>
#include <cstdint>

#include "controls/quicklistowner.h"
#include "controls/themehelper.h"
#include "editing/dlgbase.h"
#include "model/authentry.h"
#include "model/lumdevice.h"

namespace lumo {

class CButtonEx;
class CQuickList;

class CDlgAuth : public CDlgBase, public QuickListOwner
{
    Q_OBJECT

public:
    static constexpr std::uint32_t kTemplateId = 205;

    enum ControlIds : int
    {
        IDC_ADD_USER = 1041,
        IDC_REMOVE_USER = 1042,
        IDC_USERS = 1200,
    };

    enum Columns : int
    {
        kUserColumn,
        kPasswordColumn,
        kAdminColumn,
        kReadColumn,
        kWriteColumn,
        kTelnetColumn,
        kDownloadColumn,
    };

    static constexpr const char* kListPrefix = "AuthTable";
    static constexpr const char* kListSectionSuffix = "Lists";

    explicit CDlgAuth(QWidget* parent = nullptr);
    ~CDlgAuth() override;

    std::uint16_t GetChangeGroups() const override;
    void UpdateFromDevice() override;
    int GetAttrGroups(CLUMAttributeFlags* flags) override;
    void InitPage() override;

    // QuickListOwner
    void OnGetCellInfo(CQuickList& list, QuickListCellInfo& cell) override;
    void OnColumnChanging(CQuickList& list, QuickListColumnChange& change) override;
    void OnCellClick(CQuickList& list, const QuickListHit& hit) override;
    void OnEndLabelEdit(CQuickList& list, const QuickListLabelEdit& edit) override;

    void OnAddUser();
    void OnRemoveUser();

protected:
    void changeEvent(QEvent* event) override;

private:
    void UpdateButtons();
    // Writes the five page entries into the device's user table as one undo step.
    void CommitUserTable();

    CQuickList* m_list;
    CButtonEx* m_add;
    CButtonEx* m_remove;
    CThemeHelper m_theme;
    // The accounts in use, compacted, then reset entries.
    std::array<CAuthEntry, CLUMDevice::kUserCount> m_entries;
};

} // namespace lumo
