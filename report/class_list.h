// The netlists of a class: every ".net" file of a folder (not its subfolders), or the names of a
// list file, sorted by name; the reference left out, each file once, and the K-th of N shares
// when the class is spread over several machines.
#pragma once

#include <string>
#include <vector>

// The report handles at most this many netlists.
constexpr size_t maxClassNetlists = 100000;

// The netlists of folder (regular files whose name ends in ".net", in any case, and does not
// begin with a dot), each named folder/name. False, with why in Portuguese, when the folder
// cannot be read or holds too many.
bool netlistsOfFolder(const std::string& folder, std::vector<std::string>& netlists,
                      std::string& why);

// The names of a list file, one per line (empty lines and lines that begin with '#' passed over),
// relative to the current folder as tranzel-batch takes them.
bool netlistsOfList(const std::string& listFile, std::vector<std::string>& netlists,
                    std::string& why);

// Sorts the names (byte by byte, the same on every machine), leaves out every name of the same
// file as the reference (when one is given) and every second name of one file, and gives a name
// that tranzel-batch would take for an option, or a spreadsheet for a formula, a leading "./".
void settleClassList(std::vector<std::string>& netlists, const std::string& reference);

// The K-th of N shares of a sorted list of count names (K counting from 1): the names from begin
// up to, not including, end; consecutive names, the shares' sizes differing by one at most.
struct ClassShare {
  size_t begin, end;
};
ClassShare shareOfClass(size_t count, long k, long n);
