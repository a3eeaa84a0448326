#pragma once

// Sine and cosine of a block of angles in double precision, within an ulp or
// so of the standard library's (the results are converted to float by their
// users, where the difference vanishes). Used where a phase is a running sum,
// so all angles of a block are known before the first is needed.
// No allocation; audio-thread safe; O(n).

// out[i] = cos(x[i]).
void blockCos(int n, const double* x, double* out);

// s[i] = sin(x[i]), c[i] = cos(x[i]).
void blockSinCos(int n, const double* x, double* s, double* c);
