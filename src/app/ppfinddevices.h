#pragma once
// The Search page of Add Devices: every device that answered the broadcast and is not in the
// catalog, one item each, updated in place as it answers again; the chosen ones are added.
#include <cstdint>
#include <map>

#include "app/ppbasepage.h"
#include "comm/lumdiscoveryinfo.h"

namespace lumo {

class CListCtrlEx;

class CPPFindDevices final : public CPPBasePage
{
    Q_OBJECT

public:
    static constexpr std::uint32_t kTemplateId = 209;
    static constexpr int IDC_FOUND_DEVICES = 1051;
    static constexpr int kPageIndex = 1;

    explicit CPPFindDevices(CPSAddDevices* sheet);
    ~CPPFindDevices() override;

    // An answer from a device that is not in the catalog.
    void AddOrUpdate(const CLUMDiscoveryInfo& record);
    CListCtrlEx* GetList() const { return m_list; }
    // The latest answer of the device at address, or null.
    const CLUMDiscoveryInfo* FindRecord(std::uint32_t address) const;

    void OnSetActive() override;
    bool OnApply() override;

private:
    void OnSelectionChanged();
    void FitColumn();

    CListCtrlEx* m_list;
    std::map<std::uint32_t, CLUMDiscoveryInfo> m_found;
};

} // namespace lumo
