// The painter's sort and the overlap check against the plain forms they replace: the bubble sort
// over the in-front test and the test of every pair, both written in the test support from the
// rule and not taken from the program, on many random models and on small lists whose order is
// written out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model.h"
#include "painter_order.h"
#include "painter_reference.h"

using vexal_test::Axis;
using vexal_test::BubbleSorted;
using vexal_test::InFrontByRule;
using vexal_test::OverlapByRule;

namespace
{
// The overlap check as a test of every pair: the marks it sets, in list order.
std::vector<bool> PairwiseMarks(const TLayerList& list, bool* any)
{
    std::vector<bool> marks(static_cast<std::size_t>(list.count), false);
    *any = false;
    for (int i = 0; i < list.count; ++i)
        for (int j = i + 1; j < list.count; ++j)
        {
            const TLayer* a = list.items[i];
            const TLayer* b = list.items[j];
            if ((OverlapByRule(a, b, Axis::X) && OverlapByRule(a, b, Axis::Y) &&
                 OverlapByRule(a, b, Axis::Z)) ||
                a->position == b->position)
            {
                marks[static_cast<std::size_t>(i)] = true;
                marks[static_cast<std::size_t>(j)] = true;
                *any = true;
            }
        }
    return marks;
}

class RandomModels
{
public:
    explicit RandomModels(unsigned seed) : m_random(seed) {}

    // A coordinate on a coarse lattice, often moved by about the tolerance.
    double Coordinate(double t)
    {
        double c = 0.5 * Pick(12);
        switch (Pick(8))
        {
        case 0:
            c += t;
            break;
        case 1:
            c -= t;
            break;
        case 2:
            c += t * 0.5;
            break;
        case 3:
            c += std::nextafter(t, 1.0);
            break;
        default:
            break;
        }
        return c;
    }
    double Size(double t)
    {
        switch (Pick(10))
        {
        case 0:
            return 0.0;
        case 1:
            return -0.5;
        case 2:
            return t;
        default:
            return 0.5 * (1 + Pick(4));
        }
    }
    int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    // Boxes anywhere, of any size (some empty or turned inside out), some sharing positions.
    void Scatter(TModel& m, int n)
    {
        const double t = m.grid.tolerance;
        for (int i = 0; i < n; ++i)
        {
            TLayer* e = m.AddElement();
            e->name = "s" + std::to_string(i);
            if (i > 0 && Pick(8) == 0)
                e->position = m.GetElement(Pick(i))->position;
            else
                e->position.Set(Coordinate(t), Coordinate(t), Coordinate(t));
            e->dimensions.Set(Size(t), Size(t), Size(t));
        }
    }

    // Arrays of equal boxes, touching, apart or overlapping, beside a few boxes of their own.
    void Arrays(TModel& m)
    {
        const double t = m.grid.tolerance;
        const int primaries = 1 + Pick(3);
        for (int p = 0; p < primaries; ++p)
        {
            TLayer* e = m.AddElement();
            e->name = "a" + std::to_string(p);
            e->position.Set(20.0 * p + Pick(3), Coordinate(t), Coordinate(t));
            e->dimensions.Set(1 + Pick(2), 1, 0.5 * (1 + Pick(2)));
            e->countX = 1 + Pick(4);
            e->countY = 1 + Pick(4);
            e->countZ = 1 + Pick(3);
            const double pitch[] = {e->dimensions.x, e->dimensions.x + 0.5,
                                    e->dimensions.x + t * 0.5, e->dimensions.x - 3 * t};
            e->distance.Set(pitch[Pick(4)], 1.0 + 0.5 * Pick(3), e->dimensions.z + 0.25 * Pick(2));
        }
        for (int k = Pick(3); k > 0; --k)
        {
            TLayer* e = m.AddElement();
            e->name = "x" + std::to_string(k);
            e->position.Set(Coordinate(t), Coordinate(t), Coordinate(t) - 4);
            e->dimensions.Set(Size(t), Size(t), Size(t));
        }
        m.elements.ExpandArrays();
    }

