// Line helpers of the document file (".vxl"), shared by TModel and TLayer and open to tests.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "model_types.h"

// Longest part of a document line kept in memory; the rest of a longer line is read and
// dropped, so a damaged or hostile file cannot make the reader hold an unbounded line.
constexpr std::size_t kMaxDocumentLine = std::size_t(1) << 20;

// The next line without its line feed and without one carriage return before it; empty at the
// end of the stream (which then has its end-of-file state set).
std::string ReadLine(std::istream& in);

// Reads the rest of the current line and takes three numbers from it: x from its start, y and z
// each after the next blank. A missing or malformed number reads as 0.
void ReadVector(TVector3& target, std::istream& in);

// Writes x, y and z separated by one blank, then CR LF.
void WriteVector(const TVector3& v, std::ostream& out);
