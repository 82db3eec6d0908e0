#include "app/formpages.h"

#include <array>

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "editing/dlgdev.h"
#include "editing/dlgpt.h"
#include "editing/framecontext.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"

namespace lumo {
namespace {

// Stands in for the SNMP and authentication pages until they are built: shows which device
// they would show.
class CStandInPage final : public QWidget
{
public:
    CStandInPage(IFrameContext* frame) : frame_(frame), text_(new QLabel(this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(text_);
        text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    void UpdateFromDevice()
    {
        const CLUMDevice* device = frame_ ? frame_->GetCurrentDevice() : nullptr;
        if (!device) {
            text_->clear();
            return;
        }
        text_->setText(QString::fromStdString(FormatIPAddress(device->GetIPAddress()) + "  " +
                                              device->GetDescription()));
    }

private:
    IFrameContext* frame_;
    QLabel* text_;
};

class CProgramPages final : public IFormPages
{
public:
    explicit CProgramPages(IFrameContext* frame)
    {
        auto* device = new CDlgDev;
        auto* port0 = new CDlgPT;
        auto* port1 = new CDlgPT;
        port0->SetPort(0);
        port1->SetPort(1);
        for (CDlgBase* page : {static_cast<CDlgBase*>(device), static_cast<CDlgBase*>(port0),
                               static_cast<CDlgBase*>(port1)})
            page->SetContext(frame);
        pages_ = {device, port0, port1, new CStandInPage(frame), new CStandInPage(frame)};
    }

    ~CProgramPages() override
    {
        // Pages the page manager adopted go with its area.
        for (QPointer<QWidget>& page : pages_) {
            if (page && !page->parent())
                delete page.data();
        }
    }

    QWidget* Page(FormPage page) const override { return pages_[static_cast<std::size_t>(page)]; }

    void UpdateFromDevice(FormPage page) override
    {
        QWidget* shown = pages_[static_cast<std::size_t>(page)];
        if (auto* dialog = qobject_cast<CDlgBase*>(shown))
            dialog->UpdateFromDevice();
        else if (auto* standIn = dynamic_cast<CStandInPage*>(shown))
            standIn->UpdateFromDevice();
    }

private:
    std::array<QPointer<QWidget>, kFormPageCount> pages_;
};

FormPagesFactory& Factory()
{
    static FormPagesFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<IFormPages> MakeFormPages(IFrameContext* frame)
{
    if (Factory())
        return Factory()(frame);
    return std::make_unique<CProgramPages>(frame);
}

void SetFormPagesFactory(FormPagesFactory factory)
{
    Factory() = std::move(factory);
}

} // namespace lumo
