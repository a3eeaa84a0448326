#pragma once

// Drops files onto an X window as a file manager does, speaking the XDND
// protocol as the drag source over a display connection of its own: the drop
// reaches whichever toolkit made the window, a hosted plug-in's included,
// through the X server alone.

#include <string>
#include <vector>

class XdndFileDrop
{
  public:
    // Starts a drop of `paths` (absolute, UTF-8) at (x, y) of `window`, onto
    // the innermost drop-aware window inside it.
    XdndFileDrop(unsigned long window, const std::vector<std::string>& paths, int x, int y);
    ~XdndFileDrop();
    XdndFileDrop(const XdndFileDrop&) = delete;
    XdndFileDrop& operator=(const XdndFileDrop&) = delete;

    // Answers what the target asked for; true once it has taken the drop.
    // Call it while the target's event loop runs.
    bool step();

  private:
    struct State;
    State* state;
};
