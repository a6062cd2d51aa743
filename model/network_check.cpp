// The network check: the ambient temperature, material values, elements that get no cell of their
// own in the mesh, elements that share cells and power without a path to the ambient, judged on
// the same mesh and network the netlist writer builds; the value of a power text at time 0;
// whether the time range skips the operating point; and the loaded values that cannot be
// temperatures.
#include "network_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "model.h"
#include "netlist.h"
#include "painter_order.h"

// ---------------------------------------------------------------------------------------------
// Power texts
// ---------------------------------------------------------------------------------------------

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsSeparator(char c)
{
    return IsBlank(c) || c == ',';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Reads a number at pos in the way the simulator writes one: a sign, digits with an optional
// point, an optional exponent and then an optional run of letters (a scale suffix such as "m",
// "u" or "meg", or a unit). None of these turns a 0 into something else or a non-zero mantissa
// into 0, so only the mantissa's digits are looked at. False when no digit stands there or the
// number runs into something other than a separator, ')' or the end.
bool ReadNumber(const std::string& t, std::size_t& pos, bool& zero)
{
    std::size_t p = pos;
    if (p < t.size() && (t[p] == '+' || t[p] == '-'))
        ++p;
    bool digits = false;
    zero = true;
    bool point = false;
    while (p < t.size() && (IsDigit(t[p]) || (t[p] == '.' && !point)))
    {
        if (t[p] == '.')
            point = true;
        else
        {
            digits = true;
            if (t[p] != '0')
                zero = false;
        }
        ++p;
    }
    if (!digits)
        return false;
    if (p < t.size() && (t[p] == 'e' || t[p] == 'E'))
    {
        std::size_t q = p + 1;
        if (q < t.size() && (t[q] == '+' || t[q] == '-'))
            ++q;
        if (q < t.size() && IsDigit(t[q]))
        {
            while (q < t.size() && IsDigit(t[q]))
                ++q;
            p = q;
        }
    }
    while (p < t.size() && IsLetter(t[p]))
        ++p;
    if (p < t.size() && !IsSeparator(t[p]) && t[p] != ')')
        return false;
    pos = p;
    return true;
}

void SkipSeparators(const std::string& t, std::size_t& pos)
{
    while (pos < t.size() && IsSeparator(t[pos]))
        ++pos;
}

PowerStart FromZero(bool zero)
{
    return zero ? PowerStart::Zero : PowerStart::NotZero;
}

// The arguments of a source function "NAME(a b c ...)" from pos (just after the name): whether
// each is 0. False when the list is not a parenthesised list of numbers.
bool ReadArguments(const std::string& t, std::size_t pos, std::vector<bool>& zeros)
{
    while (pos < t.size() && IsBlank(t[pos]))
        ++pos;
    if (pos >= t.size() || t[pos] != '(')
        return false;
    ++pos;
    for (;;)
    {
        SkipSeparators(t, pos);
        if (pos >= t.size())
            return false;
        if (t[pos] == ')')
            return true;
        bool zero = true;
        if (!ReadNumber(t, pos, zero))
            return false;
        zeros.push_back(zero);
    }
}
} // namespace

PowerStart PowerAtTimeZero(const std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    if (pos == text.size())
        return PowerStart::Zero; // no value: the source keeps its "DC 0"

    bool zero = true;
    std::size_t p = pos;
    if (ReadNumber(text, p, zero))
    {
        while (p < text.size() && IsBlank(text[p]))
            ++p;
        return p == text.size() ? FromZero(zero) : PowerStart::Unknown;
    }

    std::string name;
    while (pos < text.size() && IsLetter(text[pos]))
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos++])));
    std::vector<bool> zeros;
    if (!ReadArguments(text, pos, zeros))
        return PowerStart::Unknown;

    // PWL holds its first value until its first time; PULSE and EXP start at their first value.
    if (name == "PWL")
        return zeros.size() >= 2 ? FromZero(zeros[1]) : PowerStart::Unknown;
    if (name == "PULSE" || name == "EXP")
        return zeros.empty() ? PowerStart::Unknown : FromZero(zeros[0]);
    if (name == "SIN")
    {
        // SIN(offset amplitude frequency delay damping phase) starts at the offset plus the
        // amplitude times the sine of the phase; a phase other than 0 is not judged here.
        if (zeros.empty())
            return PowerStart::Unknown;
        const bool sineZero = zeros.size() < 6 || zeros[5] || zeros[1];
        return sineZero ? FromZero(zeros[0]) : PowerStart::Unknown;
    }
    return PowerStart::Unknown;
}

