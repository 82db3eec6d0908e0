#include <QApplication>

#include "app/lumeditapp.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    lumo::CLumeditApp app;
    if (!app.InitInstance())
        return 0;
    return app.ExitInstance(QApplication::exec());
}
