// How many fields each element line must have before its optional ones. A line with fewer stops
// the run with "Número errado de parâmetros no elemento %s. Lidos %d e deviam ser %d".
#pragma once

struct NetlistLine;

// Whether the read of the element's line stored at least the fields its letter needs (the count
// of the first read, for I, V and N); logs the count message and where otherwise. The command
// line is the element named by its word (".TRAN").
bool requireFields(const NetlistLine& line, int count);
