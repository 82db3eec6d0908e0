/*
 * Lets the user enter a user name and password and writes them into the login entry given to the
 * constructor. OK and Save both call ReadFields and then SetLogin, in that order, because SetLogin
 * passes on the members ReadFields fills; OnSave then writes the entry to the profile and leaves
 * the dialog open. An empty m_valueName turns saving off in the constructor, in UpdateSaveButton
 * and in OnSave.
 */
#include "editing/dlgdevicelogin.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "controls/controlid.h"
#include "controls/editnc.h"
#include "controls/loadqstring.h"
#include "model/ipaddress.h"
#include "model/loginentry.h"
#include "res/stringids.h"

namespace lumo {

QString LoginRefusedNotice(std::uint32_t address, std::uint32_t reasonId)
{
    // Both texts go into one arg call, so a percent sign followed by a digit in the first is not
    // taken for the place of the second.
    return LoadQString(IDS_LOGIN_REFUSED)
        .arg(QString::fromStdString(FormatIPAddress(address)), LoadQString(reasonId));
}

CDlgDeviceLogin::CDlgDeviceLogin(CLoginEntry* login, std::uint32_t address,
                                 std::string_view valueName, Profile* profile, QWidget* parent)
    : CHelpDialog(kTemplateId, parent), m_login(login), m_address(address), m_valueName(valueName),
      m_profile(profile)
{
    setWindowTitle(LoadQString(IDS_CHANGE_USER));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    m_userField = MakeLoginField<CEditNC>(IDC_USER_NAME, false);
    m_passwordField = MakeLoginField<CEditNC>(IDC_PASSWORD, true);
    auto* userLabel = new QLabel(LoadQString(IDS_USER_NAME_LABEL));
    userLabel->setBuddy(m_userField);
    auto* passwordLabel = new QLabel(LoadQString(IDS_PASSWORD_LABEL));
    passwordLabel->setBuddy(m_passwordField);

    auto* group = new QGroupBox(LoadQString(IDS_AUTHENTICATION_GROUP));
    SetControlId(group, IDC_AUTHENTICATION);
    auto* fields = new QGridLayout(group);
    fields->addWidget(userLabel, 0, 0);
    fields->addWidget(m_userField, 0, 1);
    fields->addWidget(passwordLabel, 1, 0);
    fields->addWidget(m_passwordField, 1, 1);
    fields->setColumnStretch(1, 1);

    auto* ok = new QPushButton(LoadQString(IDS_OK_BUTTON));
    ok->setDefault(true);
    auto* cancel = new QPushButton(LoadQString(IDS_CANCEL_BUTTON));
    m_saveButton = new QPushButton(LoadQString(IDS_SAVE_BUTTON));
    SetControlId(m_saveButton, IDC_SAVE);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(m_saveButton);
    buttons->addStretch();

    m_noticeRow = new QWidget;
    auto* warning = new QLabel;
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    warning->setPixmap(style()
                           ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this)
                           .pixmap(QSize(iconSize, iconSize), devicePixelRatio()));
    m_notice = new QLabel;
    m_notice->setObjectName(QStringLiteral("LoginNotice"));
    // Shows the text as it is, without reading any part of it as markup.
    m_notice->setTextFormat(Qt::PlainText);
    auto* noticeLayout = new QHBoxLayout(m_noticeRow);
    noticeLayout->setContentsMargins(0, 0, 0, 0);
    noticeLayout->addWidget(warning);
    noticeLayout->addWidget(m_notice, 1);
    // Hidden explicitly, so that showing the dialog does not show an empty notice with its icon.
    m_noticeRow->hide();

    auto* row = new QHBoxLayout;
    row->addWidget(group, 1);
    row->addLayout(buttons);
    auto* top = new QVBoxLayout(this);
    top->addWidget(m_noticeRow);
    top->addLayout(row);
    // Ties the dialog to its size hint: it grows when SetNotice shows the row and shrinks when the
    // row is hidden.
    top->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &CDlgDeviceLogin::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgDeviceLogin::reject);
    connect(m_saveButton, &QPushButton::clicked, this, &CDlgDeviceLogin::OnSave);
    connect(m_userField, &QLineEdit::textChanged, this, &CDlgDeviceLogin::UpdateSaveButton);
    connect(m_passwordField, &QLineEdit::textChanged, this, &CDlgDeviceLogin::UpdateSaveButton);

    if (m_login != nullptr)
        m_userField->setText(QString::fromStdString(m_login->GetUser()));
    if (m_valueName.empty()) {
        m_saveButton->setEnabled(false);
        m_saveButton->hide();
    }
    // The setText above emits textChanged just when the text differs, so with an empty user name
    // no signal has set the button yet.
    UpdateSaveButton();
}

CDlgDeviceLogin::~CDlgDeviceLogin() = default;

void CDlgDeviceLogin::SetNotice(const QString& text)
{
    m_notice->setText(text);
    m_noticeRow->setVisible(!text.isEmpty());
}

void CDlgDeviceLogin::ReadFields()
{
    m_userName = m_userField->text().toStdString();
    m_password = m_passwordField->text().toStdString();
}

void CDlgDeviceLogin::SetLogin()
{
    // Without an entry the typed values stay in this dialog, and OK still closes it.
    if (m_login == nullptr)
        return;
    m_login->SetUser(m_userName, true);
    m_login->SetPassword(m_password, true);
}

void CDlgDeviceLogin::UpdateSaveButton()
{
    // Keeps typing from enabling the button that the constructor disabled and hid.
    if (m_valueName.empty())
        return;
    m_saveButton->setEnabled(!m_userField->text().isEmpty() || !m_passwordField->text().isEmpty());
}

// The entry is filled before the base class ends the dialog, so the caller finds the new login in
// it as soon as the dialog reports its result.
void CDlgDeviceLogin::accept()
{
    ReadFields();
    SetLogin();
    CHelpDialog::accept();
}

void CDlgDeviceLogin::OnSave()
{
    if (m_valueName.empty())
        return;
    ReadFields();
    SetLogin();
    // The entry already has the new values here. If the address is 0 or a pointer is null, they
    // remain in memory and nothing is written.
    if (m_address == 0 || m_login == nullptr || m_profile == nullptr)
        return;
    // Without a user name nothing is kept: the device falls back to the default login.
    const bool stored = !m_userName.empty();
    // Both flags depend on the user name alone, so a password typed without a name is not marked
    // as stored. They are set before SaveToRegistry so that it works on the entry in its final
    // state.
    m_login->SetStoredUser(stored);
    m_login->SetStoredPassword(stored);
    m_login->SaveToRegistry(*m_profile, m_address, m_valueName);
}

} // namespace lumo
