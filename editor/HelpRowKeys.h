#pragma once

#include "editor/LayoutDocument.h"

// The component keys of the help rows, in row order: the keys of the layout
// document's required help texts and of the controls help mode explains.
const HelpRowKeys& helpRowKeys();
