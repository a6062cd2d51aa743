// The thermal RC network of the meshed model and its SPICE netlist: branch lists, the cell walk
// of an element, the stamping of a cell's resistors and capacitances, and TModel::WriteNetlist.
#include "netlist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <utility>

#include "model.h"

namespace
{
// Collects netlist text and hands it to the stream in large pieces. Numbers are formatted
// with std::to_chars, which gives what a stream in the classic locale with default flags
// and precision writes (general format, six significant digits, '.' as the decimal point),
// whatever locale and flags the caller's stream or the C library carry.
class LineBuffer
{
public:
    // Text not yet flushed when the buffer goes (an exception on the way) is dropped: nothing
    // is written from a destructor.
    explicit LineBuffer(std::ostream& out) : m_out(out) { m_text.reserve(kFlushSize + 256); }
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    LineBuffer& operator<<(const char* text)
    {
        m_text.append(text);
        return Check();
    }
    LineBuffer& operator<<(const std::string& text)
    {
        m_text.append(text);
        return Check();
    }
    LineBuffer& operator<<(char c)
    {
        m_text.push_back(c);
        return Check();
    }
    LineBuffer& operator<<(long n)
    {
        char buffer[24];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, n);
        m_text.append(buffer, r.ptr);
        return Check();
    }
    LineBuffer& operator<<(int n) { return *this << static_cast<long>(n); }
    LineBuffer& operator<<(double v)
    {
        char buffer[40];
        const auto r =
            std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
        m_text.append(buffer, r.ptr);
        return Check();
    }
    void Flush()
    {
        if (!m_text.empty())
            m_out.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
        m_text.clear();
    }

private:
    static constexpr std::size_t kFlushSize = 1 << 16;

    LineBuffer& Check()
    {
        if (m_text.size() >= kFlushSize)
            Flush();
        return *this;
    }

    std::ostream& m_out;
    std::string m_text;
};

// Two resistances in parallel, a * b / (a + b), formed as the smaller one over 1 + smaller /
// larger: the quotient is at most 1, so nothing overflows on the way, and the result falls below
// the smallest double only where the true value does. (The sum of the reciprocals overflows for
// resistances below about 1e-308 and gives 0 for two that are tiny but representable.) A NaN on
// either side gives a NaN, a resistance of 0 gives 0, and an infinite one leaves the other.
double Parallel(double a, double b)
{
    if (std::isnan(b))
        return b;
    if (b < a)
        std::swap(a, b);
    if (a == 0.0)
        return a;
    return a / (1 + a / b);
}

// Puts a cell's resistance R into one of its four parallel edges (each 4R); edges shared by
// several cells take their values in parallel. Whether the edge is new is told by the list
// growing, not by its value: an edge that an earlier cell stamped with a resistance of 0 (one
// that is below the smallest double) keeps it, where a value of 0 taken for "new" would hand the
// edge to the next cell's resistance alone.
void StampResistor(TBranchList& list, int a, int b, double r, bool withoutSearch)
{
    const int before = list.GetCount();
    TBranch* branch = withoutSearch ? list.Add(a, b) : list.FindOrAdd(a, b);
    if (list.GetCount() != before)
        branch->value = 4 * r;
    else
        branch->value = Parallel(branch->value, 4 * r);
}

// A number that has a fraction and a power of two to take apart (std::frexp): finite and not 0.
bool Scalable(double x)
{
    return std::isfinite(x) && x != 0.0;
}

// The quotient a / b / c / d and the product a * b * c * d * e, taken in this order on the
// fractions of the numbers (in [0.5, 1)) with their powers of two summed apart. A step in between
// can leave a double's range where the whole stays inside it: a cell 1e155 x 5e154 x 0.01 mm has
// a volume of 5e307 mm^3, but 1e155 x 5e154 is beyond a double. The fractions and the sum of the
// exponents never are. Where no step leaves the range of normal doubles, each rounds as the
// plain one does, scaled by a power of two, and the result is the same to the last bit. With a
// number that is 0 or not finite the plain form gives the answer.
double Quotient(double a, double b, double c, double d)
{
    if (!(Scalable(a) && Scalable(b) && Scalable(c) && Scalable(d)))
        return a / b / c / d;
    int ea, eb, ec, ed;
    const double fa = std::frexp(a, &ea);
    const double fb = std::frexp(b, &eb);
    const double fc = std::frexp(c, &ec);
    const double fd = std::frexp(d, &ed);
    return std::ldexp(fa / fb / fc / fd, ea - eb - ec - ed);
}

