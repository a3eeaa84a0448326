// VARNOK's own declarations of the public VST 2.4 binary interface, core part:
// the effect structure, the four plug-in entry functions and the host
// callback, the core opcodes and the effect flags. Written from the published
// binary layout that VST 2.4 hosts speak (not a copy of any SDK file), and only
// the names JUCE's VST2 wrapper and its VST2 hosting use.
//
// JUCE includes this inside its own namespace after forward-declaring
// AEffect, so it declares plain types only and includes nothing. Values are
// fixed by the binary interface: a host built elsewhere reads the same bytes.
#ifndef VARNOK_AEFFECT_H
#define VARNOK_AEFFECT_H

// Calling convention of the entry functions: the platform's C convention.
#define VSTCALLBACK

// Interface version a 2.4 plug-in reports for effGetVstVersion.
#define kVstVersion 2400

#pragma pack(push, 8)

typedef int VstInt32;
typedef long long VstIntPtr; // pointer-sized on the 64-bit targets we build

struct AEffect;

typedef VstIntPtr (VSTCALLBACK* audioMasterCallback)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                     VstIntPtr value, void* ptr, float opt);
typedef VstIntPtr (VSTCALLBACK* AEffectDispatcherProc)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                       VstIntPtr value, void* ptr, float opt);
typedef void (VSTCALLBACK* AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs,
                                               VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectProcessDoubleProc)(AEffect* effect, double** inputs, double** outputs,
                                                     VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectSetParameterProc)(AEffect* effect, VstInt32 index, float parameter);
typedef float (VSTCALLBACK* AEffectGetParameterProc)(AEffect* effect, VstInt32 index);

//   offset  size  field (x86-64)
//        0     4  magic              'VstP' (0x56737450)
//        8     8  dispatcher
//       16     8  process            (accumulating; unused by 2.4 plug-ins)
//       24     8  setParameter
//       32     8  getParameter
//       40     4  numPrograms, numParams, numInputs, numOutputs, flags
//       64     8  resvd1, resvd2
//       80     4  initialDelay, realQualities, offQualities
//       92     4  ioRatio
//       96     8  object (the plug-in's), user (the host's)
//      112     4  uniqueID, version
//      120     8  processReplacing, processDoubleReplacing
//      136    56  future
//      192        total
struct AEffect
{
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    void* object;
    void* user;
    VstInt32 uniqueID;
    VstInt32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56];
};

// AEffect::flags
enum
{
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12
};

// Host to plug-in, core set (the dispatcher's opcode).
enum
{
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effEditTop = 20,
    effIdentify = 22,
    effGetChunk = 23,
    effSetChunk = 24
};

// Plug-in to host, core set (the callback's opcode).
enum
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4
};

// String sizes, terminating zero included.
enum
{
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64
};

#pragma pack(pop)

static_assert(sizeof(void*) == 8 && sizeof(VstIntPtr) == 8, "declared for 64-bit targets");
static_assert(__builtin_offsetof(AEffect, dispatcher) == 8, "AEffect layout");
static_assert(__builtin_offsetof(AEffect, numPrograms) == 40, "AEffect layout");
static_assert(__builtin_offsetof(AEffect, flags) == 56, "AEffect layout");
static_assert(__builtin_offsetof(AEffect, resvd1) == 64, "AEffect layout");
static_assert(__builtin_offsetof(AEffect, initialDelay) == 80, "AEffect layout");
static_assert(__builtin_offsetof(AEffect, object) == 96, "AEffect layout");
static_assert(__builtin_offsetof(AEffect, uniqueID) == 112, "AEffect layout");
static_assert(__builtin_offsetof(AEffect, processReplacing) == 120, "AEffect layout");
static_assert(__builtin_offsetof(AEffect, future) == 136, "AEffect layout");
static_assert(sizeof(AEffect) == 192, "AEffect layout");

#endif
