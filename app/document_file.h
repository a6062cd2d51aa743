// Reading a model document from disk without any window, so that every way a read can fail
// ends in one answer instead of an exception.
#pragma once

#include <wx/string.h>

class TModel;

// Reads the document at path into model (which the caller has made new). False when the file
// does not open, cannot be read (a folder, a device error), needs more memory than there is or
// holds none of the document's lines (a file of another program, an empty file); the model may
// then hold part of the file, and the caller starts a new document.
bool ReadDocumentFile(TModel& model, const wxString& path);

// Whether writing a document to path loses nothing: no file is there, or an empty one. Only
// then may a path that did not open stay the document's name, for Save to write there without
// asking.
bool NothingToLoseAt(const wxString& path);
