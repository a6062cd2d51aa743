#include "material_dialog.h"

#include <fstream>

#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/xrc/xmlres.h>

#include "dialog_text.h"
#include "display_text.h"
#include "number_field.h"
#include "prompts.h"

// clang-format off
wxBEGIN_EVENT_TABLE(TMatSelDlg, TSelDlg)
    EVT_BUTTON(wxID_OK,                         TMatSelDlg::OnOK)
    EVT_LISTBOX_DCLICK(XRCID("IDC_LISTBOX1"),   TMatSelDlg::OnOK)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{

// Lines may end with CR LF.
bool ReadMaterialLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// The characters before the first TAB, or the whole line.
std::string MaterialName(const std::string& line)
{
    return line.substr(0, line.find('\t'));
}

// The material file for reading; a folder is no file.
bool OpenMaterialFile(const wxString& path, std::ifstream& in)
{
    if (wxFileName::DirExists(path))
        return false;
    in.open(path.fn_str());
    return in.is_open();
}

// Field number 'field' (0 the name) of a TAB-separated line; empty when the line has fewer.
std::string Field(const std::string& line, int field)
{
    std::size_t start = 0;
    for (int i = 0; i < field; ++i)
    {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string::npos)
            return std::string();
        start = tab + 1;
    }
    return line.substr(start, line.find('\t', start) - start);
}

} // namespace

TMatSelDlg::TMatSelDlg(wxWindow* parent, wxWindowID id, wxString* path, double* conductivity,
                       double* heatCapacity, double* density, wxString* name)
    : TSelDlg(parent, id), m_path(path), m_conductivity(conductivity), m_heatCapacity(heatCapacity),
      m_density(density), m_name(name)
{
    SetTitle(_("Select material"));

    std::ifstream in;
    if (!OpenMaterialFile(*m_path, in))
    {
        vxplatform::vxMessageBox(_("Material property file not found !"), *m_path,
                                 wxOK | wxICON_EXCLAMATION, this);
        m_fileMissing = true;
        return;
    }
    std::string line;
    ReadMaterialLine(in, line);
    ReadMaterialLine(in, line);
    while (ReadMaterialLine(in, line))
    {
        const std::string materialName = MaterialName(line);
        if (!materialName.empty() && m_listBox != nullptr)
            m_listBox->Append(vxplatform::DisplayText(materialName));
    }
    if (m_listBox != nullptr && m_listBox->GetCount() > 0)
        m_listBox->SetSelection(0);
}

TMatSelDlg::~TMatSelDlg() = default;

int TMatSelDlg::ShowModal()
{
    // A file that could not be read has been reported already; there is nothing to choose.
    if (m_fileMissing)
        return wxID_CANCEL;
    return TSelDlg::ShowModal();
}

void TMatSelDlg::OnOK(wxCommandEvent& /*event*/)
{
    const int k = m_listBox != nullptr ? m_listBox->GetSelection() : wxNOT_FOUND;
    if (k == wxNOT_FOUND)
    {
        // An empty list offers nothing to take over.
        EndModal(wxID_CANCEL);
        return;
    }

    // The file is read again up to the k-th material line, counting the lines that were listed.
    std::ifstream in;
    std::string line;
    bool found = false;
    if (OpenMaterialFile(*m_path, in))
    {
        ReadMaterialLine(in, line);
        ReadMaterialLine(in, line);
        int materials = 0;
        while (ReadMaterialLine(in, line))
        {
            if (!MaterialName(line).empty() && materials++ == k)
            {
                found = true;
                break;
            }
        }
    }
    if (found)
    {
        // The user's decimal separator is accepted besides '.' in every field, the name
        // included. Each field is decoded on its own, so the name reads as the list showed it,
        // and each number from its own field, so an empty field reads as 0 instead of taking
        // the number of the field after it.
        const vxWindow* canvas = CanvasOf(this);
        const auto field = [&](int i) { return vxplatform::DisplayText(Field(line, i)); };
        *m_name += PointText(field(0), canvas);
        *m_conductivity = ReadNumber(field(1), canvas) * 0.001;
        *m_heatCapacity = ReadNumber(field(2), canvas);
        *m_density = ReadNumber(field(3), canvas) * 1e-9;
    }
    EndModal(wxID_OK);
}
