#pragma once
// A local socket's address holds about a hundred bytes, so a server in a deep runtime folder
// cannot be reached by its path. The process's own handle on the folder names the same file in
// a few bytes ("/proc/self/fd/N/name"), for listening, connecting and removing alike.
#include <QString>

namespace lumo {

class CLocalSocketPath
{
public:
    explicit CLocalSocketPath(const QString& path);
    ~CLocalSocketPath();
    CLocalSocketPath(const CLocalSocketPath&) = delete;
    CLocalSocketPath& operator=(const CLocalSocketPath&) = delete;

    // What to listen on or connect to: the path itself when it fits a socket address, else its
    // short form, valid while this object lives.
    const QString& Address() const { return address_; }

private:
    QString address_;
    int directory_ = -1;
};

} // namespace lumo
