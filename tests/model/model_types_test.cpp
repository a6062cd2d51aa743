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

// The block behind the array grows ahead of the count; the array still answers for exactly
// the values added, and room reserved or left over after a Clear is never readable.
TEST(TArrayTest, CapacityStaysBehindTheCount)
{
    TArray<long> a;
    a.Reserve(1000);
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.Get(0), 0L);
    const long* block = a.GetData();
    for (long i = 0; i < 1000; ++i)
        a.Add(7 * i + 1);
    EXPECT_EQ(a.GetData(), block); // the reserved room took every value
    ASSERT_EQ(a.GetCount(), 1000);
    EXPECT_EQ(a.Get(999), 6994L);
    EXPECT_EQ(a.Get(1000), 0L);
    a.Set(1000, 5);
    EXPECT_EQ(a.Get(1000), 0L);
    a.Reserve(10); // never shrinks
    EXPECT_EQ(a.GetCount(), 1000);
    EXPECT_EQ(a.Get(500), 3501L);

    // Grown value by value far past the first blocks, then emptied and filled again.
    for (int round = 0; round < 2; ++round)
    {
        a.Clear();
        EXPECT_EQ(a.GetData(), nullptr);
        EXPECT_EQ(a.Get(0), 0L);
        const int n = 100000 + round;
        for (int i = 0; i < n; ++i)
            a.Add(i);
        ASSERT_EQ(a.GetCount(), n);
        for (int i = 0; i < n; i += 997)
            ASSERT_EQ(a.Get(i), i);
        EXPECT_EQ(a.Get(n - 1), n - 1);
        EXPECT_EQ(a.Get(n), 0L);
        EXPECT_EQ(a.Get(-1), 0L);
    }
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
