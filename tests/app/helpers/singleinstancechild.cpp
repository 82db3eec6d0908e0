// A second copy of the program, as far as the single-instance check goes. Arguments: the
// directory of the lock and server, and "claim" (exit 0 when it is the only copy, 1 when the
// running copy answered, 2 when the wait for it ran out) or "hold" (claims, prints "held",
// keeps running).
#include <cstdio>

#include <QCoreApplication>

#include "app/lumeditapp.h"
#include "app/singleinstance.h"

namespace {

int ExitCodeOf(lumo::CSingleInstance::Outcome outcome)
{
    switch (outcome) {
    case lumo::CSingleInstance::Outcome::Alone:
        return 0;
    case lumo::CSingleInstance::Outcome::HandedOver:
        return 1;
    case lumo::CSingleInstance::Outcome::GaveUp:
        return 2;
    default:
        return 3;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Named as the program names itself, which its lock file records.
    lumo::CLumeditApp::SetApplicationNames();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 3;
    lumo::CSingleInstance instance(arguments[1]);
    const lumo::CSingleInstance::Outcome outcome = instance.Claim();
    if (arguments[2] == QStringLiteral("hold")) {
        const bool primary = outcome == lumo::CSingleInstance::Outcome::Alone;
        std::puts(primary ? "held" : "refused");
        std::fflush(stdout);
        return primary ? QCoreApplication::exec() : 3;
    }
    return ExitCodeOf(outcome);
}
