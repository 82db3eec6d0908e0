// A second copy of the program, as far as the single-instance check goes. Arguments: the
// directory of the lock and server, and "claim" (exit 0 when it is the only copy, 1 when the
// running copy answered, 2 when it did not) or "hold" (claims, prints "held", keeps running).
#include <cstdio>

#include <QCoreApplication>

#include "app/singleinstance.h"

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 3;
    lumo::CSingleInstance instance(arguments[1]);
    const bool primary = instance.Claim();
    if (arguments[2] == QStringLiteral("hold")) {
        std::puts(primary ? "held" : "refused");
        std::fflush(stdout);
        return primary ? QCoreApplication::exec() : 3;
    }
    if (primary)
        return 0;
    return instance.OtherAnswered() ? 1 : 2;
}
