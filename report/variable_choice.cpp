// Parsing the list and looking its names up in a table's header.
#include "report/variable_choice.h"

bool readVariableChoice(const std::string& text, std::vector<ChosenVariable>& variables,
                        std::string& why) {
  // After a failure the list holds the entries read before the bad one.
  variables.clear();
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string entry =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const size_t equals = entry.find('=');
    const std::string name = entry.substr(0, equals);
    const std::string other = equals == std::string::npos ? "" : entry.substr(equals + 1);
    // Refuses "=x", "a=" and "a=b=c", and also an empty text or a trailing comma, which leave an
    // empty entry.
    if (name.empty() || (equals != std::string::npos && other.empty()) ||
        other.find('=') != std::string::npos) {
      why = "entrada inválida em --variaveis: \"" + entry + "\" (use NOME ou NOME=NOME_DO_ALUNO)";
      return false;
    }
    // The pointer is used only within this turn, since a later emplace_back may move the elements.
    // "saida=out,saida=vo" ends as one variable accepting saida, out and vo.
    ChosenVariable* variable = nullptr;
    for (ChosenVariable& known : variables)
      if (known.name == name) variable = &known;
    if (!variable) variable = &variables.emplace_back(ChosenVariable{name, {name}});
    if (!other.empty()) variable->accepted.push_back(other);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// The order of the accepted names outranks that of the columns: accepting saida, out and vo, the
// header t, vo, out gives column 2, "out". Of columns with equal names the first is taken. The
// result is parallel to variables.
std::vector<VariableColumn> findVariables(const std::vector<ChosenVariable>& variables,
                                          const std::vector<std::string>& columnNames) {
  std::vector<VariableColumn> found(variables.size());
  for (size_t v = 0; v < variables.size(); ++v) {
    for (const std::string& name : variables[v].accepted) {
      // Column 0 is the time.
      for (size_t c = 1; c < columnNames.size() && found[v].column < 0; ++c)
        if (columnNames[c] == name) found[v] = {static_cast<int>(c), name};
      if (found[v].column >= 0) break;
    }
  }
  return found;
}
