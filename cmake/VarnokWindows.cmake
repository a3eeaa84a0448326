# The 64-bit Windows build (cross-compiled with MinGW-w64, see
# MinGW-w64-x86_64.cmake): libraries from scripts/build_windows_deps.sh, the
# SLEEF stand-in, and GoogleTest from Debian's sources for the host tests
# that run under Wine.

if(NOT VARNOK_WINDOWS_DEPS_PREFIX OR NOT EXISTS "${VARNOK_WINDOWS_DEPS_PREFIX}/.complete")
    message(FATAL_ERROR "VARNOK_WINDOWS_DEPS_PREFIX must name the prefix built by scripts/build_windows_deps.sh")
endif()

# pkg-config looks only at the Windows libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${VARNOK_WINDOWS_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_PREFIX_PATH "${VARNOK_WINDOWS_DEPS_PREFIX}")

# M_PI and friends: MinGW's math.h hides them in strict ISO mode.
add_compile_definitions(_USE_MATH_DEFINES)

# Debian's JUCE links the system image and compression libraries instead of
# the copies JUCE bundles; on Windows they are ours, linked statically.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
add_library(varnok_windows_image_libs INTERFACE)
target_link_libraries(varnok_windows_image_libs INTERFACE PNG::PNG JPEG::JPEG ZLIB::ZLIB)
target_link_libraries(juce_graphics INTERFACE varnok_windows_image_libs)
target_link_libraries(juce_core INTERFACE ZLIB::ZLIB)

# The vector maths the DSP library takes from SLEEF.
add_library(varnok_sleef_standin STATIC "${PROJECT_SOURCE_DIR}/platform/windows/sleef/SleefLanes.cpp")
target_include_directories(varnok_sleef_standin PUBLIC "${PROJECT_SOURCE_DIR}/platform/windows/sleef")
target_link_libraries(varnok_sleef_standin PRIVATE varnok_warnings)
add_library(PkgConfig::VARNOK_SLEEF INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::VARNOK_SLEEF INTERFACE varnok_sleef_standin)

set(VARNOK_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources (Debian's googletest package)")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory("${VARNOK_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

# nlohmann::json is header-only, but Debian's package names /usr/include as
# its include folder, which would mix the build machine's C headers into the
# Windows build. A package of our own points at its headers alone.
set(VARNOK_JSON_ROOT "${CMAKE_BINARY_DIR}/nlohmann_json")
file(MAKE_DIRECTORY "${VARNOK_JSON_ROOT}/include")
file(CREATE_LINK "/usr/include/nlohmann" "${VARNOK_JSON_ROOT}/include/nlohmann" SYMBOLIC)
file(WRITE "${VARNOK_JSON_ROOT}/nlohmann_jsonConfig.cmake" "
if(NOT TARGET nlohmann_json::nlohmann_json)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES \"${VARNOK_JSON_ROOT}/include\")
endif()
")
file(WRITE "${VARNOK_JSON_ROOT}/nlohmann_jsonConfigVersion.cmake" "
set(PACKAGE_VERSION 3)
set(PACKAGE_VERSION_COMPATIBLE TRUE)
")
set(nlohmann_json_DIR "${VARNOK_JSON_ROOT}" CACHE PATH "nlohmann::json, headers only" FORCE)
