// The line forms of the Inserir menu: each element letter's line, the comment's and the command's
// as the instructions give them ("R<nome> <no+> <no-> <resistência>"), and the source types,
// made into text to insert with placeholders to fill. A form's optional parts ("[IC=<tensão
// inicial>]") are inserted without their brackets, as groups that go again when none of their
// placeholders was filled.
#pragma once

#include <string>
#include <vector>

struct Placeholder {
  size_t start;  // bytes of the form's text, the angle brackets included
  size_t length;
  int group;  // the optional group it belongs to, -1 for none
};

struct OptionalGroup {
  size_t start;  // bytes of the form's text, the blank before the group included
  size_t length;
};

struct LineForm {
  std::string label;  // as the instructions name it: "Resistor", "Fonte V", "Comando"
  std::string text;   // what is inserted
  std::vector<Placeholder> placeholders;
  std::vector<OptionalGroup> groups;
};

struct LineForms {
  std::vector<LineForm> lines;      // the element letters, the comment and the command, in order
  std::vector<LineForm> waveforms;  // DC, SIN and PULSE
};

// The forms of the instruction lines given (app/instructions_text.h): every line "<label>:
// <form>" whose form begins with a letter and "<nome>", with '*' or with ".TRAN", and the lines
// that begin with a source type, a form that opens a parenthesis going on to the line that closes
// it.
LineForms lineFormsOf(const char* const* lines, int count);

// A form's text with its placeholders and groups, from a form as the instructions write it.
LineForm formOf(const std::string& label, const std::string& written);
