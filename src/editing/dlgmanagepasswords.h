#pragma once
// Manage Logins: stores the login the program connects with for many devices at once (the
// checked devices of a catalog node), or as the application default for devices without one.
// It shows the user name all checked devices share (empty when they differ; the password never
// shows). What it stores becomes at once the login of the catalog's devices it concerns.
// An empty device list ends the dialog at once.
#include <cstdint>
#include <string>
#include <string_view>

#include "controls/helpdialog.h"
#include "editing/devselgrid.h"
#include "model/loginentry.h"

class QPushButton;

namespace lumo {

class CEditEx;
class CLUMDeviceList;
class CLumSettings;
class Profile;

class CDlgManagePasswords : public CHelpDialog
{
    Q_OBJECT

public:
    static constexpr std::uint32_t kTemplateId = 221;
    static constexpr int IDC_GROUP = 1001;
    static constexpr int IDC_DEVICES_LABEL = 1002;
    static constexpr int IDC_GRID = 1012;
    static constexpr int IDC_USER_NAME = 1031;
    static constexpr int IDC_PASSWORD = 1032;
    static constexpr int IDC_STORE = 1041;
    static constexpr int IDC_SET_DEFAULT = 1043;

    // devices: copies of the node's devices, owned by the caller; catalogued: the list of known
    // devices, whose logins take what is stored; valueName: the stored-login value
    // ("PsyclhsqzeidibJld7"); profile: the application profile; settings: the program's
    // settings, which say how the devices are named.
    CDlgManagePasswords(CLUMDeviceList* devices, CLUMDeviceList& catalogued,
                        std::string_view valueName, Profile& profile, const CLumSettings& settings,
                        QWidget* parent = nullptr);
    ~CDlgManagePasswords() override;

    // Rejected at once without devices.
    int exec() override;
    bool HasDevices() const;

    CDevSelGrid* GetGrid() { return &m_grid; }
    CEditEx* GetUserField() const { return m_userField; }
    CEditEx* GetPasswordField() const { return m_passwordField; }
    QPushButton* GetStoreButton() const { return m_store; }
    QPushButton* GetSetDefaultButton() const { return m_setDefault; }
    QPushButton* GetDoneButton() const { return m_done; }
    bool IsEditCommitted() const { return m_editCommitted != 0; }

public slots:
    void OnStoreForSelected();
    void OnSetAsDefault();

protected:
    bool event(QEvent* event) override;

private:
    void OnEditChange();
    void OnEditUpdate();
    void OnEditKillFocus();
    void OnEditChanged();
    void OnGridCheckChanged();
    void ReadFields();
    void RefreshFields();
    void UpdateButtons();
    void SetFieldsChanged(bool changed);
    // Fills m_login from the fields, with both parts stored when there is a user name.
    void PrepareLogin();
    void AfterStore(bool asDefault);
    // The catalog's devices that the store concerns take what the profile now holds for them.
    void ReloadLogins(bool asDefault);

    CDevSelGrid m_grid;
    CLUMDeviceList* m_pDevices;
    CLUMDeviceList& m_catalogued;
    std::string m_valueName;
    Profile& m_profile;
    CLoginEntry m_login;
    QPushButton* m_store = nullptr;
    QPushButton* m_setDefault = nullptr;
    QPushButton* m_done = nullptr;
    CEditEx* m_userField = nullptr;
    CEditEx* m_passwordField = nullptr;
    std::string m_userName;
    std::string m_password;
    std::uint32_t m_editCommitted = 0;
};

} // namespace lumo
