// View state of the model and the two-dimensional projection: view-type presets, rotation by
// the two view angles, model point to device point, bounding box and fit.
#include "model.h"
#include "view_math.h"

#include <wx/gdicmn.h>

#include <cmath>
#include <limits>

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
// The device point of a model point before it is cut to whole units.
void ProjectExactly(const TModel& m, const TVector3& p, double& u, double& v)
{
    const double s = m.scale2D;
    const double ox = m.originX;
    const double oy = m.originY;
    switch (m.viewType)
    {
    case ViewType::Oblique:
        u = ox + (p.x + p.y / 2) * s;
        v = oy + (p.z + p.y / 2) * s;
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
        u = (p.x * std::cos(a) + p.y * std::sin(a)) * s + ox;
        v = (p.z * std::cos(b) + p.y * std::sin(b)) * s + oy;
        return;
    }
    default:
        u = 0.0;
        v = 0.0;
        return;
    }
}

// A projected coordinate in whole units, as Project gives it, but not bounded by an int: a model
// larger than an int's range of units at the measuring scale is measured by its true extent. Only
// a NaN (0) and values near a double's limit (kept finite, so that differences stay finite) are
// changed otherwise.
double WholeUnits(double v)
{
    const double limit = std::numeric_limits<double>::max() / 4;
    if (std::isnan(v))
        return 0.0;
    return std::trunc(std::fmax(-limit, std::fmin(limit, v)));
}
} // namespace

wxPoint TModel::Project(const TVector3& p) const
{
    double u, v;
    ProjectExactly(*this, p, u, v);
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

    // The eight corners of the box, x outermost and z innermost; the first is the minimum.
    TVector3 corners[8];
    int n = 0;
    for (int ix = 0; ix < 2; ++ix)
        for (int iy = 0; iy < 2; ++iy)
            for (int iz = 0; iz < 2; ++iz)
                corners[n++] = TVector3(ix ? hi[0] : lo[0], iy ? hi[1] : lo[1], iz ? hi[2] : lo[2]);

    // Measure the projected extent at scale 10, in whole device units.
    scale2D = 10.0;
    originX = 0;
    originY = 0;
    double u, v;
    ProjectExactly(*this, corners[0], u, v);
    double uMin = WholeUnits(u), uMax = uMin, vMin = WholeUnits(v), vMax = vMin;
    for (const TVector3& c : corners)
    {
        ProjectExactly(*this, c, u, v);
        uMin = std::fmin(uMin, WholeUnits(u));
        uMax = std::fmax(uMax, WholeUnits(u));
        vMin = std::fmin(vMin, WholeUnits(v));
        vMax = std::fmax(vMax, WholeUnits(v));
    }
    const double eU = std::trunc((uMax - uMin) * 1.1);
    const double eV = std::trunc((vMax - vMin) * 1.1);
    const double rU = eU != 0 ? w / std::fabs(eU) : 1.0;
    const double rV = eV != 0 ? h / std::fabs(eV) : 1.0;
    scale2D = rU > rV ? 10.0 * rV : 10.0 * rU;

    // Place the scaled projection 5 % inside the rectangle's top-left corner.
    ProjectExactly(*this, corners[0], u, v);
    double uLow = WholeUnits(u), vLow = WholeUnits(v);
    for (const TVector3& c : corners)
    {
        ProjectExactly(*this, c, u, v);
        uLow = std::fmin(uLow, WholeUnits(u));
        vLow = std::fmin(vLow, WholeUnits(v));
    }
    originX = TruncToInt(x0 + w * 0.05 - uLow);
    originY = TruncToInt(y0 + h * 0.05 - vLow);
}
