#pragma once
// File dialogs with a title and a help id (F1 asks for the dialog's topic), used for the setup
// files and by the history combo's browse button. CDlgOpenFile and CDlgSaveFile differ only
// in the kind of dialog. The flags keep the values of the common file dialog; those that mean
// something here are named below, the others are accepted and have no effect.
#include <cstdint>

#include <QFileDialog>

namespace lumo {

inline constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr std::uint32_t OFN_HIDEREADONLY = 0x4;
inline constexpr std::uint32_t OFN_PATHMUSTEXIST = 0x800;
inline constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x1000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

class CDlgFilePicker : public QFileDialog
{
    Q_OBJECT

public:
    // filter in the "Name|*.ext|" form (ConvertFileFilter); defaultExtension without the dot;
    // fileName may carry a directory, which the dialog then opens in.
    CDlgFilePicker(bool open, std::uint32_t helpId, const QString& title, const QString& fileName,
                   const QString& defaultExtension, std::uint32_t flags, const QString& filter,
                   QWidget* parent);
    ~CDlgFilePicker() override;

    std::uint32_t GetHelpId() const { return m_helpId; }
    // Where the dialog opens when the file name names no directory.
    void SetInitialDirectory(const QString& directory);
    // IDOK when the user chose a file, else IDCANCEL.
    int DoModal();
    // The chosen file after IDOK.
    QString GetPathName() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::uint32_t m_helpId;
};

class CDlgOpenFile : public CDlgFilePicker
{
    Q_OBJECT

public:
    CDlgOpenFile(std::uint32_t helpId, const QString& title, const QString& fileName,
                 const QString& defaultExtension, std::uint32_t flags, const QString& filter,
                 QWidget* parent = nullptr);
};

class CDlgSaveFile : public CDlgFilePicker
{
    Q_OBJECT

public:
    CDlgSaveFile(std::uint32_t helpId, const QString& title, const QString& fileName,
                 const QString& defaultExtension, std::uint32_t flags, const QString& filter,
                 QWidget* parent = nullptr);
};

} // namespace lumo