    // Stacked layers: equal z ranges per layer, boxes side by side within a layer.
    void Layers(TModel& m)
    {
        const int layers = 1 + Pick(4);
        double z = 0.0;
        for (int l = 0; l < layers; ++l)
        {
            const double height = 0.5 * (1 + Pick(3));
            const int boxes = 1 + Pick(6);
            for (int b = 0; b < boxes; ++b)
            {
                TLayer* e = m.AddElement();
                e->name = "l" + std::to_string(l) + "." + std::to_string(b);
                e->position.Set(2.0 * Pick(5), 2.0 * Pick(5), z);
                e->dimensions.Set(1 + Pick(2), 1 + Pick(2), height);
            }
            z += height + (Pick(3) == 0 ? 0.5 : 0.0);
        }
    }

    // Interleaved arrays that chain on z or on y: the second array is moved by half a box on that
    // axis and lies between the boxes of the first on x; the pitch on the chained axis lets the
    // boxes touch, overlap by less than the tolerance or stand apart. A few loose boxes join.
    void Chains(TModel& m)
    {
        const double t = m.grid.tolerance;
        const bool onZ = Pick(2) == 0;
        for (int k = 0; k < 2; ++k)
        {
            TLayer* e = m.AddElement();
            e->name = "c" + std::to_string(k);
            e->position.Set(2.0 * k, onZ ? 0.0 : 0.5 * k, onZ ? 0.5 * k : 0.0);
            e->dimensions.Set(1, 1, 1);
            e->countX = 1 + Pick(3);
            e->countY = 1 + Pick(onZ ? 3 : 8);
            e->countZ = onZ ? 1 + Pick(8) : 1;
            const double pitch[] = {1.0, 1.0 + t, 1.0 - 0.5 * t, 1.5};
            e->distance.Set(4.0, onZ ? 2.0 : pitch[Pick(4)], pitch[Pick(4)]);
        }
        for (int k = Pick(4); k > 0; --k)
        {
            TLayer* e = m.AddElement();
            e->name = "x" + std::to_string(k);
            e->position.Set(Coordinate(t), Coordinate(t), Coordinate(t));
            e->dimensions.Set(Size(t), Size(t), Size(t));
        }
        m.elements.ExpandArrays();
    }

    // Boxes climbing on z by less than their height, each overlapping the next on z, at random
    // places on x and y: the in-front test passes to y (and x) between neighbours on the stair
    // and decides by z between the others, so that it runs in circles.
    void Stairs(TModel& m, int n)
    {
        const double t = m.grid.tolerance;
        for (int i = 0; i < n; ++i)
        {
            TLayer* e = m.AddElement();
            e->name = "z" + std::to_string(i);
            e->position.Set(Pick(4), 0.5 * Pick(12), 0.5 * i + (Pick(6) == 0 ? t : 0.0));
            e->dimensions.Set(1, 1 + 0.5 * Pick(3), Pick(8) == 0 ? Size(t) : 1.0);
        }
    }

    // Boxes on a lattice of two places per axis whose ends are moved by up to one and a half
    // tolerances: many start together on z, and their ends lie within a tolerance of each other
    // in every arrangement, inside each other or across.
    void Jitter(TModel& m, int n)
    {
        const double t = m.grid.tolerance;
        auto place = [this, t](double base) { return base + 0.5 * t * (Pick(7) - 3); };
        for (int i = 0; i < n; ++i)
        {
            TLayer* e = m.AddElement();
            e->name = "j" + std::to_string(i);
            e->position.Set(place(Pick(2)), place(Pick(2)), Pick(3) == 0 ? place(0) : 0.0);
            const double size = Pick(5) == 0 ? -1.0 : 1.0;
            e->dimensions.Set(place(size), place(size), place(size));
        }
    }

private:
    std::mt19937 m_random;
};

// Shuffles the list so that the sort has work to do.
void Shuffle(TModel& m, std::mt19937& random)
{
    for (int i = m.GetElementCount() - 1; i > 0; --i)
        m.elements.Swap(i, static_cast<int>(random() % static_cast<unsigned>(i + 1)));
}

// One random model of the three kinds in turn: scattered boxes (up to scatterMax of them), arrays
// and stacked layers.
void FillRandomModel(RandomModels& models, TModel& m, int round, int scatterMax)
{
    switch (round % 3)
    {
    case 0:
        models.Scatter(m, 2 + models.Pick(scatterMax));
        break;
    case 1:
        models.Arrays(m);
        break;
    default:
        models.Layers(m);
        break;
    }
}
} // namespace

