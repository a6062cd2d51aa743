// Small value types shared by the whole thermal model: vectors, packed cell ids,
// the one-by-one growing array and the circuit node table.
#pragma once

#include <cstdlib>
#include <new>

// Three doubles: a point, a size or an offset in millimetres.
struct TVector3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    TVector3() = default;
    TVector3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    TVector3(const TVector3&) = default;
    TVector3& operator=(const TVector3&) = default;

    void Set(double ax, double ay, double az)
    {
        x = ax;
        y = ay;
        z = az;
    }
    TVector3& operator+=(const TVector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    // No test for 0: IEEE arithmetic gives infinities or NaN.
    TVector3& operator/=(double s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    bool operator==(const TVector3& o) const { return x == o.x && y == o.y && z == o.z; }
};

// A cell or corner index triple packed into one int: x in bits 0-9, y in 10-19, z in 20-29.
// Packing does not mask, so every index must stay below 1024.
using CellId = int;

// Gives its derived classes (TLayer, TGrid) the packing helpers; holds no state.
class TCellIndexBase
{
public:
    static int PackX(int x) { return x; }
    static int PackY(int y) { return y << 10; }
    static int PackZ(int z) { return z << 20; }
    static int UnpackX(int id) { return id & 0x3FF; }
    static int UnpackY(int id) { return (id >> 10) & 0x3FF; }
    static int UnpackZ(int id) { return (id >> 20) & 0x3FF; }
};

namespace vexal_detail
{
// realloc that reports exhaustion instead of handing back a null block.
inline void* GrowBlock(void* block, std::size_t bytes)
{
    void* p = std::realloc(block, bytes);
    if (p == nullptr && bytes != 0)
        throw std::bad_alloc();
    return p;
}
} // namespace vexal_detail

// Growable array holding exactly count elements (no spare capacity); reading outside the
// range answers 0 and writing there is ignored. Used with double, int and long.
template <typename T> class TArray
{
public:
    TArray() = default;
    ~TArray() { Clear(); }
    TArray(const TArray&) = delete;
    TArray& operator=(const TArray&) = delete;

    void Add(T value)
    {
        data = static_cast<T*>(vexal_detail::GrowBlock(data, sizeof(T) * (count + 1)));
        data[count++] = value;
    }
    void Set(int i, T value)
    {
        if (i >= 0 && i < count)
            data[i] = value;
    }
    T Get(int i) const { return (i >= 0 && i < count) ? data[i] : T(0); }
    T operator[](int i) const { return Get(i); }
    int GetCount() const { return count; }
    void Clear()
    {
        std::free(data);
        data = nullptr;
        count = 0;
    }
    T* GetData() const { return data; }

    T* data = nullptr;
    int count = 0;
};

// Circuit node ids in order of first use; the node number of the id at position i is i + 1.
// Id 0 is ground (node 0) and is never stored.
class TNodeTable
{
public:
    TNodeTable() = default;
    ~TNodeTable() { std::free(ids); }
    TNodeTable(const TNodeTable&) = delete;
    TNodeTable& operator=(const TNodeTable&) = delete;

    int GetCount() const { return count; }
    void Clear()
    {
        std::free(ids);
        ids = nullptr;
        count = 0;
    }
    int Add(int id)
    {
        ids = static_cast<int*>(vexal_detail::GrowBlock(ids, sizeof(int) * (count + 1)));
        ids[count++] = id;
        return count;
    }
    int Find(int id) const
    {
        if (id == 0)
            return 0;
        for (int i = 0; i < count; ++i)
            if (ids[i] == id)
                return i + 1;
        return -1;
    }
    int FindOrAdd(int id, bool* alreadyPresent = nullptr)
    {
        if (alreadyPresent)
            *alreadyPresent = false;
        int n = Find(id);
        if (n != -1)
        {
            if (alreadyPresent)
                *alreadyPresent = true;
            return n;
        }
        return Add(id);
    }

    int* ids = nullptr;
    int count = 0;
};
