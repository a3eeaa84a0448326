# Our own reviewed fixes to JUCE 7.0.5's plug-in wrappers (plugin/juce-patches):
# the VST3 and VST2 wrappers are compiled from a patched copy of Debian's
# juce_audio_plugin_client in the build tree; /usr/share/juce stays untouched.
# Of juce_gui_basics only the files the patches change are copied (the X11
# window system); its module file is compiled from a copy that takes those
# from the patched copy and every other file from Debian's. The copy is made
# and patched once per set of patches: reconfiguring with the same patches
# leaves it alone.

find_program(VARNOK_PATCH patch REQUIRED)

file(GLOB VARNOK_JUCE_PATCHES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/plugin/juce-patches/*.patch")
list(SORT VARNOK_JUCE_PATCHES)

set(VARNOK_PATCHED_JUCE_DIR "${CMAKE_BINARY_DIR}/juce-patched")
set(_client "juce_audio_plugin_client")
set(_gui "juce_gui_basics")
set(_gui_patched_files "native/x11/juce_linux_XWindowSystem.cpp")
set(_stamp_file "${VARNOK_PATCHED_JUCE_DIR}/${_client}.stamp")

set(_stamp "${JUCE_MODULES_DIR} ${_gui_patched_files}")
foreach(_patch IN LISTS VARNOK_JUCE_PATCHES)
    file(SHA256 "${_patch}" _hash)
    string(APPEND _stamp " ${_hash}")
endforeach()

set(_previous_stamp "")
if(EXISTS "${_stamp_file}")
    file(READ "${_stamp_file}" _previous_stamp)
endif()

if(NOT _previous_stamp STREQUAL _stamp)
    file(REMOVE_RECURSE "${VARNOK_PATCHED_JUCE_DIR}/${_client}" "${VARNOK_PATCHED_JUCE_DIR}/${_gui}" "${_stamp_file}")
    file(COPY "${JUCE_MODULES_DIR}/${_client}" DESTINATION "${VARNOK_PATCHED_JUCE_DIR}")

    # The module file's own includes are relative to it: all but the copied
    # files are pointed at Debian's module.
    file(READ "${JUCE_MODULES_DIR}/${_gui}/${_gui}.cpp" _unity)
    string(REGEX REPLACE "#include \"([^\"]+)\"" "#include \"${JUCE_MODULES_DIR}/${_gui}/\\1\"" _unity "${_unity}")
    foreach(_file IN LISTS _gui_patched_files)
        string(REPLACE "#include \"${JUCE_MODULES_DIR}/${_gui}/${_file}\"" "#include \"${_file}\"" _unity "${_unity}")
        get_filename_component(_dir "${VARNOK_PATCHED_JUCE_DIR}/${_gui}/${_file}" DIRECTORY)
        file(COPY "${JUCE_MODULES_DIR}/${_gui}/${_file}" DESTINATION "${_dir}")
    endforeach()
    file(WRITE "${VARNOK_PATCHED_JUCE_DIR}/${_gui}/${_gui}.cpp" "${_unity}")

    foreach(_patch IN LISTS VARNOK_JUCE_PATCHES)
        execute_process(
            COMMAND "${VARNOK_PATCH}" -p1 --batch --forward --quiet -d "${VARNOK_PATCHED_JUCE_DIR}" -i "${_patch}"
            RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
        if(NOT _result EQUAL 0)
            message(FATAL_ERROR "JUCE patch ${_patch} does not apply:\n${_output}")
        endif()
    endforeach()
    file(WRITE "${_stamp_file}" "${_stamp}")
    message(STATUS "Patched ${_client} and ${_gui} in ${VARNOK_PATCHED_JUCE_DIR}")
endif()

# Every plug-in format target compiles its wrapper from the copy.
foreach(_format VST3 VST)
    get_target_property(_sources juce_audio_plugin_client_${_format} INTERFACE_SOURCES)
    list(TRANSFORM _sources REPLACE "^${JUCE_MODULES_DIR}/${_client}/" "${VARNOK_PATCHED_JUCE_DIR}/${_client}/")
    set_property(TARGET juce_audio_plugin_client_${_format} PROPERTY INTERFACE_SOURCES "${_sources}")
endforeach()

# Every Linux target with windows compiles juce_gui_basics from the copy (it
# changes nothing elsewhere). Its module file sets JUCE's options before the
# headers, so it takes no precompiled header, like Debian's.
if(NOT WIN32)
    get_target_property(_sources juce_gui_basics INTERFACE_SOURCES)
    list(TRANSFORM _sources REPLACE "^${JUCE_MODULES_DIR}/${_gui}/${_gui}.cpp$" "${VARNOK_PATCHED_JUCE_DIR}/${_gui}/${_gui}.cpp")
    set_property(TARGET juce_gui_basics PROPERTY INTERFACE_SOURCES "${_sources}")
    set(VARNOK_PATCHED_JUCE_SOURCES "${VARNOK_PATCHED_JUCE_DIR}/${_gui}/${_gui}.cpp")
endif()

# A target that compiles a wrapper also takes the client module's headers from
# the copy, ahead of Debian's, so that the wrapper and the headers it includes
# are one module.
function(varnok_use_patched_juce_client target)
    target_include_directories(${target} BEFORE PRIVATE "${VARNOK_PATCHED_JUCE_DIR}")
endfunction()
