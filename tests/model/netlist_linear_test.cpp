// The netlist writer against a plain, slow transcription of the thermal network: linear
// searches in the branch lists (from the head, stopping before the search mark) and in the node
// table, values through a stream in the classic locale. The fast writer must give the same
// text, node count and node lists on every model.
#include <gtest/gtest.h>

#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model.h"

namespace
{
// ---------------------------------------------------------------------------------------------
// The transcription
// ---------------------------------------------------------------------------------------------

struct LinNodes
{
    // Node ids in order of first use; entry i is output node i + 1.
    std::vector<int> ids;

    // Id 0 is ground and gives 0 without entering the table; any other id is found by a linear
    // scan or appended, so the first new id gets 1, the next 2.
    int FindOrAdd(int id)
    {
        if (id == 0)
            return 0;
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id)
                return static_cast<int>(i) + 1;
        ids.push_back(id);
        return static_cast<int>(ids.size());
    }
};

// One branch between node ids a and b; value accumulates stamps, and next points to the entry
// added before it.
struct LinBranch
{
    int a;
    int b;
    double value;
    LinBranch* next;
};

// Singly linked list with the newest entry at head that owns its entries, hence the deleted copy
// and the destructor walking the chain. searchEnd bounds FindOrAdd, and groupStart holds where
// head stood when the current z group began.
struct LinList
{
    LinBranch* searchEnd = nullptr;
    LinBranch* groupStart = nullptr;
    LinBranch* head = nullptr;

    LinList() = default;
    LinList(const LinList&) = delete;
    LinList& operator=(const LinList&) = delete;
    ~LinList()
    {
        while (head != nullptr)
        {
            LinBranch* next = head->next;
            delete head;
            head = next;
        }
    }
    LinBranch* Add(int a, int b)
    {
        head = new LinBranch{a, b, 0.0, head};
        return head;
    }
    // Searches from head up to, not including, searchEnd (the whole chain while it is null); an
    // equal pair beyond it is not matched and gets a new entry.
    LinBranch* FindOrAdd(int a, int b)
    {
        for (LinBranch* p = head; p != nullptr && p != searchEnd; p = p->next)
            if (p->a == a && p->b == b)
                return p;
        return Add(a, b);
    }
    // With toHead, later searches see only entries added from now on. Otherwise searchEnd moves
    // back to the previous group start and groupStart to head, so searches reach the current group
    // and the one before it.
    void SetMark(bool toHead)
    {
        if (toHead)
            searchEnd = head;
        else
        {
            searchEnd = groupStart;
            groupStart = head;
        }
    }
    // Writes one line per entry from head, newest first. Node b is numbered before node a, which
    // decides first-use numbering; G lines take the four-node form with ground after each node,
    // and values use the stream's default precision.
    void Write(std::ostream& out, const std::string& prefix, int* counter, LinNodes& nodes) const
    {
        const char* sep = prefix[0] == 'G' ? " 0 " : " ";
        for (LinBranch* p = head; p != nullptr; p = p->next)
        {
            const int nb = nodes.FindOrAdd(p->b);
            const int na = nodes.FindOrAdd(p->a);
            const int k = *counter;
            *counter = k + 1;
            out << prefix << k << " " << na << sep << nb << sep << p->value << "\n";
        }
    }
};

// Ten bits per axis: z from bit 20, y from bit 10, x in the low bits, added without masking.
int LinPack(int x, int y, int z)
{
    return (z << 20) + x + (y << 10);
}

// Unpacks with a ten-bit mask, moves by the offset, repacks and adds one so no corner id is 0, the
// ground id; cell (3, 4, 5) with offset (1, 0, 1) gives LinPack(4, 4, 6) + 1.
int LinCorner(int cell, int dx, int dy, int dz)
{
    const int x = cell & 0x3FF;
    const int y = (cell >> 10) & 0x3FF;
    const int z = (cell >> 20) & 0x3FF;
    return LinPack(x + dx, y + dy, z + dz) + 1;
}

