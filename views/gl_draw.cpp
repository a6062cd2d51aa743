// The OpenGL view of the model: centring and scaling of the visible elements, the overlay with
// the colour legend, the time text and the turning axis cross, and the model pass that draws
// every surface cell as a smooth-shaded box with its wire box or the element outlines.
//
// Model point p goes to GL as q = (p + centre) / scale sent as (q.x, -q.z, q.y): model z points
// down the screen, model y towards the viewer. Lighting stays off; what is seen are the vertex
// colours, each channel c of a wxColour sent as c / 256.
#include "model.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// A wxColour channel as OpenGL takes it: 255 gives 255/256, not 1.
inline void SendColour(const wxColour& c)
{
    glColor3f(c.Red() / 256.0f, c.Green() / 256.0f, c.Blue() / 256.0f);
}

inline void SendVertex(const TVector3& p)
{
    glVertex3f(static_cast<float>(p.x), static_cast<float>(-p.z), static_cast<float>(p.y));
}

// Narrow text through the glyph lists, each byte selecting list base + byte, at the current
// raster position.
void DrawText(int fontListBase, const char* text)
{
    glPushAttrib(GL_LIST_BIT);
    glListBase(static_cast<GLuint>(fontListBase));
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}

// Numbers are formatted with '.', which then becomes the user's separator.
void UseSeparator(char* text, char decimalSeparator)
{
    for (char* p = text; *p != '\0'; ++p)
    {
        if (*p == '.')
            *p = decimalSeparator;
    }
}

int ColourDistance(const wxColour& a, const wxColour& b)
{
    return std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) +
           std::abs(a.Blue() - b.Blue());
}
} // namespace

void TModel::GLCentreAndScale()
{
    double minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
    GetBoundingBox(minX, maxX, minY, maxY, minZ, maxZ);
    glCentre = TVector3(-minX / 2 - maxX / 2, -minY / 2 - maxY / 2, -minZ / 2 - maxZ / 2);
    // The box diagonal becomes 1.25 GL units; an empty box keeps the unit scale. The diagonal of
    // a box above 1e154 mm is a double while the sum of its squared sides is not.
    glScale = 0.8 * std::hypot(std::hypot(maxX - minX, maxY - minY), maxZ - minZ);
    if (glScale < 1e-6)
        glScale = 1.0;
}

void TModel::GLDrawLegend(int fontListBase, char decimalSeparator) const
{
    glLoadIdentity();
    glTranslatef(0.75f, 0.0f, -0.0f);
    glDisable(GL_LIGHTING);

    const double s = 0.9 / 21;
    const double minimum = results.GetMinimum();
    const double maximum = results.GetMaximum();
    const double top = static_cast<double>(scaleMax) > maximum ? scaleMax : maximum;
    wxColour c = TemperatureColour(0, false);
    for (int i = 0; i <= 20; ++i)
    {
        // Each quad shades from 5 * i % at its lower edge to 5 * (i + 1) % at its upper edge;
        // the top quad is plain 100 %.
        glBegin(GL_QUADS);
        SendColour(c);
        glNormal3f(0.0f, 0.0f, 1.0f);
        glVertex3f(static_cast<float>(-s / 2), static_cast<float>(i * s - 0.45), 0.0f);
        glVertex3f(static_cast<float>(s / 2), static_cast<float>(i * s - 0.45), 0.0f);
        if (i <= 19)
            c = TemperatureColour(5 * (i + 1), false);
        SendColour(c);
        glVertex3f(static_cast<float>(s / 2), static_cast<float>((i + 1) * s - 0.45), 0.0f);
        glVertex3f(static_cast<float>(-s / 2), static_cast<float>((i + 1) * s - 0.45), 0.0f);
        glEnd();

        const double value = (top - minimum) * i / 20 + (ambient + minimum);
        char text[64];
        std::snprintf(text, sizeof text, "%1g C ", value);
        UseSeparator(text, decimalSeparator);
        glColor3f(0.0f, 0.0f, 0.0f);
        glRasterPos2f(static_cast<float>(s), static_cast<float>((i + 0.5) * s - 0.45));
        DrawText(fontListBase, text);
    }
}

