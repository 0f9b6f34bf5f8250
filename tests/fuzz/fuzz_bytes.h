// A reader of fuzz input bytes: integers, bounded choices and numbers taken from the front of the
// input, with zeros once it runs out, so that every input, however short, is a complete case.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, size_t size) : data(data), size(size) {}

  bool empty() const { return position >= size; }
  size_t remaining() const { return size - position; }

  uint8_t byte() { return position < size ? data[position++] : 0; }

  uint16_t word() {
    uint16_t low = byte();
    return static_cast<uint16_t>(low | byte() << 8);
  }

  // An integer of lowest..highest (inclusive), from as few bytes as the range needs.
  int inRange(int lowest, int highest) {
    const uint32_t span = static_cast<uint32_t>(highest - lowest);
    uint32_t value = span <= 0xFF ? byte() : word();
    if (span > 0xFFFF) value |= uint32_t{word()} << 16;  // the low half first, on every compiler
    return lowest + static_cast<int>(span == UINT32_MAX ? value : value % (span + 1));
  }

  // A number in either of two forms, chosen by a tag byte: with its top bit set, any 64-bit
  // pattern (infinities, NaN, denormals included); otherwise a signed 16-bit mantissa times a
  // power of ten from 1e-20 to 1e20, the values that circuits and tables are made of.
  double number() {
    const uint8_t tag = byte();
    if (tag & 0x80) {
      uint64_t bits = 0;
      for (int i = 0; i < 8; ++i) bits |= uint64_t{byte()} << (8 * i);
      double value;
      memcpy(&value, &bits, sizeof value);
      return value;
    }
    const auto mantissa = static_cast<int16_t>(word());
    return mantissa * std::pow(10.0, tag % 41 - 20);
  }

  // A positive, finite number: what the run's steps always are.
  double positiveNumber() {
    double value = std::fabs(number());
    return std::isfinite(value) && value > 0 ? value : 1e-9;
  }

  // Up to maxLength bytes, the first given by a length byte.
  std::string text(size_t maxLength) {
    size_t length = byte() % (maxLength + 1);
    std::string result;
    while (length-- > 0 && !empty()) result += static_cast<char>(byte());
    return result;
  }

  // Everything left.
  std::string rest() {
    std::string result(reinterpret_cast<const char*>(data + position), size - position);
    position = size;
    return result;
  }

 private:
  const uint8_t* data;
  size_t size;
  size_t position = 0;
};
