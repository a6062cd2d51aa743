// What stands between a test program and the X display, for the message of a program whose GUI
// library did not start: the display named, and what a fresh connection to it reports.
#pragma once

#include <string>

namespace vexal_test
{

std::string DisplayProblem();

} // namespace vexal_test
