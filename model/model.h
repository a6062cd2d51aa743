// The model document: box-shaped elements (TLayer), the element list (TLayerList), the mesh
// (TGrid) and the model itself (TModel) with its simulation parameters, node table, results and
// the view state the drawing code keeps between paints. Plain records with public fields.
//
// The drawing members of TModel and TLayer take wx types; they are declared here with forward
// declarations only and defined in views/, so this library builds without wxWidgets.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "model_types.h"
#include "network_check.h"
#include "results.h"

class TModel;
class TBranchList;

// wx types of the drawing members (defined in views/, which links wxWidgets).
class wxDC;
class wxColour;
class wxPoint;

// One box-shaped element. Created only by TLayerList::AddNew and deleted only by the list.
class TLayer : public TCellIndexBase
{
public:
    TLayer(const TVector3& position, const TVector3& dimensions, double Lth, double Cth,
           double density, TModel* owner, const char* name, const char* powerText);
    ~TLayer();
    TLayer(const TLayer&) = delete;
    TLayer& operator=(const TLayer&) = delete;

    // Cells, corners and corner temperatures (model/layer.cpp; the small ones inline).
    TModel* GetModel() const { return owner; }
    TVector3 EndPoint() const;
    bool ContainsCell(int x, int y, int z) const;
    CellId PackCell(int x, int y, int z) const { return PackZ(z) + PackX(x) + PackY(y); }
    // Circuit id of corner (x + dx, y + dy, z + dz) of a cell: packed corner + 1, never 0.
    int CornerId(CellId cell, int dx, int dy, int dz) const
    {
        return PackZ(UnpackZ(cell) + dz) + PackX(UnpackX(cell) + dx) + PackY(UnpackY(cell) + dy) +
               1;
    }
    int CornerIdZ0(CellId cell, int dx, int dy) const { return CornerId(cell, dx, dy, 0); }
    int CornerIdZ1(CellId cell, int dx, int dy) const { return CornerId(cell, dx, dy, 1); }
    bool IsFirstZ(CellId cell) const { return UnpackZ(cell) == firstZ; }
    bool IsLastZ(CellId cell) const { return UnpackZ(cell) == lastZ; }
    int CornerCountX() const { return lastX - firstX + 2; }
    int CornerCountY() const { return lastY - firstY + 2; }
    int CornerIndexOf(CellId cell) const
    {
        return CornerIndex(UnpackX(cell), UnpackY(cell), UnpackZ(cell));
    }
    TVector3 CellSize(CellId cell) const;
    TVector3 CellOrigin(CellId cell) const;
    // Temperature (ambient added) of corner 0..3 of the cell on its own z plane; label gets
    // "name (node)" when given.
    double CornerTemperature(CellId cell, int corner, std::string* label) const;

    // Document file: one element block (model/document.cpp).
    void WriteRecord(std::ostream& out) const;
    void ReadRecord(std::istream& in);

    // Thermal network (model/netlist.cpp).
    int NextCell(int current, bool corners) const;
    // Position of corner (x + 1, y, z) of cell (x, y, z) in the corner-node list.
    int CornerIndex(int x, int y, int z) const
    {
        const int nX = CornerCountX();
        const int nY = CornerCountY();
        return (lastX - x) * nY + (y - firstY) + (lastZ - z) * nY * nX;
    }
    void AddToNetwork(TBranchList& rx, TBranchList& ry, TBranchList& rz, TBranchList& c, bool top);
    void AddXResistors(TBranchList& list, CellId cell, double r, bool cellTop);
    void AddYResistors(TBranchList& list, CellId cell, double r, bool cellTop);
    void AddZResistors(TBranchList& list, CellId cell, double r, bool cellTop);
    void AddCapacitors(TBranchList& list, CellId cell, double c, bool cellTop);

    // Two-dimensional drawing of one cell (views/cells_2d.cpp). A cell's -z face is split into
    // quarters q * 2 + r, each next to corner (x + q, y + r).
    void DrawCell(wxDC* dc, int x, int y, int z, const wxColour& elementColour) const;
    // Filled outline of the box a..b: its -z face, or with silhouette the -z, +y and -x faces.
    void DrawBox(wxDC* dc, const TVector3& a, const TVector3& b, const wxColour& colour,
                 bool silhouette) const;
    // The light-grey edges of a drawn cell: the element's outline, or every cell's edges when
    // the model shows the grid.
    void DrawEdges(wxDC* dc, int x, int y, int z) const;

