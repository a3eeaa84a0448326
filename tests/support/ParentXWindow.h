#pragma once

// A bare X window at (x, y) of the screen, the top left unless told, for a
// test to put a plug-in's window in, the way a host's own window holds it; unmapping it hides the
// plug-in's window the way a host hides its window instead of closing it
// (the plug-in's window stays mapped, inside an unmapped parent).
class ParentXWindow
{
  public:
    ParentXWindow(int width, int height, int x = 0, int y = 0); // mapped
    ~ParentXWindow();

    // 0 when no display could be opened.
    unsigned long id() const noexcept { return window; }
    void* nativeHandle() const noexcept { return reinterpret_cast<void*>(window); }

    // Maps or unmaps the window and waits until the server has done it.
    void setMapped(bool mapped);

    ParentXWindow(const ParentXWindow&) = delete;
    ParentXWindow& operator=(const ParentXWindow&) = delete;

  private:
    void* display = nullptr;
    unsigned long window = 0;
};
