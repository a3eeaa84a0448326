# Our own reviewed fixes to JUCE 7.0.5 (plugin/juce-patches): each module a
# patch touches (the plug-in wrappers in juce_audio_plugin_client, the
# windowing code in juce_gui_basics) is compiled from a patched copy of
# Debian's module in the build tree; /usr/share/juce stays untouched.
# The copies are made and patched once per set of patches: reconfiguring with
# the same patches leaves them alone.

find_program(VARNOK_PATCH patch REQUIRED)

file(GLOB VARNOK_JUCE_PATCHES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/plugin/juce-patches/*.patch")
list(SORT VARNOK_JUCE_PATCHES)

set(VARNOK_PATCHED_JUCE_DIR "${CMAKE_BINARY_DIR}/juce-patched")
set(_client "juce_audio_plugin_client")
set(_stamp_file "${VARNOK_PATCHED_JUCE_DIR}/modules.stamp")

# The modules named by the patches' target paths (+++ b/<module>/...). A
# module other than the client is compiled from its copy only on a platform
# whose code a patch changes: a patch to a Windows-only file (juce_win32_*)
# leaves the Linux build on the stock module, and its ccache objects.
set(_patched_modules "${_client}")
set(_redirected_modules "")
set(_stamp "${JUCE_MODULES_DIR}")
foreach(_patch IN LISTS VARNOK_JUCE_PATCHES)
    file(SHA256 "${_patch}" _hash)
    string(APPEND _stamp " ${_hash}")
    file(STRINGS "${_patch}" _targets REGEX "^\\+\\+\\+ b/[^/]+/")
    foreach(_target IN LISTS _targets)
        string(REGEX REPLACE "^\\+\\+\\+ b/([^/]+)/.*" "\\1" _module "${_target}")
        list(APPEND _patched_modules "${_module}")
        if(NOT _target MATCHES "/juce_win32_[^/]*$" OR CMAKE_SYSTEM_NAME STREQUAL "Windows")
            list(APPEND _redirected_modules "${_module}")
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES _patched_modules)
list(REMOVE_DUPLICATES _redirected_modules)

set(_previous_stamp "")
if(EXISTS "${_stamp_file}")
    file(READ "${_stamp_file}" _previous_stamp)
endif()

if(NOT _previous_stamp STREQUAL _stamp)
    file(REMOVE_RECURSE "${VARNOK_PATCHED_JUCE_DIR}")
    foreach(_module IN LISTS _patched_modules)
        file(COPY "${JUCE_MODULES_DIR}/${_module}" DESTINATION "${VARNOK_PATCHED_JUCE_DIR}")
    endforeach()
    foreach(_patch IN LISTS VARNOK_JUCE_PATCHES)
        execute_process(
            COMMAND "${VARNOK_PATCH}" -p1 --batch --forward --quiet -d "${VARNOK_PATCHED_JUCE_DIR}" -i "${_patch}"
            RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
        if(NOT _result EQUAL 0)
            message(FATAL_ERROR "JUCE patch ${_patch} does not apply:\n${_output}")
        endif()
    endforeach()
    file(WRITE "${_stamp_file}" "${_stamp}")
    message(STATUS "Patched ${_patched_modules} in ${VARNOK_PATCHED_JUCE_DIR}")
endif()

# Every plug-in format target compiles its wrapper from the copy.
foreach(_format VST3 VST)
    get_target_property(_sources juce_audio_plugin_client_${_format} INTERFACE_SOURCES)
    list(TRANSFORM _sources REPLACE "^${JUCE_MODULES_DIR}/${_client}/" "${VARNOK_PATCHED_JUCE_DIR}/${_client}/")
    set_property(TARGET juce_audio_plugin_client_${_format} PROPERTY INTERFACE_SOURCES "${_sources}")
endforeach()

# Every other patched module is compiled from its copy wherever it is linked.
# (Its headers stay Debian's: the patches change the modules' sources only.)
foreach(_module IN LISTS _redirected_modules)
    if(NOT _module STREQUAL _client)
        get_target_property(_sources ${_module} INTERFACE_SOURCES)
        list(TRANSFORM _sources REPLACE "^${JUCE_MODULES_DIR}/${_module}/" "${VARNOK_PATCHED_JUCE_DIR}/${_module}/")
        set_property(TARGET ${_module} PROPERTY INTERFACE_SOURCES "${_sources}")
    endif()
endforeach()

# A target that compiles a wrapper also takes the client module's headers from
# the copy, ahead of Debian's, so that the wrapper and the headers it includes
# are one module.
function(varnok_use_patched_juce_client target)
    target_include_directories(${target} BEFORE PRIVATE "${VARNOK_PATCHED_JUCE_DIR}")
endfunction()
