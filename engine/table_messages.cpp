// The result table's messages.
#include "engine/table_messages.h"

#include "base/log.h"
#include "base/system_error.h"

// The result tells the caller whether the table exists; each reason for a refusal is logged here
// once, so the caller need not log it again.
bool reportTableCreation(Log& log, TableCreation creation, const char* path) {
  switch (creation) {
    case TableCreation::created:
      return true;
    case TableCreation::notCreated:
      logLine(log, "Não foi possível criar a tabela de resultados %s", path);
      return false;
    case TableCreation::locked:
      logLine(log, "A tabela %s está sendo gravada por outra análise", path);
      return false;
    case TableCreation::isTheNetlist:
      logLine(log,
              "A tabela de resultados %s seria gravada sobre o próprio netlist, que fica como "
              "estava: dê ao netlist a extensão .net",
              path);
      return false;
  }
  // Reached only by a value that is none of the enumerators above, which counts as a failure
  // without a message.
  return false;
}

bool reportTableEnd(Log& log, TableEnd end, const ResultTable& table, const char* path) {
  switch (end) {
    case TableEnd::written:
      return true;
    case TableEnd::writeFailed:
      logLine(log, "Erro ao gravar a tabela de resultados %s: o arquivo ficou incompleto", path);
      // The reason comes from table.error, so the closed table must still hold the error of the
      // failed write. The temporary string lives until logLine returns.
      logLine(log, "Motivo: %s. A tabela guarda só as linhas inteiras gravadas antes do erro",
              systemErrorText(table.error).c_str());
      return false;
    case TableEnd::replaced:
      logLine(log,
              "A tabela %s foi apagada ou substituída durante a análise: os resultados não "
              "estão nela",
              path);
      return false;
  }
  // As above, an unknown outcome is not taken for a table that was written.
  return false;
}
