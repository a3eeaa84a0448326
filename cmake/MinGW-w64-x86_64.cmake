# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (POSIX threads
# flavour, which libstdc++'s std::thread and std::mutex need).
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64-x86_64.cmake \
#         -DVARNOK_WINDOWS_DEPS_PREFIX=<prefix from scripts/build_windows_deps.sh>

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VARNOK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VARNOK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARNOK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VARNOK_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${VARNOK_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VARNOK_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the MinGW sysroot and the prefix of the
# libraries we build ourselves; programs (code generators) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VARNOK_MINGW_TRIPLE})
if(VARNOK_WINDOWS_DEPS_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH "${VARNOK_WINDOWS_DEPS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC keeps the Win64 stack 16-byte aligned only, yet spills 32- and 64-byte
# vectors with aligned moves (GCC bug 54412): AVX code faults at random. The
# assembler rewrites every aligned vector move as an unaligned one, which costs
# nothing on AVX hardware and applies to every object we and our
# dependencies compile.
set(VARNOK_MINGW_VECTOR_FLAGS "-Wa,-muse-unaligned-vector-move")
set(CMAKE_C_FLAGS_INIT "${VARNOK_MINGW_VECTOR_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${VARNOK_MINGW_VECTOR_FLAGS}")

# Each deliverable needs nothing beside itself: the GCC run-time libraries and
# winpthread are linked in (-static: static archives before import libraries).
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")

# Release plug-ins ship without their symbol tables.
set(CMAKE_MODULE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_SHARED_LINKER_FLAGS_RELEASE_INIT "-s")
