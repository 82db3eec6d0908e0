/*
 * Keeps a list of discovered devices and hands the selected ones to the sheet. Each answer passes
 * through AddOrUpdate, which stores the record in a map by responder address and puts the same
 * address on the row as item data; that address is the link from a row back to its record.
 * Selection changes fill, clear or disable the device information group. On apply the records go
 * to the sheet, which holds them until it is accepted, and their rows leave the list.
 */
#include "app/ppfinddevices.h"

#include <algorithm>
#include <vector>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/catalog/cataloglabels.h"
#include "app/psadddevices.h"
#include "controls/appimages.h"
#include "controls/controlid.h"
#include "controls/listctrlex.h"
#include "controls/listheader.h"
#include "controls/loadqstring.h"
#include "model/devicetypes.h"
#include "model/lumsettings.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// The pixmaps keep the order of the shared image list, so an index from GetDeviceTypeImageIndex
// can be used unchanged as the row's image number. They are rendered for the pixel ratio passed
// in.
std::vector<QPixmap> SharedListImages(qreal devicePixelRatio)
{
    const CImageList& images = ListImageList();
    std::vector<QPixmap> pixmaps;
    for (int index = 0; index < images.GetImageCount(); ++index)
        pixmaps.push_back(images.Pixmap(index, kNoOverlay, devicePixelRatio));
    return pixmaps;
}

// The label of the catalog tree, with the blank the device lists begin with.
QString ItemLabel(const DiscoveryData& data, bool useDescriptions)
{
    const CatalogLabel label = MakeDeviceLabel(data.responderAddress, data.name, useDescriptions);
    return QLatin1Char(' ') + QString::fromStdString(label.name);
}

} // namespace

CPPFindDevices::CPPFindDevices(CPSAddDevices* sheet)
    : CPPBasePage(kTemplateId, IDS_SEARCH_PAGE, sheet), m_list(new CListCtrlEx)
{
    SetControlId(m_list, IDC_FOUND_DEVICES);
    m_list->InsertColumn(0, QString());
    m_list->Header()->hide();
    m_list->Header()->setStretchLastSection(true);
    m_list->SetFullRowSelect(true);
    m_list->SetImageList(SharedListImages(devicePixelRatioF()));

    auto* available = new QGroupBox(LoadQString(IDS_AVAILABLE_DEVICES));
    auto* availableLayout = new QVBoxLayout(available);
    availableLayout->addWidget(m_list);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(available, 1);
    layout->addWidget(GetDeviceInfoGroup());

    connect(m_list, &CListCtrlEx::rowSelectionChanged, this, &CPPFindDevices::OnSelectionChanged);
    ClearDeviceInfo();
    EnableDeviceInfo(false);
}

CPPFindDevices::~CPPFindDevices() = default;

// The pointer leads into the map, so it stays valid while other devices are added, and a later
// answer from the same device changes the record behind it.
const CLUMDiscoveryInfo* CPPFindDevices::FindRecord(std::uint32_t address) const
{
    const auto found = m_found.find(address);
    return found != m_found.end() ? &found->second : nullptr;
}

void CPPFindDevices::FitColumn()
{
    m_list->SetColumnWidth(0, CListViewBase::kAutoSizeUseHeader);
}

void CPPFindDevices::AddOrUpdate(const CLUMDiscoveryInfo& record)
{
    const DiscoveryData data = record.GetData();
    const std::uint32_t address = data.responderAddress;
    const QString label = ItemLabel(data, GetAddSheet()->GetSettings().IsUseDescriptions());
    // The row is looked up by address because row numbers shift when devices are deleted from the
    // list.
    const int row = m_list->FindItemData(address);
    if (row >= 0) {
        m_list->SetItemText(row, 0, label);
        if (auto found = m_found.find(address); found != m_found.end())
            found->second = record;
        // The information group describes a device only when it is the sole one selected, so only
        // then does a new answer refresh it.
        if (m_list->IsRowSelected(row) && m_list->GetSelectedCount() == 1)
            ShowDeviceInfo(record);
        return;
    }
    const int added = m_list->InsertItem(
        m_list->GetItemCount(), label, static_cast<int>(GetDeviceTypeImageIndex(data.deviceType)));
    m_list->SetItemData(added, address);
    FitColumn();
    // The address may still have an entry although it has no row, since OnApply deletes rows but
    // not records; insert_or_assign then replaces the old record where a plain insert would keep
    // it.
    m_found.insert_or_assign(address, record);
}

void CPPFindDevices::OnSelectionChanged()
{
    const std::vector<int> selected = m_list->GetSelectedRows();
    if (selected.empty()) {
        ClearDeviceInfo();
        EnableDeviceInfo(false);
        return;
    }
    if (selected.size() == 1) {
        const CLUMDiscoveryInfo* record = FindRecord(m_list->GetItemData(selected.front()));
        if (record == nullptr)
            return;
        EnableDeviceInfo(true);
        ShowDeviceInfo(*record);
        update();
        return;
    }
    ClearDeviceInfo();
    EnableDeviceInfo(true);
    // With several rows selected no single record fits, so the group stays enabled but the address
    // field only says that the selection is multiple.
    SetInfoText(IDC_INFO_ADDRESS, QLatin1Char(' ') + LoadQString(IDS_MULTIPLE_SELECTION));
}

void CPPFindDevices::OnSetActive()
{
    CPSAddDevices::SetLastPage(kPageIndex);
    // The Add button is the sheet's: it follows the page shown.
    EnableDeviceInfo(m_list->GetSelectedCount() > 0);
    CPPBasePage::OnSetActive();
}

bool CPPFindDevices::OnApply()
{
    // A refusal by the base page returns before any device is handed over, leaving the list as it
    // was.
    if (!CPPBasePage::OnApply())
        return false;
    std::vector<int> selected = m_list->GetSelectedRows();
    std::sort(selected.begin(), selected.end());
    // Rows are only noted here and deleted after the loop, because a deletion now would shift the
    // rows still to be read.
    std::vector<int> added;
    for (const int row : selected) {
        if (const CLUMDiscoveryInfo* record = FindRecord(m_list->GetItemData(row))) {
            GetAddSheet()->AddDevice(*record);
            added.push_back(row);
        }
    }
    // Deleting from the highest row down keeps the remaining numbers right: with rows 1 and 3,
    // deleting 1 first would move row 3 to 2.
    for (auto row = added.rbegin(); row != added.rend(); ++row)
        m_list->DeleteItem(*row);
    return true;
}

} // namespace lumo