TEST(PainterOrder, SortEqualsTheBubbleSortOnRandomModels)
{
    const double tolerances[] = {0.01, 0.0, 0.25, -0.01};
    RandomModels models(20240917u);
    std::mt19937 shuffle(77u);
    int byClasses = 0;
    for (int round = 0; round < 3000; ++round)
    {
        SCOPED_TRACE(round);
        TModel m;
        m.grid.tolerance = tolerances[round % 4];
        FillRandomModel(models, m, round, 40);
        Shuffle(m, shuffle);
        const std::vector<TLayer*> expected = BubbleSorted(m.elements);

        // Whether the sort by classes takes the list, on a copy of the order.
        std::vector<TLayer*> before(m.elements.items, m.elements.items + m.elements.count);
        if (SortByClasses(m.elements))
        {
            ++byClasses;
            ASSERT_EQ(std::vector<TLayer*>(m.elements.items, m.elements.items + m.elements.count),
                      expected);
        }
        else
        {
            ASSERT_EQ(std::vector<TLayer*>(m.elements.items, m.elements.items + m.elements.count),
                      before); // refused: the list is as it was
        }
        for (int i = 0; i < m.GetElementCount(); ++i)
            m.elements.items[i] = before[static_cast<std::size_t>(i)];
        m.elements.SortForDrawing();
        ASSERT_EQ(std::vector<TLayer*>(m.elements.items, m.elements.items + m.elements.count),
                  expected);
    }
    // Both ways were taken many times.
    EXPECT_GT(byClasses, 1000);
    EXPECT_LT(byClasses, 2800);
}

// The sort by the bubble sort's passes against the bubble sort itself, on lists of every kind:
// scattered boxes (ties, exact overlaps, empty and inside-out boxes), arrays, layers, chains,
// stairs that run in circles, boxes whose ends lie within a tolerance of each other, numbers that
// are not finite, tolerances of every sign, and elements of two models with different tolerances in
// one list.
TEST(PainterOrder, SortByPassesEqualsTheBubbleSortOnRandomLists)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double tolerances[] = {0.01, 0.0, 0.25, -0.01, 0.6, 1e-300, nan, inf, -inf};
    const double odd[] = {nan, inf, -inf, -0.0};
    RandomModels models(271828u);
    std::mt19937 shuffle(31u);
    int byPasses = 0;
    for (int round = 0; round < 3000; ++round)
    {
        SCOPED_TRACE(round);
        TModel other; // holds nothing once its elements have joined m's list
        TModel m;
        m.grid.tolerance = tolerances[round % 9];
        switch (round % 5)
        {
        case 0:
            models.Scatter(m, 2 + models.Pick(round % 50 == 0 ? 150 : 40));
            break;
        case 1:
            models.Chains(m);
            break;
        case 2:
            models.Stairs(m, 2 + models.Pick(round % 50 == 2 ? 150 : 30));
            break;
        case 3:
            if (round % 2 == 0)
                models.Jitter(m, 2 + models.Pick(30));
            else
                FillRandomModel(models, m, round / 10, 30);
            break;
        default:
            // Two models in one list: each pair is tested with its first element's tolerance.
            other.grid.tolerance = tolerances[(round / 5) % 9];
            models.Stairs(m, 1 + models.Pick(20));
            models.Scatter(other, 1 + models.Pick(20));
            models.Stairs(other, 1 + models.Pick(10));
            m.elements.TakeAll(other.elements);
            break;
        }
        if (round % 4 == 1)
        {
            // Numbers that are not finite, anywhere.
            for (int k = models.Pick(4); k >= 0; --k)
            {
                TLayer* e = m.GetElement(models.Pick(m.GetElementCount()));
                double* fields[] = {&e->position.x,   &e->position.y,   &e->position.z,
                                    &e->dimensions.x, &e->dimensions.y, &e->dimensions.z};
                *fields[models.Pick(6)] = odd[models.Pick(4)];
            }
        }
        if (round % 3 != 0)
            Shuffle(m, shuffle);
        const std::vector<TLayer*> before(m.elements.items, m.elements.items + m.elements.count);
        const std::vector<TLayer*> expected = BubbleSorted(m.elements);

        SortByPasses(m.elements);
        ASSERT_EQ(std::vector<TLayer*>(m.elements.items, m.elements.items + m.elements.count),
                  expected);

        std::copy(before.begin(), before.end(), m.elements.items);
        if (!SortByClasses(m.elements))
            ++byPasses;
        std::copy(before.begin(), before.end(), m.elements.items);
        m.elements.SortForDrawing();
        ASSERT_EQ(std::vector<TLayer*>(m.elements.items, m.elements.items + m.elements.count),
                  expected);
    }
    // Most lists are left to the passes.
    EXPECT_GT(byPasses, 1500);
}

