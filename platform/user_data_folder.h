// The user's data folder of the freedesktop base-directory convention, below which the key
// store and the desktop integration keep their files.
#pragma once

#include <string>

namespace vxplatform
{

/// $XDG_DATA_HOME when it is an absolute path (a relative one is ignored, as the convention
/// asks), otherwise $HOME/.local/share; empty when neither is usable.
std::string UserDataFolder();

} // namespace vxplatform
