#include "decimal_separator.h"

#include "temp_folder.h"

#include "wx_printers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

namespace
{
// The German locale when it is installed; otherwise it is compiled into a temporary folder
// with localedef (found through LOCPATH), when the locale sources are there.
class GermanLocale
{
public:
    GermanLocale()
    {
        if (!DecimalSeparatorOfLocale("de_DE.UTF-8").empty())
        {
            m_available = true;
            return;
        }
        const std::string target = m_folder / "de_DE.UTF-8";
        const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return;
        m_locpath.emplace("LOCPATH", m_folder.Path().string());
        m_available = !DecimalSeparatorOfLocale("de_DE.UTF-8").empty();
    }
    bool Available() const { return m_available; }

private:
    TempFolder m_folder;
    std::optional<ScopedEnv> m_locpath;
    bool m_available = false;
};
} // namespace

TEST(DecimalSeparatorTest, LocaleNameFollowsTheEnvironmentOrder)
{
    struct NameCase
    {
        const char* name;
        const char* all;
        const char* numeric;
        const char* lang;
        const char* expected;
    };
    const NameCase cases[] = {
        {"AllWins", "fr_FR.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8"},
        {"NumericBeforeLang", nullptr, "de_DE.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"},
        {"EmptyIsUnset", "", "", "en_US.UTF-8", "en_US.UTF-8"},
        {"NothingIsC", nullptr, nullptr, nullptr, "C"},
    };
    for (const NameCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedEnv all("LC_ALL", c.all);
        ScopedEnv numeric("LC_NUMERIC", c.numeric);
        ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(UserNumericLocaleName(), c.expected);
    }
}

TEST(DecimalSeparatorTest, CLocaleUsesAPoint)
{
    EXPECT_EQ(DecimalSeparatorOfLocale("C"), ".");
    EXPECT_EQ(DecimalSeparatorOfLocale("POSIX"), ".");
    ScopedEnv all("LC_ALL", "C");
    EXPECT_EQ(GetUserDecimalSeparator(), ".");
}

TEST(DecimalSeparatorTest, UnknownLocaleFallsBackToAPoint)
{
    EXPECT_EQ(DecimalSeparatorOfLocale("xx_NOWHERE.UTF-8"), "");
    ScopedEnv all("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(GetUserDecimalSeparator(), ".");
}

TEST(DecimalSeparatorTest, GermanLocaleUsesACommaWithoutTouchingTheProcessLocale)
{
    GermanLocale german;
    if (!german.Available())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed and cannot be built";
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    EXPECT_EQ(DecimalSeparatorOfLocale("de_DE.UTF-8"), ",");
    {
        ScopedEnv all("LC_ALL", nullptr);
        ScopedEnv numeric("LC_NUMERIC", "de_DE.UTF-8");
        EXPECT_EQ(GetUserDecimalSeparator(), ",");
    }
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);
    char text[32];
    std::snprintf(text, sizeof text, "%g", 27.5);
    EXPECT_STREQ(text, "27.5");
}

TEST(DecimalSeparatorTest, OverrideWinsUntilCleared)
{
    ScopedEnv all("LC_ALL", "C");
    SetDecimalSeparatorOverride(",");
    EXPECT_EQ(GetUserDecimalSeparator(), ",");
    SetDecimalSeparatorOverride("");
    EXPECT_EQ(GetUserDecimalSeparator(), ".");
}
