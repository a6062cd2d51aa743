// The files a simulation run shares with the simulator, without any window: their names beside
// the document, the simulator's command for a SPICE type, the netlist written in one piece and
// the results read back from an open result file.
#pragma once

#include <iosfwd>
#include <vector>

#include <wx/string.h>

#include "spice_settings.h"

class TModel;
class TResults;

// The results come from a raw file (".raw") when either raw flag is set, else from a listing
// (".out"); the netlist then has no ".print" lines.
bool IsRawMode(const TSpiceType& type);

// The document path without its own extension: only the file name's last '.' counts, so dots
// in folder names and a leading dot of a hidden file are kept.
wxString WithoutExtension(const wxString& documentPath);

// One start of the simulator: the program and its arguments as separate pieces, the folder it
// runs in, and the files that take the place of its standard input and output.
struct SimulatorCommand
{
    std::vector<wxString> arguments; // the program first, then one entry per argument
    wxString workingDirectory;       // empty: it runs where the program runs
    wxString standardInput;          // empty: inherited
    wxString standardOutput;         // empty: inherited; otherwise created or emptied
    wxString resultFile;             // the file this run is read from; removed before the start
    // Empty: inherited. Otherwise the simulator's messages, created or emptied: its standard
    // error, and its standard output where that is not the listing.
    wxString logFile;
    // Every file the run creates, empties or removes (the netlist, which the program writes
    // before the run, is not among them).
    std::vector<wxString> writtenFiles;
};

// The command of the SPICE type's flags for the simulator program and the base path of the
// run's files (the document path without extension). It runs in the program's folder; its
// messages go to logFile unless that is empty.
SimulatorCommand BuildSimulatorCommand(const TSpiceType& type, const wxString& program,
                                       const wxString& base,
                                       const wxString& logFile = wxEmptyString);

// Whether the two names are one file: the same file on the disk (also through a symbolic or a
// hard link), or, where one of them does not exist, the same path once both are made absolute
// and their links resolved.
bool IsSameFile(const wxString& a, const wxString& b);

// The first of files that is the document itself (IsSameFile), or an empty text.
wxString FindDocumentAmong(const wxString& documentPath, const std::vector<wxString>& files);

// The file the simulator's messages go to: beside the document, the base path with ".log";
// when that is the document itself, the document's own path with ".log" appended.
wxString SimulatorLogName(const wxString& documentPath, const wxString& base);

// The simulator's complaint in a file of its messages: from the first line that mentions an
// error (in any case), at most maxLines of the lines that are not blank, without their leading
// and trailing blanks. Empty when no line in the file's first megabyte mentions an error or the
// file cannot be read.
std::vector<wxString> SimulatorErrorLines(const wxString& path, size_t maxLines);

// How writing the netlist ended.
enum class NetlistWrite
{
    Written,     // the whole netlist is in the file
    ModelFailed, // the writer refused the model; code tells why
    SaveFailed,  // the file could not be written; an older file is unchanged
    OutOfMemory, // memory ran out; an older file is unchanged
};

// Writes the model's netlist to path and replaces the file only once every byte is on the disk.
// code gets the writer's result (0 written, else NetlistResult), nodeCount the node count.
NetlistWrite WriteNetlistToFile(TModel& model, const wxString& path, bool raw, int* code,
                                long* nodeCount);

// How loading a time point from the result file ended.
enum class ResultLoad
{
    Loaded,      // the point is in the store (its values may still not fit the model)
    Unreadable,  // the file could not be read (a folder, a read error)
    OutOfMemory, // memory ran out while reading
};

// Reads the header (withHeader), then loads point n (0 = the last); rescale gives the point its
// own colour scale. On a failure the store is emptied.
ResultLoad LoadResultPoint(TResults& results, std::istream& in, bool raw, bool withHeader, int n,
                           bool rescale);
