// A second copy of the program, as far as the single-instance check goes. Arguments: the
// directory of the lock and server, and "claim" (exit 0 when it is the only copy, 1 when the
// running copy answered, 2 when it did not; prints how many milliseconds the claim took) or
// "hold" (claims, prints "held", keeps running).
#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/lumeditapp.h"
#include "app/singleinstance.h"

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Named as the program names itself, which its lock file records.
    lumo::CLumeditApp::SetApplicationNames();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 3;
    lumo::CSingleInstance instance(arguments[1]);
    QElapsedTimer clock;
    clock.start();
    const bool primary = instance.Claim();
    const qint64 claimMs = clock.elapsed();
    if (arguments[2] == QStringLiteral("hold")) {
        std::puts(primary ? "held" : "refused");
        std::fflush(stdout);
        return primary ? QCoreApplication::exec() : 3;
    }
    std::printf("%lld\n", static_cast<long long>(claimMs));
    std::fflush(stdout);
    if (primary)
        return 0;
    return instance.OtherAnswered() ? 1 : 2;
}
