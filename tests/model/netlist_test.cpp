// The thermal network and its netlist: the branch lists, the cell walk, the writer's text and
// the node lists it leaves in every element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model.h"
#include "netlist.h"
#include "worked_example.h"

namespace
{
TLayer* AddBlock(TModel& m, TVector3 pos, TVector3 dims, const char* power, double lth = 0.25,
                 double cth = 1.0, double density = 1.0)
{
    TLayer* e = m.AddElement();
    e->position = pos;
    e->dimensions = dims;
    e->Lth = lth;
    e->Cth = cth;
    e->density = density;
    e->powerText = power;
    return e;
}

std::string Write(TModel& m, bool raw = false, long* nodeCount = nullptr, int* result = nullptr)
{
    std::ostringstream out;
    long n = -1;
    const int r = m.WriteNetlist(out, &n, raw);
    if (nodeCount)
        *nodeCount = n;
    if (result)
        *result = r;
    else
        EXPECT_EQ(r, 0);
    return out.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> LinesStartingWith(const std::string& text, char c)
{
    std::vector<std::string> out;
    for (const std::string& l : Lines(text))
        if (!l.empty() && l[0] == c && !(c == 'R' && l.compare(0, 2, "RV") == 0))
            out.push_back(l);
    return out;
}

std::vector<long> ToVector(const TArray<long>& a)
{
    std::vector<long> v;
    for (int i = 0; i < a.GetCount(); ++i)
        v.push_back(a[i]);
    return v;
}

// Fields of a branch line after its name: "R1 3 2 16" -> {"3", "2", "16"}.
std::vector<std::string> Fields(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> f;
    std::string w;
    in >> w;
    while (in >> w)
        f.push_back(w);
    return f;
}

// ---------------------------------------------------------------------------------------------
// Branch list
// ---------------------------------------------------------------------------------------------

TEST(TBranchListTest, AddPushesAtHeadAndFindOrAddHonoursTheSearchEnd)
{
    TBranchList list;
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.searchEnd, nullptr);
    EXPECT_EQ(list.groupStart, nullptr);
    TBranch* first = list.Add(1, 2);
    EXPECT_EQ(first->value, 0.0);
    EXPECT_EQ(list.head, first);
    EXPECT_EQ(list.FindOrAdd(1, 2), first);
    EXPECT_NE(list.FindOrAdd(2, 1), first) << "(b, a) is a different branch";
    EXPECT_EQ(list.GetCount(), 2);

    list.SetMark(true); // searchEnd = head: nothing older is found any more
    EXPECT_EQ(list.searchEnd, list.head);
    TBranch* second = list.FindOrAdd(1, 2);
    EXPECT_NE(second, first);
    EXPECT_EQ(list.head, second);
    EXPECT_EQ(second->next->next, first);
    EXPECT_EQ(list.FindOrAdd(1, 2), second) << "the newest branch is found first";
}

TEST(TBranchListTest, SearchCoversCurrentAndPreviousGroupOnly)
{
    TBranchList list;
    list.SetMark(false); // group 1
    TBranch* g1 = list.Add(5, 6);
    list.SetMark(false); // group 2
    EXPECT_EQ(list.FindOrAdd(5, 6), g1) << "previous group is searched";
    TBranch* g2 = list.Add(7, 8);
    list.SetMark(false); // group 3: searches groups 2 and 3
    EXPECT_EQ(list.groupStart, g2);
    EXPECT_EQ(list.searchEnd, g1);
    EXPECT_EQ(list.FindOrAdd(7, 8), g2);
    TBranch* again = list.FindOrAdd(5, 6);
    EXPECT_NE(again, g1) << "a branch two groups back stands twice";
    EXPECT_EQ(list.FindOrAdd(5, 6), again);
    list.Clear();
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.searchEnd, nullptr);
    EXPECT_EQ(list.groupStart, nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.FindOrAdd(5, 6)->value, 0.0);
}

// The indexed list against a literal scan from the head, on long random operation sequences
// (many more branches than one index block, marks of both kinds).
TEST(TBranchListTest, IndexedSearchFindsWhatTheScanFinds)
{
    struct Ref
    {
        int a, b;
    };
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        TBranchList list;
        std::vector<Ref> ref;       // oldest first
        std::vector<TBranch*> made; // the same order
        std::size_t searchEnd = 0;  // branches below this index are out of reach
        std::size_t groupStart = 0;
        const int keys = 3 + static_cast<int>(rng() % 300);
        for (int op = 0; op < 6000; ++op)
        {
            const unsigned what = rng() % 100;
            const int a = static_cast<int>(rng() % keys);
            const int b = static_cast<int>(rng() % 3);
            if (what < 3)
            {
                searchEnd = ref.size();
                list.SetMark(true);
            }
            else if (what < 8)
            {
                searchEnd = groupStart;
                groupStart = ref.size();
                list.SetMark(false);
            }
            else if (what < 20)
            {
                made.push_back(list.Add(a, b));
                ref.push_back({a, b});
            }
            else
            {
                std::size_t hit = ref.size();
                for (std::size_t i = ref.size(); i > searchEnd; --i)
                    if (ref[i - 1].a == a && ref[i - 1].b == b)
                    {
                        hit = i - 1;
                        break;
                    }
                TBranch* got = list.FindOrAdd(a, b);
                if (hit < ref.size())
                {
                    ASSERT_EQ(got, made[hit]) << "op " << op;
                }
                else
                {
                    made.push_back(got);
                    ref.push_back({a, b});
                    ASSERT_EQ(list.head, got);
                }
            }
        }
        // The chain runs newest to oldest over exactly the branches made.
        std::size_t i = made.size();
        for (TBranch* p = list.head; p != nullptr; p = p->next)
            ASSERT_EQ(p, made[--i]);
        EXPECT_EQ(i, 0u);
    }
}

TEST(TBranchListTest, WriteNumbersNodesInOrderOfFirstUseBFirst)
{
    TBranchList r, g;
    r.Add(10, 20)->value = 16;
    r.Add(30, 0)->value = 0.5;
    g.Add(20, 99)->value = 1e-7;
    TNodeTable nodes;
    std::ostringstream out;
    int counter = 4;
    r.Write(out, "R", &counter, nodes);
    EXPECT_EQ(counter, 6);
    counter = 1;
    g.Write(out, "G", &counter, nodes);
    EXPECT_EQ(out.str(), "R4 1 0 0.5\nR5 3 2 16\nG1 2 0 4 0 1e-07\n");
    EXPECT_EQ(nodes.GetCount(), 4);
}