// The program's in-front and overlap tests answer as the rule for every ordered pair, also where
// the bubble sort could not tell (elements that answer alike both ways), on scattered boxes,
// stairs and boxes whose ends lie within a tolerance of each other, with numbers that are not
// finite and tolerances of every sign.
TEST(PainterOrder, InFrontAndOverlapAnswerAsTheRuleForEveryPair)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double tolerances[] = {0.01, 0.0, 0.25, -0.01, 1e-300, nan, inf};
    const double odd[] = {nan, inf, -inf, -0.0};
    RandomModels models(1618033u);
    for (int round = 0; round < 600; ++round)
    {
        SCOPED_TRACE(round);
        TModel m;
        m.grid.tolerance = tolerances[round % 7];
        switch (round % 3)
        {
        case 0:
            models.Scatter(m, 2 + models.Pick(20));
            break;
        case 1:
            models.Stairs(m, 2 + models.Pick(20));
            break;
        default:
            models.Jitter(m, 2 + models.Pick(20));
            break;
        }
        if (round % 5 == 4)
        {
            TLayer* e = m.GetElement(models.Pick(m.GetElementCount()));
            double* fields[] = {&e->position.x,   &e->position.y,   &e->position.z,
                                &e->dimensions.x, &e->dimensions.y, &e->dimensions.z};
            *fields[models.Pick(6)] = odd[models.Pick(4)];
        }
        const TLayerList& list = m.elements;
        for (int i = 0; i < list.count; ++i)
            for (int j = 0; j < list.count; ++j)
            {
                const TLayer* a = list.items[i];
                const TLayer* b = list.items[j];
                ASSERT_EQ(list.InFront(a, b), InFrontByRule(a, b)) << a->name << ", " << b->name;
                ASSERT_EQ(list.OverlapX(a, b), OverlapByRule(a, b, Axis::X));
                ASSERT_EQ(list.OverlapY(a, b), OverlapByRule(a, b, Axis::Y));
                ASSERT_EQ(list.OverlapZ(a, b), OverlapByRule(a, b, Axis::Z));
            }
    }
}