// Walks the element's cells, or with corners its corner points, which reach one further on x and y
// but keep each layer's lower z plane. -2 starts at (lastX + c, firstY, lastZ) and -1 ends; y runs
// up innermost, then x steps down, then z. Cells x 2..3, y 0..0, z 0..0 come as (3,0,0), (2,0,0),
// then -1.
int LinNext(const TLayer& e, int current, bool corners)
{
    const int c = corners ? 1 : 0;
    if (current == -1)
        return -1;
    if (current == -2)
        return LinPack(e.lastX + c, e.firstY, e.lastZ);
    int x = current & 0x3FF;
    int y = (current >> 10) & 0x3FF;
    int z = (current >> 20) & 0x3FF;
    if (y < e.lastY + c)
        y = y + 1;
    else
    {
        y = e.firstY;
        if (e.firstX < x)
            x = x - 1;
        else
        {
            x = e.lastX + c;
            if (e.firstZ < z)
                z = z - 1;
            else
                return -1;
        }
    }
    return LinPack(x, y, z);
}

// A zero value means unstamped and takes 4r; later stamps combine in parallel with 4r. A cell's
// four parallel edges of 4r give r, and two equal cells sharing an edge leave 2r on it.
void LinStampR(LinBranch* p, double r)
{
    if (p->value == 0.0)
        p->value = 4 * r;
    else
        p->value = 1 / (1 / p->value + 1 / (4 * r));
}

// Per cell, R along an axis is its length over cross-section and Lth, and the capacitance Cth *
// density * volume goes one eighth to each corner. In the top layer of a top element the upper X
// and Y edges are left out, Z edges run to ground, and only the four lower corners get
// capacitance. Edges marked without search use Add, so they are always new entries.
void LinStampElement(const TLayer& e, const TGrid& g, LinList& X, LinList& Y, LinList& Z,
                     LinList& C, bool top)
{
    for (int cell = LinNext(e, -2, false); cell != -1; cell = LinNext(e, cell, false))
    {
        const int x = cell & 0x3FF;
        const int y = (cell >> 10) & 0x3FF;
        const int z = (cell >> 20) & 0x3FF;
        const double dx = g.linesX[x + 1] - g.linesX[x];
        const double dy = g.linesY[y + 1] - g.linesY[y];
        const double dz = g.linesZ[z + 1] - g.linesZ[z];
        const double Rx = dx / dy / dz / e.Lth;
        const double Ry = dy / dx / dz / e.Lth;
        const double Rz = dz / dx / dy / e.Lth;
        const double Cc = e.Cth * e.density * dy * dx * dz;
        const bool cellTop = top && z == e.lastZ;
        // X: (0,i,j)-(1,i,j), i outer; (0,1,0)-(1,1,0) without search.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < (cellTop ? 1 : 2); ++j)
            {
                const int a = LinCorner(cell, 0, i, j);
                const int b = LinCorner(cell, 1, i, j);
                LinStampR(i == 1 && j == 0 ? X.Add(a, b) : X.FindOrAdd(a, b), Rx);
            }
        // Y: (i,0,j)-(i,1,j), i outer; (0,0,0)-(0,1,0) without search.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < (cellTop ? 1 : 2); ++j)
            {
                const int a = LinCorner(cell, i, 0, j);
                const int b = LinCorner(cell, i, 1, j);
                LinStampR(i == 0 && j == 0 ? Y.Add(a, b) : Y.FindOrAdd(a, b), Ry);
            }
        // Z: (j,i,0)-(j,i,1), i (y) outer; ground above an ambient face; (0,1,0) without search.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
            {
                const int a = LinCorner(cell, j, i, 0);
                const int b = cellTop ? 0 : LinCorner(cell, j, i, 1);
                LinStampR(i == 1 && j == 0 ? Z.Add(a, b) : Z.FindOrAdd(a, b), Rz);
            }
        // C: corner (j,i,k), i outer, k inner; (0,1,0) without search.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                for (int k = 0; k < (cellTop ? 1 : 2); ++k)
                {
                    const int a = LinCorner(cell, j, i, k);
                    LinBranch* p = (j == 0 && i == 1 && k == 0) ? C.Add(a, 0) : C.FindOrAdd(a, 0);
                    p->value += Cc / 8;
                }
    }
}

