#pragma once
// The SNMP page: the agent's system name, location and contact, its three community strings,
// the hosts allowed to query it (with the switch that makes it use that list) and the trap
// targets, five addresses each. Every edit needs the Admin right.
#include <array>
#include <cstdint>
#include <functional>

#include "controls/quicklistowner.h"
#include "editing/dlgbase.h"
#include "model/lumdevice.h"

namespace lumo {

class CButtonEx;
class CCheckBox;
class CEditEx;
class CQuickList;
class CStaticEx;

class CDlgSNMP : public CDlgBase, public QuickListOwner
{
    Q_OBJECT

public:
    static constexpr std::uint32_t kTemplateId = 204;

    enum ControlIds : int
    {
        IDC_USE_HOSTS_FRAME = 1001,
        IDC_NAME = 1031,
        IDC_LOCATION = 1032,
        IDC_CONTACT = 1033,
        IDC_READ_COMMUNITY = 1034,
        IDC_WRITE_COMMUNITY = 1035,
        IDC_TRAP_COMMUNITY = 1036,
        IDC_ADD_VALID_HOST = 1041,
        IDC_REMOVE_VALID_HOST = 1042,
        IDC_ADD_TRAP_TARGET = 1043,
        IDC_REMOVE_TRAP_TARGET = 1044,
        IDC_VALID_HOSTS = 1200,
        IDC_TRAP_TARGETS = 1201,
        IDC_USE_HOSTS = 1208,
    };

    explicit CDlgSNMP(QWidget* parent = nullptr);
    ~CDlgSNMP() override;

    std::uint16_t GetChangeGroups() const override;
    void UpdateFromDevice() override;
    int GetAttrGroups(CLUMAttributeFlags* flags) override;
    void InitPage() override;

    // QuickListOwner
    void OnGetCellInfo(CQuickList& list, QuickListCellInfo& cell) override;
    void OnEndLabelEdit(CQuickList& list, const QuickListLabelEdit& edit) override;

    // Add and Remove of a list (the buttons' handlers).
    void OnAddValidHost();
    void OnRemoveValidHost();
    void OnAddTrapTarget();
    void OnRemoveTrapTarget();

private:
    // One address list of the page: its entries as shown, compacted (the non-zero entries of
    // the device in device order, then zeros), with a changed mark per row.
    struct HostList
    {
        CQuickList* list = nullptr;
        CButtonEx* add = nullptr;
        CButtonEx* remove = nullptr;
        std::uint32_t duplicateMessage = 0;
        std::function<std::uint32_t(const CLUMDevice&, std::size_t)> get;
        std::function<bool(const CLUMDevice&, std::size_t)> isChanged;
        std::function<bool(CLUMDevice&, std::size_t, std::uint32_t)> set;
        std::array<std::uint32_t, CLUMDevice::kHostCount> entries{};
        std::array<bool, CLUMDevice::kHostCount> changed{};
    };

    void BuildLayout();
    HostList* ListOf(const CQuickList& list);
    void RefreshList(HostList& hosts, const CLUMDevice* device);
    void UpdateButtons();
    void OnAdd(HostList& hosts);
    void OnRemove(HostList& hosts);
    // Writes the five entries into the device as one undo step.
    void CommitList(HostList& hosts);
    void OnUseHostsClicked();
    void ConnectText(CEditEx* field, bool (CLUMDevice::*set)(const std::string&, bool),
                     bool (CLUMDevice::*isChanged)() const);

    std::array<CEditEx*, 6> m_texts{};
    CStaticEx* m_useHostsFrame;
    CCheckBox* m_useHosts;
    HostList m_validHosts;
    HostList m_trapTargets;
    // The use-host-list value the check box was last given; a refused click restores it.
    bool m_shownUseHosts = false;
};

} // namespace lumo