    // Corner colours of one cell for the 2-D and the OpenGL drawing (views/colour_scale.cpp):
    // the temperature colours of the four corners on the cell's plane z (p from CornerIndex),
    // out[q * 2 + r] for corner (x + q, y + r); FarCornerColours gives the plane z + 1.
    void CornerColours(int p, wxColour out[4]) const;
    void FarCornerColours(int p, wxColour out[4]) const;

    // OpenGL drawing (views/gl_draw.cpp). A model point p is sent as (p + centre) / scale in
    // the order (x, -z, y); colours are indexed 4 * zHigh + 2 * xHigh + yHigh, and a box without
    // colours is drawn as wire.
    void GLDrawCell(CellId cell, const TVector3& centre, const double* scale,
                    const wxColour& colour) const;
    void GLDrawOutline(const TVector3& centre, const double* scale) const;
    void GLDrawBox(const TVector3& min, const TVector3& max, const wxColour* colours,
                   bool wire) const;
    void GLShadedQuad(const TVector3 corners[4], const wxColour colours[4]) const;
    void GLWireQuad(const TVector3 corners[4]) const;

    // Picking in the last 2-D picture (views/picking.cpp).
    bool HitCell(int x, int y, int z, int px, int py) const;
    // Quarter 0..3 of the cell's -z face under (px, py), -1 when none.
    int PickQuarter(CellId cell, int px, int py) const;
    // The projected box corner..corner + size contains (px, py).
    bool HitBox(const TVector3& corner, const TVector3& size, int px, int py) const;

    bool visible = true;
    bool overlap = false;
    std::string name;
    std::string powerText;
    double Lth = 0.0;     // specific thermal conductivity, W/(mm K)
    double Cth = 0.0;     // specific heat capacity, J/(kg K)
    double density = 0.0; // kg/mm^3
    TVector3 position;    // minimum corner, mm
    TVector3 dimensions;  // size per axis, mm
    int firstX = 0, lastX = 0;
    int firstY = 0, lastY = 0;
    int firstZ = 0, lastZ = 0;
    TArray<long> cornerNodes; // node of every corner on the planes firstZ..lastZ
    TArray<long> topNodes;    // node above every corner of the plane lastZ, 0 = ambient
    // The primary of an array copy, null for a primary. A copy whose primary has been removed
    // points to itself until the next expansion deletes it.
    TLayer* master = nullptr;
    int countX = 1, countY = 1, countZ = 1;
    TVector3 distance; // array pitch per axis
    TModel* owner = nullptr;
};

// The mesh: at most 255 ascending grid lines per axis (slot 256 holds the 0.0 after the last).
class TGrid : public TCellIndexBase
{
public:
    static constexpr int kMaxLines = 255;

    TGrid() { ResetSpacing(); }
    void ResetSpacing() { maxSpacing.Set(1.0, 1.0, 1.0); }

    double CellWidthX(int i) const { return linesX[i + 1] - linesX[i]; }
    double CellWidthY(int i) const { return linesY[i + 1] - linesY[i]; }
    double CellWidthZ(int i) const { return linesZ[i + 1] - linesZ[i]; }
    double LineX(int i) const { return linesX[i]; }
    double LineY(int i) const { return linesY[i]; }
    double LineZ(int i) const { return linesZ[i]; }
    double CellAreaXY(CellId cell) const
    {
        return CellWidthX(UnpackX(cell)) * CellWidthY(UnpackY(cell));
    }
    // a and b are the same grid line: b - tolerance <= a <= b + tolerance.
    bool IsNear(double a, double b) const { return b - tolerance <= a && a <= b + tolerance; }
    // The grid line a coordinate falls on: the last of lines 0..lineCount-1 within the
    // tolerance of it, compared as the lines were collected (IsNear(line, coordinate)), or -1
    // when there is none (model/mesh.cpp).
    int LineOf(int lineCount, const double* lines, double coordinate) const;

