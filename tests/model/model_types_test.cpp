#include <gtest/gtest.h>

#include <cmath>

#include "model_types.h"

TEST(TArrayTest, OutOfRangeReadsZeroAndIgnoresWrites)
{
    TArray<double> a;
    a.Add(1.5);
    a.Add(2.5);
    EXPECT_EQ(a.Get(-1), 0.0);
    EXPECT_EQ(a.Get(2), 0.0);
    a.Set(-1, 9.0);
    a.Set(2, 9.0);
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a[0], 1.5);
    EXPECT_EQ(a[1], 2.5);
    a.Clear();
    a.Clear();
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
}

namespace
{
// The same checks for every instance of the array: values in call order, 0 outside the range.
template <typename T> void CheckArrayInstance(const char* what)
{
    SCOPED_TRACE(what);
    TArray<T> a;
    a.Clear(); // on an array that never held anything
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.data, nullptr);
    const int n = 37;
    for (int i = 0; i < n; ++i)
        a.Add(static_cast<T>(3 * i - 50));
    ASSERT_EQ(a.GetCount(), n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(a.Get(i), static_cast<T>(3 * i - 50)) << i;
    EXPECT_EQ(a.Get(-1), T(0));
    EXPECT_EQ(a.Get(n), T(0));
    EXPECT_EQ(a[n], T(0));
    a.Set(n, T(9));
    a.Set(-1, T(9));
    a.Set(5, T(11));
    EXPECT_EQ(a.GetCount(), n);
    EXPECT_EQ(a[5], T(11));
    EXPECT_EQ(a[4], static_cast<T>(-38));
    EXPECT_EQ(a[6], static_cast<T>(-32));
}
} // namespace

TEST(TArrayTest, EveryInstanceKeepsCallOrder)
{
    CheckArrayInstance<double>("double");
    CheckArrayInstance<int>("int");
    CheckArrayInstance<long>("long");
}

TEST(TNodeTableTest, NumbersInOrderOfFirstUse)
{
    TNodeTable t;
    bool present = false;
    EXPECT_EQ(t.Find(0), 0);
    EXPECT_EQ(t.FindOrAdd(0, &present), 0);
    EXPECT_TRUE(present);
    EXPECT_EQ(t.GetCount(), 0);
    EXPECT_EQ(t.FindOrAdd(1026, &present), 1);
    EXPECT_FALSE(present);
    EXPECT_EQ(t.FindOrAdd(1026, &present), 1);
    EXPECT_TRUE(present);
    EXPECT_EQ(t.FindOrAdd(7), 2);
    EXPECT_EQ(t.Find(8), -1);
}

TEST(CellIdTest, PackingRoundTripsAndDoesNotMask)
{
    const int id = TCellIndexBase::PackZ(2) + TCellIndexBase::PackX(3) + TCellIndexBase::PackY(5);
    EXPECT_EQ(TCellIndexBase::UnpackX(id), 3);
    EXPECT_EQ(TCellIndexBase::UnpackY(id), 5);
    EXPECT_EQ(TCellIndexBase::UnpackZ(id), 2);
    EXPECT_EQ(TCellIndexBase::PackX(1024), TCellIndexBase::PackY(1));
    const int source = 0x40000001 + 4;
    EXPECT_EQ(TCellIndexBase::UnpackX(source), 5);
    EXPECT_EQ(TCellIndexBase::UnpackY(source), 0);
    EXPECT_EQ(TCellIndexBase::UnpackZ(source), 0);
}

TEST(TVector3Test, ExactEquality)
{
    EXPECT_TRUE(TVector3(0.0, 0.0, 0.0) == TVector3(-0.0, 0.0, 0.0));
    EXPECT_FALSE(TVector3(1.0, 0.0, 0.0) == TVector3(std::nextafter(1.0, 2.0), 0.0, 0.0));
}
