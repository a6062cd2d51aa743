// A locale with ',' as its decimal point for tests that must show that the program's own
// locale does not change what it reads or writes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "scoped_env.h"

namespace vexal_test
{
class ScratchDir;

// The German locale: the installed one when there is one; otherwise one compiled with localedef
// into a scratch folder that LOCPATH names while the object lives. Neither the program's locale
// nor any other environment variable is changed.
class GermanLocale
{
public:
    GermanLocale();
    ~GermanLocale();
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    bool Available() const { return !m_name.empty(); }
    // Name to hand to setlocale or std::locale; empty when no German locale could be had.
    const std::string& Name() const { return m_name; }

private:
    std::unique_ptr<ScratchDir> m_folder;
    std::optional<ScopedEnv> m_locpath;
    std::string m_name;
};
} // namespace vexal_test
