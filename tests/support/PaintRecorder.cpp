/*
 * Opens two X connections. The control connection creates a RECORD context that intercepts core
 * PutImage requests from every client, plus ShmPutImage when the server has MIT-SHM. The data
 * connection receives those recorded requests asynchronously, and intercept counts the ones whose
 * drawable is in the window tree taken at construction. count and reset first make a round trip on
 * the control connection, then drain the data connection, so uploads already sent are included.
 * The destructor disables the context and drains what is left before freeing it and closing both
 * connections.
 */
#include "PaintRecorder.h"

#include "XWindowEvents.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <X11/extensions/shmproto.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
// memcpy reads a 32-bit word that may be unaligned, in host byte order.
std::uint32_t wordAt(const unsigned char* bytes, std::size_t offset)
{
    std::uint32_t w = 0;
    std::memcpy(&w, bytes + offset, sizeof w);
    return w;
}
} // namespace

PaintRecorder::PaintRecorder(unsigned long window)
{
    auto* c = XOpenDisplay(nullptr);
    auto* d = XOpenDisplay(nullptr);
    control = c;
    data = d;
    int major = 0, minor = 0;
    // On any failure context stays 0, which isRecording reports, and the destructor still closes
    // whichever displays did open.
    if (c == nullptr || d == nullptr || !XRecordQueryVersion(c, &major, &minor))
        return;
    int opcode = 0, firstEvent = 0, firstError = 0;
    if (XQueryExtension(c, "MIT-SHM", &opcode, &firstEvent, &firstError))
        shmOpcode = opcode;
    windows = windowTree(window);

    // Both ranges are allocated even without MIT-SHM; rangeCount decides whether the second one is
    // passed, and both are freed once the context exists.
    XRecordRange* ranges[2] = {XRecordAllocRange(), XRecordAllocRange()};
    ranges[0]->core_requests.first = ranges[0]->core_requests.last = X_PutImage;
    int rangeCount = 1;
    if (shmOpcode >= 0)
    {
        ranges[1]->ext_requests.ext_major.first = ranges[1]->ext_requests.ext_major.last = (unsigned char)shmOpcode;
        ranges[1]->ext_requests.ext_minor.first = ranges[1]->ext_requests.ext_minor.last = X_ShmPutImage;
        rangeCount = 2;
    }
    XRecordClientSpec clients = XRecordAllClients;
    context = XRecordCreateContext(c, 0, &clients, 1, ranges, rangeCount);
    XFree(ranges[0]);
    XFree(ranges[1]);
    // The round trip makes any error from creating the context arrive before context is tested and
    // used.
    XSync(c, False);
    if (context == 0)
        return;
    // Once enabled asynchronously, the data connection only delivers recorded requests, and they
    // reach intercept only when XRecordProcessReplies runs.
    XRecordEnableContextAsync(d, context, reinterpret_cast<XRecordInterceptProc>(&PaintRecorder::intercept),
                              reinterpret_cast<XPointer>(this));
    takeReplies();
}

PaintRecorder::~PaintRecorder()
{
    auto* c = static_cast<Display*>(control);
    auto* d = static_cast<Display*>(data);
    if (context != 0)
    {
        // The context is disabled first, then the data connection is drained so its last records
        // reach intercept while this object still exists; only then is the context freed.
        XRecordDisableContext(c, context);
        XSync(c, False);
        XRecordProcessReplies(d);
        XRecordFreeContext(c, context);
        XSync(c, False);
    }
    if (d != nullptr)
        XCloseDisplay(d);
    if (c != nullptr)
        XCloseDisplay(c);
}

void PaintRecorder::takeReplies()
{
    if (context == 0)
        return;
    // A round trip on the other connection: what any client sent before it
    // has been recorded by the time it returns.
    XSync(static_cast<Display*>(control), False);
    XRecordProcessReplies(static_cast<Display*>(data));
}

int PaintRecorder::count()
{
    takeReplies();
    return uploads;
}

void PaintRecorder::reset()
{
    takeReplies();
    uploads = 0;
}

void PaintRecorder::intercept(char* closure, void* recorded)
{
    auto& self = *reinterpret_cast<PaintRecorder*>(closure);
    auto* r = static_cast<XRecordInterceptData*>(recorded);
    const auto* bytes = r->data;
    // data_len counts 4-byte units. Requiring at least 12 bytes lets the word at offset 8 be read
    // safely.
    const std::size_t size = std::size_t(r->data_len) * 4;
    if (r->category == XRecordFromClient && size >= 12)
    {
        // ShmPutImage is identified by the extension's major opcode in byte 0 and its minor opcode
        // in byte 1.
        const bool upload =
            bytes[0] == X_PutImage || (self.shmOpcode >= 0 && bytes[0] == self.shmOpcode && bytes[1] == X_ShmPutImage);
        // A request too long for its 16-bit length field (BIG-REQUESTS) has
        // a zero there and its real length in the next word.
        std::uint16_t length = 0;
        std::memcpy(&length, bytes + 2, sizeof length);
        // The drawable normally sits at offset 4, but the extra length word of a big request moves
        // it to offset 8. For example, a request longer than 65535·4 bytes has 0 in its length
        // field.
        const auto drawable = wordAt(bytes, length == 0 ? 8 : 4);
        if (upload &&
            std::find(self.windows.begin(), self.windows.end(), (unsigned long)drawable) != self.windows.end())
            ++self.uploads;
    }
    // Every record is freed, including those that are not client requests.
    XRecordFreeData(r);
}
