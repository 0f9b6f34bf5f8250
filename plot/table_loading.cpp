// One reading of a table for all the curves that name it. Each line is split into its fields once
// and each chosen column read as a number once, whatever the number of curves that use it; each
// curve then takes the line as a reading of its own would: its own point numbers, its own ignored
// lines, its own end.
#include "plot/table_loading.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/regular_file.h"
#include "base/write_lock.h"
#include "plot/plot_state.h"
#include "plot/table_file.h"

namespace {

// The fields of one line, split once for every curve: where each kept field stands, how many the
// line has (those passed over included), and each field's number, read when a curve first asks.
class LineFields {
 public:
  void split(const TableLine& line) {
    kept = 0;
    FieldCursor fields(line.text, line.length);
    const char* start;
    int size;
    // A kept line of 1999 characters holds at most 1000 fields, all of which have their place.
    while (kept < maxColumns && fields.next(&start, &size)) {
      ++kept;
      starts[kept] = start;
      sizes[kept] = size;
      read[kept] = false;
    }
    count = kept + line.fieldsPassedOver;
  }
  int fieldCount() const { return count; }
  int keptCount() const { return kept; }
  // Field column (1-based) read as a number; false when it holds none or has no place in the line.
  bool number(int column, double* value) {
    if (column < 1 || column > kept) return false;
    if (!read[column]) {
      read[column] = true;
      isNumber[column] = readField(starts[column], sizes[column], &values[column]);
    }
    *value = values[column];
    return isNumber[column];
  }
  // Copies field column, when the line has it in place, as a column name.
  void name(int column, char* out) const {
    if (column >= 1 && column <= kept) copyCut(out, columnNameSize, starts[column], sizes[column]);
  }

 private:
  int kept = 0, count = 0;
  const char* starts[maxColumns + 1];
  int sizes[maxColumns + 1];
  bool read[maxColumns + 1];
  bool isNumber[maxColumns + 1];
  double values[maxColumns + 1];
};

// The lines of one table that are not points: each of the first few is told by its number, the
// rest are only counted, so that a table of text does not flood the log.
class IgnoredLines {
 public:
  void add(CurveLoad& load, int r) {
    if (++count <= toldLines) logLine(load.log, "Linha %d ignorada", r);
  }
  // The count of those not told, once, when the reading of the table ends for the curve.
  void tellTheRest(CurveLoad& load) {
    if (count > toldLines)
      logLine(load.log, "Mais %d linhas ignoradas na tabela %d, %s", count - toldLines, load.k,
              load.curve->fileName);
    count = 0;
  }

 private:
  static constexpr int toldLines = 20;
  int count = 0;
};

enum class Reading { rows, full, finished, stopped };

// One curve's side of the reading.
struct CurveReading {
  CurveLoad* load;
  Reading state = Reading::rows;
  IgnoredLines ignored;
  bool rowAfterFull = false;  // a data row came after the last point the store can hold
};

// Takes the header's names for the curve; false after "Mais de 1000 colunas?!".
bool readHeader(CurveLoad& load, const LineFields& header) {
  Curve& curve = *load.curve;
  // A header whose first field is "t" is a run's: its columns have units.
  char first[columnNameSize] = "";
  header.name(1, first);
  curve.resultHeader = strcmp(first, "t") == 0;
  curve.responseHeader = strcmp(first, "f") == 0;
  header.name(curve.xColumn, curve.xName);
  header.name(curve.yColumn, curve.yName);
  if (header.fieldCount() > maxColumns) {
    logLine(load.log, "Mais de 1000 colunas?!");
    return false;
  }
  curve.columnCount = header.fieldCount();
  return true;
}

// Takes one non-empty line after the header as point r = pointCount + 1 of the curve.
void readRow(CurveReading& reading, LineFields& row) {
  CurveLoad& load = *reading.load;
  Curve& curve = *load.curve;
  const int r = curve.pointCount + 1;
  double first;
  if (row.keptCount() == 0 || !row.number(1, &first)) {
    curve.columnCount = 1;
    reading.ignored.add(load, r);
    return;
  }
  const int count = row.fieldCount();
  if (count > maxColumns) {
    reading.ignored.tellTheRest(load);
    logLine(load.log, "Mais de 1000 colunas?!");
    reading.state = Reading::stopped;
    return;
  }
  curve.columnCount = count;
  const bool xFound = curve.xColumn >= 1 && curve.xColumn <= count;
  const bool yFound = curve.yColumn >= 1 && curve.yColumn <= count;
  if (!xFound || !yFound) {
    reading.ignored.tellTheRest(load);
    for (const int column : {curve.xColumn, curve.yColumn})
      if (column < 1 || column > count)
        logLine(load.log, "Coluna %d não encontrada na linha %d da tabela %d %s", column, r, load.k,
                curve.fileName);
    reading.state = Reading::stopped;
    return;
  }
  // A chosen field that holds no number gives no point rather than an unknown one.
  double x, y;
  if (!row.number(curve.xColumn, &x) || !row.number(curve.yColumn, &y)) {
    reading.ignored.add(load, r);
    return;
  }
  curve.x.push_back(x);
  curve.y.push_back(y);
  curve.pointCount = r;
  if (r == maxPoints) reading.state = Reading::full;
}

// Room for the rows the table seems to hold, judged from its size and its first row, so that the
// points grow without copies and without holding twice their room.
void reserveRows(std::vector<CurveReading>& readings, long long size, int lineLength) {
  const long long rows = size / (lineLength + 1) + size / (lineLength + 1) / 8 + 16;
  const size_t room = static_cast<size_t>(std::min<long long>(rows, maxPoints)) + 1;
  for (CurveReading& reading : readings) {
    reading.load->curve->x.reserve(room);
    reading.load->curve->y.reserve(room);
  }
}

}  // namespace

