#pragma once
// The five device pages of a form view, behind the two operations the form view needs of
// them: the page as a widget for the page manager, and its refresh from the device. The pages
// are made by the program's factory, which tests may replace (SetFormPagesFactory).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace lumo {

class IFrameContext;

enum class FormPage : std::size_t
{
    kDevice,
    kPassThrough0,
    kPassThrough1,
    kSnmp,
    kAuth,
};
inline constexpr std::size_t kFormPageCount = 5;

class IFormPages
{
public:
    virtual ~IFormPages() = default;
    // Owned by this object until the page manager's area adopts it.
    virtual QWidget* Page(FormPage page) const = 0;
    // Refills the page from the frame's current device; the caller holds the device-list lock.
    virtual void UpdateFromDevice(FormPage page) = 0;
};

// Makes the pages for a main window: pass-through pages told their port, every page given the
// frame as its context.
using FormPagesFactory = std::function<std::unique_ptr<IFormPages>(IFrameContext* frame)>;
std::unique_ptr<IFormPages> MakeFormPages(IFrameContext* frame);
// Replaces the program's pages (tests); an empty factory puts the program's own back.
void SetFormPagesFactory(FormPagesFactory factory);

} // namespace lumo
