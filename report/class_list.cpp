// Listing, sorting and sharing the class.
#include "report/class_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "base/regular_file.h"
#include "base/system_error.h"

namespace {

// The limit is told to the user as maxListBytes >> 20, so it should stay a whole number of MB: 8u
// << 20 gives "8 MB".
constexpr size_t maxListBytes = 8u << 20;

// The length must exceed 4, so a name that is just ".net" does not count; the case of the letters
// is ignored.
bool endsInNet(const std::string& name) {
  return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".net") == 0;
}

// Returns false so that a reader can fill why and fail in one statement.
bool tooMany(std::string& why) {
  why = "mais de " + std::to_string(maxClassNetlists) + " netlists";
  return false;
}

}  // namespace

bool netlistsOfFolder(const std::string& folder, std::vector<std::string>& netlists,
                      std::string& why) {
  DIR* directory = opendir(folder.c_str());
  if (!directory) {
    why = systemErrorText(errno);
    return false;
  }
  // Ending slashes are cut and one is put back, so "turma//" and "turma" both give "turma/a.net";
  // the root keeps its single slash.
  std::string prefix = folder;
  while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
  if (prefix != "/") prefix += '/';
  errno = 0;
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (name[0] == '.' || !endsInNet(name)) continue;
    struct stat status;
    const std::string path = prefix + name;
    // stat follows symbolic links, so a link to a regular file is taken, while a folder named
    // "x.net" is passed over.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    // Checked before the name is added: a class of exactly maxClassNetlists passes, and the next
    // netlist found ends the listing.
    if (netlists.size() == maxClassNetlists) {
      closedir(directory);
      return tooMany(why);
    }
    netlists.push_back(path);
    errno = 0;
  }
  const int error = errno;
  closedir(directory);
  if (error != 0) {
    why = systemErrorText(error);
    return false;
  }
  return true;
}

bool netlistsOfList(const std::string& listFile, std::vector<std::string>& netlists,
                    std::string& why) {
  std::string text;
  switch (readRegularFile(listFile.c_str(), text, maxListBytes)) {
    case FileRead::read:
      break;
    case FileRead::tooLarge:
      why = "a lista tem mais de " + std::to_string(maxListBytes >> 20) + " MB";
      return false;
    case FileRead::notOpened:
    case FileRead::failed:
      why = "a lista não pôde ser lida";
      return false;
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // The carriage return is trimmed with the blanks, so a list with CR LF line ends gives clean
    // names: "  a.net \r" becomes "a.net". Blanks inside a name stay.
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    line = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
    if (netlists.size() == maxClassNetlists) return tooMany(why);
    netlists.push_back(line);
  }
  return true;
}

void settleClassList(std::vector<std::string>& netlists, const std::string& reference) {
  // Done before the sort, so that the order is that of the final names: "-a.net" is sorted as
  // "./-a.net".
  for (std::string& name : netlists)
    if (std::string_view("-=+@'").find(name[0]) != std::string_view::npos) name = "./" + name;
  std::sort(netlists.begin(), netlists.end());
  struct stat status;
  // Device and inode tell a file whatever path or link leads to it. The reference goes in first,
  // so the same test that drops repeated files drops it too.
  std::set<std::pair<dev_t, ino_t>> seen;
  if (!reference.empty() && stat(reference.c_str(), &status) == 0)
    seen.insert({status.st_dev, status.st_ino});
  std::set<std::string> names;
  if (!reference.empty()) names.insert(reference);
  std::vector<std::string> kept;
  for (std::string& name : netlists) {
    // A file that is not there yet is told apart by its name; its run will say it is missing.
    const bool fresh = stat(name.c_str(), &status) == 0
                           ? seen.insert({status.st_dev, status.st_ino}).second
                           : names.count(name) == 0;
    // The name must be recorded before the move below empties it.
    names.insert(name);
    if (fresh) kept.push_back(std::move(name));
  }
  netlists = std::move(kept);
}

// Needs 1 <= k <= n. The end of one share is computed just as the begin of the next, so no name is
// lost or taken twice: 10 names in 3 shares give 0-3, 3-6 and 6-10. With fewer names than shares
// some shares are empty.
ClassShare shareOfClass(size_t count, long k, long n) {
  return {count * static_cast<size_t>(k - 1) / static_cast<size_t>(n),
          count * static_cast<size_t>(k) / static_cast<size_t>(n)};
}