bool IsPowered(const std::string& powerText)
{
    if (powerText.empty())
        return false;
    std::size_t pos = 0;
    while (pos < powerText.size() && IsBlank(powerText[pos]))
        ++pos;
    if (pos == powerText.size())
        return false;
    bool zero = false;
    if (!ReadNumber(powerText, pos, zero) || !zero)
        return true;
    while (pos < powerText.size() && IsBlank(powerText[pos]))
        ++pos;
    return pos != powerText.size();
}

bool SkipsOperatingPoint(const std::string& timeRange)
{
    // A control character stands as a blank in the netlist (NetlistText).
    auto separates = [](char c)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F || c == ',' || c == '=' || c == '(' || c == ')';
    };
    std::size_t pos = 0;
    while (pos < timeRange.size())
    {
        while (pos < timeRange.size() && separates(timeRange[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < timeRange.size() && !separates(timeRange[pos]))
            ++pos;
        if (pos - start == 3 && std::tolower(static_cast<unsigned char>(timeRange[start])) == 'u' &&
            std::tolower(static_cast<unsigned char>(timeRange[start + 1])) == 'i' &&
            std::tolower(static_cast<unsigned char>(timeRange[start + 2])) == 'c')
            return true;
    }
    return false;
}

bool IsTemperatureValue(double value)
{
    return std::isfinite(value) && std::fabs(value) <= 1e12;
}

bool TNetworkFinding::IsError() const
{
    switch (problem)
    {
    case NetworkProblem::Thin:
        return IsPowered(element->powerText);
    case NetworkProblem::NoAmbientPath:
        return start == PowerStart::NotZero;
    case NetworkProblem::SharedCells:
        return false;
    case NetworkProblem::AmbientNotFinite:
    case NetworkProblem::BadMaterial:
        break;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The check
// ---------------------------------------------------------------------------------------------

namespace
{
const TLayer* Primary(const TLayer* e)
{
    return e->master != nullptr ? e->master : e;
}

bool MaterialUsable(const TLayer* e)
{
    // Written so that a value that is not a number fails as well.
    return e->Lth > 0.0 && e->Cth > 0.0 && e->density > 0.0;
}

// The axes on which the meshed element covers no cell of its own: its start and end fall on one
// grid line there, matched as the mesh matches them (TGrid::LineOf), or its end falls below its
// start (a size below 0). Such an element gets an empty cell range, or, when both fall on the
// lowest line, cell 0 above that line, which is not its own.
int ThinAxes(const TGrid& grid, const TLayer* e)
{
    const TVector3 end = e->EndPoint();
    const int counts[3] = {grid.lineCountX, grid.lineCountY, grid.lineCountZ};
    const double* const lines[3] = {grid.linesX, grid.linesY, grid.linesZ};
    const double starts[3] = {e->position.x, e->position.y, e->position.z};
    const double ends[3] = {end.x, end.y, end.z};
    const int bits[3] = {kThinX, kThinY, kThinZ};
    int axes = 0;
    for (int axis = 0; axis < 3; ++axis)
        if (grid.LineOf(counts[axis], lines[axis], ends[axis]) <=
            grid.LineOf(counts[axis], lines[axis], starts[axis]))
            axes |= bits[axis];
    return axes;
}

// Whether the meshed element covers cells of its own on every axis, read from its cell ranges:
// ThinAxes finds none exactly then, without looking for lines. A range is empty when the end's
// line is not above the start's; only when both faces fall on line 0 is it cell 0, and then the
// end matches no line above line 0.
bool CoversOwnCells(const TGrid& grid, const TLayer* e)
{
    const TVector3 end = e->EndPoint();
    const int firsts[3] = {e->firstX, e->firstY, e->firstZ};
    const int lasts[3] = {e->lastX, e->lastY, e->lastZ};
    const int counts[3] = {grid.lineCountX, grid.lineCountY, grid.lineCountZ};
    const double* const lines[3] = {grid.linesX, grid.linesY, grid.linesZ};
    const double ends[3] = {end.x, end.y, end.z};
    for (int axis = 0; axis < 3; ++axis)
    {
        if (firsts[axis] < 0 || lasts[axis] < firsts[axis] || lasts[axis] >= counts[axis] - 1)
            return false;
        if (lasts[axis] == 0 && !grid.IsNear(lines[axis][1], ends[axis]))
            return false;
    }
    return true;
}

// The axes on which two elements reach into each other by less than the tolerance, so that the
// overlap check does not count them as overlapping: a is the one earlier in the list, as the
// check takes the pair.
int AxesApart(const TLayer* a, const TLayer* b, double tolerance)
{
    const TVector3 aEnd = a->EndPoint();
    const TVector3 bEnd = b->EndPoint();
    const double a0[3] = {a->position.x, a->position.y, a->position.z};
    const double a1[3] = {aEnd.x, aEnd.y, aEnd.z};
    const double b0[3] = {b->position.x, b->position.y, b->position.z};
    const double b1[3] = {bEnd.x, bEnd.y, bEnd.z};
    const int bits[3] = {kThinX, kThinY, kThinZ};
    int axes = 0;
    for (int axis = 0; axis < 3; ++axis)
        if (!OverlapOnAxis(a0[axis], a1[axis], b0[axis], b1[axis], tolerance))
            axes |= bits[axis];
    return axes;
}

// Collects the pairs of elements that share a cell as SharedCells findings, one per pair of
// primaries.
class SharedCellPairs
{
public:
    explicit SharedCellPairs(const TModel& model) : m_model(model) {}

    // Elements i and j (list indices) fill one cell.
    void Add(int i, int j)
    {
        if (i > j)
            std::swap(i, j);
        // A pair fills many cells one after the other; it is judged once.
        if (i == m_lastI && j == m_lastJ)
            return;
        m_lastI = i;
        m_lastJ = j;
        const TLayer* a = m_model.elements.Item(i);
        const TLayer* b = m_model.elements.Item(j);
        const int axes = AxesApart(a, b, m_model.grid.tolerance);
        const TLayer* pa = Primary(a);
        const TLayer* pb = Primary(b);
        if (PlaceOf(pb) < PlaceOf(pa))
            std::swap(pa, pb);
        const auto known = m_at.find({pa, pb});
        if (known != m_at.end())
            m_findings[known->second].axes |= axes;
        else
        {
            m_at[{pa, pb}] = m_findings.size();
            TNetworkFinding f{NetworkProblem::SharedCells, pa, PowerStart::Unknown, axes};
            f.other = pb;
            m_findings.push_back(f);
        }
    }

    // The findings in list order of their first primary, then of the other.
    std::vector<TNetworkFinding> Findings()
    {
        std::sort(m_findings.begin(), m_findings.end(),
                  [this](const TNetworkFinding& f, const TNetworkFinding& g)
                  {
                      const int fe = PlaceOf(f.element), ge = PlaceOf(g.element);
                      return fe < ge || (fe == ge && PlaceOf(f.other) < PlaceOf(g.other));
                  });
        return m_findings;
    }

private:
    // The list index of a primary; the table is made when the first pair is found.
    int PlaceOf(const TLayer* primary)
    {
        if (m_places.empty())
            for (int i = 0; i < m_model.elements.GetCount(); ++i)
                m_places[m_model.elements.Item(i)] = i;
        const auto at = m_places.find(primary);
        return at != m_places.end() ? at->second : -1;
    }

    const TModel& m_model;
    int m_lastI = -1, m_lastJ = -1;
    std::map<std::pair<const TLayer*, const TLayer*>, std::size_t> m_at;
    std::vector<TNetworkFinding> m_findings;
    std::unordered_map<const TLayer*, int> m_places;
};

// The grid corners that the resistors join, as disjoint sets; set 0 is the ambient. A corner id
// is a packed grid corner + 1, its index here 1 + x + nx * (y + ny * z).
class CornerSets
{
public:
    CornerSets(int nx, int ny, int nz)
        : m_nx(static_cast<std::size_t>(nx)), m_ny(static_cast<std::size_t>(ny)),
          m_parent(1 + m_nx * m_ny * static_cast<std::size_t>(nz))
    {
        for (std::size_t i = 0; i < m_parent.size(); ++i)
            m_parent[i] = i;
    }

    std::size_t Index(int id) const
    {
        if (id == 0)
            return 0;
        const int corner = id - 1;
        const std::size_t x = static_cast<std::size_t>(TCellIndexBase::UnpackX(corner));
        const std::size_t y = static_cast<std::size_t>(TCellIndexBase::UnpackY(corner));
        const std::size_t z = static_cast<std::size_t>(TCellIndexBase::UnpackZ(corner));
        return 1 + x + m_nx * (y + m_ny * z);
    }

    std::size_t Find(std::size_t i)
    {
        while (m_parent[i] != i)
        {
            m_parent[i] = m_parent[m_parent[i]];
            i = m_parent[i];
        }
        return i;
    }

    void Join(int a, int b)
    {
        const std::size_t ra = Find(Index(a));
        const std::size_t rb = Find(Index(b));
        if (ra != rb)
            m_parent[ra] = rb;
    }

    bool ReachesAmbient(int id) { return Find(Index(id)) == Find(0); }

private:
    std::size_t m_nx, m_ny;
    std::vector<std::size_t> m_parent;
};

void JoinAll(CornerSets& sets, const TBranchList& list)
{
    for (const TBranch* b = list.head; b != nullptr; b = b->next)
        sets.Join(b->a, b->b);
}
} // namespace

std::vector<TNetworkFinding> FindSharedCells(const TModel& model)
{
    const TGrid& grid = model.grid;
    const int cellsX = grid.lineCountX - 1;
    const int cellsY = grid.lineCountY - 1;
    const int cellsZ = grid.lineCountZ - 1;
    SharedCellPairs pairs(model);
    if (model.elements.GetCount() < 2 || cellsX < 1 || cellsY < 1 || cellsZ < 1)
        return pairs.Findings();

    // The elements that cover cells of their own, by the z layer they begin at.
    std::vector<std::vector<int>> beginAt(static_cast<std::size_t>(cellsZ));
    for (int i = 0; i < model.elements.GetCount(); ++i)
    {
        const TLayer* e = model.elements.Item(i);
        if (CoversOwnCells(grid, e))
            beginAt[static_cast<std::size_t>(e->firstZ)].push_back(i);
    }

    // One layer of cells at a time, x major: the element that fills each cell, kEmpty, or
    // kCrowd - k for a cell that crowd k of the layer lists (two or more elements). A whole grid
    // of 254^3 cells would need 64 MB here; one layer needs at most 254^2 entries.
    constexpr int kEmpty = -1;
    constexpr int kCrowd = -2;
    std::vector<int> layer(static_cast<std::size_t>(cellsX) * static_cast<std::size_t>(cellsY));
    std::vector<std::vector<int>> crowds;
    std::vector<int> active; // the elements that cover the layer
    for (int z = 0; z < cellsZ; ++z)
    {
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](int i) { return model.elements.Item(i)->lastZ < z; }),
                     active.end());
        const std::vector<int>& beginning = beginAt[static_cast<std::size_t>(z)];
        active.insert(active.end(), beginning.begin(), beginning.end());
        if (active.size() < 2)
            continue;
        std::fill(layer.begin(), layer.end(), kEmpty);
        crowds.clear();
        for (int j : active)
        {
            const TLayer* e = model.elements.Item(j);
            for (int x = e->firstX; x <= e->lastX; ++x)
            {
                int* row = layer.data() + static_cast<std::size_t>(x) * cellsY;
                for (int y = e->firstY; y <= e->lastY; ++y)
                {
                    int& cell = row[y];
                    if (cell == kEmpty)
                        cell = j;
                    else if (cell >= 0)
                    {
                        pairs.Add(cell, j);
                        crowds.push_back({cell, j});
                        cell = kCrowd - static_cast<int>(crowds.size() - 1);
                    }
                    else
                    {
                        std::vector<int>& crowd = crowds[static_cast<std::size_t>(kCrowd - cell)];
                        for (int i : crowd)
                            pairs.Add(i, j);
                        crowd.push_back(j);
                    }
                }
            }
        }
    }
    return pairs.Findings();
}

