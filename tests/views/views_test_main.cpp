// Test entry of the view tests: starts wxWidgets with a minimal application object (the GTK
// port needs a display, so run under xvfb-run) and turns every wx assertion into a test failure.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include <cstring>

namespace
{
class ViewsTestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE() << "wx assertion failed: " << cond.ToStdString() << " " << msg.ToStdString()
                  << " in " << func.ToStdString() << " at " << file.ToStdString() << ":" << line;
}

bool OnlyListing(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    // Listing the tests at build time must work without a display (gtest removes its own
    // flags from argv, so look before it does).
    const bool listing = OnlyListing(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();

    wxApp::SetInstance(new ViewsTestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        fprintf(stderr, "views_tests: cannot start wxWidgets (is there an X display?)\n");
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    const int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
