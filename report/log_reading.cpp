// Reading the texts the run writes in its log.
#include "report/log_reading.h"

#include <cctype>

namespace {

constexpr size_t headLines = 30, tailLines = 15;

// The line number of "Linha N do netlist: ...", or 0 for any other line.
long netlistLineNumber(std::string_view line) {
  constexpr std::string_view prefix = "Linha ", suffix = " do netlist:";
  if (line.substr(0, prefix.size()) != prefix) return 0;
  size_t i = prefix.size();
  long number = 0;
  while (i < line.size() && isdigit(static_cast<unsigned char>(line[i])) && number < 100000000)
    number = number * 10 + (line[i++] - '0');
  if (i == prefix.size() || line.substr(i, suffix.size()) != suffix) return 0;
  return number;
}

}  // namespace

std::vector<std::string_view> logLines(std::string_view log) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string_view::npos) end = log.size();
    lines.push_back(log.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> lineMessages(const std::vector<std::string_view>& lines) {
  // Each message's text by the index of its line, so that they stay in the log's order.
  std::vector<std::string> byLine(lines.size());
  constexpr std::string_view warning = "Aviso";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].substr(0, warning.size()) == warning && byLine[i].empty())
      byLine[i] = std::string(lines[i]);
    const long number = netlistLineNumber(lines[i]);
    if (number == 0) continue;
    // The message before it; one that ends in a line feed leaves an empty line between.
    size_t m = i;
    while (m > 0 && lines[m - 1].empty()) --m;
    if (m == 0 || netlistLineNumber(lines[m - 1]) != 0) continue;
    byLine[m - 1] = "linha " + std::to_string(number) + ": " + std::string(lines[m - 1]);
  }
  std::vector<std::string> messages;
  for (std::string& message : byLine)
    if (!message.empty()) messages.push_back(std::move(message));
  return messages;
}

std::vector<std::string> failureLines(const std::vector<std::string_view>& lines) {
  std::vector<std::string> failure;
  size_t start = lines.size();
  for (size_t i = lines.size(); i-- > 0;)
    if (lines[i] == "Calculando...") {
      start = i + 1;
      break;
    }
  if (start == lines.size() && !lines.empty()) start = lines.size() - 1;
  // The seed of the restarts tells how to repeat the run, not why it failed; the log keeps it.
  constexpr std::string_view seed = "Semente dos reinícios: ";
  for (size_t i = start; i < lines.size(); ++i)
    if (!lines[i].empty() && lines[i].substr(0, seed.size()) != seed)
      failure.emplace_back(lines[i]);
  return failure;
}

bool endsInterrupted(const std::vector<std::string_view>& lines) {
  constexpr std::string_view stopped = "Análise interrompida pelo usuário em t=";
  return !lines.empty() && lines.back().substr(0, stopped.size()) == stopped;
}

std::vector<std::string> logExcerpt(const std::vector<std::string_view>& lines) {
  std::vector<std::string> excerpt;
  if (lines.size() <= headLines + tailLines + 1) {
    excerpt.assign(lines.begin(), lines.end());
    return excerpt;
  }
  excerpt.assign(lines.begin(), lines.begin() + headLines);
  excerpt.push_back("… (" + std::to_string(lines.size() - headLines - tailLines) +
                    " linhas omitidas) …");
  excerpt.insert(excerpt.end(), lines.end() - tailLines, lines.end());
  return excerpt;
}