// ---------------------------------------------------------------------------------------------
// Node table index
// ---------------------------------------------------------------------------------------------

TEST(TNodeTableIndexTest, FindAnswersTheFirstEntryLikeAScan)
{
    TNodeTable t;
    std::vector<int> scan;
    std::mt19937 rng(3);
    for (int i = 0; i < 20000; ++i)
    {
        const int id = 1 + static_cast<int>(rng() % 30000) * 1024; // packed-id-like spread
        if (i % 7 == 0)
        {
            t.Add(id); // a direct Add may store an id twice; Find keeps the first
            scan.push_back(id);
        }
        else
        {
            const auto it = std::find(scan.begin(), scan.end(), id);
            const int expected = it == scan.end() ? static_cast<int>(scan.size()) + 1
                                                  : static_cast<int>(it - scan.begin()) + 1;
            if (it == scan.end())
                scan.push_back(id);
            ASSERT_EQ(t.FindOrAdd(id), expected);
        }
    }
    EXPECT_EQ(t.GetCount(), static_cast<int>(scan.size()));
    for (std::size_t i = 0; i < scan.size(); ++i)
        ASSERT_EQ(t.ids[i], scan[i]);
    EXPECT_EQ(t.Find(5), -1);
    EXPECT_EQ(t.Find(0), 0);
    t.Clear();
    EXPECT_EQ(t.Find(scan[0]), -1);
    EXPECT_EQ(t.FindOrAdd(scan[0]), 1);
}

// Ids that differ only in x and z (one y plane) and ids of a single x-y column: the index must
// cope with keys that crowd into few of its slots.
TEST(TNodeTableIndexTest, CrowdedIdsAreAllFound)
{
    TNodeTable plane, column;
    int n = 0;
    for (int z = 0; z < 200; ++z)
        for (int x = 0; x < 250; ++x)
        {
            ++n;
            ASSERT_EQ(plane.FindOrAdd((z << 20) + x + 1), n);
        }
    for (int z = 0; z < 1000; ++z)
        ASSERT_EQ(column.FindOrAdd((z << 20) + 1), z + 1);
    n = 0;
    for (int z = 0; z < 200; ++z)
        for (int x = 0; x < 250; ++x)
            ASSERT_EQ(plane.Find((z << 20) + x + 1), ++n);
    EXPECT_EQ(column.Find((500 << 20) + 1), 501);
    EXPECT_EQ(column.Find((500 << 20) + 2), -1);
}

// ---------------------------------------------------------------------------------------------
// Cell walk
// ---------------------------------------------------------------------------------------------

TEST(NextCellTest, WalksZAndXDownwardAndYUpward)
{
    TModel m;
    TLayer* e = AddBlock(m, {0, 0, 0}, {1, 1, 1}, "");
    e->firstX = 2;
    e->lastX = 3;
    e->firstY = 5;
    e->lastY = 6;
    e->firstZ = 0;
    e->lastZ = 1;
    std::vector<std::vector<int>> cells;
    for (int c = e->NextCell(-2, false); c != -1; c = e->NextCell(c, false))
        cells.push_back(
            {TCellIndexBase::UnpackX(c), TCellIndexBase::UnpackY(c), TCellIndexBase::UnpackZ(c)});
    const std::vector<std::vector<int>> expected = {{3, 5, 1}, {3, 6, 1}, {2, 5, 1}, {2, 6, 1},
                                                    {3, 5, 0}, {3, 6, 0}, {2, 5, 0}, {2, 6, 0}};
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(e->NextCell(-1, false), -1);

    // Corners: one more on X and Y, the same z planes; the list position matches CornerIndex.
    int n = 0;
    for (int c = e->NextCell(-2, true); c != -1; c = e->NextCell(c, true), ++n)
    {
        const int x = TCellIndexBase::UnpackX(c);
        const int y = TCellIndexBase::UnpackY(c);
        const int z = TCellIndexBase::UnpackZ(c);
        EXPECT_GE(x, 2);
        EXPECT_LE(x, 4);
        EXPECT_LE(y, 7);
        if (x >= 3)
        {
            EXPECT_EQ(e->CornerIndex(x - 1, y, z), n);
        }
    }
    EXPECT_EQ(n, 3 * 3 * 2);
}

// ---------------------------------------------------------------------------------------------
// The netlist text
// ---------------------------------------------------------------------------------------------

TEST(WriteNetlistTest, WorkedExampleToTheByte)
{
    TModel m;
    AddBlock(m, {0, 0, 0}, {1, 1, 1}, "PWL(0 1 1 1)");
    long nodes = -1;
    const std::string text = Write(m, false, &nodes);
    const std::string prints = ".print tran V(1) V(2) V(3)\n"
                               ".print tran V(4) V(5)\n"
                               ".end\n";
    EXPECT_EQ(text, std::string(kWorkedExampleNetwork) + prints);
    EXPECT_EQ(nodes, 5);
    EXPECT_EQ(m.NodeCount(), 5);
    EXPECT_EQ(m.results.GetSourceCount(), 1);
    const TLayer* e = m.GetElement(0);
    EXPECT_EQ(ToVector(e->cornerNodes), (std::vector<long>{4, 2, 5, 3}));
    EXPECT_EQ(ToVector(e->topNodes), (std::vector<long>{0, 0, 0, 0}));
    // Node ids in order of first use: source, then corners (1,1,0), (0,1,0), (1,0,0), (0,0,0).
    ASSERT_EQ(m.nodes.GetCount(), 5);
    EXPECT_EQ(m.nodes.ids[0], 0x40000002);
    EXPECT_EQ(m.nodes.ids[1], 1026);
    EXPECT_EQ(m.nodes.ids[2], 1025);
    EXPECT_EQ(m.nodes.ids[3], 2);
    EXPECT_EQ(m.nodes.ids[4], 1);
}

