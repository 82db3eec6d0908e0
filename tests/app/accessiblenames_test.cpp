// What a screen reader is told of each control of the device pages, of Preferences and of Add
// Devices, as the desktop's accessibility bridge reads it from Qt: a name, which is the text of
// the label beside the control as the eye reads it (no mnemonic '&', no blanks round it), and
// the role of the control. The catalog tree and a list's in-place field are named as well. A
// combo box is told as the desktop tells one: its value as its name and its label through the
// labelled-by relation; a label that shows a value is named by that value.
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/aboutdlg.h"
#include "app/catalogtreeview.h"
#include "app/formpages.h"
#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "app/mainframe.h"
#include "app/mainframe_fixture.h"
#include "app/ppbasepage.h"
#include "app/ppdirprefs.h"
#include "app/psadddevices.h"
#include "app/psadddevices_fixture.h"
#include "app/pspreferences.h"
#include "comm/lumdiscoveryinfo.h"
#include "controls/accessiblenames.h"
#include "controls/combo.h"
#include "controls/comboex.h"
#include "controls/controlid.h"
#include "controls/devicetypecombo.h"
#include "controls/historycombo.h"
#include "controls/historytoolbarplace.h"
#include "controls/loadqstring.h"
#include "controls/quickedit.h"
#include "controls/quicklist.h"
#include "editing/dlgauth.h"
#include "editing/dlgdevicelogin.h"
#include "editing/dlgdownload.h"
#include "editing/dlgmanagepasswords.h"
#include "editing/dlgpastespecial.h"
#include "editing/dlgsendchanges.h"
#include "editing/dlgsnmp.h"
#include "editing/editgrid.h"
#include "grid/gridarea.h"
#include "grid/grideditor.h"
#include "model/devicetypes.h"
#include "model/lumdevicelist.h"
#include "model/storedlogin.h"
#include "res/stringids.h"
#include "support/listeddevice.h"

namespace lumo::testing_frame {
namespace {

// What the desktop's bridge reads of a control.
struct Heard
{
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
};

Heard HeardOf(QWidget* control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (accessible == nullptr)
        return {};
    return {accessible->role(), accessible->text(QAccessible::Name)};
}

// A text as it reads: without the mnemonic marks and the blanks round it.
QString AsRead(QString text)
{
    return text.remove(QLatin1Char('&')).trimmed();
}

// What a combo box shows, as it reads: the value without the blank the lists draw before it.
QString ShownValue(const QComboBox* combo)
{
    return combo->currentText().trimmed();
}

// The names of what the bridge tells the control is labelled by, as they read.
std::vector<std::string> LabelledBy(QWidget* control)
{
    std::vector<std::string> labels;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (accessible == nullptr)
        return labels;
    for (const auto& [label, relation] : accessible->relations(QAccessible::Label))
        labels.push_back(label->text(QAccessible::Name).trimmed().toStdString());
    return labels;
}

bool IsLabelledBy(QWidget* control, const QString& label)
{
    const std::vector<std::string> labels = LabelledBy(control);
    return std::find(labels.begin(), labels.end(), label.toStdString()) != labels.end();
}

std::string Describe(const QWidget* control)
{
    return control->metaObject()->className() + std::string(" ") +
           control->objectName().toStdString();
}

// The role a reader must be told for a control of that kind.
QAccessible::Role RoleOf(const QWidget* control)
{
    if (qobject_cast<const QComboBox*>(control))
        return QAccessible::ComboBox;
    if (qobject_cast<const QCheckBox*>(control))
        return QAccessible::CheckBox;
    if (qobject_cast<const QRadioButton*>(control))
        return QAccessible::RadioButton;
    if (qobject_cast<const QAbstractButton*>(control))
        return QAccessible::Button;
    if (qobject_cast<const QLineEdit*>(control))
        return QAccessible::EditableText;
    if (qobject_cast<const QTreeView*>(control))
        return QAccessible::Tree;
    if (qobject_cast<const QAbstractItemView*>(control))
        return QAccessible::Table;
    if (qobject_cast<const QTabBar*>(control))
        return QAccessible::PageTabList;
    return QAccessible::NoRole;
}

// The text that names the control on the screen: the label whose buddy it is, else a button's
// own text, else the title of the group a list stands in; none when nothing on the screen does.
std::optional<QString> ShownLabel(const QWidget* control)
{
    if (const QWidget* parent = control->parentWidget()) {
        for (const QLabel* label : parent->findChildren<QLabel*>()) {
            if (label->buddy() == control)
                return AsRead(label->text());
        }
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control);
        button && !button->text().isEmpty())
        return AsRead(button->text());
    if (qobject_cast<const QAbstractItemView*>(control)) {
        if (const auto* group = qobject_cast<const QGroupBox*>(control->parentWidget()))
            return AsRead(group->title());
    }
    return std::nullopt;
}

// Every control of the widget that Tab stops at, shown now or not (a combo box's list pops up
// in a window of its own).
std::vector<QWidget*> Controls(const QWidget* root)
{
    std::vector<QWidget*> controls;
    for (QWidget* control : root->findChildren<QWidget*>()) {
        if ((control->focusPolicy() & Qt::TabFocus) && !control->focusProxy() &&
            control->window() == root->window())
            controls.push_back(control);
    }
    return controls;
}

class AccessibleNamesTest : public AllPagesFrameTest
{
protected:
    // The control is told with a name that reads as on the screen, expected when given, else
    // the label shown beside it, and with the role of its kind.
    // A combo box is told its value instead, with the label beside it through the relation.
    static void ExpectNamed(QWidget* control, const std::optional<QString>& expected = {})
    {
        SCOPED_TRACE(Describe(control));
        const Heard heard = HeardOf(control);
        const std::string name = heard.name.toStdString();
        if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
            EXPECT_EQ(heard.role, QAccessible::ComboBox);
            EXPECT_EQ(name, ShownValue(combo).toStdString());
            if (const std::optional<QString> label = ShownLabel(control)) {
                EXPECT_TRUE(IsLabelledBy(control, *label))
                    << "labelled by " << label->toStdString();
            }
            return;
        }
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name, heard.name.trimmed().toStdString()) << "blanks round the name";
        if (const std::optional<QString> label = expected ? expected : ShownLabel(control)) {
            EXPECT_EQ(name, label->toStdString());
        }
        if (const QAccessible::Role role = RoleOf(control); role != QAccessible::NoRole) {
            EXPECT_EQ(heard.role, role);
        }
    }
};

