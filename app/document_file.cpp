/*
 * Opens the file in binary mode and turns every failure of the model read into false: a false
 * result, a stream exception or an allocation failure. NothingToLoseAt accepts a missing path or
 * an empty regular file.
 */
#include "document_file.h"

#include <fstream>
#include <ios>
#include <new>

#include <wx/filename.h>

#include "model.h"

bool ReadDocumentFile(TModel& model, const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::in | std::ios::binary);
    if (!in.good())
        return false;
    try
    {
        if (!model.Read(in))
            return false;
    }
    catch (const std::ios_base::failure&)
    {
        return false;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

bool NothingToLoseAt(const wxString& path)
{
    if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY))
        return true;
    return wxFileName::FileExists(path) && wxFileName::GetSize(path) == 0;
}
