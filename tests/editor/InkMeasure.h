#pragma once

// Measuring text in painted pictures: which pixels a drawing added to a
// reference picture (its ink), where that ink lies, and how it breaks into
// glyph-sized runs of columns.

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace editor_test
{
// The pixels of `area` where `drawn` differs from `reference` by more than
// `threshold` in any channel, in the pictures' own coordinates.
struct InkMask
{
    juce::Rectangle<int> area;
    std::vector<bool> ink; // row by row over `area`

    bool at(int x, int y) const
    {
        return area.contains(x, y) && ink[(size_t)((y - area.getY()) * area.getWidth() + (x - area.getX()))];
    }

    // The smallest rectangle holding every ink pixel; empty when there is none.
    juce::Rectangle<int> bounds() const
    {
        int x0 = area.getRight(), y0 = area.getBottom(), x1 = area.getX() - 1, y1 = area.getY() - 1;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (at(x, y))
                {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        return x1 < x0 ? juce::Rectangle<int>() : juce::Rectangle<int>(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }

    int count(juce::Rectangle<int> within) const
    {
        int n = 0;
        const auto r = within.getIntersection(area);
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                n += at(x, y) ? 1 : 0;
        return n;
    }

    // Runs of neighbouring columns that hold ink, left to right, each with
    // the rows its ink spans: one run per glyph where glyphs do not touch.
    std::vector<juce::Rectangle<int>> columnRuns() const
    {
        std::vector<juce::Rectangle<int>> runs;
        int start = -1, top = 0, bottom = 0;
        for (int x = area.getX(); x <= area.getRight(); ++x)
        {
            int colTop = area.getBottom(), colBottom = area.getY() - 1;
            if (x < area.getRight())
                for (int y = area.getY(); y < area.getBottom(); ++y)
                    if (at(x, y))
                    {
                        colTop = std::min(colTop, y);
                        colBottom = std::max(colBottom, y);
                    }
            const bool inked = colBottom >= colTop;
            if (inked && start < 0)
            {
                start = x;
                top = colTop;
                bottom = colBottom;
            }
            else if (inked)
            {
                top = std::min(top, colTop);
                bottom = std::max(bottom, colBottom);
            }
            else if (start >= 0)
            {
                runs.emplace_back(start, top, x - start, bottom - top + 1);
                start = -1;
            }
        }
        return runs;
    }
};

inline InkMask inkMask(const juce::Image& drawn, const juce::Image& reference, juce::Rectangle<int> area,
                       int threshold = 24)
{
    area = area.getIntersection(drawn.getBounds()).getIntersection(reference.getBounds());
    InkMask m{area, std::vector<bool>((size_t)(area.getWidth() * area.getHeight()), false)};
    const juce::Image::BitmapData dd(drawn, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dr(reference, juce::Image::BitmapData::readOnly);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto a = dd.getPixelColour(x, y), b = dr.getPixelColour(x, y);
            const int d = std::max(
                {std::abs(int(a.getAlpha()) - int(b.getAlpha())), std::abs(int(a.getRed()) - int(b.getRed())),
                 std::abs(int(a.getGreen()) - int(b.getGreen())), std::abs(int(a.getBlue()) - int(b.getBlue()))});
            m.ink[(size_t)((y - area.getY()) * area.getWidth() + (x - area.getX()))] = d > threshold;
        }
    return m;
}

// A run of glyph ink no taller and no wider than a full stop.
inline bool looksLikeDot(juce::Rectangle<int> run, int maxSize = 3)
{
    return run.getWidth() <= maxSize && run.getHeight() <= maxSize;
}
} // namespace editor_test
