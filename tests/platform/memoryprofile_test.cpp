/*
 * Runs the shared profile suite against a profile held in memory and one rebuilt from its file
 * contents, then checks the in-memory one with two threads. Each instantiation supplies a factory
 * for a harness, which owns its profile and hands out references to it.
 */
#include "platform/profile_suite.h"

#include <thread>

#include "platform/iniprofile.h"

namespace lumo::testing {
namespace {

class MemoryHarness final : public ProfileHarness
{
public:
    Profile& Get() override { return profile_; }
    Profile& Reopen() override { return profile_; } // memory is its own storage

private:
    MemoryProfile profile_;
};

INSTANTIATE_TEST_SUITE_P(Memory, ProfileSuite,
                         ::testing::Values(ProfileImpl{"Memory",
                                                       [] {
                                                           return std::unique_ptr<ProfileHarness>(
                                                               std::make_unique<MemoryHarness>());
                                                       }}),
                         ProfileImplName);

// The profile as the settings file holds it, reopened from the file's contents.
class IniHarness final : public ProfileHarness
{
public:
    Profile& Get() override { return *profile_; }
    Profile& Reopen() override
    {
        // Take() runs on the old profile before the assignment destroys it. References handed out
        // earlier dangle afterwards, so callers must go on with the one returned here.
        profile_ = std::make_unique<IniProfile>(profile_->Take().contents);
        return *profile_;
    }

private:
    std::unique_ptr<IniProfile> profile_ = std::make_unique<IniProfile>();
};

INSTANTIATE_TEST_SUITE_P(
    Ini, ProfileSuite,
    ::testing::Values(ProfileImpl{
        "Ini", [] { return std::unique_ptr<ProfileHarness>(std::make_unique<IniHarness>()); }}),
    ProfileImplName);

TEST(MemoryProfile, IsSafeToShareBetweenThreads)
{
    MemoryProfile profile;
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            profile.WriteInt("A\\B", "n", i);
        }
    });
    int last = -1;
    for (int i = 0; i < 2000; ++i) {
        const int now = profile.GetInt("a\\b", "N", -1);
        // The writer only counts up, so reads may repeat or skip numbers but not fall; -1 means
        // nothing is written yet.
        EXPECT_GE(now, last);
        last = now;
    }
    // The reading loop may finish first, so only after the join is 1999 certain.
    writer.join();
    EXPECT_EQ(profile.GetInt("A\\B", "n", -1), 1999);
}

} // namespace
} // namespace lumo::testing
