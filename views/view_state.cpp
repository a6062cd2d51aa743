// View state of the model and the two-dimensional projection: view-type presets, rotation by
// the two view angles, model point to device point, bounding box and fit.
#include "model.h"
#include "view_math.h"

#include <wx/gdicmn.h>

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

wxPoint TModel::Project(const TVector3& p) const
{
    const double s = scale2D;
    const double ox = originX;
    const double oy = originY;
    switch (viewType)
    {
    case ViewType::Oblique:
        return wxPoint(TruncToInt(ox + (p.x + p.y / 2) * s), TruncToInt(oy + (p.z + p.y / 2) * s));
    case ViewType::Front:
        return wxPoint(TruncToInt(ox + p.x * s), TruncToInt(oy + p.z * s));
    case ViewType::Top:
        return wxPoint(TruncToInt(ox + p.x * s), TruncToInt(oy + p.y * s));
    case ViewType::Side:
        return wxPoint(TruncToInt(ox + p.y * s), TruncToInt(oy + p.z * s));
    case ViewType::Free:
    {
        const double a = angleA / kDegreesPerRadian;
        const double b = angleB / kDegreesPerRadian;
        return wxPoint(TruncToInt((p.x * std::cos(a) + p.y * std::sin(a)) * s + ox),
                       TruncToInt((p.z * std::cos(b) + p.y * std::sin(b)) * s + oy));
    }
    default:
        return wxPoint(0, 0);
    }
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
    wxPoint p = Project(corners[0]);
    int uMin = p.x, uMax = p.x, vMin = p.y, vMax = p.y;
    for (const TVector3& c : corners)
    {
        p = Project(c);
        if (p.x < uMin)
            uMin = p.x;
        if (p.x > uMax)
            uMax = p.x;
        if (p.y < vMin)
            vMin = p.y;
        if (p.y > vMax)
            vMax = p.y;
    }
    const int eU = TruncToInt((static_cast<double>(uMax) - uMin) * 1.1);
    const int eV = TruncToInt((static_cast<double>(vMax) - vMin) * 1.1);
    const double rU = eU != 0 ? w / std::fabs(static_cast<double>(eU)) : 1.0;
    const double rV = eV != 0 ? h / std::fabs(static_cast<double>(eV)) : 1.0;
    scale2D = rU > rV ? 10.0 * rV : 10.0 * rU;

    // Place the scaled projection 5 % inside the rectangle's top-left corner.
    p = Project(corners[0]);
    int uLow = p.x, vLow = p.y;
    for (const TVector3& c : corners)
    {
        p = Project(c);
        if (p.x < uLow)
            uLow = p.x;
        if (p.y < vLow)
            vLow = p.y;
    }
    originX = TruncToInt(x0 + w * 0.05 - uLow);
    originY = TruncToInt(y0 + h * 0.05 - vLow);
}