// Every control of every page of the form view (SNMP and authentication shown), the catalog
// tree, and the field that opens in a row of a page's list.
TEST_F(AccessibleNamesTest, EveryControlOfThePagesIsToldItsLabel)
{
    ExpectNamed(frame->GetTreeView(), AsRead(LoadQString(IDS_MENU_DEVICE_CATALOG)));
    CLumeditFormView* form = frame->GetFormView();
    for (const FormPage page : {FormPage::kDevice, FormPage::kPassThrough0, FormPage::kPassThrough1,
                                FormPage::kSnmp, FormPage::kAuth}) {
        QWidget* shown = form->GetPage(page);
        ASSERT_NE(shown, nullptr);
        for (QWidget* control : Controls(shown)) {
            const bool users =
                page == FormPage::kAuth && control == FindControl(shown, CDlgAuth::IDC_USERS);
            ExpectNamed(control, users ? std::optional(LoadQString(IDS_USERS_LIST)) : std::nullopt);
        }
    }

    // A row opened for typing is a field named after its column, not an empty cell.
    auto* hosts = dynamic_cast<CQuickList*>(
        FindControl(form->GetPage(FormPage::kSnmp), CDlgSNMP::IDC_VALID_HOSTS));
    ASSERT_NE(hosts, nullptr);
    ASSERT_GT(hosts->GetItemCount(), 0);
    CQuickEdit* editor = hosts->EditSubItem(0, 0);
    ASSERT_NE(editor, nullptr);
    ExpectNamed(editor, AsRead(LoadQString(IDS_IP_ADDRESS)));
    hosts->StopEditHelper(false);
    Settle();
}

