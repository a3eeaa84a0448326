/*
 * Keeps one X connection, opened on first use and never closed. captureXWindow reads a viewable
 * window's pixels and repacks each one as 0xRRGGBB, scaling every channel from its mask's bit
 * width to 8 bits. A missing display, an unviewable window or a failed read gives an empty
 * capture. countOwnXWindows walks the whole tree down from the root and counts the windows whose
 * _NET_WM_PID equals this process's id.
 */
#include "WindowCapture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

namespace
{
Display* display()
{
    static Display* const d = XOpenDisplay(nullptr);
    return d;
}

// Counts the mask's trailing zero bits; a mask of 0 gives 0.
int shiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Scales a channel of `mask` to 8 bits.
std::uint32_t channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    // For example, the 5-bit red mask 0xF800 gives a shift of 11 and a maximum of 31, so a value
    // of 16 becomes 16·255/31 = 131.
    const auto value = (pixel & mask) >> shiftOf(mask);
    const auto maximum = mask >> shiftOf(mask);
    return std::uint32_t(value * 255 / maximum);
}

bool isOwn(Display* d, Window w, Atom pidAtom)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Reads a single 32-bit CARDINAL. Xlib hands back format-32 items as unsigned long, which is
    // why the data is read as one.
    const bool read = XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining,
                                         &data) == Success;
    const bool own = read && data != nullptr && count == 1 && format == 32 &&
                     *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(getpid());
    if (data != nullptr)
        XFree(data);
    return own;
}

// This is a recursive depth-first walk. If XQueryTree fails, for instance on a window that has
// just gone, that subtree counts as 0.
int countBelow(Display* d, Window w, Atom pidAtom)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count) == 0)
        return 0;
    int total = 0;
    for (unsigned int i = 0; i < count; ++i)
        total += (isOwn(d, children[i], pidAtom) ? 1 : 0) + countBelow(d, children[i], pidAtom);
    if (children != nullptr)
        XFree(children);
    return total;
}
} // namespace

CapturedWindow captureXWindow(unsigned long window)
{
    CapturedWindow capture;
    auto* d = display();
    if (d == nullptr)
        return capture;
    XSync(d, False);
    XWindowAttributes attributes;
    // IsViewable needs the window and all its ancestors to be mapped, so a window inside an
    // unmapped parent gives an empty capture.
    if (XGetWindowAttributes(d, Window(window), &attributes) == 0 || attributes.map_state != IsViewable)
        return capture;
    XImage* image =
        XGetImage(d, Window(window), 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return capture;
    capture.width = attributes.width;
    capture.height = attributes.height;
    capture.rgb.resize(size_t(capture.width) * size_t(capture.height));
    for (int y = 0; y < capture.height; ++y)
        for (int x = 0; x < capture.width; ++x)
        {
            const auto pixel = XGetPixel(image, x, y);
            // Each pixel is packed with red in bits 16–23, green in bits 8–15 and blue in bits
            // 0–7.
            capture.rgb[size_t(y) * size_t(capture.width) + size_t(x)] = channel(pixel, image->red_mask) << 16 |
                                                                         channel(pixel, image->green_mask) << 8 |
                                                                         channel(pixel, image->blue_mask);
        }
    XDestroyImage(image);
    return capture;
}

int countOwnXWindows()
{
    auto* d = display();
    if (d == nullptr)
        return 0;
    XSync(d, False);
    // With False, XInternAtom creates the atom if it does not exist yet, so the lookup never
    // returns None.
    return countBelow(d, DefaultRootWindow(d), XInternAtom(d, "_NET_WM_PID", False));
}
