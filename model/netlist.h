// The thermal network's branch lists and the helpers of the netlist writer.
//
// Every cell of every element is stamped into five lists (X, Y and Z resistors, capacitors,
// power feeds). A list holds its branches newest first; a search for an existing branch runs
// from the newest branch towards the older ones and stops before searchEnd, so only branches of
// the current and the previous group of elements can merge with a new stamp. The list answers
// that search through a hash index from the two node ids to the newest branch with them, which
// gives the same branch as the scan at a cost that does not grow with the list.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "model_types.h"

class TLayer;
class TModel;

// One accumulated branch of the network.
struct TBranch
{
    int a = 0;               // first node id (the corner that receives a feed's heat)
    int b = 0;               // second node id (0 = ground; a feed's source node id)
    double value = 0.0;      // resistance (K/W), capacitance (J/K) or feed weight
    TBranch* next = nullptr; // the next older branch
};

// Singly linked branch list, newest at the head, with the two marks that bound the search.
// It owns its branches. The three pointers are read freely; they change only through the
// members below, which keep the index in step.
class TBranchList
{
public:
    TBranchList() = default;
    ~TBranchList() { Clear(); }
    TBranchList(const TBranchList&) = delete;
    TBranchList& operator=(const TBranchList&) = delete;

    // A new branch (value 0.0) pushed at the head.
    TBranch* Add(int a, int b);
    // The newest branch with exactly these a and b that is newer than searchEnd, else Add(a, b).
    TBranch* FindOrAdd(int a, int b);
    // true: searchEnd = head. false: searchEnd = groupStart, then groupStart = head.
    void SetMark(bool toHead);
    // One line per branch, newest first: prefix, counter, node numbers of a and b (b numbered
    // first, through the node table), value. Feeds (prefix "G...") get " 0 " between fields.
    void Write(std::ostream& out, const char* prefix, int* counter, TNodeTable& nodes) const;
    // Frees every branch; the list is empty with both marks null.
    void Clear();
    // Number of branches in the list.
    int GetCount() const { return static_cast<int>(m_count); }

    TBranch* searchEnd = nullptr;
    TBranch* groupStart = nullptr;
    TBranch* head = nullptr;

private:
    // One slot of the index: the newest branch with a given pair of ids. Only a is kept here;
    // b is read from the branch itself, which a hit goes on to change anyway.
    struct Slot
    {
        int a;
        std::uint32_t seq; // 1-based age of the branch; 0 = empty slot
    };

    std::size_t Probe(int a, int b) const;
    void GrowIndex();
    TBranch* BranchAt(std::uint32_t seq) const;

    static constexpr int kBlockBits = 12; // branches are allocated 4096 at a time
    std::vector<std::unique_ptr<TBranch[]>> m_blocks;
    std::vector<Slot> m_slots;         // a power of two in size, at most half full
    int m_shift = 64;                  // 64 - log2(m_slots.size() / 8)
    std::uint32_t m_count = 0;         // branches so far; the newest has age m_count
    std::uint32_t m_searchEndSeq = 0;  // age of searchEnd (0 when null)
    std::uint32_t m_groupStartSeq = 0; // age of groupStart (0 when null)
};

// The text as it may stand in a netlist line: every control character (line breaks, tabs and
// the rest below 0x20, and DEL) is written as a blank, so a text typed by the user can never
// start a statement of its own.
std::string NetlistText(const std::string& text);

// The network of one netlist: the five branch lists and the elements with a power text, in the
// order of their sources (source k is entry k - 1).
struct TNetwork
{
    TBranchList rx, ry, rz, cap, feed;
    std::vector<TLayer*> sources;
    int maxZ = 0; // the largest last z index of the elements that cover cells
};

// Stamps every element of the meshed and checked model, in list order, into the network: its
// cells into the resistor and capacitor lists and, for an element with a power text, its feeds.
// The netlist writer and the network check both build their network here.
void BuildNetwork(TModel& model, TNetwork& net);

// The circuit id of power source k (from 1): bit 30 set, never a corner id.
int NetworkSourceId(int k);