double Product(double a, double b, double c, double d, double e)
{
    if (!(Scalable(a) && Scalable(b) && Scalable(c) && Scalable(d) && Scalable(e)))
        return a * b * c * d * e;
    int ea, eb, ec, ed, ee;
    const double fa = std::frexp(a, &ea);
    const double fb = std::frexp(b, &eb);
    const double fc = std::frexp(c, &ec);
    const double fd = std::frexp(d, &ed);
    const double fe = std::frexp(e, &ee);
    return std::ldexp(fa * fb * fc * fd * fe, ea + eb + ec + ed + ee);
}

// Power source k has the circuit id 0x40000001 + k: bit 30 set, never a corner id.
constexpr int kSourceIdBase = 0x40000001;

// An element whose start and end fall on one grid line on an axis (however thick it is), or whose
// end falls below its start, has an empty cell range there (first > last): it covers no cell, so
// it takes no part in the network. Only when both fall on the lowest line of an axis that has
// cells does it get cell 0, the cell above that line, which is not its own; the network check
// names such elements.
bool CoversCells(const TLayer* e)
{
    return e->firstX <= e->lastX && e->firstY <= e->lastY && e->firstZ <= e->lastZ;
}

// The largest last z index of the elements that cover cells: elements that reach it have their
// top face at ambient.
int HighestLastZ(const TLayerList& elements)
{
    int maxZ = 0;
    for (int i = 0; i < elements.GetCount(); ++i)
    {
        const TLayer* e = elements.Item(i);
        if (CoversCells(e))
            maxZ = std::max(maxZ, e->lastZ);
    }
    return maxZ;
}
} // namespace

std::string NetlistText(const std::string& text)
{
    std::string safe(text);
    for (char& c : safe)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            c = ' ';
    }
    return safe;
}

// ---------------------------------------------------------------------------------------------
// TBranchList
// ---------------------------------------------------------------------------------------------

TBranch* TBranchList::BranchAt(std::uint32_t seq) const
{
    const std::uint32_t i = seq - 1;
    return &m_blocks[i >> kBlockBits][i & ((1u << kBlockBits) - 1)];
}

// Open addressing with linear probing, at most half full, so an empty slot is always reached.
// The home slot keeps neighbours along y together: the two ids without the low three bits of
// their y fields are hashed to a row of eight slots, and those three bits of a pick the slot in
// the row. The cells of an element are visited along y, so the branches looked up one after
// another mostly share a cache line.
std::size_t TBranchList::Probe(int a, int b) const
{
    const std::uint32_t ua = static_cast<std::uint32_t>(a);
    const std::uint32_t ub = static_cast<std::uint32_t>(b);
    const std::uint32_t yLow = 7u << 10;
    const std::uint64_t rest =
        (static_cast<std::uint64_t>(ua & ~yLow) << 32) | static_cast<std::uint64_t>(ub & ~yLow);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = (static_cast<std::size_t>((rest * 0x9E3779B97F4A7C15ull) >> m_shift) << 3) |
                    ((ua >> 10) & 7u);
    for (;;)
    {
        const Slot& slot = m_slots[i];
        if (slot.seq == 0 || (slot.a == a && BranchAt(slot.seq)->b == b))
            return i;
        i = (i + 1) & mask;
    }
}

void TBranchList::GrowIndex()
{
    const std::size_t newSize = m_slots.empty() ? 1024 : 2 * m_slots.size();
    int shift = 64; // 64 - log2(rows)
    for (std::size_t n = newSize / 8; n > 1; n >>= 1)
        --shift;
    std::vector<Slot> fresh(newSize, Slot{0, 0});
    fresh.swap(m_slots);
    m_shift = shift;
    // Every branch from the oldest on, each overwriting older ones with the same ids: the
    // branches are read in the order they lie in memory, and the newest of each pair stays.
    for (std::uint32_t seq = 1; seq <= m_count; ++seq)
    {
        const TBranch* branch = BranchAt(seq);
        Slot& slot = m_slots[Probe(branch->a, branch->b)];
        slot.a = branch->a;
        slot.seq = seq;
    }
}

