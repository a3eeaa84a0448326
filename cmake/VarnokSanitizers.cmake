# -DVARNOK_SANITIZE=ON: every target of this build directory, the plug-ins
# included, is built with AddressSanitizer and UndefinedBehaviorSanitizer
# (except the stock JUCE modules, see cmake/VarnokBuildTime.cmake); any report
# ends the process with an error, so
# ctest fails on it. ./scripts/test.sh runs such a build of the processor,
# state and host tests in a directory of its own.
option(VARNOK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(VARNOK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
endif()
