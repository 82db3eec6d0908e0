/*
 * Builds a fixed-size dialog from an icon, a title and a six-row grid of labels and values. The
 * constructor works out the values and passes them to AddField, which names the value widget after
 * its identifier. GetFieldText later finds the widget by that same name, so no list of fields is
 * kept. The texts are set once, during construction.
 */
#include "app/aboutdlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/localeids.h"
#include "app/versioninfo.h"
#include "controls/appimages.h"
#include "controls/loadqstring.h"
#include "controls/valuelabel.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

constexpr int kIconSize = 48;

// AddField and GetFieldText must build the same name, or the lookup fails: 1001 gives "ctl1001".
QString FieldName(int id)
{
    return QStringLiteral("ctl%1").arg(id);
}

} // namespace

// The build type is fixed at compile time by NDEBUG, so the text describes how this source file
// was compiled.
QString BuildTypeText()
{
#ifdef NDEBUG
    constexpr std::uint32_t kBuildType = IDS_RELEASE;
#else
    constexpr std::uint32_t kBuildType = IDS_DEBUG;
#endif
    return LoadQString(IDS_UNICODE) + u' ' + LoadQString(kBuildType);
}

QString SystemLocaleText(std::uint32_t locale)
{
    // The locale found here is dropped; the call just tests whether the identifier is known. The
    // result shows the language name, then the identifier in decimal.
    QLocale known;
    if (!LocaleFromLocaleId(locale, known))
        return LoadQString(IDS_UNKNOWN);
    return QStringLiteral("%1 (%2)").arg(LocaleLanguageName(locale)).arg(locale);
}

// The grid is created in the initializer list because AddField fills it before it joins a layout.
// It gets its owner at addLayout.
CAboutDlg::CAboutDlg(std::uint32_t locale, const QString& resourceLanguage, QWidget* parent)
    : CHelpDialog(kTemplateId, parent), fields_(new QGridLayout)
{
    setWindowTitle(LoadQString(IDS_ABOUT_LUMOEDIT));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    auto* icon = new QLabel;
    icon->setPixmap(ProgramIcon().pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop);

    auto* title = new QLabel(LoadQString(IDS_LUMOEDIT));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);

    AddField(0, IDS_VERSION_LABEL, kVersionId, GetProductVersion());
    AddField(1, IDS_BUILD_DATE_LABEL, kBuildDateId, GetBuildDate());
    AddField(2, IDS_COPYRIGHT_LABEL, kCopyrightId, CopyrightWithoutPrefix(GetLegalCopyright()));
    AddField(3, IDS_BUILD_TYPE_LABEL, kBuildTypeId, BuildTypeText());
    AddField(4, IDS_SYSTEM_LOCALE_LABEL, kSystemLocaleId, SystemLocaleText(locale));
    AddField(5, IDS_LANGUAGE_PACK_LABEL, kLanguageId, resourceLanguage);
    // Spare width goes to the values, so the label column stays as narrow as its longest text.
    fields_->setColumnStretch(1, 1);

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addLayout(fields_);
    text->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    // The gap scales with the icon: a hint 48 pixels wide gives 16.
    top->addSpacing(icon->sizeHint().width() / 3);
    top->addLayout(text, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The dialog keeps the size its contents ask for and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CAboutDlg::AddField(int row, std::uint32_t labelId, int id, const QString& value)
{
    // The widgets start without a parent. They become children of the dialog when the constructor
    // installs the outer layout, and findChild depends on that.
    auto* label = new QLabel(LoadQString(labelId));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* field = new CValueLabel(value);
    field->setObjectName(FieldName(id));
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setBuddy(field);
    fields_->addWidget(label, row, 0);
    fields_->addWidget(field, row, 1);
}

QString CAboutDlg::GetFieldText(int id) const
{
    const auto* field = findChild<QLabel*>(FieldName(id));
    return field ? field->text() : QString();
}

} // namespace lumo
