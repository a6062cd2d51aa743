// View state of the model and the two-dimensional projection: view-type presets, rotation by
// the two view angles, model point to device point, bounding box and fit.
#include "model.h"
#include "view_math.h"

#include <wx/gdicmn.h>

#include <algorithm>
#include <cmath>

using vexal_views::TruncToInt;

namespace
{
// Degrees per radian as the projection has always used it: a stored constant, not 180 / pi,
// so that the rotated views land on the same device points as before.
const double kDegreesPerRadian = 57.29578;

int ClampAngle(int angle)
{
    if (angle < 0)
        return 0;
    if (angle > 90)
        return 90;
    return angle;
}
} // namespace

void TModel::ToggleOpenGL()
{
    openGL = !openGL;
    // The OpenGL view rotates freely; back in 2-D the angles must lie in 0..90 again.
    if (!openGL)
        SetAngles(angleA, angleB);
}

void TModel::Rotate(int da, int db)
{
    SetAngles(angleA + da, angleB + db);
    viewType = ViewType::Free;
}

void TModel::SetAngles(int a, int b)
{
    angleA = a;
    angleB = b;
    if (!openGL)
    {
        angleA = ClampAngle(angleA);
        angleB = ClampAngle(angleB);
    }
}

void TModel::SetViewType(int type)
{
    // The presets are the angles at which the free rotation shows the same picture.
    switch (type)
    {
    case ViewType::Oblique:
        SetAngles(45, 45);
        break;
    case ViewType::Front:
        SetAngles(0, 0);
        break;
    case ViewType::Top:
        SetAngles(0, 90);
        break;
    case ViewType::Side:
        SetAngles(90, 0);
        break;
    default:
        break;
    }
    viewType = type;
}

namespace
{
// (a + b) * s. Where the sum of two finite numbers overflows (near a double's limit), it is
// formed at half size and the product doubled, which changes no digit: a model that reaches a
// double's limit on two axes still lands where it belongs at a scale that fits it.
double ScaledSum(double a, double b, double s)
{
    const double sum = a + b;
    if (std::isinf(sum) && std::isfinite(a) && std::isfinite(b))
        return (a / 2 + b / 2) * s * 2;
    return sum * s;
}

// The device point of a model point at scale s and origin (ox, oy), before it is cut to whole
// units.
void ProjectAt(const TModel& m, const TVector3& p, double s, double ox, double oy, double& u,
               double& v)
{
    switch (m.viewType)
    {
    case ViewType::Oblique:
        u = ox + ScaledSum(p.x, p.y / 2, s);
        v = oy + ScaledSum(p.z, p.y / 2, s);
        return;
    case ViewType::Front:
        u = ox + p.x * s;
        v = oy + p.z * s;
        return;
    case ViewType::Top:
        u = ox + p.x * s;
        v = oy + p.y * s;
        return;
    case ViewType::Side:
        u = ox + p.y * s;
        v = oy + p.z * s;
        return;
    case ViewType::Free:
    {
        const double a = m.angleA / kDegreesPerRadian;
        const double b = m.angleB / kDegreesPerRadian;
        u = ScaledSum(p.x * std::cos(a), p.y * std::sin(a), s) + ox;
        v = ScaledSum(p.z * std::cos(b), p.y * std::sin(b), s) + oy;
        return;
    }
    default:
        u = 0.0;
        v = 0.0;
        return;
    }
}

// The fit's measure of the model on one axis of the device (u, or v when vertical): the corners
// projected at scale 10 / 2^shift with the origin at (0, 0), each cut to whole units, and the span
// between the lowest and the highest times 1.1, cut to whole units again. It counts units of
// 2^shift device units at scale 10: units of 2^shift for a huge model, fractions of a unit for a
// small one.
struct Extent
{
    double span;  // the highest whole unit less the lowest
    double exact; // the highest projection less the lowest, before the cut
    double units; // the span times 1.1, cut to whole units
    int shift;
};

Extent MeasureAt(const TModel& m, const TVector3 (&corners)[8], bool vertical, int shift)
{
    const double scale = std::ldexp(10.0, -shift);
    double u, v;
    double lowest = 0.0, highest = 0.0, low = 0.0, high = 0.0;
    for (int i = 0; i < 8; ++i)
    {
        ProjectAt(m, corners[i], scale, 0.0, 0.0, u, v);
        const double p = vertical ? v : u;
        const double whole = std::trunc(p);
        if (i == 0 || whole < lowest)
            lowest = whole;
        if (i == 0 || whole > highest)
            highest = whole;
        if (i == 0 || p < low)
            low = p;
        if (i == 0 || p > high)
            high = p;
    }
    return Extent{highest - lowest, high - low, std::trunc((highest - lowest) * 1.1), shift};
}

// The finest scale 10 / 2^shift the fit measures at: 10 * 2^960, so that the scale it sets, the
// room on the device over a measure of a unit or more at that scale, stays a finite number.
const int kFinestShift = -960;

// The smallest shift at which no projection of the corners onto that axis, nor a span or product
// formed from them, overflows: the corners stay below 2^1000 units at scale 10 / 2^shift. It is
// above 0 where they reach beyond about 2^990 units at scale 10.
int LeastShift(const TModel& m, const TVector3 (&corners)[8], bool vertical)
{
    double u, v;
    // At scale 1/16 no projection overflows: it is at most twice the largest coordinate, over 16.
    double most = 0.0;
    for (const TVector3& c : corners)
    {
        ProjectAt(m, c, 1.0 / 16, 0.0, 0.0, u, v);
        most = std::fmax(most, std::fabs(vertical ? v : u));
    }
    // At scale 10 the projections lie below 2^(ilogb(most) + 9); at 10 / 2^shift below 2^1000.
    return most > 0.0 ? std::max(kFinestShift, std::ilogb(most) + 9 - 1000) : kFinestShift;
}

// The span, in whole units on the wider of the two device axes, that a model needs for its
// measure to be taken at scale 10. The cut of the two ends to whole units and of the span times
// 1.1 loses up to about 3 units of the measure; over 100 units and more that is 3 % at most, so
// the picture stays inside its 5 % margin.
const double kEnoughUnits = 100.0;

// The number of halvings of the unit after which a span of `exact` units reaches kEnoughUnits;
// 0 for a span that already does and for one of 0.
int Refinement(double exact)
{
    if (!(exact > 0.0) || exact >= kEnoughUnits)
        return 0;
    int k = std::ilogb(kEnoughUnits) - std::ilogb(exact);
    if (std::ldexp(exact, k) < kEnoughUnits)
        ++k;
    return k;
}

// The room on a device axis over the extent measured there: how many device units a unit of
// the measure may take. 1 where the extent is 0.
double Ratio(int room, const Extent& e)
{
    return e.units != 0 ? std::ldexp(room / std::fabs(e.units), -e.shift) : 1.0;
}
} // namespace

