/*
 * Checks that UserDataFolder takes XDG_DATA_HOME when it is set and absolute, even without HOME,
 * and otherwise falls back to HOME with .local/share appended. An unset, empty or relative
 * XDG_DATA_HOME counts as absent. With no usable HOME, the result is an empty string.
 */
#include "user_data_folder.h"

#include "scoped_env.h"

#include <gtest/gtest.h>

using vexal_test::ScopedEnv;
using vxplatform::UserDataFolder;

TEST(UserDataFolderTest, FollowsTheBaseDirectoryConvention)
{
    struct Case
    {
        const char* name;
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"DataHomeWins",        "/some/data",    "/home/someone", "/some/data"},
        {"HomeWithoutDataHome", nullptr,         "/home/someone", "/home/someone/.local/share"},
        {"EmptyDataHome",       "",              "/home/someone", "/home/someone/.local/share"},
        {"RelativeDataHome",    "relative/data", "/home/someone", "/home/someone/.local/share"},
        {"DataHomeWithoutHome", "/some/data",    nullptr,         "/some/data"},
        {"Neither",             nullptr,         nullptr,         ""},
        {"EmptyHome",           nullptr,         "",              ""},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A nullptr in the table stands for an unset variable. Both variables are set for one case
        // only and change again with the next iteration.
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(UserDataFolder(), c.expected);
    }
}
