#pragma once
// The whole program started in a temporary directory of its own: its profile, runtime, program
// and data directories there, no splash.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/lumeditapp.h"
#include "model/lumsettings.h"
#include "support/eventwait.h"

namespace lumo {

// The first shown top-level window of that class, or null.
template <typename T> T* FindTopLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

class LumeditAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(root.path()).mkpath("program"));
        environment.arguments = {QStringLiteral("-nologo")};
        environment.runtimeDirectory = root.path();
        environment.profilePath = QDir(root.path()).filePath("config/LUMOedit.ini");
        environment.programDirectory = QDir(root.path()).filePath("program");
        environment.userDataDirectory = QDir(root.path()).filePath("data");
    }

    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            widget->close();
        test::Settle();
        AppSettings().SetPopupHelpID(false);
    }

    QTemporaryDir root;
    AppEnvironment environment;
};

} // namespace lumo
