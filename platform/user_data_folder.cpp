/*
 * Chooses the user's data folder from the environment, taking an absolute XDG_DATA_HOME over HOME.
 */
#include "user_data_folder.h"

#include <cstdlib>

namespace vxplatform
{

std::string UserDataFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
        return dataHome;
    const char* home = std::getenv("HOME");
    // An empty HOME gives no folder.
    if (home == nullptr || home[0] == '\0')
        return std::string();
    return std::string(home) + "/.local/share";
}

} // namespace vxplatform
