// TResults: the store itself and its colour scale. The two readers live in their own files.
#include "results.h"

#include "network_check.h"

TResults::TResults()
{
    Reset();
}

TResults::~TResults()
{
    Reset();
}

void TResults::Reset()
{
    variableMap.Clear();
    values.Clear();
    positions.Clear();
    times.Clear();
    std::vector<std::vector<long>>().swap(rowStarts);
    binary = false;
    crlfRepair = false;
    variableCount = 0;
    columnCount = 0;
    pointCount = 0;
    minimum = 0.0;
    maximum = 100.0;
    currentPoint = 1;
    largestNode = 0;
}

void TResults::Clear()
{
    Reset();
}

void TResults::ComputeScale()
{
    minimum = 0.0;
    if (values.GetCount() == 0)
    {
        maximum = 100.0;
        return;
    }
    // Index 0 is the time and nodes 1..sourceCount carry the (negated) source powers. Values
    // that cannot be temperatures (a simulator without a solution) must not set the scale.
    maximum = 0.0;
    for (int i = sourceCount + 1; i < values.GetCount(); ++i)
    {
        const double v = values.Get(i);
        if (IsTemperatureValue(v) && v > maximum)
            maximum = v;
    }
    if (maximum <= 0.0)
        maximum = 100.0;
}
