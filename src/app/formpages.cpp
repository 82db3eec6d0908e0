/*
 * Builds the device pages of a form view and hands them out by FormPage value, unless a
 * replacement factory has been set, which MakeFormPages then calls instead. The pages are held
 * through QPointer, so one that Qt deletes along with its parent reads as null here rather than as
 * a dangling pointer.
 */
#include "app/formpages.h"

#include <array>

#include <QPointer>

#include "editing/dlgauth.h"
#include "editing/dlgdev.h"
#include "editing/dlgpt.h"
#include "editing/dlgsnmp.h"

namespace lumo {
namespace {

class CProgramPages final : public IFormPages
{
public:
    explicit CProgramPages(IFrameContext* frame)
    {
        auto* port0 = new CDlgPT;
        auto* port1 = new CDlgPT;
        port0->SetPort(0);
        port1->SetPort(1);
        // The order must match FormPage, whose values index this array.
        pages_ = {new CDlgDev, port0, port1, new CDlgSNMP, new CDlgAuth};
        for (QPointer<CDlgBase>& page : pages_)
            page->SetContext(frame);
    }

    ~CProgramPages() override
    {
        // Pages the page manager adopted go with its area.
        for (QPointer<CDlgBase>& page : pages_) {
            // Null means Qt has already deleted the page; deleting a page that has a parent would
            // take it from its owner.
            if (page && !page->parent())
                delete page.data();
        }
    }

    QWidget* Page(FormPage page) const override { return pages_[static_cast<std::size_t>(page)]; }

    void UpdateFromDevice(FormPage page) override
    {
        if (CDlgBase* shown = pages_[static_cast<std::size_t>(page)])
            shown->UpdateFromDevice();
    }

private:
    std::array<QPointer<CDlgBase>, kFormPageCount> pages_;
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
