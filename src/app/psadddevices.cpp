#include "app/psadddevices.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>

#include "app/mainframe.h"
#include "app/ppadddevice.h"
#include "app/ppfinddevices.h"
#include "comm/lumdiscoveryinfo.h"
#include "controls/loadqstring.h"
#include "editing/framecontext.h"
#include "model/lumdevicelist.h"
#include "platform/autolock.h"
#include "platform/socket.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// The Search page at the first opening of a run.
int lastPage = CPPFindDevices::kPageIndex;

} // namespace

CPSAddDevices::CPSAddDevices(CMainFrame* mainFrame)
    : CHelpSheet(IDS_ADD_DEVICES, mainFrame, lastPage), m_addPage(new CPPAddDevice(this)),
      m_findPage(new CPPFindDevices(this)), m_mainFrame(mainFrame)
{
    AddPage(m_addPage);
    AddPage(m_findPage);
    GetOkButton()->setText(LoadQString(IDS_ADD_DEVICES_ADD));
    GetCancelButton()->setText(LoadQString(IDS_ADD_DEVICES_DONE));
    // The page shown first decides; until then nothing may be added.
    GetOkButton()->setEnabled(false);
    connect(&m_timer, &CWndTimer::Tick, this, &CPSAddDevices::OnTimerTick);
}

CPSAddDevices::~CPSAddDevices()
{
    StopDiscovery();
}

const CLumSettings& CPSAddDevices::GetSettings() const
{
    return FrameSettings(m_mainFrame);
}

void CPSAddDevices::SetLastPage(int index)
{
    lastPage = index;
}

int CPSAddDevices::GetLastPage()
{
    return lastPage;
}

bool CPSAddDevices::OpenDiscoverySocket(CLUMSessionBase& session)
{
    return session.OpenDiscoverySocket();
}

bool CPSAddDevices::IsDiscoveryOpen() const
{
    return m_discovery.IsSocketOpen();
}

std::uint16_t CPSAddDevices::GetDiscoveryPort()
{
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    CAutoLock hold(m_discovery.GetLock());
    if (!m_discovery.GetSocket()->GetLocalAddress(address, port))
        return 0;
    return port;
}

void CPSAddDevices::showEvent(QShowEvent* event)
{
    CHelpSheet::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    StartDiscovery();
}

void CPSAddDevices::StartDiscovery()
{
    if (!OpenDiscoverySocket(m_discovery) || m_discovery.GetSocketFd() < 0) {
        ReportSocketFailure();
        return;
    }
    m_notifier =
        std::make_unique<QSocketNotifier>(m_discovery.GetSocketFd(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &CPSAddDevices::OnSocketReadable);
    m_timer.Setup(this, 0, kBroadcastIntervalMs, 0, true);
}

void CPSAddDevices::ReportSocketFailure()
{
    // Whatever the failed step left open goes, and nothing can be added meanwhile.
    StopDiscovery();
    GetOkButton()->setEnabled(false);
    auto* box = new QMessageBox(QMessageBox::Critical, windowTitle(),
                                LoadQString(IDS_BROADCAST_SOCKET_FAILED), QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, &CPSAddDevices::reject);
    box->open();
}

void CPSAddDevices::StopDiscovery()
{
    m_timer.Stop();
    m_notifier.reset();
    m_discovery.CloseSocket();
}

void CPSAddDevices::accept()
{
    CHelpSheet::accept();
    // Also after a page that refused to apply: what the pages before it handed over is added,
    // as it is when each page adds at once.
    if (m_mainFrame != nullptr)
        m_mainFrame->AddDevices(m_adding);
    m_adding.clear();
}

void CPSAddDevices::done(int result)
{
    StopDiscovery();
    CHelpSheet::done(result);
}

void CPSAddDevices::OnTimerTick(int identifier)
{
    if (identifier == m_timer.GetIdentifier())
        SendIdentify(kBroadcastAddress);
}

void CPSAddDevices::SendIdentify(std::uint32_t address)
{
    if (address == kBroadcastAddress) {
        m_discovery.SendDiscovery();
        return;
    }
    m_asked = address;
    m_discovery.SendIdentify(address);
}

void CPSAddDevices::OnSocketReadable()
{
    CLUMDiscoveryInfo record;
    if (!m_discovery.ParseIdentifyInto(&record))
        return;
    const std::uint32_t from = record.GetResponderAddress();
    // Only the address asked directly answers the Add page; its sender alone does not make a
    // reply the answer to "Find >".
    if (from == m_asked) {
        m_addPage->OnIdentifyReply(record);
        return;
    }
    // Without a window there is no catalog to leave out.
    if (m_mainFrame != nullptr) {
        const CLUMDeviceList& devices = m_mainFrame->GetDeviceList();
        CAutoLock hold(devices.GetLock());
        if (devices.FindByKey(from) != nullptr)
            return;
    }
    m_findPage->AddOrUpdate(record);
}

void CPSAddDevices::AddDevice(const CLUMDiscoveryInfo& record)
{
    m_adding.push_back(record);
}

} // namespace lumo
