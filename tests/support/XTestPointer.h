#pragma once

// The X server's own pointer, driven through its XTEST extension the way a
// user's hand drives it: motion and the left button reach whichever window
// lies under the pointer, and a press starts the server's automatic grab, so
// what a plug-in hears depends on its windows as the server sees them. Every
// program on the server shares this pointer, so the programs that use it run
// on an X server of their own (tests/support/own_x_server.sh); this puts it
// back where it found it (button up) when done.
class XTestPointer
{
  public:
    XTestPointer();
    ~XTestPointer();

    // False when no display could be opened or the server has no XTEST.
    bool isAvailable() const noexcept { return display != nullptr; }

    // In screen coordinates. Each call returns once the server has done it.
    void moveTo(int x, int y);
    // Moves and presses the left button in one step, so that no other
    // program's pointer warp can come between and take the press elsewhere.
    void pressAt(int x, int y);
    void releaseLeftButton();

    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

  private:
    void* display = nullptr;
    bool held = false;
    int homeX = 0;
    int homeY = 0;
};
