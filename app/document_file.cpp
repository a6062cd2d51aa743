#include "document_file.h"

#include <fstream>
#include <ios>
#include <new>

#include "model.h"

bool ReadDocumentFile(TModel& model, const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::in | std::ios::binary);
    if (!in.good())
        return false;
    try
    {
        model.Read(in);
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