TBranch* TBranchList::Add(int a, int b)
{
    // Everything that can fail is done before the list changes.
    if (2 * (static_cast<std::size_t>(m_count) + 1) > m_slots.size())
        GrowIndex();
    if ((m_count >> kBlockBits) >= m_blocks.size())
    {
        m_blocks.reserve(m_blocks.size() + 1);
        m_blocks.emplace_back(new TBranch[std::size_t(1) << kBlockBits]);
    }
    ++m_count;
    TBranch* branch = BranchAt(m_count);
    branch->a = a;
    branch->b = b;
    branch->value = 0.0;
    branch->next = head;
    head = branch;
    Slot& slot = m_slots[Probe(a, b)];
    slot.a = a;
    slot.seq = m_count; // the newest branch with these ids from now on
    return branch;
}

TBranch* TBranchList::FindOrAdd(int a, int b)
{
    // The scan from the head meets the newest branch with this key first; it is found when it
    // lies before searchEnd, that is, when it is newer than searchEnd.
    if (!m_slots.empty())
    {
        const Slot& slot = m_slots[Probe(a, b)];
        if (slot.seq != 0 && slot.seq > m_searchEndSeq)
            return BranchAt(slot.seq);
    }
    return Add(a, b);
}

void TBranchList::SetMark(bool toHead)
{
    if (toHead)
    {
        searchEnd = head;
        m_searchEndSeq = m_count;
    }
    else
    {
        searchEnd = groupStart;
        m_searchEndSeq = m_groupStartSeq;
        groupStart = head;
        m_groupStartSeq = m_count;
    }
}

void TBranchList::Write(std::ostream& out, const char* prefix, int* counter,
                        TNodeTable& nodes) const
{
    LineBuffer text(out);
    const char* sep = prefix[0] == 'G' ? " 0 " : " ";
    for (const TBranch* p = head; p != nullptr; p = p->next)
    {
        const int nb = nodes.FindOrAdd(p->b);
        const int na = nodes.FindOrAdd(p->a);
        const int k = *counter;
        *counter = k + 1;
        text << prefix << k << ' ' << na << sep << nb << sep << p->value << '\n';
    }
    text.Flush();
}

void TBranchList::Clear()
{
    m_blocks.clear();
    m_slots.clear();
    m_shift = 64;
    m_count = 0;
    m_searchEndSeq = 0;
    m_groupStartSeq = 0;
    searchEnd = groupStart = head = nullptr;
}

// ---------------------------------------------------------------------------------------------
// TLayer: the element's cells and corners, and its part of the network
// ---------------------------------------------------------------------------------------------

int TLayer::NextCell(int current, bool corners) const
{
    const int c = corners ? 1 : 0;
    if (current == -1)
        return -1;
    if (current == -2)
        return PackCell(lastX + c, firstY, lastZ);
    int x = UnpackX(current);
    int y = UnpackY(current);
    int z = UnpackZ(current);
    if (y < lastY + c)
        ++y;
    else
    {
        y = firstY;
        if (firstX < x)
            --x;
        else
        {
            x = lastX + c;
            if (firstZ < z)
                --z;
            else
                return -1;
        }
    }
    return PackCell(x, y, z);
}

void TLayer::AddToNetwork(TBranchList& rx, TBranchList& ry, TBranchList& rz, TBranchList& c,
                          bool top)
{
    const TGrid& g = owner->grid;
    for (CellId cell = NextCell(-2, false); cell != -1; cell = NextCell(cell, false))
    {
        const double dx = g.CellWidthX(UnpackX(cell));
        const double dy = g.CellWidthY(UnpackY(cell));
        const double dz = g.CellWidthZ(UnpackZ(cell));
        const double resX = Quotient(dx, dy, dz, Lth);
        const double resY = Quotient(dy, dx, dz, Lth);
        const double resZ = Quotient(dz, dx, dy, Lth);
        const double cap = Product(Cth, density, dy, dx, dz);
        const bool cellTop = top && UnpackZ(cell) == lastZ;
        AddXResistors(rx, cell, resX, cellTop);
        AddYResistors(ry, cell, resY, cellTop);
        AddZResistors(rz, cell, resZ, cellTop);
        AddCapacitors(c, cell, cap, cellTop);
    }
}

// Within one element the cells are visited at falling z, then falling x, then rising y; the
// one edge (or corner) of each kind that no earlier cell of the element can share is pushed
// without a search. A cell on an ambient top face has no X, Y or capacitance on that face.
void TLayer::AddXResistors(TBranchList& list, CellId cell, double r, bool cellTop)
{
    const int jEnd = cellTop ? 0 : 1;
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= jEnd; ++j)
        {
            const int a = CornerId(cell, 0, i, j);
            const int b = CornerId(cell, 1, i, j);
            StampResistor(list, a, b, r, i == 1 && j == 0);
        }
}

