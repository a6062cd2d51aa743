#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <random>

#include "model.h"

namespace
{
double& On(TVector3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// A box from start to end along the axis and from `across` to across + 1 on the other two.
TLayer* AddAlong(TModel& m, int axis, double start, double end, double across = 0.0)
{
    TLayer* e = m.AddElement();
    e->position.Set(across, across, across);
    e->dimensions.Set(1, 1, 1);
    On(e->position, axis) = start;
    On(e->dimensions, axis) = end - start;
    return e;
}

bool HasGap(const TModel& m, int axis, const TLayer* a, const TLayer* b, double limit)
{
    switch (axis)
    {
    case 0:
        return m.elements.HasGapX(a, b, limit);
    case 1:
        return m.elements.HasGapY(a, b, limit);
    default:
        return m.elements.HasGapZ(a, b, limit);
    }
}

void CloseGap(TModel& m, int axis, int a, int b, bool moveOthers)
{
    switch (axis)
    {
    case 0:
        m.elements.CloseGapX(a, b, moveOthers);
        break;
    case 1:
        m.elements.CloseGapY(a, b, moveOthers);
        break;
    default:
        m.elements.CloseGapZ(a, b, moveOthers);
        break;
    }
}

TVector3 Limits(double l)
{
    return TVector3(l, l, l);
}

const char* const kAxisName[] = {"X", "Y", "Z"};
} // namespace

TEST(GapSearchTest, HasGapOnEveryAxis)
{
    struct Case
    {
        const char* what;
        double aStart; // b runs from 0 to 10, a from aStart to 20
        double limit;
        bool gapAB, gapBA;
    } cases[] = {
        {"0.05 apart", 10.05, 0.1, true, false},
        {"within the tolerance", 10.005, 0.1, false, false},
        {"exactly the tolerance apart", 10.01, 0.1, false, false},
        {"beyond the limit", 10.2, 0.1, false, false},
        {"small overlap along the axis", 9.95, 0.1, true, false},
        {"touching", 10.0, 0.1, false, false},
        {"limit 0", 10.05, 0.0, false, false},
        {"negative limit", 10.05, -1.0, false, false},
    };
    for (int axis = 0; axis < 3; ++axis)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << kAxisName[axis] << ": " << c.what);
            TModel m;
            TLayer* a = AddAlong(m, axis, c.aStart, 20);
            TLayer* b = AddAlong(m, axis, 0, 10);
            EXPECT_EQ(HasGap(m, axis, a, b, c.limit), c.gapAB);
            EXPECT_EQ(HasGap(m, axis, b, a, c.limit), c.gapBA);
            // The other axes see no gap: the boxes overlap along this one.
            for (int other = 0; other < 3; ++other)
            {
                if (other != axis)
                {
                    EXPECT_FALSE(HasGap(m, other, a, b, c.limit));
                    EXPECT_FALSE(HasGap(m, other, b, a, c.limit));
                }
            }
        }
}

TEST(GapSearchTest, NoGapWithoutFacingOverlap)
{
    struct Case
    {
        const char* what;
        TVector3 aPos, aDim;
    } cases[] = {
        {"side by side in Y", TVector3(10.05, 2, 0), TVector3(10, 1, 1)},
        {"touching in Y", TVector3(10.05, 1, 0), TVector3(10, 1, 1)},
        {"overlap in Y below the tolerance", TVector3(10.05, 0.995, 0), TVector3(10, 1, 1)},
        {"apart in Z", TVector3(10.05, 0, 5), TVector3(10, 1, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        TLayer* a = m.AddElement();
        a->position = c.aPos;
        a->dimensions = c.aDim;
        TLayer* b = AddAlong(m, 0, 0, 10);
        EXPECT_FALSE(m.elements.HasGapX(a, b, 0.1));
        EXPECT_FALSE(m.elements.HasGapX(a, b, 100.0));
    }
}

TEST(GapSearchTest, ElementInBetweenHidesTheGap)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        SCOPED_TRACE(kAxisName[axis]);
        TModel m;
        TLayer* a = AddAlong(m, axis, 10.05, 20);
        TLayer* b = AddAlong(m, axis, 0, 10);
        TLayer* c = AddAlong(m, axis, 10.02, 10.03);
        EXPECT_FALSE(HasGap(m, axis, a, b, 0.1));
        EXPECT_TRUE(HasGap(m, axis, c, b, 0.1));
        EXPECT_TRUE(HasGap(m, axis, a, c, 0.1));

        // An element between them that does not face both does not count.
        On(c->position, (axis + 1) % 3) = 5;
        EXPECT_TRUE(HasGap(m, axis, a, b, 0.1));
    }
}

