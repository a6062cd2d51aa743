// The result store: where each time point of the open result file lies, and the values of
// the one loaded point. Filled by the raw-file and listing-file readers.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "model_types.h"

class TResults
{
public:
    TResults();
    ~TResults();
    TResults(const TResults&) = delete;
    TResults& operator=(const TResults&) = delete;

    // Back to the empty store; the source count and the separator lines stay.
    void Reset();
    // Drops the results (same as Reset).
    void Clear();
    // Colour-scale minimum and maximum from the loaded values, skipping time and sources.
    void ComputeScale();

    int GetValueCount() const { return values.GetCount(); }
    double GetValue(int i) const { return values.Get(i); }
    double GetMinimum() const { return minimum; }
    double GetMaximum() const { return maximum; }
    int GetCurrentPoint() const { return currentPoint; }
    int GetPointCount() const { return pointCount; }
    const double* GetTimes() const { return times.GetData(); }

    // The power-source counter of the last netlist (nodes 1..count are source nodes).
    void ResetSourceCount() { sourceCount = 0; }
    void NextSource() { ++sourceCount; }
    int GetSourceCount() const { return sourceCount; }

    // Raw-file reader: binary and ASCII raw files (model/raw_reader.cpp).
    void ReadRawHeader(std::istream& in);
    void LoadRawPoint(std::istream& in, int n, bool rescale);
    double ReadBinaryValue(std::istream& in);
    static double ParseValue(const std::string& line, unsigned& position);

    // Listing-file reader: ".out" listings with ".print tran" tables (model/out_reader.cpp).
    void ReadOutHeader(std::istream& in);
    void LoadOutPoint(std::istream& in, int n, bool rescale);
    void SkipPageHeader(std::istream& in, std::string& line);

    // The store's fields; the readers and tests use them directly.
    TArray<int> variableMap; // raw variable index -> circuit node (0 time, -1 other)
    TArray<double> values;   // loaded point: [0] time, [n] node n
    TArray<long> positions;  // byte offset of each point (raw) or each table's first row
    TArray<double> times;    // time of each point, point 1 first
    bool binary = false;
    bool crlfRepair = false;
    int variableCount = 0;
    int separatorLines = 0;
    int columnCount = 0;
    int pointCount = 0;
    double minimum = 0.0;
    double maximum = 100.0;
    int currentPoint = 1;
    int largestNode = 0;
    int sourceCount = 0;
    // Listings: for each table, where the steps that read its rows begin (entry k: the step that
    // reads row k + 1, entry 0 the table's position), as far as the header pass and the loads
    // have read them; a later load reads only its own row of each table from there.
    std::vector<std::vector<long>> rowStarts;
};
