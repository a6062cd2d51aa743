/*
 * Checks which files ReadDocumentFile accepts as element documents and which it refuses, and which
 * paths NothingToLoseAt reports as holding nothing worth keeping. Document builds the file text in
 * memory, and ScratchDir writes it, along with other kinds of files, into a scratch folder. The
 * tests convert each path to a wxString before passing it in. A second test reads a document much
 * larger than a memory limit under RunWithMemoryLimit and expects it to be refused there, then
 * read in full without the limit.
 */
#include "document_file.h"

#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "memory_limit.h"
#include "model.h"
#include "scratch_dir.h"

using namespace vexal_test;

namespace
{

// A document of count elements, each named by nameLength copies of one letter.
std::string Document(int count, std::size_t nameLength)
{
    // The header lines come first, then one record per element, all ending in CRLF; dropping the
    // first 18 characters removes exactly the "Vexal-Datendatei\r\n" line.
    std::string text = "Vexal-Datendatei\r\nDimensionen 1 1 1\r\nSimulation 100u 1\r\n"
                       "AnzElemente 1 1 1\r\nUmgebungstemperatur 25\r\n";
    for (int i = 0; i < count; ++i)
    {
        text += "Element " + std::to_string(i) + "\r\n";
        // The letter cycles through A to Z by i % 26, so element 27, for example, is named with
        // 'B'.
        text += "Name " + std::string(nameLength, static_cast<char>('A' + i % 26)) + "\r\n";
        // Elements sit at X = 0, 2, 4, … with size 1, so each one is 1 away from the next.
        text += "Pos " + std::to_string(2 * i) +
                " 0 0\r\nDims 1 1 1\r\nLth 0.2\r\nCth 900\r\n"
                "Dichte 2.7e-06\r\nAbsLevel 0\r\nSichtbar 1\r\nLeistung \r\n"
                "Anzahl 1 1 1\r\nAbstand 0 0 0\r\n";
    }
    return text;
}

} // namespace

TEST(DocumentFile, ReadsWhatOpensAndRefusesWhatDoesNot)
{
    const ScratchDir dir;
    // Three elements, named AAAAAAAA, BBBBBBBB and CCCCCCCC.
    const std::string sane = dir.Write("sane.vxl", Document(3, 8));
    const std::string folder = dir.Folder("folder.vxl");
    // The document without its first line: the older form still opens.
    const std::string headless = dir.Write("headless.vxl", Document(1, 4).substr(18));
    const std::string pdf =
        dir.Write("paper.pdf", "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< >>\nendobj\n%%EOF\n");
    const std::string text = dir.Write("notes.txt", "Notes\nName Board\nPos 1 2 3\n");
    const std::string empty = dir.Write("empty.vxl", "");
    const std::string linkToEmpty = dir.File("link.vxl");
    // The link lets the test tell whether the empty-file case follows links; the test stops here
    // if the link cannot be made.
    ASSERT_EQ(symlink(empty.c_str(), linkToEmpty.c_str()), 0);

    struct Case
    {
        const char* name;
        std::string path;
        bool read;
        int elements;
        bool nothingToLose; // the path may stay the name of a new document
    };
    // clang-format off
    const Case cases[] = {
        {"a sane document",           sane,                              true,  3, false},
        {"a document without header", headless,                          true,  1, false},
        {"a missing file",            dir.File("missing.vxl"),           false, 0, true},
        {"in a missing folder",       dir.File("no/such/folder/x.vxl"),  false, 0, true},
        {"an empty file",             empty,                             false, 0, true},
        {"a link to an empty file",   linkToEmpty,                       false, 0, true},
        {"a folder",                  folder,                            false, 0, false},
        {"a PDF",                     pdf,                               false, 0, false},
        {"a text file",               text,                              false, 0, false},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = wxString::FromUTF8(c.path);
        TModel model;
        // The element count is checked only for documents that were read, since a refused read
        // says nothing about the model.
        EXPECT_EQ(ReadDocumentFile(model, path), c.read);
        if (c.read)
        {
            EXPECT_EQ(model.GetElementCount(), c.elements);
        }
        // This is checked apart from the read result: a folder, a PDF or a text file is refused
        // yet still holds something, while a missing or empty target does not.
        EXPECT_EQ(NothingToLoseAt(path), c.nothingToLose);
    }
}

TEST(DocumentFile, ADocumentBeyondTheMemoryIsRefusedInsteadOfEndingTheProgram)
{
    // A non-null string gives the reason why a memory limit cannot take effect here, and the test
    // is skipped with that reason.
    if (const char* why = vexal_test::MemoryCannotRunOut())
        GTEST_SKIP() << why;
    const ScratchDir dir;
    // Twelve names of a mebibyte each: far more than the child may allocate.
    const std::string path = dir.Write("huge.vxl", Document(12, 1u << 20));

    // The limit is 4u << 20 = 4,194,304 bytes, against twelve names of 1u << 20 = 1,048,576 bytes
    // each. The lambda yields true when the read is refused, and the test expects exit code 0 from
    // the limited run.
    const int code =
        RunWithMemoryLimit(4u << 20,
                           [&]
                           {
                               TModel model;
                               return !ReadDocumentFile(model, wxString::FromUTF8(path));
                           });
    EXPECT_EQ(code, 0);

    // With memory enough the same file reads.
    TModel model;
    // The same twelve-element file, read without the limit, shows that the refusal came from
    // memory and not from the file.
    EXPECT_TRUE(ReadDocumentFile(model, wxString::FromUTF8(path)));
    EXPECT_EQ(model.GetElementCount(), 12);
}