void TModel::GLDrawTimeAndAxes(int fontListBase, char decimalSeparator) const
{
    glLoadIdentity();
    glColor3f(0.0f, 0.0f, 0.0f);
    glRasterPos2f(-0.85f, 0.45f);
    const double time = results.GetValueCount() > 0 ? results.GetValue(0) : 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "Time: %1gs", time);
    UseSeparator(text, decimalSeparator);
    DrawText(fontListBase, text);

    glLoadIdentity();
    glTranslatef(-0.85f, 0.0f, 0.0f);
    glRotatef(static_cast<float>(angleB), 1.0f, 0.0f, 0.0f);
    glRotatef(static_cast<float>(angleA), 0.0f, 1.0f, 0.0f);
    glDisable(GL_LIGHTING);
    const double L = 0.1;
    glColor3f(0.0f, 0.0f, 0.0f);

    // Offsets of the head's corners around the shaft, the first repeated to close it.
    const int offsets[5][2] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    struct Axis
    {
        const char* label;
        double tip[3];
        double labelAt[3];
    };
    // Model X, Z and Y in GL coordinates: z points down, y towards the viewer.
    const Axis axes[3] = {
        {"X", {L, 0, 0}, {1.2 * L, 0, 0}},
        {"Z", {0, -L, 0}, {0, -1.2 * L, 0}},
        {"Y", {0, 0, L}, {0, 0, 1.2 * L}},
    };
    for (int k = 0; k < 3; ++k)
    {
        const Axis& axis = axes[k];
        glBegin(GL_LINES);
        glVertex3d(0.0, 0.0, 0.0);
        glVertex3d(axis.tip[0], axis.tip[1], axis.tip[2]);
        glEnd();

        glRasterPos3d(axis.labelAt[0], axis.labelAt[1], axis.labelAt[2]);
        DrawText(fontListBase, axis.label);

        glBegin(GL_POLYGON);
        glVertex3d(axis.tip[0], axis.tip[1], axis.tip[2]);
        for (const auto& o : offsets)
        {
            const double p = o[0];
            const double q = o[1];
            if (k == 0)
                glVertex3d(0.9 * L, 0.05 * L * q, 0.05 * L * p);
            else if (k == 1)
                glVertex3d(0.05 * L * q, -0.9 * L, 0.05 * L * p);
            else
                glVertex3d(0.05 * L * q, 0.05 * L * p, 0.9 * L);
        }
        glVertex3d(axis.tip[0], axis.tip[1], axis.tip[2]);
        glEnd();
    }
}

void TModel::GLDraw(double panX, double panY, double /*zoom*/) const
{
    // The zoom acts through the model projection alone.
    if (!meshed)
        return;
    glLoadIdentity();
    glTranslatef(static_cast<float>(panX), static_cast<float>(panY), 0.0f);
    glRotatef(static_cast<float>(angleB), 1.0f, 0.0f, 0.0f);
    glRotatef(static_cast<float>(angleA), 0.0f, 1.0f, 0.0f);
    glDisable(GL_LIGHTING);

    // The palette colour of every element, looked up once per pass rather than once per cell:
    // an array copy wears the colour of its master.
    std::vector<const wxColour*> colours(static_cast<size_t>(elements.GetCount()));
    for (int i = 0; i < elements.GetCount(); ++i)
    {
        const TLayer* element = elements.Item(i);
        const TLayer* coloured = element->master ? element->master : element;
        colours[i] = &ElementPalette(elements.IndexOf(coloured, false));
    }

    const TOccupancyGuard occupied(*this, true);
    int*** occupancy = occupied.Get();
    const int nx = grid.lineCountX;
    const int ny = grid.lineCountY;
    const int nz = grid.lineCountZ;
    // The walk of the 2-D drawing; only cells with an empty neighbour (or on the first index
    // of an axis) are sent.
    for (int y = 0; y < ny; ++y)
    {
        for (int x = nx - 1; x >= 0; --x)
        {
            for (int z = nz - 1; z >= 0; --z)
            {
                const int e = occupancy[x][y][z];
                if (e == -1)
                    continue;
                const bool surface =
                    x == 0 || y == 0 || z == 0 || occupancy[x - 1][y][z] == -1 ||
                    (x + 1 < nx && occupancy[x + 1][y][z] == -1) || occupancy[x][y - 1][z] == -1 ||
                    (y + 1 < ny && occupancy[x][y + 1][z] == -1) || occupancy[x][y][z - 1] == -1 ||
                    (z + 1 < nz && occupancy[x][y][z + 1] == -1);
                if (!surface)
                    continue;
                const TLayer* element = elements.Item(e);
                element->GLDrawCell(element->PackCell(x, y, z), glCentre, &glScale, *colours[e]);
            }
        }
    }

    // With the grid shown, the cells' wire boxes take the place of the outlines.
    if (!showGrid)
    {
        for (int i = 0; i < elements.GetCount(); ++i)
        {
            const TLayer* element = elements.Item(i);
            if (element->visible)
                element->GLDrawOutline(glCentre, &glScale);
        }
    }
}