// Small lists in which a tie decides: elements 0 thick on y end at the same y without
// overlapping there, elements 0 thick on z start at the same z without overlapping there, and the
// in-front test then goes on to the next axis instead of answering false both ways. Each list is
// in a strict order (every pair is told apart one way), so the bubble sort reaches it from every
// start. Those that chain on z (no classes) are sorted by the bubble sort's passes, those in
// layers by classes.
TEST(PainterOrder, TiesOnZAndOnTheYEndPassToTheNextAxis)
{
    struct Box
    {
        const char* name;
        TVector3 position, dimensions;
    };
    struct TieCase
    {
        const char* what;
        bool byClasses;
        std::vector<Box> boxes;
        std::vector<std::string> order; // back to front
    };
    // clang-format off
    const TieCase cases[] = {
        // Sheets in one layer, told apart by x; t overlaps them on z and ends further out on y,
        // u lies on top of them, overlaps t on z and lies beside it on x.
        {"sheets on y, chained on z", false,
         {{"s0", {0, 0, 0}, {1, 0, 1}}, {"s2", {2, 0, 0}, {1, 0, 1}}, {"s4", {4, 0, 0}, {1, 0, 1}},
          {"t", {10, 0, 0.5}, {1, 1, 1}}, {"u", {20, 0, 1}, {1, 1, 1}}},
         {"u", "s4", "s2", "s0", "t"}},
        // Plates side by side on y, told apart by their ends on y, or on x, told apart by x; q
        // overlaps them on z and ends further out on y, r overlaps q on z and lies above them.
        {"plates on z apart on y, chained on z", false,
         {{"p1", {0, 0, 0}, {1, 1, 0}}, {"p3", {0, 2, 0}, {1, 1, 0}}, {"p5", {0, 4, 0}, {1, 1, 0}},
          {"q", {0, 10, -0.5}, {1, 1, 1}}, {"r", {5, 10, 0.25}, {1, 1, 1}}},
         {"r", "p1", "p3", "p5", "q"}},
        {"plates on z apart on x, chained on z", false,
         {{"p0", {0, 0, 0}, {1, 1, 0}}, {"p2", {2, 0, 0}, {1, 1, 0}}, {"p4", {4, 0, 0}, {1, 1, 0}},
          {"q", {0, 10, -0.5}, {1, 1, 1}}, {"r", {5, 10, 0.25}, {1, 1, 1}}},
         {"r", "p4", "p2", "p0", "q"}},
        {"sheets on y, in layers", true,
         {{"s0", {0, 0, 0}, {1, 0, 1}}, {"s2", {2, 0, 0}, {1, 0, 1}}, {"s4", {4, 0, 0}, {1, 0, 1}},
          {"board", {0, -5, -1}, {10, 10, 1}}, {"lid", {0, -5, 1}, {10, 10, 1}}},
         {"lid", "s4", "s2", "s0", "board"}},
        {"plates on z apart on y, in layers", true,
         {{"p1", {0, 0, 0}, {1, 1, 0}}, {"p3", {0, 2, 0}, {1, 1, 0}}, {"p5", {0, 4, 0}, {1, 1, 0}},
          {"board", {0, -5, -1}, {10, 10, 1}}, {"lid", {0, -5, 1}, {10, 10, 1}}},
         {"lid", "p1", "p3", "p5", "board"}},
        {"plates on z apart on x, in layers", true,
         {{"p0", {0, 0, 0}, {1, 1, 0}}, {"p2", {2, 0, 0}, {1, 1, 0}}, {"p4", {4, 0, 0}, {1, 1, 0}},
          {"board", {0, -5, -1}, {10, 10, 1}}, {"lid", {0, -5, 1}, {10, 10, 1}}},
         {"lid", "p4", "p2", "p0", "board"}},
    };
    // clang-format on
    for (const TieCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        TModel m;
        for (const Box& box : c.boxes)
        {
            TLayer* e = m.AddElement();
            e->name = box.name;
            e->position = box.position;
            e->dimensions = box.dimensions;
        }
        TLayerList& list = m.elements;
        const auto names = [](const std::vector<TLayer*>& order)
        {
            std::vector<std::string> result;
            for (const TLayer* e : order)
                result.push_back(e->name);
            return result;
        };
        std::vector<TLayer*> start(list.items, list.items + list.count);
        std::sort(start.begin(), start.end());
        do
        {
            SCOPED_TRACE(::testing::PrintToString(names(start)));
            std::copy(start.begin(), start.end(), list.items);
            ASSERT_EQ(names(BubbleSorted(list)), c.order);
            EXPECT_EQ(SortByClasses(list), c.byClasses);
            std::copy(start.begin(), start.end(), list.items);
            list.SortForDrawing();
            ASSERT_EQ(names(std::vector<TLayer*>(list.items, list.items + list.count)), c.order);
        } while (std::next_permutation(start.begin(), start.end()));
    }
}