// Per element, the node of each corner in LinNext corner order, and for each top-layer corner the
// node above it.
struct LinResult
{
    std::string text;
    int nodeCount = 0;
    int sourceCount = 0;
    std::vector<std::vector<long>> corners;
    std::vector<std::vector<long>> tops;
};

// The writer, step by step, on a model that is meshed and checked already.
LinResult LinWrite(const TModel& m, bool raw)
{
    LinResult r;
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "VEXAL NETZLISTE\n";
    const int count = m.elements.GetCount();
    // maxZ is the largest lastZ; elements ending there are stamped with an ambient top face.
    int maxZ = 0;
    for (int i = 0; i < count; ++i)
        if (m.elements.Item(i)->lastZ > maxZ)
            maxZ = m.elements.Item(i)->lastZ;
    int lastFirstZ = -1;
    int rv = 1;
    LinList X, Y, Z, C, F;
    LinNodes nodes;
    for (int i = 0; i < count; ++i)
    {
        const TLayer& e = *m.elements.Item(i);
        // A change of firstZ starts a new group, so X, Y, Z and C searches cover this group and
        // the one before.
        if (e.firstZ != lastFirstZ)
        {
            X.SetMark(false);
            Y.SetMark(false);
            Z.SetMark(false);
            C.SetMark(false);
            lastFirstZ = e.firstZ;
        }
        LinStampElement(e, m.grid, X, Y, Z, C, e.lastZ == maxZ);
        if (!e.powerText.empty())
        {
            ++r.sourceCount;
            const int k = r.sourceCount;
            // Each source k gets its own node id, a fixed base plus k, numbered like any other
            // node.
            const int id = 0x40000001 + k;
            const int n = nodes.FindOrAdd(id);
            out << "V" << k << " 0 " << n << " DC 0 " << e.powerText << "\n";
            // Each source node also gets a 1Meg resistor to ground, numbered by rv across all
            // sources.
            out << "RV" << rv << " " << n << " 0 1Meg\n";
            rv = rv + 1;
            // Each cell of the lowest face feeds its share of the area those cells cover.
            auto areaXY = [&m](int cell)
            {
                const int x = cell & 0x3FF;
                const int y = (cell >> 10) & 0x3FF;
                return (m.grid.linesX[x + 1] - m.grid.linesX[x]) *
                       (m.grid.linesY[y + 1] - m.grid.linesY[y]);
            };
            // Weights are each cell's share of the lowest face area: bottom cells of areas 1 and 3
            // give 0.25 and 0.75, and each of a cell's four lower corners takes a quarter of that.
            double lowestFace = 0.0;
            for (int cell = LinNext(e, -2, false); cell != -1; cell = LinNext(e, cell, false))
                if (((cell >> 20) & 0x3FF) == e.firstZ)
                    lowestFace += areaXY(cell);
            for (int cell = LinNext(e, -2, false); cell != -1; cell = LinNext(e, cell, false))
            {
                const double w = areaXY(cell) / lowestFace;
                if (((cell >> 20) & 0x3FF) == e.firstZ)
                    for (int a = 0; a < 2; ++a)
                        for (int b = 0; b < 2; ++b)
                            F.FindOrAdd(LinCorner(cell, a, b, 0), id)->value += w / 4;
            }
        }
        // After every element F searches only entries added later, so power branches of different
        // elements are never merged.
        F.SetMark(true);
    }
    // X, Y and Z resistors share one running number; capacitors and G lines each restart at 1.
    int counter = 1;
    X.Write(out, "R", &counter, nodes);
    Y.Write(out, "R", &counter, nodes);
    Z.Write(out, "R", &counter, nodes);
    counter = 1;
    C.Write(out, "C", &counter, nodes);
    counter = 1;
    F.Write(out, "G", &counter, nodes);
    out << ".tran " << m.timeRange << "\n";
    for (int i = 0; i < count; ++i)
    {
        const TLayer& e = *m.elements.Item(i);
        std::vector<long> corners, tops;
        // FindOrAdd numbers a corner here if no branch used it yet; a top-layer corner also
        // records the node above it, or 0 when the element reaches maxZ.
        for (int c = LinNext(e, -2, true); c != -1; c = LinNext(e, c, true))
        {
            if (((c >> 20) & 0x3FF) == e.lastZ)
                tops.push_back(e.lastZ >= maxZ ? 0 : nodes.FindOrAdd(LinCorner(c, 0, 0, 1)));
            corners.push_back(nodes.FindOrAdd(LinCorner(c, 0, 0, 0)));
        }
        r.corners.push_back(corners);
        r.tops.push_back(tops);
    }
    if (!raw)
    {
        // perLine starts at 3 so the first node opens a .print line; each line holds three nodes,
        // so seven nodes give lines of 3, 3 and 1.
        int perLine = 3;
        for (int n = 1; n <= static_cast<int>(nodes.ids.size()); ++n)
        {
            perLine = perLine + 1;
            if (perLine > 3)
            {
                out << "\n.print tran";
                perLine = 1;
            }
            out << " V(" << n << ")";
        }
    }
    if (!m.options.empty())
        out << "\n.options " << m.options;
    out << "\n.end\n";
    r.text = out.str();
    r.nodeCount = static_cast<int>(nodes.ids.size());
    return r;
}