std::vector<TNetworkFinding> TModel::CheckNetwork()
{
    std::vector<TNetworkFinding> findings;
    std::set<std::pair<int, const TLayer*>> reported;
    auto report = [&](NetworkProblem problem, const TLayer* e, PowerStart start, int axes = 0)
    {
        const TLayer* primary = Primary(e);
        if (reported.insert({static_cast<int>(problem), primary}).second)
            findings.push_back(TNetworkFinding{problem, primary, start, axes});
    };

    if (!std::isfinite(ambient))
        findings.push_back(
            TNetworkFinding{NetworkProblem::AmbientNotFinite, nullptr, PowerStart::Unknown});

    for (int i = 0; i < elements.GetCount(); ++i)
        if (!MaterialUsable(elements.Item(i)))
            report(NetworkProblem::BadMaterial, elements.Item(i), PowerStart::Unknown);

    // A model that cannot be meshed gets no netlist (the writer says so), and its elements have
    // no lines to be judged against.
    if (!Mesh())
        return findings;

    // Thin is judged on the lines of the mesh, whatever an element's size. Copies of an array
    // lie in different places, so one copy may fall between the lines and another not: the
    // primary is named once, with every axis on which one of its copies is thin.
    std::map<const TLayer*, std::size_t> thinAt;
    for (int i = 0; i < elements.GetCount(); ++i)
    {
        const TLayer* e = elements.Item(i);
        const int axes = ThinAxes(grid, e);
        if (axes == 0)
            continue;
        const auto known = thinAt.find(Primary(e));
        if (known != thinAt.end())
            findings[known->second].axes |= axes;
        else
        {
            thinAt[Primary(e)] = findings.size();
            report(NetworkProblem::Thin, e, PowerStart::Unknown, axes);
        }
    }

    // Overlapping elements get no netlist either; the writer says so. Elements that share cells
    // are looked for only once the overlap check has passed: then none of them truly overlap.
    if (!Check())
        return findings;
    for (const TNetworkFinding& f : FindSharedCells(*this))
        findings.push_back(f);

    TNetwork net;
    BuildNetwork(*this, net);

    // Every corner the network can name lies inside the cell boxes of the elements.
    int nx = 1, ny = 1, nz = 1;
    for (int i = 0; i < elements.GetCount(); ++i)
    {
        const TLayer* e = elements.Item(i);
        nx = std::max(nx, e->lastX + 2);
        ny = std::max(ny, e->lastY + 2);
        nz = std::max(nz, e->lastZ + 2);
    }
    CornerSets sets(nx, ny, nz);
    JoinAll(sets, net.rx);
    JoinAll(sets, net.ry);
    JoinAll(sets, net.rz);

    // Per source: whether it feeds any corner, and whether one of those reaches the ambient.
    const std::size_t count = net.sources.size();
    std::vector<char> fed(count + 1, 0), grounded(count + 1, 0);
    for (const TBranch* b = net.feed.head; b != nullptr; b = b->next)
    {
        const std::size_t k = static_cast<std::size_t>(b->b - NetworkSourceId(0));
        if (k < 1 || k > count)
            continue;
        fed[k] = 1;
        if (!grounded[k] && sets.ReachesAmbient(b->a))
            grounded[k] = 1;
    }

    // With the operating point skipped, every node starts at the ambient temperature, and a
    // block without a path to the ambient simply heats up.
    const bool fromInitialConditions = SkipsOperatingPoint(timeRange);
    for (std::size_t k = 1; k <= count; ++k)
    {
        const TLayer* e = net.sources[k - 1];
        if (!IsPowered(e->powerText))
            continue;
        // A source that feeds no corner belongs to an element without a cell of its own, which
        // is reported as thin already. So is an element whose faces fall on the lowest line,
        // which feeds the cell above that line: it is not named a second time for where that
        // cell's heat goes.
        if (thinAt.count(Primary(e)) != 0)
            continue;
        if (fed[k] && !grounded[k] && !fromInitialConditions)
        {
            const PowerStart start = PowerAtTimeZero(e->powerText);
            if (start != PowerStart::Zero)
                report(NetworkProblem::NoAmbientPath, e, start);
        }
    }
    return findings;
}

std::vector<const TLayer*> TModel::ElementsWithoutTemperatures() const
{
    std::vector<const TLayer*> found;
    std::set<const TLayer*> seen;
    if (results.GetValueCount() == 0)
        return found;
    for (int i = 0; i < elements.GetCount(); ++i)
    {
        const TLayer* e = elements.Item(i);
        bool bad = false;
        for (const TArray<long>* nodeList : {&e->cornerNodes, &e->topNodes})
            for (int j = 0; j < nodeList->GetCount() && !bad; ++j)
            {
                const long node = nodeList->Get(j);
                bad = node > 0 && !IsTemperatureValue(results.GetValue(static_cast<int>(node)));
            }
        if (bad && seen.insert(Primary(e)).second)
            found.push_back(Primary(e));
    }
    return found;
}