void TLayer::GLDrawCell(CellId cell, const TVector3& centre, const double* scale,
                        const wxColour& colour) const
{
    const TVector3 o = CellOrigin(cell);
    const TVector3 d = CellSize(cell);
    const TVector3 min((o.x + centre.x) / *scale, (o.y + centre.y) / *scale,
                       (o.z + centre.z) / *scale);
    const TVector3 max((o.x + centre.x + d.x) / *scale, (o.y + centre.y + d.y) / *scale,
                       (o.z + centre.z + d.z) / *scale);

    wxColour colours[8];
    if (owner->results.GetValueCount() > 0)
    {
        // Four corners at the cell's minimum z, then four at its maximum z.
        const int p = CornerIndexOf(cell);
        CornerColours(p, colours);
        FarCornerColours(p, colours + 4);
    }
    else
    {
        for (wxColour& c : colours)
            c = colour;
    }
    GLDrawBox(min, max, colours, false);
    if (owner->showGrid)
        GLDrawBox(min, max, colours, true);
}

void TLayer::GLDrawOutline(const TVector3& centre, const double* scale) const
{
    const TVector3 min((position.x + centre.x) / *scale, (position.y + centre.y) / *scale,
                       (position.z + centre.z) / *scale);
    const TVector3 max((position.x + centre.x + dimensions.x) / *scale,
                       (position.y + centre.y + dimensions.y) / *scale,
                       (position.z + centre.z + dimensions.z) / *scale);
    GLDrawBox(min, max, nullptr, true);
}

void TLayer::GLDrawBox(const TVector3& min, const TVector3& max, const wxColour* colours,
                       bool wire) const
{
    const double x0 = min.x, x1 = max.x;
    const double y0 = min.y, y1 = max.y;
    const double z0 = min.z, z1 = max.z;
    struct Face
    {
        float normal[3];
        TVector3 corners[4];
        int colour[4];
    };
    // Normals in GL coordinates; corners in model coordinates with their colour index
    // 4 * zHigh + 2 * xHigh + yHigh.
    // clang-format off
    const Face faces[6] = {
        {{0, 0, -1}, {{x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}}, {4, 0, 2, 6}},
        {{0, -1, 0}, {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, {4, 6, 7, 5}},
        {{1, 0, 0},  {{x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {x1, y0, z0}}, {3, 7, 6, 2}},
        {{0, 0, 1},  {{x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}}, {3, 1, 5, 7}},
        {{-1, 0, 0}, {{x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}}, {4, 5, 1, 0}},
        {{0, 1, 0},  {{x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}}, {3, 2, 0, 1}},
    };
    // clang-format on

    // A box without colours can only be drawn as wire.
    if (wire || colours == nullptr)
    {
        SendColour(*wxLIGHT_GREY);
        for (const Face& face : faces)
            GLWireQuad(face.corners);
        return;
    }
    for (const Face& face : faces)
    {
        glNormal3f(face.normal[0], face.normal[1], face.normal[2]);
        const wxColour quad[4] = {colours[face.colour[0]], colours[face.colour[1]],
                                  colours[face.colour[2]], colours[face.colour[3]]};
        GLShadedQuad(face.corners, quad);
    }
}

void TLayer::GLShadedQuad(const TVector3 corners[4], const wxColour colours[4]) const
{
    // Split along the diagonal whose end colours differ less, along 0-2 on a tie.
    const int s =
        ColourDistance(colours[1], colours[3]) < ColourDistance(colours[0], colours[2]) ? 1 : 0;
    const int order[6] = {s, s + 1, s + 2, s + 2, (s + 3) % 4, s};
    glBegin(GL_TRIANGLES);
    for (int k : order)
    {
        SendColour(colours[k]);
        SendVertex(corners[k]);
    }
    glEnd();
}

void TLayer::GLWireQuad(const TVector3 corners[4]) const
{
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k < 4; ++k)
        SendVertex(corners[k]);
    glEnd();
}
