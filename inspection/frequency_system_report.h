// The complex system of a frequency response at one frequency as text: the matrix Y(ω) and the
// right-hand side, in real and imaginary parts ("0.001 + j0.0628") or in magnitude and angle
// ("0.0628∠89.09°"), each entry's contributions element by element
// ("Y[2,2] = 0.001 + j0.0628 = R1 0.001 + C1 j0.0628"), each row's equation written out with jω in
// symbols ("nó out: (1/R1 + jω·C1)·v(out) − (1/R1)·v(in) = 0") and in numbers, the solution and
// every element's small-signal model. tranzel-batch --sistema f=VALOR prints it all; the window
// "Sistema de equações" shows it piece by piece.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "engine/complex_system.h"

struct CircuitTables;

// How a complex number is written.
enum class ComplexForm { rectangular, polar };

// "0.001 + j0.0628", "−j2", "0"; or "0.0628∠89.09°".
std::string complexText(std::complex<double> value, ComplexForm form = ComplexForm::rectangular);

// The frequency of a --sistema f=VALOR text: true with the frequency (a typed number, 1k or
// 10meg, above 0) when text is of that form.
bool readFrequencyRequest(const char* text, double& frequency);

// The system's entry at (row, column), column n + 1 the right-hand side.
std::complex<double> frequencyEntry(const FrequencyInspection& inspection, int row, int column);

// The lines that head the report: the frequency, ω, and what the system is.
std::vector<std::string> frequencyHeadingLines(const FrequencyInspection& inspection);

// "Y[2,2] = 0.001 + j0.0628 = R1 0.001 + C1 j0.0628", or "I[1] = 1 = V1 1".
std::string frequencyContributionLine(const CircuitTables& circuit,
                                      const FrequencyInspection& inspection, int row, int column,
                                      ComplexForm form = ComplexForm::rectangular);

// The elements that add to entry (row, column), in order, each once.
std::vector<int> frequencyContributors(const FrequencyInspection& inspection, int row, int column);

// Row r's equation in symbols, with jω, and in numbers.
struct FrequencyRowEquation {
  std::string symbols;
  std::string numbers;
};
FrequencyRowEquation frequencyRowEquation(const CircuitTables& circuit,
                                          const FrequencyInspection& inspection, int row,
                                          ComplexForm form = ComplexForm::rectangular);

// One line per element, in table order: its small-signal model at the frequency.
std::vector<std::string> smallSignalLines(const CircuitTables& circuit,
                                          const FrequencyInspection& inspection);

// The whole text of tranzel-batch --sistema f=VALOR, line by line.
std::vector<std::string> frequencySystemReport(const CircuitTables& circuit,
                                               const FrequencyInspection& inspection);
