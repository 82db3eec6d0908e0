/*
 * Runs the three parts of a fake device as one unit and prepares a state whose last account
 * accepts the built-in login.
 */
#include "simstation.h"

#include "model/storedlogin.h"

namespace lumo::sim {
namespace {

// Includes 0x8000 and the 0x12 bits that SimTcpSend tests at login.
constexpr std::uint16_t kAdminRights = 0x801F;
constexpr std::size_t kProgramLoginAccount = 4;

} // namespace

SimDeviceState MakeProgramLoginState(std::uint8_t type)
{
    SimDeviceState state = MakeSampleState(type);
    SimAccount& account = state.accounts[kProgramLoginAccount];
    account.user = kBuiltInLoginUser;
    account.password = kBuiltInLoginPassword;
    account.rights = kAdminRights;
    return state;
}

bool SimStation::Start(std::uint32_t address)
{
    if (device_.Start(address) && send_.Start(address) && firmware_.Start(address))
        return true;
    Stop();
    return false;
}

void SimStation::Stop()
{
    // Reverse of the start order, as both servers refer to device_.
    firmware_.Stop();
    send_.Stop();
    device_.Stop();
}

} // namespace lumo::sim