TEST(GapSearchTest, MaskBitsFollowListOrder)
{
    struct Case
    {
        int axis;
        bool farFirst;
        int mask;
    } cases[] = {
        {0, true, 1}, {0, false, 2}, {1, true, 4}, {1, false, 8}, {2, true, 16}, {2, false, 32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << kAxisName[c.axis] << (c.farFirst ? " a first" : " b first"));
        TModel m;
        if (c.farFirst)
        {
            AddAlong(m, c.axis, 10.05, 20);
            AddAlong(m, c.axis, 0, 10);
        }
        else
        {
            AddAlong(m, c.axis, 0, 10);
            AddAlong(m, c.axis, 10.05, 20);
        }
        int i = 0, j = 0;
        EXPECT_EQ(m.FindGap(i, j, Limits(0.1)), c.mask);
        EXPECT_EQ(i, 0);
        EXPECT_EQ(j, 1);
        EXPECT_EQ(m.FindGap(i, j, Limits(0.1)), 0);
    }
}

TEST(GapSearchTest, LimitsArePerAxis)
{
    TModel m;
    AddAlong(m, 1, 10.05, 20);
    AddAlong(m, 1, 0, 10);
    int i = 0, j = 0;
    EXPECT_EQ(m.FindGap(i, j, TVector3(0.1, 0.01, 0.1)), 0);
    i = j = 0;
    EXPECT_EQ(m.FindGap(i, j, TVector3(0.0, 0.1, 0.0)), 4);
}

TEST(GapSearchTest, FindGapWalksPairsInRowOrder)
{
    // Four boxes in a row along X, each 0.05 after the one before: every neighbour pair has
    // a gap, pairs further apart do not (beyond the limit).
    TModel m;
    for (int k = 0; k < 4; ++k)
        AddAlong(m, 0, k * 1.05, k * 1.05 + 1);
    const struct
    {
        int i, j, mask;
    } want[] = {{0, 1, 2}, {1, 2, 2}, {2, 3, 2}};
    int i = 0, j = 0;
    for (const auto& w : want)
    {
        SCOPED_TRACE(testing::Message() << w.i << "," << w.j);
        EXPECT_EQ(m.FindGap(i, j, Limits(0.1)), w.mask);
        EXPECT_EQ(i, w.i);
        EXPECT_EQ(j, w.j);
    }
    EXPECT_EQ(m.FindGap(i, j, Limits(0.1)), 0);
    EXPECT_EQ(i, 4);

    // Pairs without a gap are passed over: after (0, 1) the search goes through (0, 2),
    // (0, 3), (1, 2) and (1, 3) and stops at (2, 3).
    TModel n;
    AddAlong(n, 0, 0, 1);
    AddAlong(n, 0, 1.05, 2);
    AddAlong(n, 0, 1.05, 2, 5); // also after element 0, but not facing it
    AddAlong(n, 0, 2.05, 3, 5);
    i = j = 0;
    EXPECT_EQ(n.FindGap(i, j, Limits(0.1)), 2);
    EXPECT_EQ(j, 1);
    EXPECT_EQ(n.FindGap(i, j, Limits(0.1)), 2);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(j, 3);
}

