/*
 * Builds one line of text that says what a test program sees of the X display: the DISPLAY and
 * XAUTHORITY values as set, then the outcome of a fresh xcb connection made at that moment. The
 * connection is opened and closed at once. The text reports either that it now succeeds or the xcb
 * error and, when there is one, the system error behind it.
 */
#include "display_problem.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vexal_test
{

namespace
{

const char* ConnectionError(int code)
{
    switch (code)
    {
    case XCB_CONN_ERROR:
        return "the connection failed or was closed by the server";
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
        return "an extension is not supported";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
        return "out of memory";
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
        return "request too long";
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "the display name cannot be parsed";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "no such screen";
    default:
        return "unknown error";
    }
}

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable reads "not set"; a set one is quoted, so an empty value shows as two
    // quotes.
    return value ? std::string("\"") + value + "\"" : "not set";
}

} // namespace

std::string DisplayProblem()
{
    std::string text = "DISPLAY " + Variable("DISPLAY") + ", XAUTHORITY " + Variable("XAUTHORITY");
    // Cleared first, so only an errno set during xcb_connect is reported.
    errno = 0;
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    const int error = xcb_connection_has_error(connection);
    // Saved before xcb_disconnect, which could change errno.
    const int systemError = errno;
    xcb_disconnect(connection);
    if (error == 0)
        return text + "; a new connection succeeds now";
    text += "; a new connection fails: " + std::string(ConnectionError(error));
    if (systemError != 0)
        text += " (" + std::string(std::strerror(systemError)) + ")";
    return text;
}

} // namespace vexal_test
