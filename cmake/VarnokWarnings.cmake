# Warnings are errors in our own code; JUCE's sources keep their own flags.
set(VARNOK_STRICT_WARNINGS -Wall -Wextra -Wno-unused-parameter -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Our sources name a few GCC-only warnings in their pragmas.
    list(APPEND VARNOK_STRICT_WARNINGS -Wno-unknown-warning-option)
endif()

add_library(varnok_warnings INTERFACE)
target_compile_options(varnok_warnings INTERFACE ${VARNOK_STRICT_WARNINGS})

# For targets that also compile JUCE module sources: strict flags on our files only.
function(varnok_strict_warnings)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${VARNOK_STRICT_WARNINGS}")
endfunction()
