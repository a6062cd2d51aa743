// Small value types shared by the whole thermal model: vectors, packed cell ids, the growable
// array and the circuit node table.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>

// The view types kept in the model (an int, so a document may hold any value).
namespace ViewType
{
constexpr int Oblique = 1; // oblique 3-D view
constexpr int Front = 2;
constexpr int Top = 3;
constexpr int Side = 4;
constexpr int Free = 5; // free rotation by the two view angles
} // namespace ViewType

// What TModel::WriteNetlist returns.
namespace NetlistResult
{
constexpr int Written = 0;
constexpr int MeshFailed = 7; // an axis would need too many grid lines or too thin cells
constexpr int Overlap = 8;    // elements overlap
} // namespace NetlistResult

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
    // One component by its axis: 0 x, 1 y, 2 z.
    double& operator[](int axis) { return axis == 0 ? x : (axis == 1 ? y : z); }
    double operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }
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

// Growable array of count elements; reading outside the range answers 0 and writing there is
// ignored. Used with double, int and long. The block behind it grows by half its size when it
// is full, so appending n values costs about n steps; the array still reports exactly the count
// of values added, and Clear releases the block.
template <typename T> class TArray
{
public:
    TArray() = default;
    ~TArray() { Clear(); }
    TArray(const TArray&) = delete;
    TArray& operator=(const TArray&) = delete;

    // Makes room for n values in all, so that adding up to n costs no further allocation.
    // The count does not change.
    void Reserve(int n)
    {
        if (n <= m_capacity)
            return;
        data = static_cast<T*>(vexal_detail::GrowBlock(data, sizeof(T) * std::size_t(n)));
        m_capacity = n;
    }
    void Add(T value)
    {
        if (count == m_capacity)
        {
            // The count is an int: at its end the array cannot grow further, and fails as an
            // allocation would rather than wrap.
            const long long grown =
                std::min<long long>(count < 8 ? 8 : count + count / 2LL, INT_MAX);
            if (grown <= count)
                throw std::bad_alloc();
            data = static_cast<T*>(
                vexal_detail::GrowBlock(data, sizeof(T) * static_cast<std::size_t>(grown)));
            m_capacity = static_cast<int>(grown);
        }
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
        m_capacity = 0;
    }
    T* GetData() const { return data; }

    T* data = nullptr;
    int count = 0;

private:
    int m_capacity = 0; // elements the block holds
};

// Circuit node ids in order of first use; the node number of the id at position i is i + 1.
// Id 0 is ground (node 0) and is never stored.
//
// Find answers the first entry equal to the id, as a scan from the front would, but looks it
// up in a hash index (id -> node number of its first entry) so that numbering N nodes costs
// about N steps. The index is kept by Add and Clear; ids and count must not be changed from
// outside.
class TNodeTable
{
public:
    TNodeTable() = default;
    ~TNodeTable()
    {
        std::free(ids);
        std::free(m_slots);
    }
    TNodeTable(const TNodeTable&) = delete;
    TNodeTable& operator=(const TNodeTable&) = delete;

    int GetCount() const { return count; }
    void Clear()
    {
        std::free(ids);
        ids = nullptr;
        count = 0;
        std::free(m_slots);
        m_slots = nullptr;
        m_slotCount = 0;
        m_shift = 32;
    }
    int Add(int id)
    {
        // Make room in the index first, so that a failed allocation leaves both unchanged.
        if (2 * (count + 1) > m_slotCount)
            GrowIndex();
        ids = static_cast<int*>(vexal_detail::GrowBlock(ids, sizeof(int) * (count + 1)));
        ids[count++] = id;
        Slot& slot = m_slots[Probe(id)];
        if (slot.node == 0) // an id already stored keeps the number of its first entry
        {
            slot.id = id;
            slot.node = count;
        }
        return count;
    }
    int Find(int id) const
    {
        if (id == 0)
            return 0;
        if (m_slotCount == 0)
            return -1;
        const Slot& slot = m_slots[Probe(id)];
        return slot.node != 0 ? slot.node : -1;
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

private:
    struct Slot
    {
        int id;
        int node; // 0 = empty slot
    };

    // The slot holding id, or the empty slot where it belongs: open addressing with linear
    // probing, at most half full, so an empty slot is always reached. The home slot keeps
    // neighbours along y together: the id without the low three bits of its y field is hashed
    // to a row of eight slots, and those three bits pick the slot in the row. Corners that follow
    // each other along y, as the netlist writer visits them, share a cache line.
    int Probe(int id) const
    {
        const unsigned u = static_cast<unsigned>(id);
        const unsigned column = (u >> 10) & 7u;
        const unsigned rest = u & ~(7u << 10);
        const unsigned mask = static_cast<unsigned>(m_slotCount) - 1u;
        // Fibonacci hashing: the high bits of the product depend on every bit of the rest.
        unsigned i = (((rest * 0x9E3779B1u) >> m_shift) << 3) | column;
        while (m_slots[i].node != 0 && m_slots[i].id != id)
            i = (i + 1u) & mask;
        return static_cast<int>(i);
    }
    void GrowIndex()
    {
        const int newCount = m_slotCount == 0 ? 64 : 2 * m_slotCount;
        int shift = 32; // 32 - log2(rows)
        for (int n = newCount / 8; n > 1; n >>= 1)
            --shift;
        Slot* fresh =
            static_cast<Slot*>(std::calloc(static_cast<std::size_t>(newCount), sizeof(Slot)));
        if (fresh == nullptr)
            throw std::bad_alloc();
        Slot* old = m_slots;
        const int oldCount = m_slotCount;
        m_slots = fresh;
        m_slotCount = newCount;
        m_shift = shift;
        for (int i = 0; i < oldCount; ++i)
            if (old[i].node != 0)
                m_slots[Probe(old[i].id)] = old[i];
        std::free(old);
    }

    Slot* m_slots = nullptr;
    int m_slotCount = 0; // a power of two, or 0 before the first Add
    int m_shift = 32;    // 32 - log2(m_slotCount / 8), the hash's shift to a row
};