void TLayer::AddYResistors(TBranchList& list, CellId cell, double r, bool cellTop)
{
    const int jEnd = cellTop ? 0 : 1;
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= jEnd; ++j)
        {
            const int a = CornerId(cell, i, 0, j);
            const int b = CornerId(cell, i, 1, j);
            StampResistor(list, a, b, r, i == 0 && j == 0);
        }
}

// On an ambient top face the Z edges run from the cell's lower corners to ground.
void TLayer::AddZResistors(TBranchList& list, CellId cell, double r, bool cellTop)
{
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j)
        {
            const int a = CornerId(cell, j, i, 0);
            const int b = cellTop ? 0 : CornerId(cell, j, i, 1);
            StampResistor(list, a, b, r, i == 1 && j == 0);
        }
}

void TLayer::AddCapacitors(TBranchList& list, CellId cell, double c, bool cellTop)
{
    const int kEnd = cellTop ? 0 : 1;
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j)
            for (int k = 0; k <= kEnd; ++k)
            {
                const int a = CornerId(cell, j, i, k);
                TBranch* branch =
                    j == 0 && i == 1 && k == 0 ? list.Add(a, 0) : list.FindOrAdd(a, 0);
                branch->value += c / 8;
            }
}

// ---------------------------------------------------------------------------------------------
// TModel::WriteNetlist
// ---------------------------------------------------------------------------------------------

namespace
{
// The feeds that carry the power of source k into the corners of the element's lowest face,
// each cell's share in proportion to its part of the area that face's cells cover: the shares
// sum to 1, so exactly the power of the text goes in wherever the mesh put the faces. The share
// is taken as a fraction on X times a fraction on Y, each of a finite width: the area itself
// can be beyond a double where no cell's area is, and every share would then be 0.
void AddPowerFeeds(const TModel& model, const TLayer* e, int k, TBranchList& feed)
{
    const int id = NetworkSourceId(k);
    // The widths that the element's cells cover. Where the mesh has snapped a face of the element
    // onto a grid line within the tolerance, they differ from the element's own dimensions.
    const double widthX = model.grid.linesX[e->lastX + 1] - model.grid.linesX[e->firstX];
    const double widthY = model.grid.linesY[e->lastY + 1] - model.grid.linesY[e->firstY];
    for (CellId cell = e->NextCell(-2, false); cell != -1; cell = e->NextCell(cell, false))
    {
        if (!e->IsFirstZ(cell))
            continue;
        const double w = model.grid.CellWidthX(TGrid::UnpackX(cell)) / widthX *
                         (model.grid.CellWidthY(TGrid::UnpackY(cell)) / widthY);
        for (int dx = 0; dx <= 1; ++dx)
            for (int dy = 0; dy <= 1; ++dy)
                feed.FindOrAdd(e->CornerIdZ0(cell, dx, dy), id)->value += w / 4;
    }
}
} // namespace

int NetworkSourceId(int k)
{
    return kSourceIdBase + k;
}

void BuildNetwork(TModel& model, TNetwork& net)
{
    net.maxZ = HighestLastZ(model.elements);
    net.sources.clear();
    int lastFirstZ = -1;
    for (int i = 0; i < model.elements.GetCount(); ++i)
    {
        TLayer* e = model.elements.Item(i);
        if (CoversCells(e))
        {
            // A new group of elements (same first z): from now on searches cover this group
            // and the one before it.
            if (e->firstZ != lastFirstZ)
            {
                net.rx.SetMark(false);
                net.ry.SetMark(false);
                net.rz.SetMark(false);
                net.cap.SetMark(false);
                lastFirstZ = e->firstZ;
            }
            e->AddToNetwork(net.rx, net.ry, net.rz, net.cap, e->lastZ == net.maxZ);
        }
        if (!e->powerText.empty())
        {
            net.sources.push_back(e);
            if (CoversCells(e))
                AddPowerFeeds(model, e, static_cast<int>(net.sources.size()), net.feed);
        }
        net.feed.SetMark(true); // an element merges only its own feeds
    }
}

