// TLayer: one box-shaped element and its per-cell accessors.
#include "model.h"

#include <cstdio>

TLayer::TLayer(const TVector3& aPosition, const TVector3& aDimensions, double aLth, double aCth,
               double aDensity, TModel* aOwner, const char* aName, const char* aPowerText)
    : name(aName ? aName : ""), powerText(aPowerText ? aPowerText : ""), Lth(aLth), Cth(aCth),
      density(aDensity), position(aPosition), dimensions(aDimensions), owner(aOwner)
{
}

TLayer::~TLayer() = default;

TVector3 TLayer::EndPoint() const
{
    return TVector3(position.x + dimensions.x, position.y + dimensions.y,
                    position.z + dimensions.z);
}

bool TLayer::ContainsCell(int x, int y, int z) const
{
    return firstX <= x && x <= lastX && firstY <= y && y <= lastY && firstZ <= z && z <= lastZ;
}

// Needs a non-null owner: each width comes from the owner's grid at the cell's unpacked index on
// that axis.
TVector3 TLayer::CellSize(CellId cell) const
{
    const TGrid& g = owner->grid;
    return TVector3(g.CellWidthX(UnpackX(cell)), g.CellWidthY(UnpackY(cell)),
                    g.CellWidthZ(UnpackZ(cell)));
}

TVector3 TLayer::CellOrigin(CellId cell) const
{
    const TGrid& g = owner->grid;
    return TVector3(g.LineX(UnpackX(cell)), g.LineY(UnpackY(cell)), g.LineZ(UnpackZ(cell)));
}

// Picks one corner around the cell's corner index: corners 0 and 1 lie one row of CornerCountY()
// further, and corners 1 and 3 add one. Any corner other than 0, 1 or 2 acts as 3. For example,
// with base 10 and nY 4, corner 1 reads entry 15.
double TLayer::CornerTemperature(CellId cell, int corner, std::string* label) const
{
    const int base = CornerIndexOf(cell);
    const int nY = CornerCountY();
    int at = base;
    switch (corner)
    {
    case 0:
        at = base + nY;
        break;
    case 1:
        at = base + nY + 1;
        break;
    case 2:
        at = base;
        break;
    default:
        at = base + 1;
        break;
    }
    const long node = cornerNodes.Get(at);
    if (label != nullptr)
    {
        char buffer[64];
        // The label is the name followed by the node in parentheses, so name "Die" with node 7
        // gives "Die (7)".
        std::snprintf(buffer, sizeof buffer, " (%li)", node);
        *label = name + buffer;
    }
    // The stored result is offset by the owner's ambient value, and the node is narrowed to int
    // for the lookup.
    return owner->results.GetValue(static_cast<int>(node)) + owner->ambient;
}
