#pragma once
// The About box: version, build date, copyright, build type, the system locale and the
// language of the texts in use.
#include <cstdint>

#include <QString>

#include "controls/helpdialog.h"

class QGridLayout;

namespace lumo {

class CAboutDlg final : public CHelpDialog
{
    Q_OBJECT

public:
    static constexpr std::uint32_t kTemplateId = 200;
    // The value fields.
    static constexpr int kVersionId = 1001;
    static constexpr int kBuildDateId = 1002;
    static constexpr int kCopyrightId = 1003;
    static constexpr int kBuildTypeId = 1005;
    static constexpr int kSystemLocaleId = 1006;
    static constexpr int kLanguageId = 1007;

    // locale: the locale the program runs in; resourceLanguage: the language pack's name, or
    // "<internal>" without one.
    CAboutDlg(std::uint32_t locale, const QString& resourceLanguage, QWidget* parent = nullptr);

    // The text of a value field; empty for another identifier.
    QString GetFieldText(int id) const;

private:
    void AddField(int row, std::uint32_t labelId, int id, const QString& value);

    QGridLayout* fields_;
};

QString BuildTypeText();
QString SystemLocaleText(std::uint32_t locale);

} // namespace lumo