// ---------------------------------------------------------------------------------------------
// Models
// ---------------------------------------------------------------------------------------------

struct Box
{
    // Position, size, power text, array counts, array pitch and visibility of one element.
    double x, y, z, dx, dy, dz;
    const char* power;
    int cx = 1, cy = 1, cz = 1;
    double px = 0, py = 0, pz = 0;
    bool visible = true;
};

struct ModelCase
{
    const char* name;
    std::vector<Box> boxes;
    TVector3 spacing;
    int splitX, splitY, splitZ;
};

// Lth grows by 1.7 per box and Cth follows it, so every element gets different material values and
// a mix-up between elements changes the text.
void Fill(TModel& m, const std::vector<Box>& boxes, const TVector3& spacing, int sx, int sy, int sz)
{
    double lth = 0.02;
    for (const Box& b : boxes)
    {
        TLayer* e = m.AddElement();
        e->position.Set(b.x, b.y, b.z);
        e->dimensions.Set(b.dx, b.dy, b.dz);
        e->Lth = lth;
        e->Cth = 700.0 + 100.0 * lth;
        e->density = 2.3e-6;
        e->powerText = b.power;
        e->countX = b.cx;
        e->countY = b.cy;
        e->countZ = b.cz;
        e->distance.Set(b.px, b.py, b.pz);
        e->visible = b.visible;
        lth *= 1.7;
    }
    *m.GridSpacing() = spacing;
    m.splitX = sx;
    m.splitY = sy;
    m.splitZ = sz;
}

