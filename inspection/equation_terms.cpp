// Terms, coefficients and sums of a written-out equation.
#include "inspection/equation_terms.h"

#include <algorithm>

bool needsParentheses(const std::string& text, bool productsToo) {
  return text.find_first_of("/+ ") != std::string::npos ||
         (productsToo && text.find("·") != std::string::npos);
}

// Needs at least one term, because an empty list would come out as a negative "()". A lone "1"
// becomes an empty text, which appendTerm turns back into the bare variable.
EquationTerm groupOf(const std::vector<EquationTerm>& terms, bool productsToo) {
  if (terms.size() == 1) {
    const EquationTerm& t = terms[0];
    if (t.text == "1") return {t.negative, ""};
    return {t.negative, needsParentheses(t.text, productsToo) ? "(" + t.text + ")" : t.text};
  }
  // A minus shared by all terms moves out to the returned sign: −a and −b give {true, "(a + b)"},
  // which appendTerm writes as " − (a + b)". With mixed signs each term keeps its own inside.
  const bool allNegative =
      std::all_of(terms.begin(), terms.end(), [](const EquationTerm& t) { return t.negative; });
  std::string text = "(";
  for (size_t i = 0; i < terms.size(); ++i) {
    const bool minus = terms[i].negative && !allNegative;
    if (i == 0) {
      text += minus ? "−" : "";
    } else {
      text += minus ? " − " : " + ";
    }
    text += terms[i].text;
  }
  return {allNegative, text + ")"};
}

void appendTerm(std::string& sum, const EquationTerm& coefficient, const std::string& variable) {
  if (sum.empty()) {
    if (coefficient.negative) sum += "− ";
  } else {
    sum += coefficient.negative ? " − " : " + ";
  }
  if (coefficient.text.empty()) {
    sum += variable.empty() ? "1" : variable;
  } else {
    sum += coefficient.text + (variable.empty() ? "" : "·" + variable);
  }
}

std::vector<int> equationColumns(int row, int n) {
  std::vector<int> columns;
  // With n = 3, row 2 gives 2, 1, 3; a row outside 1..n leaves the plain order 1, 2, 3.
  if (row >= 1 && row <= n) columns.push_back(row);
  for (int c = 1; c <= n; ++c)
    if (c != row) columns.push_back(c);
  return columns;
}
