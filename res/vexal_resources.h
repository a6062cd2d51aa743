// Loading of the embedded user-interface resources and the program icon.
#pragma once

#include <wx/iconbndl.h>

#include <string>

/// Installs the GIF image handler and the XRC handlers, then registers the embedded resources
/// (the dialogs document, the tool-bar images and the menus document) in the memory file system
/// and loads both documents into the global resource object. Afterwards "SDI_MENU", "TOOLBAR",
/// "ID_POPUPMENU" and the seven dialogs load by name from wxXmlResource::Get().
/// Call once after the library is initialised; later calls only repeat the check.
/// @return true when every named resource is available.
bool LoadVexalResources();

/// The program icon in its two sizes, 32 x 32 first, then 16 x 16 (adds the PNG image handler
/// when it is missing).
wxIconBundle GetAppIcons();

/// The 32 x 32 program icon as the bytes of a PNG file, for the desktop integration.
std::string GetAppIconPng();