TEST(GapSearchTest, FindGapWithFewElementsOrOddIndices)
{
    struct Case
    {
        const char* what;
        int elements;
        int i, j;
        int mask;
    } cases[] = {
        {"no element", 0, 0, 0, 0},
        {"one element", 1, 0, 0, 0},
        {"two elements", 2, 0, 0, 1},
        {"start past the only pair", 2, 0, 1, 0},
        {"negative indices", 2, -5, -7, 1},
        {"j before i", 2, 0, -1, 1},
        {"indices beyond the list", 2, 9, 9, 0},
        {"j at the int limit", 2, 0, INT_MAX, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        if (c.elements > 0)
            AddAlong(m, 0, 10.05, 20);
        if (c.elements > 1)
            AddAlong(m, 0, 0, 10);
        int i = c.i, j = c.j;
        EXPECT_EQ(m.FindGap(i, j, Limits(0.1)), c.mask);
    }
}

TEST(GapSearchTest, CloseGapMovesFarElementOnly)
{
    struct Case
    {
        double aStart;
    } cases[] = {{10.05}, {9.95}};
    for (int axis = 0; axis < 3; ++axis)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << kAxisName[axis] << " from " << c.aStart);
            TModel m;
            TLayer* a = AddAlong(m, axis, c.aStart, 20);
            TLayer* b = AddAlong(m, axis, 0, 10);
            TLayer* beyond = AddAlong(m, axis, 30, 31);
            CloseGap(m, axis, 0, 1, false);
            EXPECT_NEAR(On(a->position, axis), 10.0, 1e-12);
            EXPECT_EQ(On(a->dimensions, axis), 20 - c.aStart);
            EXPECT_EQ(On(b->position, axis), 0.0);
            EXPECT_EQ(On(beyond->position, axis), 30.0);
            for (int other = 0; other < 3; ++other)
            {
                if (other != axis)
                {
                    EXPECT_EQ(On(a->position, other), 0.0);
                }
            }
        }
}

TEST(GapSearchTest, CloseGapMovingOthers)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        SCOPED_TRACE(kAxisName[axis]);
        TModel m;
        TLayer* a = AddAlong(m, axis, 10.05, 20);
        TLayer* b = AddAlong(m, axis, 0, 10);
        TLayer* beyond = AddAlong(m, axis, 30, 31, 7);
        TLayer* level = AddAlong(m, axis, 10.05, 11, 7); // starts exactly where a starts
        TLayer* before = AddAlong(m, axis, -5, -4, 7);
        TLayer* inside = AddAlong(m, axis, 10.04, 10.045, 7);
        CloseGap(m, axis, 0, 1, true);
        EXPECT_NEAR(On(a->position, axis), 10.0, 1e-12);
        EXPECT_NEAR(On(beyond->position, axis), 29.95, 1e-12);
        EXPECT_NEAR(On(level->position, axis), 10.0, 1e-12);
        EXPECT_EQ(On(before->position, axis), -5.0);
        EXPECT_EQ(On(inside->position, axis), 10.04);
        EXPECT_EQ(On(b->position, axis), 0.0);
        for (int other = 0; other < 3; ++other)
        {
            if (other != axis)
            {
                EXPECT_EQ(On(beyond->position, other), 7.0);
            }
        }
    }
}

TEST(GapSearchTest, ArrayCopyMovesItsMaster)
{
    struct Case
    {
        bool moveOthers;
        double masterX, bX;
    } cases[] = {
        {false, -0.05, 2.0}, // the copy lands on b's end after expansion
        {true, -0.05, 1.95}, // b starts beyond the master's start, so it moves as well
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.moveOthers ? "moving others" : "alone");
        TModel m;
        TLayer* r = AddAlong(m, 0, 0, 1);
        r->countX = 2;
        r->distance.Set(5, 0, 0);
        TLayer* b = AddAlong(m, 0, 2, 4.95);
        m.elements.ExpandArrays();
        ASSERT_EQ(m.GetElementCount(), 3);
        TLayer* copy = m.GetElement(2);
        ASSERT_EQ(copy->master, r);
        ASSERT_TRUE(m.elements.HasGapX(copy, b, 0.1));
        m.elements.CloseGapX(2, 1, c.moveOthers);
        EXPECT_NEAR(r->position.x, c.masterX, 1e-12);
        EXPECT_NEAR(b->position.x, c.bX, 1e-12);
        m.elements.ExpandArrays();
        EXPECT_NEAR(m.GetElement(2)->position.x, 4.95, 1e-12);
    }
}

