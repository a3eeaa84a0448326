// VARNOK's own declaration of the VST 2 preset-store bank header, written from
// the published byte layout of an .fxb bank (not a copy of any SDK file).
// JUCE's VST3 wrapper includes this inside its own namespace to write and read
// state in the VST2-compatible form, so it declares plain types only and
// includes nothing.
//
// Every field is a 32-bit big-endian value on disk; the wrapper swaps them.
//
//   offset  size  field
//        0     4  chunkMagic   'CcnK'
//        4     4  byteSize     size of the rest of the bank (total - 8)
//        8     4  fxMagic      'FBCh' (opaque chunk bank)
//       12     4  version      2
//       16     4  fxID         plug-in unique ID
//       20     4  fxVersion    plug-in version
//       24     4  numPrograms
//       28   128  future       zero
//      156     4  content.data.size   size of the chunk that follows
//      160     m  content.data.chunk  the plug-in's own state
#ifndef VARNOK_VSTFXSTORE_H
#define VARNOK_VSTFXSTORE_H

#pragma pack(push, 8)

struct fxBank
{
    int chunkMagic;
    int byteSize;
    int fxMagic;
    int version;
    int fxID;
    int fxVersion;
    int numPrograms;
    char future[128];

    union
    {
        struct
        {
            int size;
            char chunk[1]; // variable length
        } data;
    } content;
};

#pragma pack(pop)

static_assert(sizeof(int) == 4, "bank fields are 32-bit");
static_assert(__builtin_offsetof(fxBank, content) == 156, "bank header layout");

#endif