// The model must mesh first; then the fast writer and the transcription must agree on the text,
// the node count from WriteNetlist and NodeCount, the source count, and each element's corner and
// top node lists.
void ExpectSameAsTranscription(TModel& m, bool raw)
{
    ASSERT_TRUE(m.Rebuild()) << "test model must mesh and be free of overlaps";
    std::ostringstream fast;
    long nodeCount = -1;
    ASSERT_EQ(m.WriteNetlist(fast, &nodeCount, raw), 0);
    const LinResult lin = LinWrite(m, raw);
    EXPECT_EQ(fast.str(), lin.text);
    EXPECT_EQ(nodeCount, lin.nodeCount);
    EXPECT_EQ(m.NodeCount(), lin.nodeCount);
    EXPECT_EQ(m.results.GetSourceCount(), lin.sourceCount);
    for (int i = 0; i < m.GetElementCount(); ++i)
    {
        const TLayer* e = m.GetElement(i);
        std::vector<long> corners, tops;
        for (int k = 0; k < e->cornerNodes.GetCount(); ++k)
            corners.push_back(e->cornerNodes[k]);
        for (int k = 0; k < e->topNodes.GetCount(); ++k)
            tops.push_back(e->topNodes[k]);
        EXPECT_EQ(corners, lin.corners[i]) << "element " << i;
        EXPECT_EQ(tops, lin.tops[i]) << "element " << i;
    }
}

// clang-format off
const ModelCase kCases[] = {
    {"SingleBlockFineMesh", {{0, 0, 0, 2, 1, 1, "1"}}, {0.5, 0.5, 0.5}, 1, 1, 1},
    {"StackedSameFootprint", {{0, 0, 0, 2, 2, 1, "2"}, {0, 0, 1, 2, 2, 1, ""}},
     {1, 1, 0.5}, 1, 1, 1},
    {"StackedSmallOnLarge", {{0, 0, 0, 3, 3, 1, ""}, {1, 1, 1, 1, 1, 1, "PWL(0 0 1 1)"}},
     {1, 1, 1}, 1, 1, 2},
    {"SideBySideX", {{0, 0, 0, 1, 1, 1, "1"}, {1, 0, 0, 1, 1, 1, "0.5"}}, {0.5, 1, 1}, 1, 1, 1},
    {"SideBySideYDifferentHeights", {{0, 0, 0, 2, 1, 1, ""}, {0, 1, 0, 2, 1, 2, "3"}},
     {1, 0.5, 0.5}, 1, 1, 1},
    {"ArrayWithGaps", {{0, 0, 0, 1, 1, 0.5, "0.1", 3, 2, 1, 1.5, 1.5, 0}}, {0.5, 0.5, 0.5},
     1, 1, 1},
    {"ArrayTouching", {{0, 0, 0, 1, 2, 1, "1", 4, 1, 1, 1, 0, 0}}, {1, 1, 1}, 1, 2, 1},
    {"ArrayOnPlate", {{0, 0, 0, 6, 3, 0.5, ""}, {0.5, 0.5, 0.5, 1, 2, 1, "0.2", 3, 1, 1, 2, 0, 0}},
     {1, 1, 0.5}, 1, 1, 1},
    {"Gap", {{0, 0, 0, 1, 1, 1, "1"}, {2, 0, 0, 1, 1, 1, "1"}}, {1, 1, 1}, 1, 1, 1},
    {"SeveralPoweredSharingCorners",
     {{0, 0, 0, 1, 1, 1, "1"}, {1, 0, 0, 1, 1, 1, "2"}, {0, 1, 0, 2, 1, 1, "PWL(0 0 1 1)"}},
     {0.5, 0.5, 1}, 1, 1, 1},
    {"SplitCounts", {{0, 0, 0, 2, 1.5, 1, "1"}, {2, 0, 0.5, 1, 1.5, 1, ""}}, {0.4, 0.7, 0.6},
     2, 3, 2},
    {"GroupsFarApart",
     {{0, 0, 0, 1, 1, 3, ""}, {1, 0, 0, 1, 1, 1, "1"}, {1, 0, 1, 1, 1, 1, ""},
      {1, 0, 2, 1, 1, 1, "1"}, {2, 0, 2, 1, 1, 1, ""}},
     {1, 1, 1}, 1, 1, 1},
    {"TowerAndSteps",
     {{0, 0, 0, 4, 4, 0.5, ""}, {0, 0, 0.5, 2, 2, 0.5, "1"}, {2, 2, 0.5, 2, 2, 1.5, "1"},
      {0, 0, 1, 1, 1, 1, ""}, {3, 0, 0.5, 1, 1, 0.5, ""}},
     {1, 1, 0.5}, 1, 1, 1},
    {"HiddenElement", {{0, 0, 0, 2, 1, 1, "1"}, {0, 0, 1, 2, 1, 1, "", 1, 1, 1, 0, 0, 0, false}},
     {1, 1, 1}, 1, 1, 1},
    {"UnevenCells", {{0, 0, 0, 2.5, 1.3, 0.7, "1"}, {2.5, 0.2, 0, 0.9, 1.1, 0.7, "2"}},
     {1, 0.6, 0.3}, 1, 1, 1},
};
// clang-format on

