#pragma once

#include <random>
#include <vector>

// Capture-and-replay looper: keeps a history of recent input, copies its
// newest stretch into a snippet with raised-cosine fades at both ends, and
// loops the snippet with linear interpolation. A change of loop length
// replays the snippet faster or slower; at each loop end a fresh capture is
// taken with a set probability.
// Allocates only in the constructor as long as captures stay within maxLength.
struct SmoothOneShot
{
    // One-pole smoother in double precision, with the steps of SmoothFloat.
    struct Rate
    {
        double current = 0.0;
        double coeff = 1.0;
        double target = 0.0;
        bool snapNext = true;
        double getNext();
    };

    int length;                  // snippet being looped, samples
    std::vector<float> playback; // the snippet
    Rate rate;                   // snippet samples per output sample
    double position = 0.0;       // read position in the snippet, samples
    std::vector<float> history;  // recent input, a ring of 2 * maxLength
    int historyEnd = 0;          // ring position after the newest sample
    int written = 0;             // samples written since the last capture that a capture may take
    int captureLength;           // length of the next capture, samples
    int requestedLength;         // loop length the current rate was set for
    double probability = 0.0;    // chance of a fresh capture at each loop end, 0..1
    int fadeLength = 100;        // fade length F, samples; 1 <= F < captureLength
    std::mt19937 engine;
    std::uniform_real_distribution<double> uniform{0.0, 1.0};

    // maxLength: the longest snippet, samples; seed for the re-capture draws.
    // Plays silence and stands still until the first capture. Allocates.
    SmoothOneShot(int maxLength, unsigned seed);

    // Next capture length in samples; a positive length different from the
    // one last requested also sets the rate so that one pass lasts newLength.
    // Audio thread; O(1).
    void setCaptureLength(int newLength);

    // Appends n samples to the history; once it would fill, the count of
    // samples a capture may take drops the oldest n (all of them when fewer
    // are held), and a block longer than the history keeps its newest
    // samples. Audio thread; O(n).
    void write(int n, const float* in);

    // Copies the newest count samples of the history (count <= 2 * maxLength),
    // oldest first. O(count).
    void copyNewest(int count, float* dst) const;

    // Takes the newest captureLength samples as the new snippet (nothing
    // happens until that many have been written since the last capture, nor
    // for a length above maxLength or not above fadeLength).
    // Audio thread; O(captureLength); never allocates.
    void capture();

    // Writes n samples of the looped snippet. Audio thread; O(n).
    void process(unsigned n, float* out);
};