// Three cubes that stand in front of each other in a circle: a and b, and b and c, overlap on z
// and are told apart by their ends on y; a and c only touch on z, and c is lower. The order the
// bubble sort reaches depends on the order it starts from.
TEST(PainterOrder, CircleOfThreeSortsAsTheBubbleSortFromEveryStart)
{
    TModel m;
    TLayer* a = m.AddElement();
    a->position.Set(0, 10, 1);
    TLayer* b = m.AddElement();
    b->position.Set(0, 5, 0.5);
    TLayer* c = m.AddElement();
    c->position.Set(0, 0, 0);
    for (TLayer* e : {a, b, c})
        e->dimensions.Set(1, 1, 1);
    auto strictlyInFront = [](TLayer* x, TLayer* y)
    { return InFrontByRule(x, y) && !InFrontByRule(y, x); };
    ASSERT_TRUE(strictlyInFront(a, b));
    ASSERT_TRUE(strictlyInFront(b, c));
    ASSERT_TRUE(strictlyInFront(c, a));

    std::vector<TLayer*> start{a, b, c};
    std::sort(start.begin(), start.end());
    std::vector<std::vector<TLayer*>> results;
    do
    {
        std::copy(start.begin(), start.end(), m.elements.items);
        const std::vector<TLayer*> expected = BubbleSorted(m.elements);
        EXPECT_FALSE(SortByClasses(m.elements));
        m.elements.SortForDrawing();
        const std::vector<TLayer*> sorted(m.elements.items, m.elements.items + 3);
        EXPECT_EQ(sorted, expected);
        if (std::find(results.begin(), results.end(), sorted) == results.end())
            results.push_back(sorted);
    } while (std::next_permutation(start.begin(), start.end()));
    EXPECT_GT(results.size(), 1u);
}

// Two interleaved arrays of cubes, the second moved by half a cube on z (or on y, in one layer),
// chain on that axis: no classes, and the order is the bubble sort's, from the order of the
// expansion, reversed, or shuffled.
TEST(PainterOrder, InterleavedArraysThatChainSortAsTheBubbleSort)
{
    struct ChainCase
    {
        const char* name;
        double dy, dz; // the second array's shift on y and z
        int nx, ny, nz;
        double pitchY;
    };
    // clang-format off
    const ChainCase cases[] = {
        {"ChainOnZ", 0.0, 0.5, 3, 4,  8, 2.0},
        {"ChainOnY", 0.5, 0.0, 3, 16, 1, 1.0},
    };
    // clang-format on
    std::mt19937 random(5u);
    for (const ChainCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        vexal_test::AddInterleavedArrays(m, c.nx, c.ny, c.nz, c.dy, c.dz, c.pitchY);
        ASSERT_EQ(m.GetElementCount(), 2 * c.nx * c.ny * c.nz);
        TLayerList& list = m.elements;
        for (int start = 0; start < 3; ++start)
        {
            SCOPED_TRACE(start);
            if (start == 1)
                std::reverse(list.items, list.items + list.count);
            if (start == 2)
                Shuffle(m, random);
            const std::vector<TLayer*> before(list.items, list.items + list.count);
            const std::vector<TLayer*> expected = BubbleSorted(list);
            EXPECT_FALSE(SortByClasses(list));
            list.SortForDrawing();
            EXPECT_EQ(std::vector<TLayer*>(list.items, list.items + list.count), expected);
            std::copy(before.begin(), before.end(), list.items);
        }
    }
}

