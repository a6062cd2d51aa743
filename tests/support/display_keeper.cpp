// Holds one connection to the X display for a whole test run.
//
// An X server resets itself whenever its last client disconnects, unless it was started with
// -noreset (xvfb-run does not pass it), and a client that connects while the server resets is
// dropped: its test program then cannot start the GUI library. Every GUI test case is a program
// of its own, so between two of them the display may have no client at all, and on a busy
// machine the resets take long enough to hit the next program. This keeper is the client that is
// always there, so the server never resets during the run.
//
// Run as the test run's first step, it connects, detaches and ends as soon as the connection
// stands; the detached keeper lives until the display goes away or the program that started it
// (the test driver) ends.
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display_problem.h"

namespace
{

// Detached: no terminal, no share in the test driver's output pipes (which it would otherwise
// keep open, making the driver wait for it), no process group of the driver's.
void Detach()
{
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0)
    {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        if (null > STDERR_FILENO)
            ::close(null);
    }
}

// Waits until the display closes the connection or the driver ends. The keeper asks for no
// events, so the connection's socket only becomes readable when the server goes away.
void Hold(xcb_connection_t* connection, pid_t driver)
{
    pollfd watched[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {-1, POLLIN, 0}};
    watched[1].fd = static_cast<int>(::syscall(SYS_pidfd_open, driver, 0));
    const nfds_t count = watched[1].fd >= 0 ? 2 : 1;
    for (;;)
    {
        if (::poll(watched, count, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents != 0)
            return;
        if (watched[0].revents != 0)
        {
            // Whatever arrives (an error reply, say) is read; only a broken connection ends
            // the keeper.
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
                std::free(event);
            if (xcb_connection_has_error(connection))
                return;
        }
    }
}

} // namespace

int main()
{
    int ready[2];
    if (::pipe(ready) != 0)
    {
        std::perror("display_keeper: pipe");
        return 1;
    }
    const pid_t driver = ::getppid();
    const pid_t keeper = ::fork();
    if (keeper < 0)
    {
        std::perror("display_keeper: fork");
        return 1;
    }
    if (keeper == 0)
    {
        ::close(ready[0]);
        Detach();
        int screen = 0;
        xcb_connection_t* connection = xcb_connect(nullptr, &screen);
        const char answer = xcb_connection_has_error(connection) ? 'x' : 'k';
        if (::write(ready[1], &answer, 1) != 1 || answer != 'k')
            return 1;
        ::close(ready[1]);
        Hold(connection, driver);
        xcb_disconnect(connection);
        return 0;
    }

    ::close(ready[1]);
    char answer = 0;
    ssize_t got = 0;
    do
        got = ::read(ready[0], &answer, 1);
    while (got < 0 && errno == EINTR);
    if (got == 1 && answer == 'k')
    {
        std::printf("display_keeper: holding the display %s (process %d)\n",
                    std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "", static_cast<int>(keeper));
        return 0;
    }
    std::fprintf(stderr, "display_keeper: %s\n", vexal_test::DisplayProblem().c_str());
    return 1;
}
