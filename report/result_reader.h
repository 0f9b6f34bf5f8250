// Reading a result table back as the run wrote it: a header of names ("t" and the variables),
// then rows of numbers as many as the names. The table is read in large blocks and only the
// columns asked for are converted, so that a student's table of 100 001 rows costs the report a
// small part of the run that wrote it.
#pragma once

#include <string>
#include <vector>

class ResultReader {
 public:
  // room, when given, holds the bytes read and outlives the reader: the next table read into it
  // needs no new memory.
  explicit ResultReader(std::vector<char>* room = nullptr) : buffer(room ? *room : ownRoom) {}
  ResultReader(const ResultReader&) = delete;
  ResultReader& operator=(const ResultReader&) = delete;
  ~ResultReader();

  // Opens the table (a regular file) and reads its header. False, with the reason in Portuguese
  // in why(), when it cannot.
  bool open(const std::string& path);
  // The header's fields, "t" first.
  const std::vector<std::string>& names() const { return header; }

  // Chooses the columns that nextRow converts, by field number counting from 0, each at most once.
  void choose(const std::vector<int>& columns);
  // Reads the next row into values, one per chosen column in the order chosen. False at the end
  // of the table and at a row that is not one (failed() then tells, why() says which).
  bool nextRow(double* values);

  bool failed() const { return failure; }
  const std::string& why() const { return reason; }

 private:
  bool fail(const std::string& text);
  void grow(size_t size);
  // The next line, without its line end; false at the end of the file or a failure.
  bool nextLine(const char*& start, size_t& length);

  int descriptor = -1;
  std::vector<char> ownRoom;
  std::vector<char>& buffer;
  size_t usable = 0;          // the bytes of buffer in use (it may be larger)
  size_t begin = 0, end = 0;  // the unread bytes held in buffer
  bool endOfFile = false;
  long lineNumber = 0;
  std::vector<std::string> header;
  std::vector<int> slots;  // per field, its place among the chosen values, or -1
  bool failure = false;
  std::string reason;
};
