// main() of the test programs that need the GUI library: starts wxWidgets with a plain wxApp
// (the tests run under a virtual X display), fails the running test on every library
// assertion, then runs the tests.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include <cstring>

#include "display_problem.h"

namespace
{
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wxWidgets assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data()
        << " " << msg.utf8_str().data();
}

bool ListingOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
        {
            return true;
        }
    }
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    // Listing the tests (test discovery) needs no display.
    const bool listingOnly = ListingOnly(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (listingOnly)
    {
        return RUN_ALL_TESTS();
    }
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "Cannot initialise wxWidgets: %s\n",
                     vexal_test::DisplayProblem().c_str());
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
