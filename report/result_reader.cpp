// Block reads, line splitting and the conversion of the chosen fields.
#include "report/result_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "base/system_error.h"
#include "plot/plot_state.h"

namespace {

constexpr size_t blockSize = 1 << 20;
// A row of 101 numbers takes under 1.5 kB; a longer line is no row of a result table.
constexpr size_t longestLine = 1 << 16;
// Bytes after the data that a read of eight at a time may touch (never used).
constexpr size_t slack = 8;

// Where the field at p ends: the next blank, or end. Eight bytes at a time, so p may be read up
// to eight bytes past end; a zero byte of word ^ blanks is a blank of the text.
const char* fieldEnd(const char* p, const char* end) {
  constexpr uint64_t ones = 0x0101010101010101ull, blanks = ones * ' ', highs = ones * 0x80;
  for (; p < end; p += 8) {
    uint64_t word;
    memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    const uint64_t x = word ^ blanks;
    // The first zero byte sets its high bit here; borrows only reach the bytes after it.
    const uint64_t zero = (x - ones) & ~x & highs;
    if (zero) return std::min(p + __builtin_ctzll(zero) / 8, end);
  }
  return end;
}

// Reads the number at p, before end, into value; returns where it ends, or nullptr when the
// field does not begin with a number. The forms printf's "%g" writes (at most six significant
// digits, an exponent of two or three) are exact products or quotients of two doubles, rounded
// once as strtod rounds; anything else goes to std::from_chars.
inline const char* readNumber(const char* p, const char* end, double& value) {
  static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* const start = p;
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  uint64_t mantissa = 0;
  const char* const digits = p;
  while (p < end && static_cast<unsigned>(*p - '0') < 10)
    mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
  int count = static_cast<int>(p - digits), scale = 0;
  if (p < end && *p == '.') {
    const char* const fraction = ++p;
    while (p < end && static_cast<unsigned>(*p - '0') < 10)
      mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    scale = -static_cast<int>(p - fraction);
    count -= scale;
  }
  // Up to 15 digits, leading zeros included, the mantissa is an exact double (and no digit was
  // lost to an overflow).
  bool exact = count > 0 && count <= 15;
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    const bool down = e < end && *e == '-';
    if (e < end && (*e == '-' || *e == '+')) ++e;
    const char* const exponentDigits = e;
    int exponent = 0;
    while (e < end && static_cast<unsigned>(*e - '0') < 10 && e - exponentDigits < 4)
      exponent = exponent * 10 + (*e++ - '0');
    if (e == exponentDigits || (e < end && static_cast<unsigned>(*e - '0') < 10)) exact = false;
    scale += down ? -exponent : exponent;
    p = e;
  }
  if (exact && scale >= -22 && scale <= 22) {
    const double m = static_cast<double>(mantissa);
    value = scale >= 0 ? m * powers[scale] : m / powers[-scale];
    if (negative) value = -value;
    return p;
  }
  const auto [last, error] = std::from_chars(start, end, value);
  return error == std::errc() ? last : nullptr;
}

}  // namespace

void ResultReader::grow(size_t size) {
  // A vector's new elements are zeroed: it only grows, and what is in use is counted apart.
  if (buffer.size() < size) buffer.resize(size);
  usable = size;
}

ResultReader::~ResultReader() {
  if (descriptor >= 0) close(descriptor);
}

bool ResultReader::fail(const std::string& text) {
  failure = true;
  reason = text;
  return false;
}

bool ResultReader::open(const std::string& path) {
  descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return fail(systemErrorText(errno));
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    return fail("não é um arquivo comum");
  // Room for the whole of a small table, and for a block of a large one; it grows when a line
  // needs more.
  const size_t size = static_cast<size_t>(status.st_size);
  grow((size < blockSize ? size + 1 : blockSize) + slack);
  const char* line;
  size_t length;
  if (!nextLine(line, length)) return failure ? false : fail("a tabela está vazia");
  for (size_t i = 0; i < length;) {
    while (i < length && line[i] == ' ') ++i;
    const size_t start = i;
    while (i < length && line[i] != ' ') ++i;
    if (i > start) header.emplace_back(line + start, i - start);
  }
  if (header.empty() || header[0] != "t") return fail("o cabeçalho não começa por t");
  return true;
}

void ResultReader::choose(const std::vector<int>& columns) {
  slots.assign(header.size(), -1);
  for (size_t k = 0; k < columns.size(); ++k)
    if (columns[k] >= 0 && static_cast<size_t>(columns[k]) < header.size())
      slots[static_cast<size_t>(columns[k])] = static_cast<int>(k);
}

bool ResultReader::nextLine(const char*& start, size_t& length) {
  for (;;) {
    const char* data = buffer.data();
    const void* found = memchr(data + begin, '\n', end - begin);
    if (found || (endOfFile && end > begin)) {
      const size_t stop = found ? static_cast<size_t>(static_cast<const char*>(found) - data) : end;
      start = data + begin;
      length = stop - begin;
      if (length > 0 && start[length - 1] == '\r') --length;
      begin = found ? stop + 1 : end;
      ++lineNumber;
      return true;
    }
    if (endOfFile) return false;
    if (end - begin > longestLine)
      return fail("a linha " + std::to_string(lineNumber + 1) + " é longa demais");
    memmove(buffer.data(), data + begin, end - begin);
    end -= begin;
    begin = 0;
    if (usable - slack - end == 0) grow(2 * usable + slack);
    const size_t room = usable - slack - end;
    const ssize_t n = read(descriptor, buffer.data() + end, room < blockSize ? room : blockSize);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(systemErrorText(errno));
    if (n == 0) endOfFile = true;
    end += static_cast<size_t>(n);
  }
}

bool ResultReader::nextRow(double* values) {
  const char* line;
  size_t length;
  if (failure || !nextLine(line, length)) return false;
  if (lineNumber - 1 > maxPoints)
    return fail("a tabela tem mais de " + std::to_string(maxPoints) + " linhas");
  const char* p = line;
  const char* const stop = line + length;
  const int* const slot = slots.data();
  const size_t width = slots.size();
  size_t field = 0;
  for (;;) {
    while (p < stop && *p == ' ') ++p;
    if (p == stop) break;
    if (field < width && slot[field] >= 0) {
      const char* const last = readNumber(p, stop, values[slot[field]]);
      if (!last || (last < stop && *last != ' '))
        return fail("a linha " + std::to_string(lineNumber) + " tem um campo que não é número");
      p = last;
    } else {
      p = fieldEnd(p, stop);
    }
    ++field;
  }
  if (field != header.size())
    return fail("a linha " + std::to_string(lineNumber) + " tem " + std::to_string(field) +
                " números e o cabeçalho " + std::to_string(header.size()) + " nomes");
  return true;
}
