// The terms of an equation written out, as the reports of a system write its rows: signed symbols
// or numbers, grouped into a coefficient ("(1/R1 + C1/h)", "(1/R1 + jω·C1)") and summed into a
// side ("(1/R1 + C1/h)·v(b) − (1/R1)·v(a)").
#pragma once

#include <string>
#include <vector>

struct EquationTerm {
  bool negative;
  std::string text;
};

// Whether a lone symbol must stand in parentheses as a factor: one with a quotient, a sum or a
// blank ("1/R1") must; a product ("2·C1/h" aside) must only when productsToo.
bool needsParentheses(const std::string& text, bool productsToo);

// The terms as one coefficient: the sign to put before it and its text ("" for exactly 1).
EquationTerm groupOf(const std::vector<EquationTerm>& terms, bool productsToo);

// Appends "coefficient·variable" (or the bare coefficient when variable is empty) to a sum.
void appendTerm(std::string& sum, const EquationTerm& coefficient, const std::string& variable);

// The columns of row's equation in the order it is written: its own variable first (for a row of
// a variable), then the others in order, 1..n.
std::vector<int> equationColumns(int row, int n);