TEST(NetlistTranscription, VariedModelsGiveIdenticalText)
{
    for (const ModelCase& c : kCases)
    {
        for (bool raw : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (raw ? " raw" : " listing"));
            TModel m;
            Fill(m, c.boxes, c.spacing, c.splitX, c.splitY, c.splitZ);
            // Options only on multi-box models, so both endings are compared, each with and
            // without the .print listing.
            if (c.boxes.size() > 1)
                m.options = "TRTOL=7";
            ExpectSameAsTranscription(m, raw);
        }
    }
}

// Random assemblies on a 0.5 mm lattice: boxes placed where the lattice is still free, so no two
// overlap, with random meshes, split counts and powers. Many touch, so faces, edges and corners
// are shared across groups of every distance.
TEST(NetlistTranscription, RandomAssembliesGiveIdenticalText)
{
    // A fixed seed makes every round reproducible.
    std::mt19937 rng(20261212);
    const int kSize = 8; // lattice points per axis
    for (int round = 0; round < 60; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        // One flag per lattice point, indexed (x * kSize + y) * kSize + z, marks space already
        // taken.
        std::vector<char> used(kSize * kSize * kSize, 0);
        std::vector<Box> boxes;
        const int wanted = 1 + static_cast<int>(rng() % 7);
        // Up to 200 placements are tried for one to seven boxes of one to three lattice steps per
        // axis; a box leaving the lattice or meeting a taken point is skipped, so a round may end
        // with fewer.
        for (int tries = 0; tries < 200 && static_cast<int>(boxes.size()) < wanted; ++tries)
        {
            const int x = rng() % kSize, y = rng() % kSize, z = rng() % kSize;
            const int dx = 1 + rng() % 3, dy = 1 + rng() % 3, dz = 1 + rng() % 3;
            if (x + dx > kSize || y + dy > kSize || z + dz > kSize)
                continue;
            bool free = true;
            for (int i = x; i < x + dx && free; ++i)
                for (int j = y; j < y + dy && free; ++j)
                    for (int k = z; k < z + dz && free; ++k)
                        free = !used[(i * kSize + j) * kSize + k];
            if (!free)
                continue;
            for (int i = x; i < x + dx; ++i)
                for (int j = y; j < y + dy; ++j)
                    for (int k = z; k < z + dz; ++k)
                        used[(i * kSize + j) * kSize + k] = 1;
            // Two of the five powers are empty, so unpowered and powered boxes mix.
            static const char* const kPowers[] = {"", "", "1", "0.25", "PWL(0 0 1m 2)"};
            boxes.push_back(
                {0.5 * x, 0.5 * y, 0.5 * z, 0.5 * dx, 0.5 * dy, 0.5 * dz, kPowers[rng() % 5]});
        }
        const double spacings[] = {0.25, 0.4, 0.5, 1.0};
        TModel m;
        Fill(m, boxes, TVector3(spacings[rng() % 4], spacings[rng() % 4], spacings[rng() % 4]),
             1 + rng() % 3, 1 + rng() % 3, 1 + rng() % 2);
        // Odd rounds write raw, even ones with the listing.
        ExpectSameAsTranscription(m, round % 2 == 1);
    }
}
} // namespace