TEST(WriteNetlistTest, RawOptionsAndEmptyModel)
{
    struct Case
    {
        const char* name;
        bool element;
        bool raw;
        const char* options;
        const char* tail; // text from ".tran" on
    };
    // clang-format off
    const Case cases[] = {
        {"EmptyListing", false, false, "", ".tran 100u 1\n\n.end\n"},
        {"EmptyWithOptions", false, true, "TRTOL=7", ".tran 100u 1\n\n.options TRTOL=7\n.end\n"},
        {"RawHasNoPrint", true, true, "", ".tran 100u 1\n\n.end\n"},
        {"RawWithOptions", true, true, "LIMPTS=0 NUMDGT=6",
         ".tran 100u 1\n\n.options LIMPTS=0 NUMDGT=6\n.end\n"},
        {"ListingWithOptions", true, false, "TRTOL=7",
         ".tran 100u 1\n\n.print tran V(1) V(2) V(3)\n.print tran V(4)\n.options TRTOL=7\n"
         ".end\n"},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        m.options = c.options;
        if (c.element)
            AddBlock(m, {0, 0, 0}, {1, 1, 1}, ""); // four corner nodes, no source
        long n = -1;
        const std::string text = Write(m, c.raw, &n);
        ASSERT_EQ(text.compare(0, 16, "VEXAL NETZLISTE\n"), 0);
        const std::size_t tran = text.find(".tran ");
        ASSERT_NE(tran, std::string::npos);
        EXPECT_EQ(text.substr(tran), c.tail);
        EXPECT_EQ(n, c.element ? 4 : 0);
    }
}

TEST(WriteNetlistTest, UnpoweredElementsGetNoSourceAndSourcesAreNumberedWithoutGaps)
{
    TModel m;
    AddBlock(m, {0, 0, 0}, {1, 1, 1}, "1");
    AddBlock(m, {2, 0, 0}, {1, 1, 1}, "");
    AddBlock(m, {4, 0, 0}, {1, 1, 1}, "2.5");
    const std::string text = Write(m);
    const std::vector<std::string> lines = Lines(text);
    std::vector<std::string> sources;
    for (std::size_t i = 1; i < lines.size(); ++i) // line 0 is the title
        if (lines[i][0] == 'V' || lines[i].compare(0, 2, "RV") == 0)
            sources.push_back(lines[i]);
    // The list is in painter's order; which of the two sources comes first depends on it, but
    // each takes the next number and its own node.
    ASSERT_EQ(sources.size(), 4u);
    EXPECT_EQ(sources[0].substr(0, 12), "V1 0 1 DC 0 ");
    EXPECT_EQ(sources[1], "RV1 1 0 1Meg");
    EXPECT_EQ(sources[2].substr(0, 12), "V2 0 2 DC 0 ");
    EXPECT_EQ(sources[3], "RV2 2 0 1Meg");
    EXPECT_EQ(m.results.GetSourceCount(), 2);
    // Four feeds per powered one-cell element, none for the unpowered one.
    const std::vector<std::string> feeds = LinesStartingWith(text, 'G');
    EXPECT_EQ(feeds.size(), 8u);
    for (const std::string& f : feeds)
        EXPECT_EQ(Fields(f)[3], "0");
}

TEST(WriteNetlistTest, FeedWeightsFollowTheCellFootprint)
{
    // 1.0 x 0.5 x 1 meshed into two cells on X: 0.125 at the four outer lower corners, 0.25 at
    // the two lower corners in the middle of the long sides.
    TModel m;
    AddBlock(m, {0, 0, 0}, {1.0, 0.5, 1}, "1");
    m.splitX = 2;
    const std::string text = Write(m);
    std::map<std::string, int> weights;
    for (const std::string& f : LinesStartingWith(text, 'G'))
        ++weights[Fields(f).back()];
    EXPECT_EQ(weights, (std::map<std::string, int>{{"0.125", 4}, {"0.25", 2}}));
}

// Every source feeds exactly its power: its weights sum to 1 wherever the mesh puts the faces.
// The unpowered block is meshed first, so its face makes the line; a face of the powered chip
// within the tolerance (0.01) of it snaps onto it, and the chip's cells then cover more or less
// than its footprint: 0.028 or 0.012 mm where it is 0.02 mm wide. Each row names the face that
// snaps and the way it moves. The last row snaps nothing: its lowest face's area is beyond a
// double, while the area of each of its cells is not.
TEST(WriteNetlistTest, EverySourceFeedsExactlyItsPower)
{
    struct Row
    {
        const char* what;
        TVector3 chipPos, chipSize;
        int countX, countY;
        TVector3 distance;
        std::vector<std::pair<TVector3, TVector3>> blocks; // position, size
        int splitX, splitY;
        double spacing = 1.0;
        bool snaps = true;
    };
    // clang-format off
    const Row rows[] = {
        {"x end up",   {1, 0, 0}, {0.02, 1, 1}, 1, 1, {}, {{{1.028, -5, 0}, {1, 1, 1}}}, 1, 1},
        {"x end down", {1, 0, 0}, {0.02, 1, 1}, 1, 1, {}, {{{1.012, -5, 0}, {1, 1, 1}}}, 1, 1},
        {"x start down", {1, 0, 0}, {0.02, 1, 1}, 1, 1, {}, {{{0, -5, 0}, {0.992, 1, 1}}}, 1, 1},
        {"y end up",   {0, 1, 0}, {1, 0.02, 1}, 1, 1, {}, {{{-5, 1.028, 0}, {1, 1, 1}}}, 1, 1},
        {"y start up", {0, 1, 0}, {1, 0.02, 1}, 1, 1, {}, {{{-5, 0, 0}, {1, 1.008, 1}}}, 1, 1},
        {"both axes, split counts", {0, 0, 0}, {2, 2, 1}, 1, 1, {},
         {{{2.008, -5, 0}, {1, 1, 1}}, {{-5, -1.007, 0}, {1, 1, 1}}}, 3, 2},
        {"array copies on x, one snapped", {1, 0, 0}, {0.02, 1, 1}, 3, 1, {2, 0, 0},
         {{{3.028, -5, 0}, {1, 1, 1}}}, 1, 1},
        {"array copies on y, split on x",  {0, 1, 0}, {1, 0.02, 1}, 1, 2, {0, 1, 0},
         {{{-5, 2.028, 0}, {1, 1, 1}}}, 2, 1},
        {"a face too large for its area", {0, 0, 0}, {1.5e154, 2e154, 1}, 1, 1, {}, {}, 1, 2,
         0.0, false},
    };
    // clang-format on
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        TModel m;
        m.splitX = row.splitX;
        m.splitY = row.splitY;
        m.grid.maxSpacing.Set(row.spacing, row.spacing, row.spacing);
        for (const auto& block : row.blocks)
            AddBlock(m, block.first, block.second, "");
        TLayer* chip = AddBlock(m, row.chipPos, row.chipSize, "PWL(0 1 1 1)");
        chip->countX = row.countX;
        chip->countY = row.countY;
        chip->distance = row.distance;
        ASSERT_TRUE(m.Rebuild());

        TNetwork net;
        BuildNetwork(m, net);
        ASSERT_EQ(net.sources.size(), static_cast<size_t>(row.countX * row.countY));
        std::vector<double> sums(net.sources.size() + 1, 0.0);
        for (const TBranch* b = net.feed.head; b != nullptr; b = b->next)
        {
            const int k = b->b - NetworkSourceId(0);
            ASSERT_GE(k, 1);
            ASSERT_LE(k, static_cast<int>(net.sources.size()));
            sums[static_cast<size_t>(k)] += b->value;
        }
        int snapped = 0;
        for (size_t k = 1; k < sums.size(); ++k)
        {
            const TLayer* e = net.sources[k - 1];
            EXPECT_NEAR(sums[k], 1.0, 1e-12) << "source " << k;
            const double covered = (m.grid.linesX[e->lastX + 1] - m.grid.linesX[e->firstX]) *
                                   (m.grid.linesY[e->lastY + 1] - m.grid.linesY[e->firstY]);
            if (std::fabs(covered / (e->dimensions.x * e->dimensions.y) - 1.0) > 1e-3)
                ++snapped;
        }
        // The row shows the fault: the mesh has moved a face of at least one source.
        if (row.snaps)
        {
            EXPECT_GE(snapped, 1);
        }
    }
}