    int lineCountX = 0, lineCountY = 0, lineCountZ = 0;
    double linesX[kMaxLines + 1] = {};
    double linesY[kMaxLines + 1] = {};
    double linesZ[kMaxLines + 1] = {};
    double tolerance = 0.01;
    TVector3 maxSpacing;
};

// Sort comparator for the grid lines (qsort): -1, 0 or 1 by the sign of *p - *q (model/mesh.cpp).
int CompareDoubles(const void* p, const void* q);

// The model's owning list of element pointers; after every check it is in painter's order.
class TLayerList
{
public:
    TLayerList() = default;
    ~TLayerList() { Clear(); }
    TLayerList(const TLayerList&) = delete;
    TLayerList& operator=(const TLayerList&) = delete;

    // Storage and array expansion (model/layer_list.cpp).
    int GetCount() const { return count; }
    TLayer* Item(int i) const { return items[i]; }
    TLayer* At(int i) const { return (i >= 0 && i < count) ? items[i] : nullptr; }
    void Swap(int i, int j);
    TLayer* AddNew(TModel* owner);
    TLayer* Duplicate(TLayer* element);
    TLayer* DuplicateAt(int i) { return Duplicate(items[i]); }
    bool RemoveAt(int i);
    bool Remove(TLayer* element);
    void RemoveCopies();
    void ExpandArrays();
    // Number of elements the list holds once its arrays are expanded (primaries included).
    long long ExpandedCount() const;
    // More elements than this (array copies included) are refused: the rebuild's pair tests
    // grow with the square of the count, and a document may ask for billions of copies.
    static constexpr long long kMaxElements = 65536;
    int IndexOf(const TLayer* element, bool primariesOnly) const;
    void Clear();
    void Take(TLayerList& other, int i);
    void TakeAll(TLayerList& other);

    // The in-front test of two elements, the painter's sort and the overlap check of the whole
    // list (model/painter_order.cpp); the overlap tests of two elements (model/layer_list.cpp).
    bool InFront(const TLayer* a, const TLayer* b) const;
    void SortForDrawing();
    bool OverlapX(const TLayer* a, const TLayer* b) const;
    bool OverlapY(const TLayer* a, const TLayer* b) const;
    bool OverlapZ(const TLayer* a, const TLayer* b) const;
    bool OverlapXAt(int i, int j) const { return OverlapX(items[i], items[j]); }
    bool OverlapYAt(int i, int j) const { return OverlapY(items[i], items[j]); }
    bool OverlapZAt(int i, int j) const { return OverlapZ(items[i], items[j]); }
    bool CheckOverlap();

    // Small-gap search (model/gap_search.cpp).
    bool HasGapX(const TLayer* a, const TLayer* b, double limit) const;
    bool HasGapY(const TLayer* a, const TLayer* b, double limit) const;
    bool HasGapZ(const TLayer* a, const TLayer* b, double limit) const;
    void CloseGapX(int a, int b, bool moveOthers);
    void CloseGapY(int a, int b, bool moveOthers);
    void CloseGapZ(int a, int b, bool moveOthers);
    void Shift(const TVector3& delta, const TVector3& bound);

    int count = 0;
    TLayer** items = nullptr;
};

// What of an element would end beyond the range of a double on an axis.
enum class BeyondRange
{
    kNothing,
    kElement,  // the element itself: its position + its dimension is not finite
    kLastCopy, // the last copy of its array, placed as TLayerList::ExpandArrays places it
};

// Whether an element at position, with these dimensions, array counts (x, y, z) and distances,
// ends within the range of a double on the axis (0 x, 1 y, 2 z). The copies of an array lie at
// position + j * distance, j = 1 .. count - 1 on each axis, and there are none when a count on
// any axis is 0 or below. Along an axis these numbers only grow (or only shrink) with j, so when
// the element and the last copy end within the range, every copy between them does.
BeyondRange BeyondRangeOnAxis(const TVector3& position, const TVector3& dimensions,
                              const int counts[3], const TVector3& distance, int axis);

// The model document. Owned by the canvas, reused for every new or loaded document.
class TModel
{
public:
    TModel();
    ~TModel();
    TModel(const TModel&) = delete;
    TModel& operator=(const TModel&) = delete;