// Every control of the pages of Preferences; the buttons that browse for a folder are named
// after the folder's field.
TEST_F(AccessibleNamesTest, EveryControlOfPreferencesIsToldItsLabel)
{
    CPSPreferences sheet(IDS_PREFERENCES, frame, AppSettings());
    const CPPDirPrefs* directories = sheet.GetDirPage();
    for (int page = 0; page < sheet.GetPageCount(); ++page) {
        for (QWidget* control : Controls(sheet.GetPage(page))) {
            std::optional<QString> expected;
            for (int index = 0; index < CPPDirPrefs::kDirectoryCount; ++index) {
                if (control == FindControl(directories, CPPDirPrefs::kBrowseIds[index])) {
                    QString folder =
                        ShownLabel(FindControl(directories, CPPDirPrefs::kFieldIds[index]))
                            .value_or(QString());
                    folder.remove(QLatin1Char(':'));
                    expected = QStringLiteral("Browse for ") + folder;
                }
            }
            ExpectNamed(control, expected);
        }
    }
}

// Every control of the pages of Add Devices, and its row of tabs, which is told as the row of
// the sheet's pages with the page shown as its current tab.
TEST_F(AccessibleNamesTest, EveryControlOfAddDevicesIsToldItsLabel)
{
    CPSAddDevices sheet(frame);
    for (int page = 0; page < sheet.GetPageCount(); ++page) {
        for (QWidget* control : Controls(sheet.GetPage(page)))
            ExpectNamed(control);
    }
}

// The attribute grid, whose cells take the focus, is told by its name there; the cells
// themselves are not told one by one.
TEST_F(AccessibleNamesTest, TheAttributeGridsCellsAreToldAsTheGrid)
{
    const std::string name = LoadQString(IDS_ATTRIBUTES_GRID).toStdString();
    CEditGrid* grid = frame->GetGridView()->GetGrid();
    ASSERT_NE(grid, nullptr);
    QWidget* cells = grid->findChild<CGridArea*>();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(HeardOf(cells).name.toStdString(), name);

    // And so is the field a cell opens for typing.
    ASSERT_EQ(grid->GotoCell(1, GridRowOf(grid, IDS_CHANNEL_DESCRIPTION)), 0);
    ASSERT_EQ(grid->StartEdit(), 0);
    Settle();
    QWidget* field = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<CGridEditBase*>(field), nullptr);
    EXPECT_EQ(HeardOf(field).name.toStdString(), name);
    EXPECT_EQ(HeardOf(field).role, QAccessible::EditableText);
}

// Every control of the program's own dialogs: the login dialog, Manage Logins, Paste Special,
// Send Changes and Firmware Download. A check box is told its text without the blank it is
// drawn with; a grid by the caption above it, its cells as the grid.
TEST_F(AccessibleNamesTest, EveryControlOfTheDialogsIsToldItsLabel)
{
    constexpr std::uint32_t kAddress = 0x0A000005;
    const auto expectAllNamed = [](QDialog& dialog, const std::map<int, QString>& grids = {}) {
        dialog.show();
        Settle();
        for (QWidget* control : Controls(&dialog)) {
            // A cell's field is named as it opens.
            if (qobject_cast<const CGridEditBase*>(control) && !control->isVisible())
                continue;
            std::optional<QString> expected;
            if (const auto* cells = qobject_cast<const CGridArea*>(control))
                expected = HeardOf(cells->parentWidget()).name;
            else if (const auto grid = grids.find(ControlId(control)); grid != grids.end())
                expected = grid->second;
            ExpectNamed(control, expected);
        }
    };
    MemoryProfile profile;
    CLoginEntry login;
    {
        CDlgDeviceLogin dialog(&login, kAddress, kStoredLoginValueName, &profile, nullptr);
        expectAllNamed(dialog);
    }
    {
        CLUMDeviceList devices;
        devices.Add(test::MakeTypedDevice(0, kAddress));
        CDlgManagePasswords dialog(&devices, GlobalDeviceList(), kStoredLoginValueName, profile,
                                   AppSettings());
        expectAllNamed(dialog);
    }
    {
        const std::unique_ptr<CLUMDevice> target = test::MakeTypedDevice(0, kAddress);
        CDlgPasteSpecial dialog(*target, true, profile, AppSettings());
        expectAllNamed(dialog);
    }
    CLUMDevice* device = test::AddListedDevice(0, kAddress);
    device->SetDescription("Studio", true);
    {
        CDlgSendChanges dialog(0, GlobalDeviceList(), profile, AppSettings());
        expectAllNamed(dialog, {{CDlgSendChanges::IDC_DEVICES,
                                 AsRead(LoadQString(IDS_SELECT_DEVICES_TO_SEND))},
                                {CDlgSendChanges::IDC_ATTRIBUTES,
                                 AsRead(LoadQString(IDS_SELECT_ATTRIBUTES_TO_SEND))}});
    }
    CDlgDownload dialog(kAddress, GlobalDeviceList(), profile, AppSettings());
    expectAllNamed(dialog);
}

