#pragma once
// Paste Special: the user chooses, attribute by attribute and channel by channel, what a paste
// of the application's clipboard writes into the target device. The dialog works on its own
// copy of the clipboard and of the target; nothing changes until the caller pastes the copy
// (GetClipboard) after Paste, channel i onto channel i. The Options menu shows the clipboard's
// own selection or the saved defaults ("Settings\PasteSpecial\..."), selects, clears or inverts
// groups of boxes, and saves the selection as the new defaults.
#include <cstdint>

#include "comm/lumattributeflags.h"
#include "controls/helpdialog.h"
#include "editing/clipboard.h"
#include "editing/pastegrid.h"
#include "model/lumdevice.h"

class QMenu;
class QPushButton;

namespace lumo {

class CLumSettings;
class Profile;

class CDlgPasteSpecial : public CHelpDialog
{
    Q_OBJECT

public:
    static constexpr std::uint32_t kTemplateId = 219;
    static constexpr int IDC_GROUP = 1001;
    static constexpr int IDC_GRID = 1011;
    static constexpr int IDC_OPTIONS = 1041;
    // Options menu commands.
    static constexpr int ID_ALL_SELECT = 32838;
    static constexpr int ID_ALL_CLEAR = 32839;
    static constexpr int ID_ALL_INVERT = 32840;
    static constexpr int ID_DEVICE_SELECT = 32841;
    static constexpr int ID_DEVICE_CLEAR = 32842;
    static constexpr int ID_DEVICE_INVERT = 32843;
    static constexpr int ID_CHANNEL_SELECT = 32844;
    static constexpr int ID_CHANNEL_CLEAR = 32845;
    static constexpr int ID_CHANNEL_INVERT = 32846;
    static constexpr int ID_SHOW_CLIPBOARD = 32847;
    static constexpr int ID_SHOW_DEFAULTS = 32848;
    static constexpr int ID_SAVE_DEFAULTS = 32849;
    static constexpr char kDefaultsPrefix[] = "Settings\\PasteSpecial\\";

    // target: the current device (copied); targetAdmin: whether the login used for it has the
    // Admin right; profile: where the defaults live; settings: the program's settings (both
    // outlive the dialog). The clipboard copy is taken from theClipBoard.
    CDlgPasteSpecial(const CLUMDevice& target, bool targetAdmin, Profile& profile,
                     const CLumSettings& settings, QWidget* parent = nullptr);
    ~CDlgPasteSpecial() override;

    // The copy the caller pastes after Paste.
    CClipBoard* GetClipboard() { return &m_clipboard; }
    CPasteGrid* GetGrid() { return &m_grid; }
    QPushButton* GetOptionsButton() const { return m_options; }
    const CLUMAttributeFlags& GetDefaults() const { return m_defaults; }
    const CLUMAttributeFlags& GetClipboardSelection() const { return m_clipboardSelection; }
    bool IsShowingClipboard() const { return m_showingClipboard != 0; }
    bool IsShowingDefaults() const { return m_showingDefaults != 0; }

    // The Options menu's items (each action's data is its command) and what a command does.
    void BuildOptionsMenu(QMenu* menu);
    void RunOptionsCommand(int command);

public slots:
    void accept() override;
    void OnOptions();

private:
    std::size_t ChannelCount() const;

    // The grid points at the copies: it is made after them and goes before them.
    CClipBoard m_clipboard;
    CLUMDevice m_target;
    CPasteGrid m_grid;
    CLUMAttributeFlags m_clipboardSelection;
    CLUMAttributeFlags m_defaults;
    std::uint32_t m_showingClipboard = 0;
    std::uint32_t m_showingDefaults = 0;
    QPushButton* m_options = nullptr;
    Profile& m_profile;
};

} // namespace lumo
