#include "app/localsocketpath.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/un.h>
#include <unistd.h>

namespace lumo {
namespace {

// Qt keeps room in the address for the zero bytes around a name in the abstract namespace.
constexpr qsizetype kQtAddressReserve = 2;
constexpr qsizetype kMaxPathBytes =
    static_cast<qsizetype>(sizeof(sockaddr_un::sun_path)) - kQtAddressReserve;

} // namespace

CLocalSocketPath::CLocalSocketPath(const QString& path) : address_(path)
{
    if (QFile::encodeName(path).size() <= kMaxPathBytes)
        return;
    const QFileInfo file(path);
    directory_ =
        ::open(QFile::encodeName(file.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // Without the handle the long path stays, and listening on it reports the failure.
    if (directory_ >= 0)
        address_ = QStringLiteral("/proc/self/fd/%1/%2").arg(directory_).arg(file.fileName());
}

CLocalSocketPath::~CLocalSocketPath()
{
    if (directory_ >= 0)
        ::close(directory_);
}

} // namespace lumo
