#pragma once
// An editable combo box that keeps a most-recent-first history of entered texts (at most
// GetMaxHistoryCount, duplicates in any letter case moving to the top), stores it in the
// profile as one "|"-joined text under "HistoryCombo", and carries a small tool bar beside it
// whose buttons add the current text, delete the selected entry and browse for a file. Its edit
// field takes a paste or a drop by the rule of the path fields; the bar's buttons follow the
// combo in the Tab order.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include <QComboBox>
#include <QPointer>
#include <QToolBar>

#include "controls/historyfiledialogparams.h"
#include "controls/historytoolbarplace.h"

class QAction;

namespace lumo {

class Profile;

class CHistoryCombo : public QComboBox
{
    Q_OBJECT

public:
    static constexpr std::uint32_t kToolbarResource = 28022;
    // Commands of the tool-bar buttons, in the order of the tool bar; each is also the string
    // identifier of its description and tool tip.
    static constexpr std::uint32_t ID_HISTORY_ADD = 26391;
    static constexpr std::uint32_t ID_HISTORY_DELETE = 26392;
    static constexpr std::uint32_t ID_HISTORY_BROWSE = 26393;
    static constexpr std::uint32_t ID_HISTORY_RESERVED_1 = 26394;
    static constexpr std::uint32_t ID_HISTORY_RESERVED_2 = 26395;
    static constexpr int kButtonAdd = 0;
    static constexpr int kButtonDelete = 1;
    static constexpr int kButtonBrowse = 2;
    static constexpr int kMaxButtons = 10;
    static constexpr int kDefaultMaxHistoryCount = 6;
    static constexpr std::string_view kHistorySection = "HistoryCombo";
    static constexpr QChar kSeparator = QLatin1Char('|');

    // position: a HistoryToolbarPosition; borderFlag 0 counts the bar's borders into its place.
    CHistoryCombo(int position, int borderFlag, std::uint32_t toolbarResource = kToolbarResource,
                  QWidget* parent = nullptr);
    ~CHistoryCombo() override;

    // Makes the tool bar a child of parent (none: the combo's parent).
    virtual void InitToolbar(QWidget* parent = nullptr);
    // Whether the stored history can keep the text as one entry: it holds no "|", which parts
    // the entries, and no control character, which no path holds.
    static bool IsStorable(const QString& text);

    // Puts text (none: the edit text) at the top; true when it was not in the history yet. A
    // text the history cannot keep is not put (false).
    virtual bool AddHistoryItem(const std::optional<QString>& text = std::nullopt);
    // Deletes the entry at index (-1: the selected one); false when there is none.
    virtual bool DeleteHistoryItem(int index = -1);
    // Asks for a file; on OK the path becomes the edit text.
    virtual bool BrowseForFile();
    virtual bool CanAdd() const;
    virtual bool CanDelete() const;
    virtual bool CanBrowse() const;

    void SetMaxHistoryCount(int count);
    int GetMaxHistoryCount() const { return m_maxCount; }
    // Takes effect at the next RefreshToolbar.
    void ShowButton(int index, bool shown);
    void SetFileDialogParams(bool openDialog, const QString& defaultExtension,
                             const QString& fileName, std::uint32_t flags, const QString& filter,
                             QWidget* parent, const QString& initialDirectory);
    const HistoryFileDialogParams& GetFileDialogParams() const { return m_dialogParams; }
    // Rebuilds the bar from the visible buttons in tool-bar order and places it.
    void RefreshToolbar();
    void PositionToolbar(int position, int borderFlag);
    int GetToolbarPosition() const { return m_position; }
    std::uint32_t GetToolbarResource() const { return m_toolbarResource; }
    QToolBar* GetToolbar() const { return m_toolbar; }
    // The bar's action of a command, or none while that button is hidden.
    QAction* GetButton(std::uint32_t command) const;
    // Argument 0: the buttons take the state the combo allows now.
    void OnToolbarNotify(int argument = 0);

    // One history per name; the profile stands for the user's branch of the registry.
    bool SaveContents(Profile& profile, std::string_view name, bool addCurrentFirst);
    bool RestoreContents(const Profile& profile, std::string_view name, bool selectFirst);

signals:
    // The selection changed by the user: a chosen entry, or the entry that follows a deleted
    // one.
    void historySelectionChanged(int index);
    // The edit text changed by the user: typing, or a file chosen by browsing.
    void historyEditChanged(const QString& text);

protected:
    // Runs the file dialog; true and the path when the user chose a file.
    virtual bool AskForFile(QString& path);

    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int SelectedIndex() const;
    void OnCommand(std::uint32_t command);
    bool IsCommandEnabled(std::uint32_t command) const;

    int m_position;
    int m_borderFlag;
    int m_maxCount = kDefaultMaxHistoryCount;
    QPointer<QToolBar> m_toolbar;
    std::array<bool, kMaxButtons> m_buttonVisible{true, true, true};
    std::uint32_t m_toolbarResource;
    HistoryFileDialogParams m_dialogParams;
};

} // namespace lumo
