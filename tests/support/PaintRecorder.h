#pragma once

// Counts, through the X server's RECORD extension, the image uploads
// (core PutImage and MIT-SHM ShmPutImage requests, which is how JUCE puts a
// painted area on screen) that any client sends to one window or the windows
// inside it: paints seen from outside the program that makes them. Other
// programs sharing the server draw into windows of their own and are not
// counted. Needs the server's RECORD extension (Xvfb has it).
#include <vector>

class PaintRecorder
{
  public:
    // Starts counting at once; the windows inside `window` are those that
    // exist now.
    explicit PaintRecorder(unsigned long window);
    ~PaintRecorder();

    // False when the server offers no RECORD (or no display could be opened).
    bool isRecording() const noexcept { return context != 0; }

    // The uploads that have reached the server since construction or the
    // last reset, after a round trip that lets everything sent so far in.
    int count();
    void reset();

    PaintRecorder(const PaintRecorder&) = delete;
    PaintRecorder& operator=(const PaintRecorder&) = delete;

  private:
    void takeReplies();
    static void intercept(char* recorder, void* data);

    void* control = nullptr; // commands and the window tree
    void* data = nullptr;    // the recorded requests
    unsigned long context = 0;
    int shmOpcode = -1;
    int uploads = 0;
    std::vector<unsigned long> windows; // the window and every window inside it
};
