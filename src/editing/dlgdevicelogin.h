#pragma once
// Change User: the user name and password the program logs in to a device with. It edits a
// login its caller owns; OK sets both (marked changed). With a value name, Save also stores the
// login in the profile for the device (kept when the dialog is cancelled afterwards); without
// one (the download dialog after a refused login) there is no Save. The password field always
// opens empty.
#include <cstdint>
#include <string>
#include <string_view>

#include <QLineEdit>

#include "controls/controlid.h"
#include "controls/helpdialog.h"
#include "model/authentry.h"

class QLabel;
class QPushButton;

namespace lumo {

// A user-name or password field of the login dialogs: the control id, the length a user name
// or password holds, the password hidden, room for a typical name.
template <class Field> Field* MakeLoginField(int id, bool password)
{
    constexpr int kFieldChars = 24;
    auto* field = new Field;
    SetControlId(field, id);
    field->setMaxLength(CAuthEntry::kMaxTextLength);
    if (password)
        field->setEchoMode(QLineEdit::Password);
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * kFieldChars);
    return field;
}

class CEditNC;
class CLoginEntry;
class Profile;

// Why the login is asked for again: the device at address refused it, for the reason of the
// string table's text reasonId. The main window and the download dialog tell it alike.
QString LoginRefusedNotice(std::uint32_t address, std::uint32_t reasonId);

class CDlgDeviceLogin : public CHelpDialog
{
    Q_OBJECT

public:
    static constexpr std::uint32_t kTemplateId = 210;
    static constexpr int IDC_SAVE = 1041;
    static constexpr int IDC_USER_NAME = 1031;
    static constexpr int IDC_PASSWORD = 1032;
    static constexpr int IDC_AUTHENTICATION = 1001;

    // address: the device the login is for (0 none); valueName: where Save stores it (empty:
    // no Save); profile: the application profile Save writes to (may be null without Save).
    CDlgDeviceLogin(CLoginEntry* login, std::uint32_t address, std::string_view valueName,
                    Profile* profile, QWidget* parent = nullptr);
    ~CDlgDeviceLogin() override;

    // Why the login is asked for again, above the fields (a device refused the last one);
    // empty hides it.
    void SetNotice(const QString& text);
    QLabel* GetNoticeLabel() const { return m_notice; }
    CEditNC* GetUserField() const { return m_userField; }
    CEditNC* GetPasswordField() const { return m_passwordField; }
    QPushButton* GetSaveButton() const { return m_saveButton; }

public slots:
    void accept() override;
    void OnSave();

private:
    void ReadFields();
    void SetLogin();
    void UpdateSaveButton();

    QWidget* m_noticeRow = nullptr;
    QLabel* m_notice = nullptr;
    QPushButton* m_saveButton = nullptr;
    CEditNC* m_userField = nullptr;
    CEditNC* m_passwordField = nullptr;
    std::string m_userName;
    std::string m_password;
    CLoginEntry* m_login;
    std::uint32_t m_address;
    std::string m_valueName;
    Profile* m_profile;
};

} // namespace lumo