TEST(GapSearchTest, ShiftByAxisAndBound)
{
    TModel m;
    TLayer* e[3];
    for (int k = 0; k < 3; ++k)
    {
        e[k] = m.AddElement();
        e[k]->position.Set(k, k, k);
    }
    m.elements.Shift(TVector3(10, 0, -1), TVector3(1, -100, 2));
    const TVector3 want[] = {TVector3(0, 0, 0), TVector3(11, 1, 1), TVector3(12, 2, 1)};
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(e[k]->position, want[k]);
    }

    // The bound may be an element's own position: it is read once, before anything moves.
    TModel n;
    TLayer* p = n.AddElement();
    TLayer* q = n.AddElement();
    p->position.Set(1, 0, 0);
    q->position.Set(1.5, 0, 0);
    n.elements.Shift(TVector3(1, 0, 0), p->position);
    EXPECT_EQ(p->position.x, 2.0);
    EXPECT_EQ(q->position.x, 2.5);
}

TEST(GapSearchTest, CloseGapBothDirectionsAndAxes)
{
    // j lies 0.05 beyond i on X and 0.03 below i on Z.
    TModel m;
    TLayer* i = m.AddElement();
    i->position.Set(0, 0, 1.03);
    i->dimensions.Set(10, 1, 1);
    TLayer* j = m.AddElement();
    j->position.Set(10.05, 0, 0);
    j->dimensions.Set(10, 1, 1);
    // They do not face each other on either axis yet: j overlaps i in Y only.
    int a = 0, b = 0;
    EXPECT_EQ(m.FindGap(a, b, Limits(0.1)), 0);

    // Make them face on Z too and stack j below i on Z with overlap on X.
    j->position.Set(5, 0, 0);
    a = b = 0;
    EXPECT_EQ(m.FindGap(a, b, Limits(0.1)), 16);
    m.CloseGap(0, 1, Limits(0.1), false);
    EXPECT_NEAR(i->position.z, 1.0, 1e-12);
    EXPECT_EQ(j->position, TVector3(5, 0, 0));
    a = b = 0;
    EXPECT_EQ(m.FindGap(a, b, Limits(0.1)), 0);

    // Reverse direction: j (second) is the far element.
    TModel n;
    TLayer* p = AddAlong(n, 1, 0, 10);
    TLayer* q = AddAlong(n, 1, 10.05, 20);
    n.CloseGap(0, 1, Limits(0.1), false);
    EXPECT_EQ(p->position.y, 0.0);
    EXPECT_NEAR(q->position.y, 10.0, 1e-12);

    // Out-of-range indices change nothing.
    n.CloseGap(-1, 1, Limits(0.1), true);
    n.CloseGap(0, 2, Limits(0.1), true);
    EXPECT_NEAR(q->position.y, 10.0, 1e-12);
}

TEST(GapSearchTest, LaterStepSeesEarlierClose)
{
    // i overlaps j by 0.05 on X and on Y: a gap on both axes. Closing X moves i to touch j on
    // X, so they no longer overlap on X and the Y test that follows finds no gap.
    TModel m;
    TLayer* i = m.AddElement();
    i->position.Set(9.95, 9.95, 0);
    i->dimensions.Set(10, 10, 1);
    TLayer* j = m.AddElement();
    j->dimensions.Set(10, 10, 1);
    int a = 0, b = 0;
    EXPECT_EQ(m.FindGap(a, b, Limits(0.1)), 1 | 4);
    m.CloseGap(0, 1, Limits(0.1), false);
    EXPECT_NEAR(i->position.x, 10.0, 1e-12);
    EXPECT_EQ(i->position.y, 9.95);
    EXPECT_EQ(j->position, TVector3(0, 0, 0));
}

