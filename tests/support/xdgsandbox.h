#pragma once
// Keeps the program's whole world inside a test's temporary directory: besides the settings
// file and the program directory the application object is given, the XDG directories (where
// Qt puts what the program does not name itself) point below root until the sandbox goes.
#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace lumo::test {

class XdgSandbox
{
public:
    explicit XdgSandbox(const QString& root)
    {
        const QDir dir(root);
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const QString path = dir.filePath(QString::fromLatin1(name).toLower());
            dir.mkpath(path);
            Set(name, path);
        }
        // The runtime directory must be the user's alone, or Qt refuses it.
        const QString runtime = dir.filePath(QStringLiteral("xdg_runtime_dir"));
        dir.mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Set("XDG_RUNTIME_DIR", runtime);
    }
    ~XdgSandbox()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    XdgSandbox(const XdgSandbox&) = delete;
    XdgSandbox& operator=(const XdgSandbox&) = delete;

private:
    void Set(const char* name, const QString& path)
    {
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name)
                                      ? std::optional<QByteArray>(qgetenv(name))
                                      : std::nullopt);
        qputenv(name, QFile::encodeName(path));
    }

    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

} // namespace lumo::test
