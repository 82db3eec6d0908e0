#pragma once
// Puts every general setting back as it was when the test began, whatever the test changed.
#include "model/lumsettings.h"

namespace lumo::test {

class SavedSettings
{
public:
    SavedSettings() : saved_(AppSettings()) {}
    ~SavedSettings() { AppSettings() = saved_; }
    SavedSettings(const SavedSettings&) = delete;
    SavedSettings& operator=(const SavedSettings&) = delete;

private:
    CLumSettings saved_;
};

} // namespace lumo::test
