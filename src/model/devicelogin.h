#pragma once
// A main window's or a session's login: the login entry plus whether the device accepted it
// and the text of the last session status.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/loginentry.h"

namespace lumo {

class CDeviceLogin : public CLoginEntry
{
public:
    CDeviceLogin() = default;

    bool IsLoggedIn() const { return loggedIn_ != 0; }
    void SetLoggedIn(bool flag) { loggedIn_ = flag ? 1 : 0; }

    const std::string& GetStatusText() const { return statusText_; }
    void SetStatusText(std::string_view text) { statusText_ = text; }

private:
    std::uint32_t loggedIn_ = 0;
    std::string statusText_;
};

} // namespace lumo
