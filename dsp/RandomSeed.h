#pragma once

// Seed for the program's random engines: a fresh one from std::random_device,
// or, when the environment variable VARNOK_RANDOM_SEED holds a number, that
// number, so that tests can render the same noise and glitches twice (for
// one, to compare two builds of the plug-in). Message thread; reads the
// environment, so never on the audio thread.
unsigned randomSeed();