    // The document and its element list (model/model.cpp; the small ones inline).
    void Reset();
    void Clear();
    TLayer* AddElement();
    bool RemoveElement(TLayer* element);
    bool RemoveElementAt(int index);
    TLayer* CopyElement(int index);
    void ToggleVisible(int index);
    int GetElementCount() const { return elements.GetCount(); }
    TLayer* GetElement(int index) const { return elements.Item(index); }
    int IndexOf(const TLayer* element, bool primariesOnly) const
    {
        return elements.IndexOf(element, primariesOnly);
    }
    int GetViewType() const { return viewType; }
    bool IsOpenGL() const { return openGL; }
    TVector3* GridSpacing() { return &grid.maxSpacing; }
    double* GridTolerance() { return &grid.tolerance; }
    int NodeCount() const { return nodes.GetCount(); }

    // Document file (model/document.cpp). Read is false when the stream holds none of the
    // document's lines (no header, no model line, no element block): it is then no document, and
    // what the model took from it is meaningless.
    void Write(std::ostream& out) const;
    bool Read(std::istream& in);

    // Meshing, overlap check and rebuild (model/mesh.cpp).
    bool Mesh();
    bool AddBoundaries(int& lineCount, double start, double end, double* lines);
    bool SubdivideGap(int& lineCount, double* lines, double maxSpacing, double width, int& index,
                      int split);
    bool CellRange(int lineCount, double start, double end, const double* lines, int& first,
                   int& last) const;
    bool Check();
    // Mesh, then check; true when both succeed.
    bool MeshAndCheck();
    bool Rebuild();
    int*** BuildOccupancy(bool fromViewClip) const;
    void FreeOccupancy(int*** occupancy) const;

    // Thermal network (model/netlist.cpp): 0 written, 7 meshing failed (or a value of the network
    // would be no finite number, or a resistance or capacitance 0), 8 overlapping elements.
    int WriteNetlist(std::ostream& out, long* nodeCount, bool raw);

    // Network check (model/network_check.cpp): meshes and checks the model and finds, on the
    // mesh and the network the netlist writer builds, what keeps it from giving temperatures, in
    // this order: an ambient temperature that is not finite; the elements with material values
    // not > 0; the elements that get no cell of their own on an axis of the mesh (thin); the
    // pairs of elements that share cells (FindSharedCells); then the powered elements whose
    // power has no path to the ambient (not when the time range skips the operating point, and
    // not for an element named thin). One finding per problem and primary, and one per pair of
    // primaries for shared cells; within the material, the thin, the shared-cell and the powered
    // findings the elements come in list order. A model that does not mesh gets only the ambient
    // and material findings; one that meshes but whose elements overlap gets those and the thin
    // ones, but no shared-cell or powered-element findings. The netlist writer refuses both
    // anyway.
    std::vector<TNetworkFinding> CheckNetwork();
    // The primaries with a corner whose loaded value is no temperature (IsTemperatureValue), in
    // list order; empty without results.
    std::vector<const TLayer*> ElementsWithoutTemperatures() const;

    // Small-gap search (model/gap_search.cpp).
    void CloseGap(int i, int j, const TVector3& limits, bool moveOthers);
    int FindGap(int& i, int& j, const TVector3& limits);

    // View state and projection (views/view_state.cpp). While OpenGL is off both angles stay
    // in 0..90.
    void ToggleOpenGL();
    void Rotate(int da, int db);
    void SetAngles(int a, int b);
    void SetViewType(int type);
    // Device point of a model point under the current view type, 2-D scale and origin.
    wxPoint Project(const TVector3& p) const;
    // Extent of the visible elements; all zero when there is none.
    void GetBoundingBox(double& minX, double& maxX, double& minY, double& maxY, double& minZ,
                        double& maxZ) const;
    // Sets the 2-D scale and origin so that the visible elements fit the device rectangle
    // from (x0, y0) to (x1, y1), up to coordinates of a double's largest value. Where a bound of
    // the visible elements is not a finite number, the model is fitted as one without them.
    void Fit2D(int x0, int y0, int x1, int y1);

