# Our own reviewed fixes to JUCE 7.0.5's plug-in wrappers (plugin/juce-patches):
# the VST3 and VST2 wrappers are compiled from a patched copy of Debian's
# juce_audio_plugin_client in the build tree; /usr/share/juce stays untouched.
# The copy is made and patched once per set of patches: reconfiguring with
# the same patches leaves it alone.

find_program(VARNOK_PATCH patch REQUIRED)

file(GLOB VARNOK_JUCE_PATCHES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/plugin/juce-patches/*.patch")
list(SORT VARNOK_JUCE_PATCHES)

set(VARNOK_PATCHED_JUCE_DIR "${CMAKE_BINARY_DIR}/juce-patched")
set(_client "juce_audio_plugin_client")
set(_stamp_file "${VARNOK_PATCHED_JUCE_DIR}/${_client}.stamp")

set(_stamp "${JUCE_MODULES_DIR}")
foreach(_patch IN LISTS VARNOK_JUCE_PATCHES)
    file(SHA256 "${_patch}" _hash)
    string(APPEND _stamp " ${_hash}")
endforeach()

set(_previous_stamp "")
if(EXISTS "${_stamp_file}")
    file(READ "${_stamp_file}" _previous_stamp)
endif()

if(NOT _previous_stamp STREQUAL _stamp)
    file(REMOVE_RECURSE "${VARNOK_PATCHED_JUCE_DIR}/${_client}" "${_stamp_file}")
    file(COPY "${JUCE_MODULES_DIR}/${_client}" DESTINATION "${VARNOK_PATCHED_JUCE_DIR}")
    foreach(_patch IN LISTS VARNOK_JUCE_PATCHES)
        execute_process(
            COMMAND "${VARNOK_PATCH}" -p1 --batch --forward --quiet -d "${VARNOK_PATCHED_JUCE_DIR}" -i "${_patch}"
            RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
        if(NOT _result EQUAL 0)
            message(FATAL_ERROR "JUCE patch ${_patch} does not apply:\n${_output}")
        endif()
    endforeach()
    file(WRITE "${_stamp_file}" "${_stamp}")
    message(STATUS "Patched ${_client} in ${VARNOK_PATCHED_JUCE_DIR}")
endif()

# Every plug-in format target compiles its wrapper from the copy.
foreach(_format VST3 VST)
    get_target_property(_sources juce_audio_plugin_client_${_format} INTERFACE_SOURCES)
    list(TRANSFORM _sources REPLACE "^${JUCE_MODULES_DIR}/${_client}/" "${VARNOK_PATCHED_JUCE_DIR}/${_client}/")
    set_property(TARGET juce_audio_plugin_client_${_format} PROPERTY INTERFACE_SOURCES "${_sources}")
endforeach()

# A target that compiles a wrapper also takes the client module's headers from
# the copy, ahead of Debian's, so that the wrapper and the headers it includes
# are one module.
function(varnok_use_patched_juce_client target)
    target_include_directories(${target} BEFORE PRIVATE "${VARNOK_PATCHED_JUCE_DIR}")
endfunction()