void KeptLines::tellTo(Log& log) const {
  for (const std::string& line : lines) logLine(log, "%s", line.c_str());
}

void loadTable(const std::string& path, const std::vector<CurveLoad*>& loads,
               LoadingProgress* progress) {
  std::vector<CurveReading> readings;
  for (CurveLoad* load : loads) {
    Curve& curve = *load->curve;
    // The points of the last Plotar go: the columns grow again with the rows of this one.
    std::vector<double>(1).swap(curve.x);
    std::vector<double>(1).swap(curve.y);
    curve.pointCount = 0;
    curve.columnCount = 0;
    curve.xName[0] = curve.yName[0] = '\0';
    curve.resultHeader = false;
    curve.responseHeader = false;
    curve.openedPath = path;
    logLine(load->log, "Lendo arquivo %s", curve.fileName);
    readings.push_back(CurveReading{load, Reading::rows, {}, false});
  }
  FILE* file = openRegularFile(path.c_str());
  if (!file) {
    for (CurveLoad* load : loads) {
      logLine(load->log, "Arquivo %d não encontrado: %s", load->k, load->curve->fileName);
      load->stopped = true;
    }
    return;
  }
  struct stat status;
  const long long size = fstat(fileno(file), &status) == 0 ? status.st_size : 0;
  if (progress) progress->bytesTotal += size;
  long long counted = 0;
  TableLines lines(file, size);
  TableLine line;
  const bool any = lines.next(line);
  // An empty first line, like an empty file, holds no names and ends the reading.
  const bool headerRead = any && (line.length > 0 || line.fieldsPassedOver > 0);
  char header[tableLineSize];
  const int headerLength = any ? line.length : 0;
  memcpy(header, any ? line.text : "", static_cast<size_t>(headerLength));
  header[headerLength] = '\0';
  LineFields fields;  // some 20 kB, for the time of the reading
  fields.split({header, headerLength, any ? line.fieldsPassedOver : 0, true});
  for (CurveReading& reading : readings) {
    CurveLoad& load = *reading.load;
    logLine(load.log, "Colunas: %s", header);
    if (!readHeader(load, fields)) {
      reading.state = Reading::stopped;
      continue;
    }
    logLine(load.log, "Tabela %d: %s x %s", load.k, load.curve->xName, load.curve->yName);
  }

  // A run writing the table holds its lock: the row it is in the middle of is left for the next
  // Plotar. A finished table (one written by hand, say) may end without a line end.
  const bool growing = writeLockHeld(fileno(file));
  bool reserved = false;
  auto anyReading = [&] {
    for (const CurveReading& reading : readings)
      if (reading.state == Reading::rows || reading.state == Reading::full) return true;
    return false;
  };
  while (headerRead && anyReading() && lines.next(line)) {
    if (progress) {
      progress->bytesRead += lines.bytesRead() - counted;
      counted = lines.bytesRead();
      if (progress->cancelled) break;
    }
    if (!line.ended && (growing || writeLockHeld(fileno(file)))) break;
    if (line.length == 0 && line.fieldsPassedOver == 0) continue;  // runs of line ends
    fields.split(line);
    if (!reserved) {
      reserveRows(readings, size, line.length);
      reserved = true;
    }
    for (CurveReading& reading : readings) {
      if (reading.state == Reading::rows) {
        readRow(reading, fields);
      } else if (reading.state == Reading::full) {
        // After the last point the store can hold: only whether a data row is left unread.
        double value;
        if (fields.keptCount() > 0 && fields.number(1, &value)) {
          reading.rowAfterFull = true;
          reading.state = Reading::finished;
        }
      }
    }
  }
  fclose(file);
  for (CurveReading& reading : readings) {
    CurveLoad& load = *reading.load;
    if (reading.state == Reading::stopped) {
      load.stopped = true;
      continue;
    }
    reading.ignored.tellTheRest(load);
    if (reading.rowAfterFull) logLine(load.log, "Número máximo de linhas, %d, atingido", maxPoints);
    logLine(load.log, "A tabela %d, %s, tem %d linhas e %d colunas", load.k, load.curve->fileName,
            load.curve->pointCount, load.curve->columnCount);
  }
}
