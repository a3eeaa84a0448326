# -DVARNOK_FUZZ=ON (with CC=clang CXX=clang++): every target of this build
# directory is instrumented for libFuzzer and built with AddressSanitizer and
# UndefinedBehaviorSanitizer; tests/fuzz adds the fuzz targets. Build only
# those targets in such a directory, e.g. varnok_state_fuzzer.
option(VARNOK_FUZZ "Instrument for libFuzzer and build the fuzz targets (clang only)" OFF)

if(VARNOK_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VARNOK_FUZZ needs clang (CC=clang CXX=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
    # Our sources name a few GCC-only warnings in their pragmas.
    add_compile_options(-Wno-unknown-warning-option)
endif()
