#pragma once
// The Preferences sheet: the Catalog, Devices, Channels and Directories pages over the
// program's settings. On OK each page writes its values and notes which views of a main
// window must be rebuilt; the window that opened it then posts UWM_PREFS_CHANGED with those
// bits to every main window. It opens on the page that was shown last in this run.
#include <cstdint>

#include "controls/helpsheet.h"
#include "model/lumsettings.h"

namespace lumo {

class CMainFrame;
class CPPChanPrefs;
class CPPDevPrefs;
class CPPDirPrefs;
class CPPTreePrefs;

// The bits of UWM_PREFS_CHANGED: the catalog tree reloads; every form page refreshes, sections
// shown or hidden anew; the grid is made anew.
inline constexpr std::uint32_t kPrefsTree = 1;
inline constexpr std::uint32_t kPrefsForm = 2;
inline constexpr std::uint32_t kPrefsGrid = 4;

class CPSPreferences final : public CHelpSheet
{
    Q_OBJECT

public:
    // settings: the program's settings, which the pages show and OK changes; they outlive the
    // sheet.
    CPSPreferences(std::uint32_t captionId, QWidget* parent, CLumSettings& settings);
    ~CPSPreferences() override;

    void SetFrame(CMainFrame* frame) { frame_ = frame; }
    CMainFrame* GetFrame() const { return frame_; }

    // The page shown last, shared by every sheet for the whole run.
    static void SetLastPage(int index);
    static int GetLastPage();

    bool IsTreeChanged() const { return treeChanged_ != 0; }
    bool IsFormChanged() const { return formChanged_ != 0; }
    bool IsGridChanged() const { return gridChanged_ != 0; }
    void SetTreeChanged(bool changed) { treeChanged_ = changed ? 1 : 0; }
    void SetFormChanged(bool changed) { formChanged_ = changed ? 1 : 0; }
    void SetGridChanged(bool changed) { gridChanged_ = changed ? 1 : 0; }

    CPPDirPrefs* GetDirPage() const { return dirPage_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CPPTreePrefs* treePage_;
    CPPDevPrefs* devPage_;
    CPPChanPrefs* chanPage_;
    CPPDirPrefs* dirPage_;
    CMainFrame* frame_ = nullptr;
    std::uint32_t treeChanged_ = 0;
    std::uint32_t formChanged_ = 0;
    std::uint32_t gridChanged_ = 0;
};

} // namespace lumo
