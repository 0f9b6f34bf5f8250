// The plain Gauss-Jordan elimination, kept as the reference that any faster solver must match
// bit for bit.
#pragma once

class SystemMatrix;
struct SingularPivot;

// Eliminates the system of the matrix in place. Returns 0 with variable r in the right-hand side
// column of row r; returns 1 for a pivot below 1e-12 in magnitude (or not a number), left in
// singular with its column. The rest of the matrix is meaningless after it.
int solveSystemReference(SystemMatrix& matrix, SingularPivot& singular);
