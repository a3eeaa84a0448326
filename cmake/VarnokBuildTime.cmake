# Build time, without changing what is built: included once every target
# exists.
#
# JUCE's module headers are most of the compile time of every file that
# includes them, so each JUCE-heavy target parses them once, into a
# precompiled header. JUCE's own module sources (which set their own options
# before the headers) and the few files that configure JUCE or include
# <windows.h> before it keep their plain includes.

file(GLOB VARNOK_JUCE_MODULE_SOURCES "${JUCE_MODULES_DIR}/*/*.cpp" "${VARNOK_PATCHED_JUCE_DIR}/*/*.cpp")
set(VARNOK_WITHOUT_PRECOMPILED_JUCE
    "${PROJECT_SOURCE_DIR}/editor/WindowViewability.cpp"
    "${PROJECT_SOURCE_DIR}/editor/WindowMapWatch.cpp"
    "${PROJECT_SOURCE_DIR}/editor/RegularFileRead.cpp"
    "${PROJECT_SOURCE_DIR}/tests/editor/WindowMapWatchTest.cpp")

function(varnok_precompile_juce target)
    if(NOT TARGET ${target})
        return()
    endif()
    target_precompile_headers(${target} PRIVATE <juce_audio_processors/juce_audio_processors.h> ${ARGN})
    set_source_files_properties(${VARNOK_JUCE_MODULE_SOURCES} ${VARNOK_WITHOUT_PRECOMPILED_JUCE}
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# The Linux and the MinGW trees alike (the files that include <windows.h>
# before JUCE are among those left out above).
varnok_precompile_juce(VARNOK)
varnok_precompile_juce(varnok_screenshot)
foreach(target varnok_processor_tests varnok_realtime_tests varnok_editor_tests varnok_host_tests)
    varnok_precompile_juce(${target} <gtest/gtest.h>)
endforeach()
foreach(target varnok_processor_bench varnok_editor_bench varnok_profile)
    varnok_precompile_juce(${target})
endforeach()

# The JUCE-heavy test programs compile their own code (and the host tests
# their own copy of JUCE, the host side) at -O1: what they test is built at
# Release in the plug-in's targets, and the optimiser was a large share of
# their compile time. (The host tests take no juce_recommended_config_flags,
# whose -O3 would come after this one and win.)
foreach(target varnok_processor_tests varnok_realtime_tests varnok_editor_tests varnok_host_tests
               varnok_editor_idle_bench)
    if(TARGET ${target})
        target_compile_options(${target} PRIVATE -O1)
    endif()
endforeach()