    // Colour scale, legend and axis cross (views/colour_scale.cpp, views/axes.cpp).
    // Colour of percent of the scale; relative stretches the scale up to a higher user maximum.
    wxColour TemperatureColour(int percent, bool relative) const;
    // Legend at the right edge between top and bottom; *right moves left past it.
    void DrawLegend(wxDC* dc, int top, int* right, int bottom, char decimalSeparator) const;
    // Axis cross with its top-left corner at (*x, y); takes over the 2-D scale and origin and
    // moves *x right past it.
    void DrawAxes(wxDC* dc, int* x, int y);
    void DrawAxisX(wxDC* dc, bool plane) const;
    void DrawAxisY(wxDC* dc, bool plane) const;
    void DrawAxisZ(wxDC* dc, bool plane) const;

    // Two-dimensional cell drawing (views/cells_2d.cpp).
    // Paints the cells back to front with the scale and origin that Fit2D left.
    void Draw2D(wxDC* dc) const;

    // Picking (views/picking.cpp): element index under (px, py) or -1; *cellId gets the cell.
    int Pick2D(int px, int py, int* cellId) const;
    // Cell, corner temperature and "name (node)" (or the name without results) under a point.
    bool PickInfo(int px, int py, int* cellId, double* temperature, std::string* text) const;

    // OpenGL view (views/gl_draw.cpp): centring of the visible elements, the overlay with the
    // legend, time and axis cross (text from 256 glyph lists at fontListBase) and the model pass.
    void GLCentreAndScale();
    void GLDrawLegend(int fontListBase, char decimalSeparator) const;
    void GLDrawTimeAndAxes(int fontListBase, char decimalSeparator) const;
    void GLDraw(double panX, double panY, double zoom) const;

    // Element table (views/element_table.cpp). Draws the table from (x, *y), moves *y below
    // it and answers the element index of the row under mouseY, or -1. In changed-rows mode
    // only the rows whose highlight changed are redrawn.
    int DrawTable(wxDC* dc, int x, int* y, int mouseY, char decimalSeparator, bool changedRowsOnly);
    void DrawCheckBox(wxDC* dc, int x, int* y, int element) const;

    TLayerList elements;
    double scale2D = 0.0;
    int originX = 0, originY = 0;
    TGrid grid;
    bool meshed = false;
    bool checked = false;
    // The last check found overlapping elements and nothing has been meshed since: a further
    // check answers false at once instead of sorting and testing the same list again.
    bool overlapFound = false;
    int viewType = 1;
    int angleA = 45, angleB = 45;
    bool openGL = false;
    TNodeTable nodes;
    int clipX = 0, clipY = 0, clipZ = 0;
    int scaleMax = 0;
    TResults results;
    std::string timeRange = "100u 1";
    int splitX = 1, splitY = 1, splitZ = 1;
    double ambient = 0.0;
    TVector3 glCentre;
    double glScale = 0.0;
    std::string options;
    bool showGrid = true;
};

// The occupancy array of a model for one pass over its cells (TModel::BuildOccupancy), freed
// when the guard goes out of scope, also when the pass ends by an exception. The model's line
// counts must not change while the guard lives.
class TOccupancyGuard
{
public:
    TOccupancyGuard(const TModel& model, bool fromViewClip)
        : m_model(model), m_cells(model.BuildOccupancy(fromViewClip))
    {
    }
    ~TOccupancyGuard() { m_model.FreeOccupancy(m_cells); }
    TOccupancyGuard(const TOccupancyGuard&) = delete;
    TOccupancyGuard& operator=(const TOccupancyGuard&) = delete;

    // The list index of the visible element that fills cell (x, y, z), or -1.
    int At(int x, int y, int z) const { return m_cells[x][y][z]; }
    int*** Get() const { return m_cells; }

private:
    const TModel& m_model;
    int*** m_cells;
};

// Colour of the element at list index k (for an array copy, its master's index): entry k mod 10
// of the ten-colour element palette (views/colour_scale.cpp).
const wxColour& ElementPalette(int index);

// Polyline helpers over one pen position shared by the whole program (views/axes.cpp).
// MoveTo only stores the position; LineTo draws from it with the DC's pen and stores the end.
void MoveTo(wxDC* dc, int x, int y);
void MoveTo(wxDC* dc, const wxPoint& p);
void LineTo(wxDC* dc, int x, int y);
void LineTo(wxDC* dc, const wxPoint& p);
