/*
 * Checks how the decimal separator is found. UserNumericLocaleName takes the locale name from
 * LC_ALL, then LC_NUMERIC, then LANG. DecimalSeparatorOfLocale gives the separator of a named
 * locale, or an empty string if the locale is unknown. GetUserDecimalSeparator combines the two,
 * falls back to a point, and yields to any override set by SetDecimalSeparatorOverride.
 */
#include "decimal_separator.h"

#include "german_locale.h"
#include "scoped_env.h"

#include "wx_printers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

using vexal_test::GermanLocale;
using vexal_test::ScopedEnv;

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
        EXPECT_EQ(vxplatform::UserNumericLocaleName(), c.expected);
    }
}

TEST(DecimalSeparatorTest, CLocaleUsesAPoint)
{
    EXPECT_EQ(vxplatform::DecimalSeparatorOfLocale("C"), ".");
    EXPECT_EQ(vxplatform::DecimalSeparatorOfLocale("POSIX"), ".");
    ScopedEnv all("LC_ALL", "C");
    EXPECT_EQ(vxplatform::GetUserDecimalSeparator(), ".");
}

TEST(DecimalSeparatorTest, UnknownLocaleFallsBackToAPoint)
{
    EXPECT_EQ(vxplatform::DecimalSeparatorOfLocale("xx_NOWHERE.UTF-8"), "");
    ScopedEnv all("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(vxplatform::GetUserDecimalSeparator(), ".");
}

TEST(DecimalSeparatorTest, GermanLocaleUsesACommaWithoutTouchingTheProcessLocale)
{
    GermanLocale german;
    if (!german.Available())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed and cannot be built";
    // setlocale with null only queries the locale. The copy taken here shows afterwards that the
    // lookup left the process's numeric locale unchanged.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    EXPECT_EQ(vxplatform::DecimalSeparatorOfLocale(german.Name()), ",");
    {
        ScopedEnv all("LC_ALL", nullptr);
        ScopedEnv numeric("LC_NUMERIC", german.Name());
        EXPECT_EQ(vxplatform::GetUserDecimalSeparator(), ",");
    }
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);
    char text[32];
    // snprintf follows the process locale, so "27.5" with a point confirms that the locale is
    // still as before.
    std::snprintf(text, sizeof text, "%g", 27.5);
    EXPECT_STREQ(text, "27.5");
}

TEST(DecimalSeparatorTest, OverrideWinsUntilCleared)
{
    ScopedEnv all("LC_ALL", "C");
    vxplatform::SetDecimalSeparatorOverride(",");
    EXPECT_EQ(vxplatform::GetUserDecimalSeparator(), ",");
    // An empty override clears it, and the C locale's point comes back.
    vxplatform::SetDecimalSeparatorOverride("");
    EXPECT_EQ(vxplatform::GetUserDecimalSeparator(), ".");
}
