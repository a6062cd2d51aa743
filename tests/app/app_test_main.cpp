// Test entry of the application tests: a private home folder for the settings, the library
// initialised once for the process, and wx assertion failures turned into test failures.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "display_problem.h"
#include "scoped_env.h"
#include "scratch_dir.h"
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

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    // The settings, the key store and the desktop integration of every test land in a home
    // folder of the process's own, removed with everything in it when the tests are done.
    const vexal_test::ScratchDir home;
    const vexal_test::ScopedEnv homeVariable("HOME", home.Path());
    const vexal_test::ScopedEnv configVariable("XDG_CONFIG_HOME", home.File(".config"));
    const vexal_test::ScopedEnv dataVariable("XDG_DATA_HOME", home.File(".local/share"));
    vexal_test::SetHomeDir(home.Path());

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
    return result;
}