TEST(WriteNetlistTest, DifferentPoweredElementsNeverMergeFeeds)
{
    TModel m;
    AddBlock(m, {0, 0, 0}, {1, 1, 1}, "1");
    AddBlock(m, {1, 0, 0}, {1, 1, 1}, "1");
    const std::string text = Write(m);
    // The two elements share two lower corners: each gets a feed there from its own source.
    std::map<std::string, std::vector<std::string>> sourcesByCorner;
    for (const std::string& f : LinesStartingWith(text, 'G'))
        sourcesByCorner[Fields(f)[0]].push_back(Fields(f)[2]);
    EXPECT_EQ(sourcesByCorner.size(), 6u);
    int shared = 0;
    for (const auto& entry : sourcesByCorner)
        if (entry.second.size() == 2)
        {
            ++shared;
            EXPECT_NE(entry.second[0], entry.second[1]);
        }
    EXPECT_EQ(shared, 2);
}

TEST(WriteNetlistTest, StackedElementsShareTheirCommonFace)
{
    TModel m;
    TLayer* lower = AddBlock(m, {0, 0, 0}, {1, 1, 1}, "1");
    TLayer* upper = AddBlock(m, {0, 0, 1}, {1, 1, 1}, "");
    const std::string text = Write(m);
    // Only the upper element's top is at ambient: four Z edges to ground.
    int toGround = 0;
    for (const std::string& r : LinesStartingWith(text, 'R'))
        if (Fields(r)[1] == "0")
            ++toGround;
    EXPECT_EQ(toGround, 4);
    EXPECT_EQ(ToVector(upper->topNodes), (std::vector<long>{0, 0, 0, 0}));
    // The lower element's top-face nodes are the upper element's lowest corners.
    ASSERT_EQ(upper->cornerNodes.GetCount(), 4);
    EXPECT_EQ(ToVector(lower->topNodes), ToVector(upper->cornerNodes));
    for (long n : ToVector(lower->topNodes))
        EXPECT_GT(n, 1);
    // 1 source + 8 corners.
    EXPECT_EQ(m.NodeCount(), 9);
}