using AddDevicesNamesTest = AddDevicesTest;

// The row of Add Devices' tabs is named after the page it shows; a reader keeps a name it was
// told, so it is told the new one as the keyboard turns the page, never the page shown before.
TEST_F(AddDevicesNamesTest, TheRowOfTabsIsToldThePageItShows)
{
    CPSAddDevices* sheet = OpenSheet(NewFrame());
    auto* tabs = sheet->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    tabs->setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right}) {
        SCOPED_TRACE(key == Qt::Key_Left ? "Left" : "Right");
        const int before = sheet->GetActiveIndex();
        QTest::keyClick(tabs, key);
        Settle();
        ASSERT_NE(sheet->GetActiveIndex(), before) << "the page turned";
        const QString shown = AsRead(tabs->tabText(sheet->GetActiveIndex()));
        EXPECT_EQ(HeardOf(tabs).name.toStdString(), shown.toStdString());
        EXPECT_EQ(HeardOf(tabs).role, QAccessible::PageTabList);
        // Qt tells the bridge of a change of the row's own name; the name it computes from
        // the current tab it tells of nowhere.
        EXPECT_EQ(tabs->accessibleName().toStdString(), shown.toStdString()) << "told the reader";
    }
}

// Every kind of combo box of the program is told as the desktop tells a combo box: its value as
// it reads as its name, the label whose buddy it is through the labelled-by relation, and the
// name follows the value, chosen or typed. A box that shows nothing tells no name: its label
// there would be heard as its value.
TEST(ComboBoxNamesTest, EveryKindIsToldItsValueAndItsLabel)
{
    struct Case
    {
        const char* kind;
        std::function<QComboBox*()> make;
        QString shown;
        std::function<void(QComboBox&)> change;
        QString changed;
    };
    const QString firstType = QString::fromStdString(GetDeviceTypeName(DeviceTypeTable[0].type));
    const QString lastType =
        QString::fromStdString(GetDeviceTypeName(DeviceTypeTable[kDeviceTypeCount - 1].type));
    const Case cases[] = {
        {"list drawn with a leading blank",
         [] {
             auto* combo = new CCombo;
             combo->addItem(QStringLiteral(" 9600"));
             combo->addItem(QStringLiteral(" 19200"));
             return combo;
         },
         QStringLiteral("9600"), [](QComboBox& combo) { combo.setCurrentIndex(1); },
         QStringLiteral("19200")},
        {"device types with pictures",
         [] {
             auto* combo = new CComboEx;
             FillDeviceTypeCombo(*combo);
             return combo;
         },
         firstType, [](QComboBox& combo) { combo.setCurrentIndex(combo.count() - 1); }, lastType},
        {"history typed in",
         [] {
             auto* combo = new CHistoryCombo(HTB_RIGHT_CENTRE, 0);
             combo->AddHistoryItem(QStringLiteral("/firmware/old.bib"));
             combo->setEditText(QStringLiteral(" /firmware/new.bib "));
             return combo;
         },
         QStringLiteral("/firmware/new.bib"), [](QComboBox& combo) { combo.setCurrentIndex(0); },
         QStringLiteral("/firmware/old.bib")},
        {"empty", [] { return new CCombo; }, QString(),
         [](QComboBox& combo) { combo.addItem(QStringLiteral(" 1")); }, QStringLiteral("1")},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.kind);
        QWidget page;
        auto* layout = new QGridLayout(&page);
        auto* label = new QLabel(QStringLiteral("&Baud Rate:"));
        QComboBox* combo = tried.make();
        label->setBuddy(combo);
        layout->addWidget(label, 0, 0);
        layout->addWidget(combo, 0, 1);
        NameControlsForScreenReaders(&page);

        const Heard heard = HeardOf(combo);
        EXPECT_EQ(heard.role, QAccessible::ComboBox);
        EXPECT_EQ(heard.name.toStdString(), tried.shown.toStdString());
        EXPECT_TRUE(IsLabelledBy(combo, QStringLiteral("Baud Rate:")));
        tried.change(*combo);
        EXPECT_EQ(HeardOf(combo).name.toStdString(), tried.changed.toStdString());
    }
}

