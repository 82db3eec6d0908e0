#pragma once
// Whole-buffer sends and receives on a blocking socket, for the bare peers of the benchmarks.
#include <sys/socket.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace lumo::bench {

// False when the connection failed or was closed before everything went.
inline bool SendAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// False when the connection failed or was closed before size bytes came.
inline bool ReceiveAll(int fd, std::uint8_t* buffer, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::recv(fd, buffer, size, 0);
        if (n <= 0)
            return false;
        buffer += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace lumo::bench
