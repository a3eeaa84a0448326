/*
 * Returns VARNOK_RANDOM_SEED when its whole value parses as a decimal number; otherwise returns
 * one draw from std::random_device.
 */
#include "dsp/RandomSeed.h"

#include <cstdlib>
#include <random>

unsigned randomSeed()
{
    if (const char* fixed = std::getenv("VARNOK_RANDOM_SEED"))
    {
        char* end = nullptr;
        const unsigned long value = std::strtoul(fixed, &end, 10);
        // Rejects an empty value and any trailing characters.
        if (end != fixed && *end == '\0')
            return static_cast<unsigned>(value);
    }
    std::random_device device;
    return device();
}
