/*
 * Tests the model's element list: overlap checks with a tolerance, expanding arrays into copies
 * tied to their primary through master, removing primaries and copies, the drawing sort,
 * duplication, moving elements between lists and the cap on expanded size. Each test builds a
 * fresh TModel with AddBox and checks list order through Names. ExpandArrays appends its copies
 * after the elements already listed, so several expected orders depend on when expansion runs
 * relative to adding and removing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model.h"

namespace
{
// Returns the pointer AddElement gives back, so the test can change the box after it is listed.
TLayer* AddBox(TModel& m, const char* name, TVector3 pos, TVector3 dims)
{
    TLayer* e = m.AddElement();
    e->name = name;
    e->position = pos;
    e->dimensions = dims;
    return e;
}

// Names in list position order, so one vector comparison checks both membership and order.
std::vector<std::string> Names(const TModel& m)
{
    std::vector<std::string> names;
    for (int i = 0; i < m.GetElementCount(); ++i)
        names.push_back(m.GetElement(i)->name);
    return names;
}
} // namespace

// One X interval per box, from a0 to a1 and from b0 to b1; Y and Z are always 0 to 1, so only X
// decides the overlap.
struct OverlapCase
{
    const char* name;
    double a0, a1, b0, b1;
    bool overlap;
};

// These cases put the tolerance between an overlap of 0.005, which does not count, and one of
// 0.02, which does; a shared face never counts.
TEST(TLayerListTest, OverlapOnOneAxisHonoursTolerance)
{
    // clang-format off
    const OverlapCase cases[] = {
        {"SharedFace",              0.0, 1.0,  1.0,   2.0, false},
        {"WithinTolerance",         0.0, 1.0,  0.995, 2.0, false},
        {"BeyondTolerance",         0.0, 1.0,  0.98,  2.0, true},
        {"Inside",                  0.0, 10.0, 2.0,   3.0, true},
        {"ZeroSizeInsideWithMargin",2.0, 2.0,  0.0,   10.0, true},
        {"Disjoint",                0.0, 1.0,  5.0,   6.0, false},
    };
    // clang-format on
    for (const OverlapCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TModel m;
        TLayer* a = AddBox(m, "a", {c.a0, 0, 0}, {c.a1 - c.a0, 1, 1});
        TLayer* b = AddBox(m, "b", {c.b0, 0, 0}, {c.b1 - c.b0, 1, 1});
        EXPECT_EQ(m.elements.OverlapX(a, b), c.overlap);
        EXPECT_EQ(m.elements.OverlapX(b, a), c.overlap);
        // CheckOverlap is checked after OverlapX on purpose: it returns the result and also sets
        // the overlap flag on both boxes, which the next two lines read.
        EXPECT_EQ(m.elements.CheckOverlap(), c.overlap);
        EXPECT_EQ(a->overlap, c.overlap);
        EXPECT_EQ(b->overlap, c.overlap);
    }
}

TEST(TLayerListTest, SamePositionAlwaysOverlaps)
{
    TModel m;
    // A zero-size box at the same position as another still counts as overlapping, while the box
    // at 10,10,10 stays clear.
    TLayer* a = AddBox(m, "a", {1, 2, 3}, {0, 0, 0});
    TLayer* b = AddBox(m, "b", {1, 2, 3}, {5, 5, 5});
    AddBox(m, "c", {10, 10, 10}, {1, 1, 1});
    EXPECT_TRUE(m.elements.CheckOverlap());
    EXPECT_TRUE(a->overlap);
    EXPECT_TRUE(b->overlap);
    EXPECT_FALSE(m.GetElement(2)->overlap);

    TModel single;
    AddBox(single, "only", {0, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(single.elements.CheckOverlap());
    EXPECT_FALSE(single.GetElement(0)->overlap);
}

TEST(TLayerListTest, ExpandArraysAppendsCopiesInOrder)
{
    TModel m;
    TLayer* p = AddBox(m, "p", {0, 0, 0}, {1, 1, 1});
    p->countX = 3;
    p->distance = {5, 0, 0};
    m.elements.ExpandArrays();
    ASSERT_EQ(m.GetElementCount(), 3);
    EXPECT_EQ(m.GetElement(1)->position.x, 5.0);
    EXPECT_EQ(m.GetElement(2)->position.x, 10.0);
    EXPECT_EQ(m.GetElement(1)->master, p);
    EXPECT_EQ(m.GetElement(2)->master, p);
    // Expanding a second time must not add copies again, so the count stays at 3.
    m.elements.ExpandArrays();
    EXPECT_EQ(m.GetElementCount(), 3);

    TModel cube;
    TLayer* q = AddBox(cube, "q", {0, 0, 0}, {1, 1, 1});
    q->countX = q->countY = q->countZ = 2;
    q->distance = {10, 20, 30};
    cube.elements.ExpandArrays();
    ASSERT_EQ(cube.GetElementCount(), 8);
    // Copies are produced with Z varying fastest and X slowest: the second copy at 0,20,0 comes
    // after 0,0,30.
    const TVector3 expected[] = {{0, 0, 30},  {0, 20, 0},  {0, 20, 30}, {10, 0, 0},
                                 {10, 0, 30}, {10, 20, 0}, {10, 20, 30}};
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(cube.GetElement(i + 1)->position == expected[i]) << i;
    // The same copy gives 1 with true and its list position 5 with false.
    EXPECT_EQ(cube.IndexOf(cube.GetElement(5), true), 1);
    EXPECT_EQ(cube.IndexOf(cube.GetElement(5), false), 5);
}

TEST(TLayerListTest, ZeroOrNegativeArrayCountKeepsPrimaryOnly)
{
    TModel m;
    TLayer* p = AddBox(m, "p", {0, 0, 0}, {1, 1, 1});
    // A zero count on one axis stops all copies, even though countY asks for 3.
    p->countX = 0;
    p->countY = 3;
    m.elements.ExpandArrays();
    EXPECT_EQ(m.GetElementCount(), 1);
}

TEST(TLayerListTest, RemovingCopiesAndPrimaries)
{
    TModel m;
    TLayer* p = AddBox(m, "p", {0, 0, 0}, {1, 1, 1});
    p->countX = 3;
    p->distance = {5, 0, 0};
    m.elements.ExpandArrays();
    // A removed copy is recreated by the expansion that follows.
    EXPECT_TRUE(m.RemoveElement(m.GetElement(2)));
    EXPECT_EQ(m.GetElementCount(), 3);
    // Removing a copy by pointer expands again at once, so a copy at x 10 is back in the list.
    EXPECT_EQ(m.GetElement(2)->position.x, 10.0);

    // Removing the primary by index leaves its copies until the next expansion.
    AddBox(m, "other", {50, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(m.RemoveElementAt(0));
    // The list holds "other" and the primary's two copies, so the count is still 3.
    EXPECT_EQ(m.GetElementCount(), 3);
    m.elements.ExpandArrays();
    EXPECT_EQ(Names(m), std::vector<std::string>({"other"}));

    // Only index 0 is valid once a single element is left, so indices 1 and -1 both fail without
    // changing anything.
    EXPECT_FALSE(m.RemoveElementAt(1));
    EXPECT_FALSE(m.RemoveElementAt(-1));
    EXPECT_TRUE(m.RemoveElementAt(0));
    EXPECT_EQ(m.elements.count, 0);
    // After removing the last element the storage is released, not just emptied.
    EXPECT_EQ(m.elements.items, nullptr);
}

TEST(TLayerListTest, SortForDrawingPutsFrontElementsLast)
{
    for (int order = 0; order < 2; ++order)
    {
        SCOPED_TRACE(order);
        TModel m;
        if (order == 0)
        {
            AddBox(m, "A", {0, 0, 0}, {1, 1, 1});
            AddBox(m, "B", {0, 0, 5}, {1, 1, 1});
        }
        else
        {
            AddBox(m, "B", {0, 0, 5}, {1, 1, 1});
            AddBox(m, "A", {0, 0, 0}, {1, 1, 1});
        }
        // In these cases the box with the larger Z, or the larger X, is put first, whatever order
        // it was added in.
        m.elements.SortForDrawing();
        EXPECT_EQ(Names(m), std::vector<std::string>({"B", "A"}));
    }

    TModel side;
    AddBox(side, "left", {0, 0, 0}, {1, 1, 1});
    AddBox(side, "right", {5, 0, 0}, {1, 1, 1});
    side.elements.SortForDrawing();
    EXPECT_EQ(Names(side), std::vector<std::string>({"right", "left"}));

    TModel same;
    AddBox(same, "first", {0, 0, 0}, {4, 4, 4});
    AddBox(same, "second", {1, 1, 1}, {4, 4, 4});
    same.elements.SortForDrawing();
    // Two overlapping boxes of equal size keep the order they were added in.
    EXPECT_EQ(Names(same), std::vector<std::string>({"first", "second"}));
}

TEST(TLayerListTest, DuplicateCopiesOwnPropertiesOnly)
{
    TModel m;
    TLayer* e = AddBox(m, "Chip", {1, 2, 3}, {4, 5, 6});
    e->powerText = "PWL(0 1 1 1)";
    e->Lth = 0.15;
    e->Cth = 700;
    e->density = 2.3e-6;
    e->visible = false;
    e->countY = 2;
    e->distance = {0, 7, 0};
    e->overlap = true;
    TLayer* c = m.CopyElement(0);
    EXPECT_EQ(c->name, "Chip");
    EXPECT_EQ(c->powerText, "PWL(0 1 1 1)");
    EXPECT_TRUE(c->position == e->position);
    EXPECT_TRUE(c->dimensions == e->dimensions);
    EXPECT_EQ(c->Lth, 0.15);
    EXPECT_EQ(c->Cth, 700);
    EXPECT_EQ(c->density, 2.3e-6);
    EXPECT_FALSE(c->visible);
    EXPECT_EQ(c->countY, 2);
    EXPECT_TRUE(c->distance == e->distance);
    // The copy is a fresh primary: master is cleared and the overlap flag is not carried over,
    // while every other property is copied.
    EXPECT_EQ(c->master, nullptr);
    EXPECT_FALSE(c->overlap);
}

TEST(TLayerListTest, TakeMovesWithoutDeleting)
{
    TModel a, b;
    AddBox(b, "x", {0, 0, 0}, {1, 1, 1});
    AddBox(b, "y", {2, 0, 0}, {1, 1, 1});
    AddBox(a, "w", {4, 0, 0}, {1, 1, 1});
    a.elements.TakeAll(b.elements);
    EXPECT_EQ(Names(a), std::vector<std::string>({"w", "x", "y"}));
    EXPECT_EQ(b.GetElementCount(), 0);
    // The model that now lists the element is not recorded as its owner.
    EXPECT_EQ(a.GetElement(1)->owner, &b); // moved elements keep their owner
    // Hand them back so each model deletes only elements it owns.
    b.elements.Take(a.elements, 1);
    // Take index 1 twice: after x leaves, a holds w, y, so y has moved to index 1.
    b.elements.Take(a.elements, 1);
    EXPECT_EQ(Names(b), std::vector<std::string>({"x", "y"}));
}

TEST(TLayerListTest, HugeArraysAreRefusedInsteadOfExpanded)
{
    TModel m;
    TLayer* p = AddBox(m, "p", {0, 0, 0}, {1, 1, 1});
    // The product of three counts of 2e9 far exceeds kMaxElements; ExpandedCount must report it
    // without wrapping to a small number.
    p->countX = p->countY = p->countZ = 2000000000;
    p->distance = {2, 2, 2};
    AddBox(m, "q", {-5, 0, 0}, {1, 1, 1});
    EXPECT_GT(m.elements.ExpandedCount(), TLayerList::kMaxElements);
    // Rebuild refuses and leaves the list and the mesh state untouched.
    EXPECT_FALSE(m.Rebuild());
    EXPECT_EQ(m.GetElementCount(), 2);
    EXPECT_FALSE(m.meshed);

    // Back within the bound the same element expands and meshes.
    p->countX = p->countY = p->countZ = 3;
    // 3 x 3 x 3 = 27 for p, plus q, gives 28.
    EXPECT_EQ(m.elements.ExpandedCount(), 28);
    EXPECT_TRUE(m.Rebuild());
    EXPECT_EQ(m.GetElementCount(), 28);
}

TEST(TLayerListTest, LookupsOutsideTheList)
{
    TModel m;
    TLayer* a = AddBox(m, "a", {0, 0, 0}, {1, 1, 1});
    AddBox(m, "b", {2, 0, 0}, {1, 1, 1});
    EXPECT_EQ(m.elements.At(-1), nullptr);
    EXPECT_EQ(m.elements.At(2), nullptr);
    EXPECT_EQ(m.elements.At(0), a);

    TModel other;
    TLayer* stranger = AddBox(other, "x", {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(m.IndexOf(stranger, false), -1);
    EXPECT_EQ(m.IndexOf(stranger, true), -1);
    // Removing an element that the list does not hold returns false and leaves a and b in place.
    EXPECT_FALSE(m.elements.Remove(stranger));
    EXPECT_EQ(Names(m), std::vector<std::string>({"a", "b"}));
}

TEST(TLayerListTest, RemoveCopiesKeepsPrimariesInOrder)
{
    TModel m;
    TLayer* p = AddBox(m, "p", {0, 0, 0}, {1, 1, 1});
    p->countX = 3;
    p->distance = {5, 0, 0};
    AddBox(m, "q", {0, 9, 0}, {1, 1, 1});
    m.elements.ExpandArrays();
    ASSERT_EQ(m.GetElementCount(), 4);
    // Interleave copies and primaries the way the painter's sort may leave them.
    m.elements.Swap(0, 1); // q p p1 p2
    m.elements.Swap(1, 2); // q p1 p p2
    AddBox(m, "r", {0, 20, 0}, {1, 1, 1});
    // Copies are dropped wherever they stand, and the primaries keep their order q, p, r.
    m.elements.RemoveCopies();
    EXPECT_EQ(Names(m), std::vector<std::string>({"q", "p", "r"}));
}

// Removing a primary by index keeps its copies until the next expansion, and none of them may
// point at the deleted primary meanwhile: closing a gap at such a copy, switching its
// visibility or asking for its master's index must touch only elements of the list.
TEST(TLayerListTest, CopiesOfARemovedPrimaryPointAtNothingFreed)
{
    TModel m;
    TLayer* p = AddBox(m, "p", {0, 0, 0}, {1, 1, 1});
    p->countX = 3;
    p->distance = {2, 0, 0};
    AddBox(m, "wall", {6.05, 0, 0}, {1, 1, 1}); // 0.05 beyond the last copy's end at x = 6
    m.elements.ExpandArrays();
    // The copies come after the wall because expansion appends them.
    ASSERT_EQ(Names(m), std::vector<std::string>({"p", "wall", "p", "p"}));

    ASSERT_TRUE(m.RemoveElementAt(0));
    ASSERT_EQ(Names(m), std::vector<std::string>({"wall", "p", "p"}));
    for (int i = 0; i < m.GetElementCount(); ++i)
    {
        const TLayer* master = m.GetElement(i)->master;
        if (master != nullptr)
        {
            // Each master that is still set must be an element of this list.
            EXPECT_GE(m.IndexOf(master, false), 0) << i;
        }
    }

    // The last copy (x 4..5) is 1.05 away from the wall: with a limit of 2 the wall faces it
    // across a gap, and closing it moves the wall's start onto the copy's end.
    m.CloseGap(0, 2, TVector3(2, 0, 0), false);
    EXPECT_DOUBLE_EQ(m.GetElement(0)->position.x, 5.0);
    // Closing towards the copy moves the copy itself, since its primary is gone.
    m.GetElement(0)->position.x = 0.0;
    // Element 1 is a copy at x 2 to 3 and the wall now spans 0 to 1: the gap of 1 is within the
    // limit of 3, so the copy moves back to touch x 1.
    m.CloseGap(1, 0, TVector3(3, 0, 0), false);
    EXPECT_DOUBLE_EQ(m.GetElement(1)->position.x, 1.0);

    m.ToggleVisible(1);
    EXPECT_FALSE(m.GetElement(1)->visible);
    // The other copy of the same removed primary keeps its visibility.
    EXPECT_TRUE(m.GetElement(2)->visible);

    // The next expansion deletes the left-over copies; removing by pointer expands at once.
    m.elements.ExpandArrays();
    EXPECT_EQ(Names(m), std::vector<std::string>({"wall"}));
    TLayer* q = AddBox(m, "q", {0, 5, 0}, {1, 1, 1});
    q->countY = 4;
    q->distance = {0, 2, 0};
    m.elements.ExpandArrays();
    ASSERT_EQ(m.GetElementCount(), 5);
    // Removing q by pointer also takes its three copies away at once, leaving only the wall.
    EXPECT_TRUE(m.RemoveElement(q));
    EXPECT_EQ(Names(m), std::vector<std::string>({"wall"}));
}