namespace
{
// The power sources, in the order of the elements: for source k its "V" and "RV" lines. The
// source nodes are numbered first, so that they are nodes 1..P.
void WriteSources(TModel& model, const TNetwork& net, LineBuffer& text)
{
    int rv = 1;
    for (const TLayer* e : net.sources)
    {
        model.results.NextSource();
        const int k = model.results.GetSourceCount();
        const int n = model.nodes.FindOrAdd(NetworkSourceId(k));
        text << 'V' << k << " 0 " << n << " DC 0 " << NetlistText(e->powerText) << '\n';
        text << "RV" << rv << ' ' << n << " 0 1Meg\n";
        ++rv;
    }
}

// The branch lines: resistors (one count through X, Y and Z), capacitors, feeds.
void WriteBranches(std::ostream& out, const TNetwork& net, TNodeTable& nodes)
{
    int counter = 1;
    net.rx.Write(out, "R", &counter, nodes);
    net.ry.Write(out, "R", &counter, nodes);
    net.rz.Write(out, "R", &counter, nodes);
    counter = 1;
    net.cap.Write(out, "C", &counter, nodes);
    counter = 1;
    net.feed.Write(out, "G", &counter, nodes);
}

// Every element keeps the node numbers of its corners for the drawing code. All of them were
// numbered by the branch lines; an element that covers no cell keeps empty lists, so that
// nothing here adds a node the netlist does not have.
void RecordCornerNodes(TLayerList& elements, TNodeTable& nodes, int maxZ)
{
    for (int i = 0; i < elements.GetCount(); ++i)
    {
        TLayer* e = elements.Item(i);
        e->topNodes.Clear();
        e->cornerNodes.Clear();
        if (!CoversCells(e))
            continue;
        for (CellId corner = e->NextCell(-2, true); corner != -1;
             corner = e->NextCell(corner, true))
        {
            if (e->IsLastZ(corner))
            {
                const long above =
                    e->lastZ >= maxZ ? 0L : nodes.FindOrAdd(e->CornerIdZ1(corner, 0, 0));
                e->topNodes.Add(above);
            }
            e->cornerNodes.Add(nodes.FindOrAdd(e->CornerIdZ0(corner, 0, 0)));
        }
    }
}

// Every value of the list is a finite number, and unless zeroAllowed, none is 0.
bool AllWritable(const TBranchList& list, bool zeroAllowed)
{
    for (const TBranch* b = list.head; b != nullptr; b = b->next)
        if (!std::isfinite(b->value) || (!zeroAllowed && b->value == 0.0))
            return false;
    return true;
}

// Every value of the network is a finite number, and no resistance or capacitance is 0: a
// resistor of 0 shorts its nodes, and a capacitor of 0 leaves a node without one, where the
// model has a resistance or a heat capacity too small for a double. A feed weight of 0 is a
// corner's share of its element's power that is too small for a double: the feed then carries
// nothing, and the power of the element still goes in through its other corners.
bool AllWritable(const TNetwork& net)
{
    return AllWritable(net.rx, false) && AllWritable(net.ry, false) && AllWritable(net.rz, false) &&
           AllWritable(net.cap, false) && AllWritable(net.feed, true);
}

// ".print tran" lines naming every node, three to a line.
void WritePrintLines(LineBuffer& text, int nodeCount)
{
    int perLine = 3;
    for (int n = 1; n <= nodeCount; ++n)
    {
        if (++perLine > 3)
        {
            text << "\n.print tran";
            perLine = 1;
        }
        text << " V(" << n << ')';
    }
}
} // namespace

int TModel::WriteNetlist(std::ostream& out, long* nodeCount, bool raw)
{
    if (nodeCount != nullptr)
        *nodeCount = 0;
    results.ResetSourceCount();
    if (!Mesh())
        return NetlistResult::MeshFailed;
    if (!Check())
        return NetlistResult::Overlap;

    TNetwork net;
    BuildNetwork(*this, net);
    // Finite lines can still give values beyond a double's range, above it (a cell 1e300 mm long
    // and 0.01 mm thin has a resistance of inf) or below it (a cube 1e-110 mm wide has a heat
    // capacity of 0), and the simulator must never read one: such a model is refused as one
    // that cannot be meshed, before anything is written or numbered.
    if (!AllWritable(net))
        return NetlistResult::MeshFailed;

    nodes.Clear();
    {
        LineBuffer text(out);
        text << "VEXAL NETZLISTE\n";
        WriteSources(*this, net, text);
        text.Flush();
        WriteBranches(out, net, nodes);
        text << ".tran " << NetlistText(timeRange) << '\n';
        RecordCornerNodes(elements, nodes, net.maxZ);
        if (!raw)
            WritePrintLines(text, nodes.GetCount());
        if (!options.empty())
            text << "\n.options " << NetlistText(options);
        text << "\n.end\n";
        text.Flush();
    }
    if (nodeCount != nullptr)
        *nodeCount = nodes.GetCount();
    return NetlistResult::Written;
}
