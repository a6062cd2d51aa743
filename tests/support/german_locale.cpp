#include "german_locale.h"

#include <clocale>
#include <locale.h>

#include "ngspice_runner.h"
#include "scratch_dir.h"

namespace vexal_test
{
namespace
{
bool LocaleExists(const char* name)
{
    const locale_t locale = ::newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return false;
    ::freelocale(locale);
    return true;
}
} // namespace

GermanLocale::GermanLocale()
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
    {
        if (LocaleExists(name))
        {
            m_name = name;
            return;
        }
    }
    // localedef needs the locale sources (Debian's "locales" package); without them the tests
    // that need the locale are skipped.
    m_folder = std::make_unique<ScratchDir>();
    const SimulatorRun run =
        RunProgram("localedef", {"-i", "de_DE", "-f", "UTF-8", m_folder->File("de_DE.UTF-8")},
                   m_folder->Path(), {}, 120);
    if (!run.started || run.exitStatus != 0)
        return;
    m_locpath.emplace("LOCPATH", m_folder->Path());
    if (LocaleExists("de_DE.UTF-8"))
        m_name = "de_DE.UTF-8";
}

// The variable is restored before the folder it names goes.
GermanLocale::~GermanLocale()
{
    m_locpath.reset();
}
} // namespace vexal_test