namespace
{
// The pair search as the plain walk over every pair in row order, each pair given the six gap
// tests; kept here as the reference that TModel::FindGap must match.
int PlainFindGap(const TModel& m, int& i, int& j, const TVector3& limits)
{
    const int n = m.GetElementCount();
    if (i < 0)
        i = 0;
    if (j < i)
        j = i;
    if (j > n)
        j = n;
    while (i < n)
    {
        for (++j; j < n; ++j)
        {
            const TLayer* a = m.GetElement(i);
            const TLayer* b = m.GetElement(j);
            int mask = 0;
            mask |= m.elements.HasGapX(a, b, limits.x) ? 1 : 0;
            mask |= m.elements.HasGapX(b, a, limits.x) ? 2 : 0;
            mask |= m.elements.HasGapY(a, b, limits.y) ? 4 : 0;
            mask |= m.elements.HasGapY(b, a, limits.y) ? 8 : 0;
            mask |= m.elements.HasGapZ(a, b, limits.z) ? 16 : 0;
            mask |= m.elements.HasGapZ(b, a, limits.z) ? 32 : 0;
            if (mask != 0)
                return mask;
        }
        ++i;
        j = i;
    }
    return 0;
}

// A coordinate on a lattice of 0.5, often moved by a small distance around the limits.
double GapCoordinate(std::mt19937& random)
{
    const double moves[] = {0.0, 0.0, 0.0, 0.05, -0.05, 0.005, 0.1, 0.15, 0.01, -0.02};
    return 0.5 * static_cast<int>(random() % 10) + moves[random() % 10];
}
} // namespace

// Random models walked as the small-distance dialog walks them (with a gap closed now and then):
// every call answers the same pair and mask as the plain walk over all pairs.
TEST(GapSearchTest, FindGapEqualsThePlainWalkOnRandomModels)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const TVector3 limitSets[] = {Limits(0.1),           TVector3(0.1, 0.0, 0.3),
                                  TVector3(-1, 0.06, 1), TVector3(nan, 0.1, -0.0),
                                  Limits(0.0),           TVector3(inf, 0.1, 0.1)};
    const double tolerances[] = {0.01, 0.0, 0.02, -0.01};
    std::mt19937 random(4242u);
    int found = 0;
    for (int round = 0; round < 1500; ++round)
    {
        SCOPED_TRACE(round);
        TModel m;
        m.grid.tolerance = tolerances[round % 4];
        const int n = 2 + static_cast<int>(random() % 40);
        for (int k = 0; k < n; ++k)
        {
            TLayer* e = m.AddElement();
            e->position.Set(GapCoordinate(random), GapCoordinate(random), GapCoordinate(random));
            const double sizes[] = {0.5, 1.0, 0.45, 0.55, 0.0, 0.03};
            e->dimensions.Set(sizes[random() % 6], sizes[random() % 6], sizes[random() % 6]);
            if (round % 5 == 0 && k < 3)
            {
                e->countX = 1 + static_cast<int>(random() % 3);
                e->countZ = 1 + static_cast<int>(random() % 2);
                e->distance.Set(e->dimensions.x + 0.05, 0, e->dimensions.z + 0.05);
            }
        }
        if (round % 4 == 1)
            m.elements.ExpandArrays();
        if (round % 11 == 0)
        {
            m.GetElement(0)->position.x = nan;
            m.GetElement(1)->dimensions.y = inf;
        }
        const TVector3 limits = limitSets[round % 6];

        int i = static_cast<int>(random() % 3) - 1, j = static_cast<int>(random() % 4) - 1;
        int pi = i, pj = j;
        for (int call = 0; call < 200; ++call)
        {
            const int expected = PlainFindGap(m, pi, pj, limits);
            const int mask = m.FindGap(i, j, limits);
            ASSERT_EQ(mask, expected) << "call " << call;
            ASSERT_EQ(i, pi) << "call " << call;
            ASSERT_EQ(j, pj) << "call " << call;
            if (mask == 0)
                break;
            ++found;
            if (random() % 3 == 0)
                m.CloseGap(i, j, limits, random() % 2 == 0);
        }
    }
    EXPECT_GT(found, 3000);
}
