# -DVARNOK_SANITIZE=ON: our code, the patched format wrappers (compiled from
# the copy in the build tree) and the tests are built with AddressSanitizer
# and UndefinedBehaviorSanitizer; any report ends the process with an error,
# so ctest fails on it. ./scripts/test.sh runs such a build of the processor,
# state and host tests in a directory of its own.
#
# Debian's stock JUCE modules are not code under test: they are compiled
# exactly as in the Release tree (cmake/sanitize-compile.sh), uninstrumented,
# which lets ccache reuse that tree's objects. The sanitizer run-time still
# checks every allocation and every access our code makes, including those
# into JUCE's buffers.
option(VARNOK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(VARNOK_SANITIZE)
    set(CMAKE_C_COMPILER_LAUNCHER "${CMAKE_CURRENT_LIST_DIR}/sanitize-compile.sh" "${JUCE_MODULES_DIR}"
        ${CMAKE_C_COMPILER_LAUNCHER})
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_CURRENT_LIST_DIR}/sanitize-compile.sh" "${JUCE_MODULES_DIR}"
        ${CMAKE_CXX_COMPILER_LAUNCHER})
    add_link_options(-fsanitize=address,undefined)
endif()