wxPoint TModel::Project(const TVector3& p) const
{
    double u, v;
    ProjectAt(*this, p, scale2D, originX, originY, u, v);
    return wxPoint(TruncToInt(u), TruncToInt(v));
}

void TModel::GetBoundingBox(double& minX, double& maxX, double& minY, double& maxY, double& minZ,
                            double& maxZ) const
{
    minX = maxX = minY = maxY = minZ = maxZ = 0.0;
    bool first = true;
    for (int i = 0; i < elements.GetCount(); ++i)
    {
        const TLayer* e = elements.Item(i);
        if (!e->visible)
            continue;
        const TVector3 end = e->EndPoint();
        if (first)
        {
            minX = e->position.x;
            minY = e->position.y;
            minZ = e->position.z;
            maxX = end.x;
            maxY = end.y;
            maxZ = end.z;
            first = false;
            continue;
        }
        if (e->position.x < minX)
            minX = e->position.x;
        if (e->position.y < minY)
            minY = e->position.y;
        if (e->position.z < minZ)
            minZ = e->position.z;
        if (end.x > maxX)
            maxX = end.x;
        if (end.y > maxY)
            maxY = end.y;
        if (end.z > maxZ)
            maxZ = end.z;
    }
}

void TModel::Fit2D(int x0, int y0, int x1, int y1)
{
    const int w = x1 - x0;
    const int h = y1 - y0;

    double lo[3];
    double hi[3];
    GetBoundingBox(lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
    // A bound that is not a finite number (a document can hold "nan" or "inf") leaves no extent
    // to measure: such a model is fitted as one without visible elements, so that the picture
    // still gets a finite scale and origin.
    for (int axis = 0; axis < 3; ++axis)
        if (!std::isfinite(lo[axis]) || !std::isfinite(hi[axis]))
        {
            std::fill(lo, lo + 3, 0.0);
            std::fill(hi, hi + 3, 0.0);
            break;
        }

    // The eight corners of the box, x outermost and z innermost; the first is the minimum.
    TVector3 corners[8];
    int n = 0;
    for (int ix = 0; ix < 2; ++ix)
        for (int iy = 0; iy < 2; ++iy)
            for (int iz = 0; iz < 2; ++iz)
                corners[n++] = TVector3(ix ? hi[0] : lo[0], iy ? hi[1] : lo[1], iz ? hi[2] : lo[2]);

    // The extent at scale 10, in whole device units, sets the scale on the tighter axis. A huge
    // model is measured at scale 10 / 2^k, so that its projections stay finite numbers. A small
    // one, whose picture spans fewer than kEnoughUnits whole units at scale 10 on both axes, is
    // measured at scale 10 * 2^k, where it spans that many: at scale 10 the cut to whole units
    // would take up to a unit off a span of a few units, or all of it.
    const int leastU = LeastShift(*this, corners, false);
    const int leastV = LeastShift(*this, corners, true);
    Extent eU = MeasureAt(*this, corners, false, std::max(0, leastU));
    Extent eV = MeasureAt(*this, corners, true, std::max(0, leastV));
    if (std::fmax(std::ldexp(eU.span, eU.shift), std::ldexp(eV.span, eV.shift)) < kEnoughUnits)
    {
        const int k =
            Refinement(std::fmax(std::ldexp(eU.exact, eU.shift), std::ldexp(eV.exact, eV.shift)));
        eU = MeasureAt(*this, corners, false, std::max(-k, leastU));
        eV = MeasureAt(*this, corners, true, std::max(-k, leastV));
    }
    const double rU = Ratio(w, eU);
    const double rV = Ratio(h, eV);
    scale2D = rU > rV ? 10.0 * rV : 10.0 * rU;

    // Place the scaled projection 5 % inside the rectangle's top-left corner.
    double u, v;
    ProjectAt(*this, corners[0], scale2D, 0.0, 0.0, u, v);
    double uLow = std::trunc(u), vLow = std::trunc(v);
    for (const TVector3& c : corners)
    {
        ProjectAt(*this, c, scale2D, 0.0, 0.0, u, v);
        uLow = std::fmin(uLow, std::trunc(u));
        vLow = std::fmin(vLow, std::trunc(v));
    }
    originX = TruncToInt(x0 + w * 0.05 - uLow);
    originY = TruncToInt(y0 + h * 0.05 - vLow);
}
