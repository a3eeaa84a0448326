#include "dsp/BlockTrig.h"

#include <cmath>

void blockCos(int n, const double* x, double* out)
{
    for (int i = 0; i < n; ++i)
        out[i] = std::cos(x[i]);
}

void blockSinCos(int n, const double* x, double* s, double* c)
{
    for (int i = 0; i < n; ++i)
    {
        s[i] = std::sin(x[i]);
        c[i] = std::cos(x[i]);
    }
}