TEST(WriteNetlistTest, SideBySideShareNodesAndGapsDoNot)
{
    struct Case
    {
        const char* name;
        double secondX;
        int nodes;
        int sharedCorners;
    };
    const Case cases[] = {{"Touching", 1.0, 6, 2}, {"Gap", 1.5, 8, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        TLayer* a = AddBlock(m, {0, 0, 0}, {1, 1, 1}, "");
        TLayer* b = AddBlock(m, {c.secondX, 0, 0}, {1, 1, 1}, "");
        Write(m);
        EXPECT_EQ(m.NodeCount(), c.nodes);
        std::vector<long> na = ToVector(a->cornerNodes);
        std::vector<long> nb = ToVector(b->cornerNodes);
        std::sort(na.begin(), na.end());
        std::sort(nb.begin(), nb.end());
        std::vector<long> common;
        std::set_intersection(na.begin(), na.end(), nb.begin(), nb.end(),
                              std::back_inserter(common));
        EXPECT_EQ(static_cast<int>(common.size()), c.sharedCorners);
    }
}

TEST(WriteNetlistTest, ElementBelowTheTopHasNoAmbientFace)
{
    // A plate with a small block on it: the plate does not reach the highest cell layer, so no
    // edge of the plate runs to ground; only the block's four top corners do.
    TModel m;
    TLayer* plate = AddBlock(m, {0, 0, 0}, {3, 3, 1}, "1");
    AddBlock(m, {1, 1, 1}, {1, 1, 1}, "");
    const std::string text = Write(m);
    int toGround = 0;
    for (const std::string& r : LinesStartingWith(text, 'R'))
        if (Fields(r)[1] == "0")
            ++toGround;
    EXPECT_EQ(toGround, 4);
    for (long n : ToVector(plate->topNodes))
        EXPECT_NE(n, 0);
    EXPECT_EQ(plate->topNodes.GetCount(), 16);
}

// What the last netlist left for the result readers and the drawing code: the node count and
// the node lists of every element.
struct Numbering
{
    long nodes;
    std::vector<std::vector<long>> corners, tops;

    explicit Numbering(const TModel& m) : nodes(m.NodeCount())
    {
        for (int i = 0; i < m.GetElementCount(); ++i)
        {
            corners.push_back(ToVector(m.GetElement(i)->cornerNodes));
            tops.push_back(ToVector(m.GetElement(i)->topNodes));
        }
    }
    bool operator==(const Numbering& o) const
    {
        return nodes == o.nodes && corners == o.corners && tops == o.tops;
    }
};

// A refused netlist writes nothing, returns the node count 0 and leaves the numbering of the
// netlist before it, which loaded results are read against, as it was.
TEST(WriteNetlistTest, FailuresWriteNothingAndKeepTheLastNumbering)
{
    struct Case
    {
        const char* what;
        void (*breakModel)(TModel&);
        int result;
    };
    const Case cases[] = {
        {"overlap", [](TModel& m) { m.GetElement(1)->position.Set(0.5, 0, 0); }, 8},
        {"mesh", [](TModel& m) { m.splitX = 300; }, 7}, // more than 255 lines
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        AddBlock(m, {0, 0, 0}, {1, 1, 1}, "1");
        AddBlock(m, {1, 0, 0}, {1, 1, 1}, "1");
        Write(m);
        const Numbering before(m);
        ASSERT_GT(before.nodes, 0);

        c.breakModel(m);
        m.Rebuild();
        int result = -1;
        long n = -1;
        EXPECT_EQ(Write(m, false, &n, &result), "");
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(m.results.GetSourceCount(), 0);
        EXPECT_TRUE(Numbering(m) == before);
    }
}

// The simulator never reads a number that is not finite. A finite element 1e308 mm high, split
// three times without a spacing bound, gets finite lines, and with Lth 1 finite values. Each
// other row makes the values of one list, and only of that one, exceed a double: the Z edges
// (four times the cell's resistance, with Lth 0.25), the resistance along a cell 1e300 mm long
// (X) or wide (Y) and 0.02 mm thin of a poor conductor, the heat capacity of a cell of 1e400 mm^3,
// and the heat capacity of a cell of 1e400 mm^3. Such a model is refused like one that cannot be
// meshed: nothing is written, and the numbering of the netlist before stays. The feed weights of
// a lowest face whose area is beyond a double stay finite, where a tiny heat capacity keeps the
// cells' values finite too: that model is written.
TEST(WriteNetlistTest, NoNumberThatIsNotFinite)
{
    struct Case
    {
        const char* what;
        TVector3 dims;
        double lth, cth;
        const char* power;
        int splitZ;
        const char* notFinite; // the one list with a value that is not finite: X Y Z C G
    };
    // clang-format off
    const Case cases[] = {
        {"tall element, finite values",   {1, 1, 1e308},      1.0,  1.0,    "1", 3, ""},
        {"Z edges of a tall element",     {1, 1, 1e308},      0.25, 1.0,    "1", 3, "Z"},
        {"X edges of a long thin cell",   {1e300, 0.02, 0.02}, 1e-6, 1.0,   "1", 1, "X"},
        {"Y edges of a wide thin cell",   {0.02, 1e300, 0.02}, 1e-6, 1.0,   "1", 1, "Y"},
        {"capacitance of a huge cell",    {1e200, 1e200, 1},  0.25, 1.0,    "",  1, "C"},
        {"feeds of a huge lowest face",   {1.5e154, 2e154, 1}, 0.25, 1e-300, "1", 1, ""},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        m.grid.maxSpacing.Set(0, 0, 0);
        TLayer* e = AddBlock(m, {0, 0, 0}, {1, 1, 1}, c.power);
        Write(m);
        const Numbering before(m);

        m.splitZ = c.splitZ;
        e->dimensions = c.dims;
        e->Lth = c.lth;
        e->Cth = c.cth;
        ASSERT_TRUE(m.Rebuild());
        // The row's list, and no other, holds a value that is not finite.
        {
            TNetwork net;
            BuildNetwork(m, net);
            std::string notFinite;
            const std::pair<const char*, const TBranchList*> lists[] = {
                {"X", &net.rx}, {"Y", &net.ry}, {"Z", &net.rz}, {"C", &net.cap}, {"G", &net.feed}};
            for (const auto& list : lists)
                for (const TBranch* b = list.second->head; b != nullptr; b = b->next)
                    if (!std::isfinite(b->value))
                    {
                        notFinite += list.first;
                        break;
                    }
            ASSERT_EQ(notFinite, c.notFinite);
        }

        int result = -1;
        long n = -1;
        const std::string text = Write(m, false, &n, &result);
        if (*c.notFinite != '\0')
        {
            EXPECT_EQ(result, 7);
            EXPECT_EQ(text, "");
            EXPECT_EQ(n, 0);
            EXPECT_TRUE(Numbering(m) == before);
            continue;
        }
        EXPECT_EQ(result, 0);
        EXPECT_GT(n, 0);
        for (const std::string& l : Lines(text))
        {
            if (l.empty() || (l[0] != 'R' && l[0] != 'C' && l[0] != 'G') ||
                l.compare(0, 2, "RV") == 0)
                continue;
            const std::vector<std::string> f = Fields(l);
            ASSERT_FALSE(f.empty()) << l;
            char* end = nullptr;
            const double value = std::strtod(f.back().c_str(), &end);
            EXPECT_EQ(*end, '\0') << l;
            EXPECT_TRUE(std::isfinite(value)) << l;
        }
    }
}

// The simulator never reads a resistance or a heat capacity of 0 either: the model's value is then
// below the smallest double, not 0, and such a model is refused as one with a value beyond a
// double's range. Edges shared by two cells take their resistances in parallel without forming
// 1 / R, which overflows for a resistance below about 1e-308: the Z edges of an aluminium sheet
// 1e155 x 1e155 x 0.01 split in two on X are 3.37553e-311 each and half of that where the halves
// share them, all written, as are the values of a plate 10 x 10 x 1. A cell's values are formed
// without a step beyond the normal doubles either: with a heat capacity and a density of 1, the
// sheet's corners hold up to 1.25e307 J/K although 1e155 x 5e154 overflows, and the resistance
// 1e10 / 1e30 / 1e300 / 1e-30 keeps its digits although 1e-320 is below the normal doubles.
// A cube 1e-110 wide has a heat capacity of 1e-330, which is 0: refused. So is a resistance of 0
// along one axis alone: a slice 1e-170 thin across 1e85 x 1e85 has a heat capacity of 1 and
// resistances of 4e170 along its faces, but 4e-340, which is 0, across it. An edge that a cell with
// a resistance of 0 stamped first keeps its 0 when the next cell adds its own: in an element
// 1e160 x 1e160 x 1e-10, whose wide cell has 0 on its Z edges, the narrow cell beside it (a line
// at x = 1 from a block elsewhere) shares two of them. A feed weight of 0 (a corner whose share of
// the power is below the smallest double) is written: it carries nothing, and the element's power
// goes in through its other corners.
TEST(WriteNetlistTest, NoResistanceOrCapacitanceOfZero)
{
    struct Case
    {
        const char* what;
        void (*build)(TModel&);
        int zeroValues;        // resistances and capacitances of 0 in the network
        const char* zeroLists; // the lists that hold them
        int zeroFeeds;         // feed weights of 0 in the network
        bool written;          // else refused like a model that cannot be meshed
        const char* leastR;    // the smallest resistance written, as written
    };
    const Case cases[] = {
        {"plate 10 x 10 x 1, split in two on X",
         [](TModel& m)
         {
             m.splitX = 2;
             AddBlock(m, {0, 0, 0}, {10, 10, 1}, "1", 0.237, 897, 2.7e-6);
         },
         0, "", 0, true, "0.168776"},
        {"sheet 1e155 x 1e155 x 0.01, split in two on X",
         [](TModel& m)
         {
             m.splitX = 2;
             AddBlock(m, {0, 0, 0}, {1e155, 1e155, 0.01}, "1", 0.237, 897, 2.7e-6);
         },
         0, "", 0, true, "1.68776e-311"},
        {"sheet of unit heat capacity and density",
         [](TModel& m)
         {
             m.splitX = 2;
             AddBlock(m, {0, 0, 0}, {1e155, 1e155, 0.01}, "1");
         },
         0, "", 0, true, "1.6e-311"},
        {"a resistance whose quotients fall below the normal doubles on the way",
         [](TModel& m) {
             AddBlock(m, {0, 0, 0}, {1e10, 1e30, 1e300}, "1", 1e-30, 1e-50);
         },
         0, "", 0, true, "4e-290"},
        {"cube 1e-110",
         [](TModel& m) {
             AddBlock(m, {0, 0, 0}, {1e-110, 1e-110, 1e-110}, "1");
         },
         4, "C", 0, false, ""},
        {"slice 1e-170 x 1e85 x 1e85",
         [](TModel& m) {
             AddBlock(m, {0, 0, 0}, {1e-170, 1e85, 1e85}, "1");
         },
         2, "X", 0, false, ""},
        {"slice 1e85 x 1e-170 x 1e85",
         [](TModel& m) {
             AddBlock(m, {0, 0, 0}, {1e85, 1e-170, 1e85}, "1");
         },
         2, "Y", 0, false, ""},
        {"a 0 stamped first stays",
         [](TModel& m)
         {
             AddBlock(m, {0, 0, 0}, {1e160, 1e160, 1e-10}, "", 0.25, 1e-30);
             AddBlock(m, {0, 2e160, 0}, {1, 1e160, 1e-10}, "", 0.25, 1e-30);
         },
         4, "Z", 0, false, ""},
        {"feed weight of 0",
         [](TModel& m)
         {
             AddBlock(m, {0, 0, 0}, {1e160, 1e160, 1e20}, "1", 0.25, 1e-40);
             AddBlock(m, {0, 2e160, 0}, {1e-5, 1e160, 1e20}, "", 0.25, 1e-40);
             AddBlock(m, {2e160, 0, 0}, {1e160, 1e-5, 1e20}, "", 0.25, 1e-40);
         },
         0, "", 1, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        // No bound on the spacing, and a tolerance that leaves the thinnest element its cells.
        m.grid.maxSpacing.Set(0, 0, 0);
        m.grid.tolerance = 0.0;
        // A netlist before, whose numbering a refused one keeps.
        AddBlock(m, {0, 0, 0}, {1, 1, 1}, "1");
        Write(m);
        const long nodesBefore = m.NodeCount();
        ASSERT_GT(nodesBefore, 0);
        m.RemoveElementAt(0);

        c.build(m);
        ASSERT_TRUE(m.Rebuild());
        {
            TNetwork net;
            BuildNetwork(m, net);
            int zeroValues = 0;
            std::string zeroLists;
            const std::pair<const char*, const TBranchList*> lists[] = {
                {"X", &net.rx}, {"Y", &net.ry}, {"Z", &net.rz}, {"C", &net.cap}};
            for (const auto& list : lists)
            {
                const int before = zeroValues;
                for (const TBranch* b = list.second->head; b != nullptr; b = b->next)
                {
                    EXPECT_TRUE(std::isfinite(b->value));
                    zeroValues += b->value == 0.0;
                }
                if (zeroValues != before)
                    zeroLists += list.first;
            }
            int zeroFeeds = 0;
            for (const TBranch* b = net.feed.head; b != nullptr; b = b->next)
                zeroFeeds += b->value == 0.0;
            EXPECT_EQ(zeroValues, c.zeroValues);
            EXPECT_EQ(zeroLists, c.zeroLists);
            EXPECT_EQ(zeroFeeds, c.zeroFeeds);
        }

        int result = -1;
        long n = -1;
        const std::string text = Write(m, false, &n, &result);
        if (!c.written)
        {
            EXPECT_EQ(result, 7);
            EXPECT_EQ(text, "");
            EXPECT_EQ(n, 0);
            EXPECT_EQ(m.results.GetSourceCount(), 0);
            EXPECT_EQ(m.NodeCount(), nodesBefore);
            for (int i = 0; i < m.GetElementCount(); ++i)
                EXPECT_EQ(m.GetElement(i)->cornerNodes.GetCount(), 0);
            continue;
        }
        EXPECT_EQ(result, 0);
        double leastR = std::numeric_limits<double>::infinity();
        std::string leastRText;
        int zeroFeeds = 0;
        for (const char kind : {'R', 'C', 'G'})
            for (const std::string& l : LinesStartingWith(text, kind))
            {
                const std::string value = Fields(l).back();
                char* end = nullptr;
                const double v = std::strtod(value.c_str(), &end);
                EXPECT_EQ(*end, '\0') << l;
                EXPECT_TRUE(std::isfinite(v)) << l;
                if (kind == 'G')
                {
                    EXPECT_GE(v, 0.0) << l;
                    zeroFeeds += v == 0.0;
                    continue;
                }
                EXPECT_GT(v, 0.0) << l;
                if (kind == 'R' && v < leastR)
                {
                    leastR = v;
                    leastRText = value;
                }
            }
        EXPECT_EQ(zeroFeeds, c.zeroFeeds);
        if (*c.leastR != '\0')
        {
            EXPECT_EQ(leastRText, c.leastR);
        }
    }
}

TEST(WriteNetlistTest, SecondNetlistRenumbersFromScratch)
{
    TModel m;
    AddBlock(m, {0, 0, 0}, {1, 1, 1}, "1");
    const std::string first = Write(m);
    const std::string second = Write(m);
    EXPECT_EQ(first, second);
    EXPECT_EQ(m.NodeCount(), 5);
    EXPECT_EQ(m.GetElement(0)->cornerNodes.GetCount(), 4);
    EXPECT_EQ(m.results.GetSourceCount(), 1);
}

TEST(WriteNetlistTest, ValuesIgnoreTheStreamsLocaleAndFlags)
{
    TModel m;
    AddBlock(m, {0, 0, 0}, {1, 1, 1}, "1", 0.3, 1000.0, 1e-6);
    std::ostringstream plain;
    long n = 0;
    ASSERT_EQ(m.WriteNetlist(plain, &n, false), 0);

    // A stream with a decimal comma, fixed format, precision 2 and showpos writes the same.
    struct Comma : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };
    std::ostringstream odd;
    odd.imbue(std::locale(std::locale::classic(), new Comma));
    odd << std::fixed << std::showpos;
    odd.precision(2);
    ASSERT_EQ(m.WriteNetlist(odd, &n, false), 0);
    EXPECT_EQ(odd.str(), plain.str());
    EXPECT_NE(plain.str().find("R1 3 2 13.3333\n"), std::string::npos);
    EXPECT_NE(plain.str().find("C1 2 0 0.000125\n"), std::string::npos);
}

// Texts typed by the user cannot start a statement of their own: control characters go into
// the netlist as blanks.
TEST(WriteNetlistTest, ControlCharactersInTextsBecomeBlanks)
{
    TModel m;
    AddBlock(m, {0, 0, 0}, {1, 1, 1}, "PWL(0 1\n1 1)\r\n.control\tshell rm -rf x\x7f");
    m.timeRange = "100u 1\n.endc";
    m.options = "TRTOL=7\r\n.include /etc/passwd";
    const std::string text = Write(m);
    EXPECT_NE(text.find("V1 0 1 DC 0 PWL(0 1 1 1)  .control shell rm -rf x \n"), std::string::npos);
    EXPECT_NE(text.find("\n.tran 100u 1 .endc\n"), std::string::npos);
    EXPECT_NE(text.find("\n.options TRTOL=7  .include /etc/passwd\n.end\n"), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    for (const std::string& l : Lines(text))
    {
        SCOPED_TRACE(l);
        const bool known = l.empty() || l == "VEXAL NETZLISTE" || l == ".end" ||
                           l.compare(0, 6, ".tran ") == 0 || l.compare(0, 9, ".options ") == 0 ||
                           l.compare(0, 11, ".print tran") == 0 ||
                           std::string("VRCG").find(l[0]) != std::string::npos;
        EXPECT_TRUE(known);
    }
    EXPECT_EQ(NetlistText("a\x01"
                          "b\x1f"
                          "c\x7f"
                          "d\xe4"),
              "a b c d\xe4");
    // The model's own texts stay as typed.
    EXPECT_EQ(m.timeRange, "100u 1\n.endc");
}

// An element thinner than the grid tolerance on an axis covers no cell: it is not stamped, it
// keeps empty node lists, and it adds no node of its own.
TEST(WriteNetlistTest, ElementThinnerThanTheToleranceIsNotStamped)
{
    struct Case
    {
        const char* name;
        TVector3 pos;
        TVector3 dims;
    };
    // Thin elements lying on lines of the block, so the mesh is the block's own.
    const Case cases[] = {
        {"ThinInZOnTop", {0, 0, 1}, {1, 1, 0.005}},
        {"ThinInXOnSide", {1, 0, 0}, {0.004, 1, 1}},
        {"ThinInYOnSide", {0, 1, 0}, {1, 0.003, 1}},
    };
    TModel plain;
    AddBlock(plain, {0, 0, 0}, {1, 1, 1}, "1");
    const std::string expected = Write(plain);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        AddBlock(m, {0, 0, 0}, {1, 1, 1}, "1");
        TLayer* thin = AddBlock(m, c.pos, c.dims, "");
        long n = -1;
        EXPECT_EQ(Write(m, false, &n), expected);
        EXPECT_EQ(n, 5);
        EXPECT_EQ(thin->cornerNodes.GetCount(), 0);
        EXPECT_EQ(thin->topNodes.GetCount(), 0);
    }
}

TEST(WriteNetlistTest, ThinElementAboveTheModelDoesNotTakeTheAmbientFace)
{
    // The thin element adds the highest z cell layer; the block must still be the element that
    // reaches the top, or its heat would have no way to ambient.
    TModel m;
    TLayer* block = AddBlock(m, {0, 0, 0}, {1, 1, 1}, "1");
    TLayer* thin = AddBlock(m, {3, 0, 2}, {1, 1, 0.005}, "2");
    long n = -1;
    const std::string text = Write(m, false, &n);
    ASSERT_TRUE(m.meshed);
    EXPECT_GT(thin->lastZ, block->lastZ) << "the thin element lies on the highest cell layer";
    int toGround = 0;
    for (const std::string& r : LinesStartingWith(text, 'R'))
        if (Fields(r)[1] == "0")
            ++toGround;
    EXPECT_EQ(toGround, 4);
    EXPECT_EQ(ToVector(block->topNodes), (std::vector<long>{0, 0, 0, 0}));
    // A powered thin element keeps its source (node numbers 1..P stay the sources) but feeds
    // nothing: four feeds, all from the block's source.
    EXPECT_EQ(m.results.GetSourceCount(), 2);
    EXPECT_EQ(LinesStartingWith(text, 'G').size(), 4u);
    EXPECT_EQ(n, 2 + 4);
    EXPECT_EQ(thin->cornerNodes.GetCount(), 0);
}

// The ".print tran" lines name nodes 1..N, three to a line, the first right after the empty line.
// Elements thinner than the tolerance add only their source node, so node counts from four on
// can be had (a model of thin elements alone cannot be meshed).
TEST(WriteNetlistTest, PrintLinesFollowTheNodeCount)
{
    struct Case
    {
        const char* name;
        bool block;      // an unpowered one-cell block: four corner nodes
        int thinSources; // powered elements thinner than the tolerance: one node each
        const char* tail;
    };
    // clang-format off
    const Case cases[] = {
        {"FourNodes",  true,  0, ".tran 100u 1\n\n.print tran V(1) V(2) V(3)\n.print tran V(4)\n"
                                 ".end\n"},
        {"FiveNodes",  true,  1, ".tran 100u 1\n\n.print tran V(1) V(2) V(3)\n"
                                 ".print tran V(4) V(5)\n.end\n"},
        {"SixNodes",   true,  2, ".tran 100u 1\n\n.print tran V(1) V(2) V(3)\n"
                                 ".print tran V(4) V(5) V(6)\n.end\n"},
        {"SevenNodes", true,  3, ".tran 100u 1\n\n.print tran V(1) V(2) V(3)\n"
                                 ".print tran V(4) V(5) V(6)\n.print tran V(7)\n.end\n"},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        if (c.block)
            AddBlock(m, {0, 0, 0}, {1, 1, 1}, "");
        // On the block's top and two of its sides, so that the mesh stays the block's own.
        const TVector3 thin[][2] = {
            {{0, 0, 1}, {1, 1, 0.005}}, {{1, 0, 0}, {0.004, 1, 1}}, {{0, 1, 0}, {1, 0.003, 1}}};
        for (int k = 0; k < c.thinSources; ++k)
            AddBlock(m, thin[k][0], thin[k][1], "PWL(0 1 1 1)");
        long n = -1;
        const std::string text = Write(m, false, &n);
        EXPECT_EQ(n, (c.block ? 4 : 0) + c.thinSources);
        const std::size_t tran = text.find(".tran ");
        ASSERT_NE(tran, std::string::npos);
        EXPECT_EQ(text.substr(tran), c.tail);
    }
}

// A cell's resistance on an axis is length / (cross-section x conductivity), carried by its four
// edges along that axis at 4R each; its capacitance Cth x density x volume is shared out as C/8
// to its corners. Edges and corners shared by two cells of one element hold them in parallel.
TEST(WriteNetlistTest, BranchValuesFollowTheCellGeometry)
{
    struct Case
    {
        const char* name;
        TVector3 dims;
        int splitX;
        double lth, cth, density;
        std::map<std::string, int> resistors;  // value text -> number of R lines
        std::map<std::string, int> capacitors; // value text -> number of C lines
    };
    // One cell 2 x 3 x 4 at the top: Rx = 2 / 12 / 0.5, Ry = 3 / 8 / 0.5, Rz = 4 / 6 / 0.5; two
    // X and two Y edges on its lower face, four Z edges to ground; C / 8 = 2 * 0.25 * 24 / 8 at
    // its four lower corners.
    // Two cells 1 x 1 x 1 side by side on X (R = 1): the Y edge and the two Z edges on the
    // shared plane hold 4 || 4 = 2, the two shared lower corners 2 * C / 8.
    // clang-format off
    const Case cases[] = {
        {"OneOddCell", {2, 3, 4}, 1, 0.5, 2.0, 0.25,
         {{"1.33333", 2}, {"3", 2}, {"5.33333", 4}}, {{"1.5", 4}}},
        {"TwoCellsInParallel", {2, 1, 1}, 2, 1.0, 1.0, 1.0,
         {{"4", 10}, {"2", 3}}, {{"0.125", 4}, {"0.25", 2}}},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        AddBlock(m, {0, 0, 0}, c.dims, "", c.lth, c.cth, c.density);
        m.GridSpacing()->Set(c.dims.x, c.dims.y, c.dims.z);
        m.splitX = c.splitX;
        const std::string text = Write(m);
        std::map<std::string, int> resistors, capacitors;
        for (const std::string& l : LinesStartingWith(text, 'R'))
            ++resistors[Fields(l).back()];
        for (const std::string& l : LinesStartingWith(text, 'C'))
            ++capacitors[Fields(l).back()];
        EXPECT_EQ(resistors, c.resistors);
        EXPECT_EQ(capacitors, c.capacitors);
    }
}

// The power enters at the corners of the element's lowest face only, whatever its height, and
// only the highest face is at ambient.
TEST(WriteNetlistTest, PowerEntersAtTheLowestFaceAndLeavesAtTheTop)
{
    TModel m;
    TLayer* e = AddBlock(m, {0, 0, 0}, {1, 1, 2}, "1");
    const std::string text = Write(m);
    const int planes = e->lastZ - e->firstZ + 1;
    ASSERT_GE(planes, 2);
    const int perPlane = e->CornerCountX() * e->CornerCountY();
    ASSERT_EQ(e->cornerNodes.GetCount(), planes * perPlane);
    // The list runs from the top cell plane down: its last plane is the lowest face, its first
    // the plane under the ambient face.
    std::vector<std::string> lowest, top;
    for (int i = 0; i < perPlane; ++i)
    {
        top.push_back(std::to_string(e->cornerNodes[i]));
        lowest.push_back(std::to_string(e->cornerNodes[(planes - 1) * perPlane + i]));
    }
    std::vector<std::string> fed, grounded;
    for (const std::string& g : LinesStartingWith(text, 'G'))
        fed.push_back(Fields(g)[0]);
    for (const std::string& r : LinesStartingWith(text, 'R'))
        if (Fields(r)[1] == "0")
            grounded.push_back(Fields(r)[0]);
    std::sort(lowest.begin(), lowest.end());
    std::sort(top.begin(), top.end());
    std::sort(fed.begin(), fed.end());
    std::sort(grounded.begin(), grounded.end());
    EXPECT_EQ(fed, lowest);
    EXPECT_EQ(grounded, top);
    EXPECT_EQ(m.NodeCount(), 1 + planes * perPlane);
}
} // namespace