TEST(PainterOrder, ArraysAndStacksAreSortedByClasses)
{
    for (double pitch : {1.0, 1.5, 3.0})
    {
        SCOPED_TRACE(pitch);
        TModel m;
        TLayer* e = m.AddElement();
        e->dimensions.Set(1, 1, 1);
        e->countX = 6;
        e->countY = 5;
        e->countZ = 4;
        e->distance.Set(pitch, pitch, pitch);
        TLayer* board = m.AddElement();
        board->position.Set(0, 0, -1);
        board->dimensions.Set(20, 20, 1);
        m.elements.ExpandArrays();
        const std::vector<TLayer*> expected = BubbleSorted(m.elements);
        EXPECT_TRUE(SortByClasses(m.elements));
        EXPECT_EQ(std::vector<TLayer*>(m.elements.items, m.elements.items + m.elements.count),
                  expected);
    }

    // A tall element beside a stack overlaps two layers that do not overlap each other: no
    // classes, and the bubble sort decides.
    TModel m;
    const double zs[] = {0, 1, 2};
    for (double z : zs)
    {
        TLayer* layer = m.AddElement();
        layer->position.Set(0, 0, z);
        layer->dimensions.Set(1, 1, 1);
    }
    TLayer* tall = m.AddElement();
    tall->position.Set(5, 0, 0.5);
    tall->dimensions.Set(1, 1, 2);
    EXPECT_FALSE(SortByClasses(m.elements));
    const std::vector<TLayer*> expected = BubbleSorted(m.elements);
    m.elements.SortForDrawing();
    EXPECT_EQ(std::vector<TLayer*>(m.elements.items, m.elements.items + m.elements.count),
              expected);
}

TEST(OverlapCheck, MarksEqualThePairwiseTestOnRandomModels)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double tolerances[] = {0.01, 0.0, 0.25, -0.01, 1e-300, nan};
    RandomModels models(5551212u);
    std::mt19937 shuffle(99u);
    int overlapping = 0;
    for (int round = 0; round < 4000; ++round)
    {
        SCOPED_TRACE(round);
        TModel m;
        m.grid.tolerance = tolerances[round % 6];
        FillRandomModel(models, m, round, 60);
        if (round % 7 == 0 && m.GetElementCount() > 2)
        {
            // Numbers that are not ordinary coordinates.
            m.GetElement(0)->position.y = nan;
            m.GetElement(1)->dimensions.x = inf;
            m.GetElement(2)->position.z = -inf;
        }
        Shuffle(m, shuffle);
        bool expectedAny = false;
        const std::vector<bool> expected = PairwiseMarks(m.elements, &expectedAny);
        for (int i = 0; i < m.GetElementCount(); ++i)
            m.GetElement(i)->overlap = (i % 2) == 0; // stale marks are cleared
        ASSERT_EQ(m.elements.CheckOverlap(), expectedAny);
        for (int i = 0; i < m.GetElementCount(); ++i)
            ASSERT_EQ(m.GetElement(i)->overlap, expected[static_cast<std::size_t>(i)]) << i;
        overlapping += expectedAny ? 1 : 0;
    }
    EXPECT_GT(overlapping, 1000);
    EXPECT_LT(overlapping, 3800);
}

// Models in which elements of two different models meet in one list (only the list's own
// operations do that): each pair is tested with the tolerance of its first element.
TEST(OverlapCheck, TolerancePerFirstElementOfEachPair)
{
    TModel wide, narrow;
    wide.grid.tolerance = -0.5; // reaches half a millimetre beyond its boxes
    narrow.grid.tolerance = 0.01;
    TLayer* a = wide.AddElement();
    a->dimensions.Set(1, 1, 1);
    TLayer* b = narrow.AddElement();
    b->position.Set(1.3, 0, 0);
    b->dimensions.Set(1, 1, 1);
    TLayer* c = narrow.AddElement();
    c->position.Set(5, 0, 0);
    c->dimensions.Set(1, 1, 1);
    wide.elements.TakeAll(narrow.elements); // a, b, c
    bool any = false;
    const std::vector<bool> expected = PairwiseMarks(wide.elements, &any);
    EXPECT_TRUE(any);
    EXPECT_EQ(wide.elements.CheckOverlap(), any);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(wide.GetElement(i)->overlap, expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_TRUE(a->overlap);
    EXPECT_FALSE(c->overlap);
    narrow.elements.Take(wide.elements, 1);
    narrow.elements.Take(wide.elements, 1);
}
