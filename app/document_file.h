// Reading a model document from disk without any window, so that every way a read can fail
// ends in one answer instead of an exception.
#pragma once

#include <wx/string.h>

class TModel;

// Reads the document at path into model (which the caller has made new). False when the file
// does not open, cannot be read (a folder, a device error) or needs more memory than there is;
// the model may then hold part of the file, and the caller starts a new document.
bool ReadDocumentFile(TModel& model, const wxString& path);
