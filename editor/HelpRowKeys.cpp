/*
 * Copies each control-table row's component name into a key array in row order, built once on the
 * first call and shared afterwards.
 */
#include "editor/HelpRowKeys.h"

#include "editor/HelpControlTable.h"

static_assert(kHelpControlCount + 1 == kHelpTextCount, "one help text per help row, then the Default page");

const HelpRowKeys& helpRowKeys()
{
    static const HelpRowKeys keys = []
    {
        HelpRowKeys k;
        for (size_t row = 0; row < k.size(); ++row)
            k[row] = kHelpControlTable[row].componentName;
        return k;
    }();
    return keys;
}
