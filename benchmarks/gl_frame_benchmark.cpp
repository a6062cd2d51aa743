// Draws the OpenGL view of single blocks of 10 000 and 100 000 cells (100 x 10 x 10 and
// 100 x 100 x 10) on a canvas of the program and prints, for each, the surface cells, the
// triangles and line segments sent, and the time per frame of the model pass alone (wall time,
// and the CPU time of the drawing thread, which a busy machine disturbs less) and of the whole
// frame (overlay included). Each block is drawn in its palette colour with and without the
// element grid, and with results, where every corner has its own temperature colour.
//
// Usage: gl_frame_benchmark [frames]
//   frames: default 10; the mean of the frames after one warm-up frame counts
// Needs an X display with OpenGL (xvfb-run -a -s "-screen 0 1280x1024x24" on a server).
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <GL/gl.h>

#include "bench_clock.h"
#include "vx_window.h"

namespace
{

void Pump()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    for (int i = 0; i < 5; ++i)
    {
        wxTheApp->ProcessPendingEvents();
        while (loop->Pending())
            loop->Dispatch();
        loop->ProcessIdle();
    }
}

struct Case
{
    const char* name;
    bool showGrid;
    bool results;
};

struct Counts
{
    long triangles = 0;
    long segments = 0;
};

// The primitives of one model pass, counted in GL's feedback mode.
Counts CountPrimitives(vxWindow* canvas)
{
    std::vector<GLfloat> buffer(64u * 1024 * 1024);
    canvas->SetupProjection(true);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    canvas->model.GLDraw(canvas->panX, canvas->panY, canvas->zoom);
    const GLint used = glRenderMode(GL_RENDER);
    Counts counts;
    if (used < 0)
        return counts;
    for (GLint i = 0; i < used;)
    {
        const int token = static_cast<int>(buffer[i++]);
        if (token == GL_POLYGON_TOKEN)
        {
            const int n = static_cast<int>(buffer[i++]);
            i += 3 * n;
            ++counts.triangles;
        }
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
        {
            i += 6;
            ++counts.segments;
        }
        else if (token == GL_PASS_THROUGH_TOKEN)
            i += 1;
        else
            i += 3; // point, bitmap and pixel tokens carry one vertex
    }
    return counts;
}

// Node values rising through the block, so that neighbouring corners differ in colour.
void LoadRampResults(TModel& model)
{
    std::ostringstream netlist;
    long nodes = 0;
    if (model.WriteNetlist(netlist, &nodes, true) != 0)
    {
        std::fprintf(stderr, "the block has no netlist\n");
        std::exit(1);
    }
    model.results.values.Add(0.0); // the time
    for (long n = 1; n <= nodes; ++n)
        model.results.values.Add(static_cast<double>(n % 997));
    model.results.minimum = 0.0;
    model.results.maximum = 997.0;
}

void Measure(vxWindow* canvas, int nx, int ny, int nz, int frames)
{
    TModel& model = canvas->model;
    const Case cases[] = {
        {"palette, grid", true, false},
        {"palette, outline", false, false},
        {"results, grid", true, true},
    };
    for (const Case& c : cases)
    {
        model.Reset();
        TLayer* block = model.AddElement();
        block->position.Set(0, 0, 0);
        block->dimensions.Set(nx, ny, nz);
        block->Lth = 0.15;
        block->Cth = 700;
        block->density = 2.33e-6;
        // One gap per axis, cut by the split counts into cells of 1 mm.
        model.GridSpacing()->Set(nx, ny, nz);
        model.splitX = nx;
        model.splitY = ny;
        model.splitZ = nz;
        if (!model.Rebuild())
        {
            std::fprintf(stderr, "meshing a block of %d x %d x %d cells failed\n", nx, ny, nz);
            std::exit(1);
        }
        model.showGrid = c.showGrid;
        if (c.results)
            LoadRampResults(model);
        const long cells = static_cast<long>(model.grid.lineCountX - 1) *
                           (model.grid.lineCountY - 1) * (model.grid.lineCountZ - 1);

        if (!canvas->DrawGLFrame())
        {
            std::fprintf(stderr, "the canvas has no OpenGL context\n");
            std::exit(1);
        }
        glFinish();
        const Counts counts = CountPrimitives(canvas);

        canvas->DrawGLFrame(); // warm-up
        glFinish();
        using vexal_bench::Clock;
        timespec cpuStart{}, cpuEnd{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
        Clock::time_point start = Clock::now();
        for (int f = 0; f < frames; ++f)
        {
            canvas->SetupProjection(true);
            model.GLDraw(canvas->panX, canvas->panY, canvas->zoom);
            glFinish();
        }
        const double modelPass = 1e3 * vexal_bench::SecondsSince(start) / frames;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
        const double cpu =
            ((cpuEnd.tv_sec - cpuStart.tv_sec) * 1e3 + (cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e6) /
            frames;

        start = Clock::now();
        for (int f = 0; f < frames; ++f)
        {
            canvas->DrawGLFrame();
            glFinish();
        }
        const double wholeFrame = 1e3 * vexal_bench::SecondsSince(start) / frames;
        canvas->SwapBuffers();

        std::printf("%7ld cells (%3d x %3d x %2d), %-16s %6ld surface cells %7ld triangles "
                    "%7ld segments | model pass %6.1f ms/frame (main thread %6.1f ms) | whole "
                    "frame %6.1f ms/frame\n",
                    cells, nx, ny, nz, c.name, counts.triangles / 12, counts.triangles,
                    counts.segments, modelPass, cpu, wholeFrame);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 10;
    if (frames <= 0)
    {
        std::fprintf(stderr, "usage: gl_frame_benchmark [frames]\n");
        return 2;
    }
    wxApp::SetInstance(new wxApp);
    // The library's own command-line parser must not see the frame count.
    int libraryArgc = 1;
    if (!wxEntryStart(libraryArgc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "cannot start the GUI library (no X display?)\n");
        return 1;
    }
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "gl_frame_benchmark");
        const wxString appDir;
        auto* canvas = new vxWindow(frame, wxID_ANY, nullptr, &appDir);
        frame->SetClientSize(800, 600);
        frame->Show();
        Pump();
        canvas->model.ToggleOpenGL();
        const GLubyte* renderer = nullptr;
        if (canvas->DrawGLFrame())
            renderer = glGetString(GL_RENDERER);
        std::printf("renderer: %s, canvas %d x %d, %d frames each\n",
                    renderer ? reinterpret_cast<const char*>(renderer) : "none",
                    canvas->GetClientSize().x, canvas->GetClientSize().y, frames);
        Measure(canvas, 100, 10, 10, frames);
        Measure(canvas, 100, 100, 10, frames);
        frame->Destroy();
        Pump();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