// The values of Add Devices' Device Information group are told as the values they show, as
// they read, each labelled by its caption, and follow what the group shows; while it shows
// nothing they tell nothing, not their captions again. A value shows and gives what it holds,
// even what reads like markup.
TEST_F(AddDevicesNamesTest, TheDeviceInformationIsToldItsValues)
{
    constexpr std::array<std::pair<int, int>, 4> kFields{{
        {CPPBasePage::IDC_INFO_ADDRESS, CPPBasePage::IDC_INFO_ADDRESS_LABEL},
        {CPPBasePage::IDC_INFO_DESCRIPTION, CPPBasePage::IDC_INFO_DESCRIPTION_LABEL},
        {CPPBasePage::IDC_INFO_TYPE, CPPBasePage::IDC_INFO_TYPE_LABEL},
        {CPPBasePage::IDC_INFO_SESSIONS, CPPBasePage::IDC_INFO_SESSIONS_LABEL},
    }};
    DeviceIdentity identity;
    identity.responderAddress = 0x0A000007;
    identity.deviceType = 4;
    identity.totalSessions = 4;
    identity.availableSessions = 3;
    identity.name = "R&D <b>Rack 7</b>";
    CLUMDiscoveryInfo record;
    record.SetData(identity);

    CPSAddDevices* sheet = OpenSheet(NewFrame());
    for (int index = 0; index < sheet->GetPageCount(); ++index) {
        auto* page = dynamic_cast<CPPBasePage*>(sheet->GetPage(index));
        ASSERT_NE(page, nullptr);
        page->ShowDeviceInfo(record);
        for (const auto& [valueId, captionId] : kFields) {
            auto* value = qobject_cast<QLabel*>(FindControl(page, valueId));
            auto* caption = qobject_cast<QLabel*>(FindControl(page, captionId));
            ASSERT_NE(value, nullptr);
            ASSERT_NE(caption, nullptr);
            SCOPED_TRACE(AsRead(caption->text()).toStdString());
            const std::string shown = page->GetInfoText(valueId).trimmed().toStdString();
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(HeardOf(value).name.toStdString(), shown);
            EXPECT_TRUE(IsLabelledBy(value, AsRead(caption->text())));
            EXPECT_EQ(HeardOf(caption).name.toStdString(), AsRead(caption->text()).toStdString());
            value->setSelection(0, static_cast<int>(value->text().size()));
            EXPECT_EQ(value->selectedText().toStdString(), value->text().toStdString());
        }
        EXPECT_EQ(page->GetInfoText(CPPBasePage::IDC_INFO_DESCRIPTION).trimmed().toStdString(),
                  identity.name);

        page->ClearDeviceInfo();
        for (const auto& [valueId, captionId] : kFields)
            EXPECT_EQ(HeardOf(FindControl(page, valueId)).name.toStdString(), "");
    }
}

// The About box's values (version, build date and the rest) are told as the values, each
// labelled by its caption.
TEST_F(AccessibleNamesTest, TheAboutBoxsValuesAreToldTheirValues)
{
    CAboutDlg about(0, QStringLiteral("<internal>"), frame);
    about.show();
    Settle();
    for (const int id :
         {CAboutDlg::kVersionId, CAboutDlg::kBuildDateId, CAboutDlg::kCopyrightId,
          CAboutDlg::kBuildTypeId, CAboutDlg::kSystemLocaleId, CAboutDlg::kLanguageId}) {
        SCOPED_TRACE(id);
        auto* value = about.findChild<QLabel*>(QStringLiteral("ctl%1").arg(id));
        ASSERT_NE(value, nullptr);
        const std::optional<QString> caption = ShownLabel(value);
        ASSERT_TRUE(caption.has_value());
        EXPECT_EQ(HeardOf(value).name.toStdString(),
                  about.GetFieldText(id).trimmed().toStdString());
        EXPECT_TRUE(IsLabelledBy(value, *caption));
    }
}

} // namespace
} // namespace lumo::testing_frame
