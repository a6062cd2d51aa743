// Test entry of the application tests: a private home folder for the settings, the library
// initialised once for the process, and wx assertion failures turned into test failures.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "display_problem.h"
#include "vexal_app.h"

namespace vexal_test
{
void SetHomeDir(const std::string& home);
}

namespace
{

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE() << "wx assertion failed: " << cond << " " << msg << " in " << func << " at "
                  << file << ":" << line;
}

std::string MakeHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vexal_app_XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    ::setenv("HOME", pattern.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (pattern + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (pattern + "/.local/share").c_str(), 1);
    return pattern;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    const std::string home = MakeHome();
    vexal_test::SetHomeDir(home);

    wxSetAssertHandler(FailOnAssert);
    // As in the program, the application object exists before the library starts: what the
    // start sets up (the desktop's printing system, for one) is not there while it is made.
    wxApp::SetInstance(new Vexal);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "Cannot initialise the GUI library: %s\n",
                     vexal_test::DisplayProblem().c_str());
        return 1;
    }
    // Library messages go to the test output instead of message boxes.
    delete wxLog::SetActiveTarget(new wxLogStderr);

    const int result = RUN_ALL_TESTS();

    wxEntryCleanup();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
