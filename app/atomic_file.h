// The application saves files through the platform's safe writer; this name keeps the
// application's calls (ReplaceFileContents(path, bytes) with a wxString path) unqualified.
#pragma once

#include "safe_file.h"

using vxplatform::ReplaceFileContents;
