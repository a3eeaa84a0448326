#!/usr/bin/env bash
# Builds the static Windows (MinGW-w64) libraries that Debian packages only for
# Linux: FFTW3 single precision, libpng and libjpeg-turbo, each from Debian's
# own source package (apt-get source; apt checks it against the signed
# indices). zlib comes from Debian's libz-mingw-w64-dev.
#
# The prefix lives in the user's cache folder, keyed by the source versions,
# the cross compiler and this recipe, so every clone on the machine shares
# one build and a changed input builds a fresh prefix. Prints the prefix on
# the last line of stdout.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
host=x86_64-w64-mingw32
jobs="${VARNOK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/varnok"
# Bump when the way a library is built changes.
recipe=2

log() { echo "[windows-deps] $*" >&2; }

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# Source packages need deb-src entries; mirror the binary entries when the
# machine has none.
if ! apt-cache showsrc fftw3 2>/dev/null | grep -q '^Version:'; then
    log "adding deb-src entries for Debian's source packages"
    deb_sources=/etc/apt/sources.list.d/debian.sources
    if [ -f "$deb_sources" ]; then
        sed 's/^Types: deb$/Types: deb-src/' "$deb_sources" \
            | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/varnok-deb-src.sources >/dev/null
    else
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
            | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/varnok-deb-src.list >/dev/null
    fi
    "${sudo_cmd[@]}" apt-get update -qq
fi

# One build at a time per machine (clones share the cache).
mkdir -p "$cache/windows-deps"
exec 9>"$cache/windows-deps/.lock"
flock 9

# The source files are kept in the cache, so a warm run needs no network.
# Versions are tried newest first: a mirror may list a security upload before
# it serves its files, and then the newest version it does serve is used.
sources="$cache/windows-deps/sources"
mkdir -p "$sources"
chmod 755 "$cache" "$cache/windows-deps" "$sources"
fetch_source() { # package -> prints the version whose files are in $sources/package_version
    local p="$1" v dir
    for v in $(apt-cache showsrc "$p" | sed -n 's/^Version: //p' | sort -u \
               | sort -r -V); do
        dir="$sources/${p}_$v"
        if [ -f "$dir/.fetched" ]; then echo "$v"; return 0; fi
        rm -rf "$dir"; mkdir -p "$dir"; chmod 755 "$dir"
        if (cd "$dir" && apt-get source -qq --download-only "$p=$v" >"$dir/fetch.log" 2>&1); then
            touch "$dir/.fetched"; echo "$v"; return 0
        fi
        log "$p $v cannot be fetched; trying an older version"
        rm -rf "$dir"
    done
    return 1
}

packages=(fftw3 libpng1.6 libjpeg-turbo)
declare -A version
for p in "${packages[@]}"; do
    version[$p]="$(fetch_source "$p")" || { log "no source package $p can be fetched"; exit 1; }
done

compiler="$($host-gcc-posix -dumpfullversion 2>/dev/null || $host-gcc-posix -dumpversion)"
zlib="$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)"
key_text="recipe=$recipe gcc=$compiler zlib=$zlib"
for p in "${packages[@]}"; do key_text+=" $p=${version[$p]}"; done
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
prefix="$cache/windows-deps/$key"

if [ -f "$prefix/.complete" ]; then
    log "reusing $prefix ($key_text)"
    echo "$prefix"
    exit 0
fi

log "building into $prefix ($key_text)"
work="$cache/windows-deps/$key.work"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"

for p in "${packages[@]}"; do
    dpkg-source -x "$sources/${p}_${version[$p]}"/*.dsc >&2
done

# Every object that may hold AVX code gets the aligned-move rewrite (see the
# toolchain file): the Win64 stack is only 16-byte aligned.
vector_flags="-Wa,-muse-unaligned-vector-move"
toolchain="$root/cmake/MinGW-w64-x86_64.cmake"

build_cmake() { # source dir, extra cmake arguments...
    local src="$1"; shift
    cmake -S "$src" -B "$src/build-win" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" "$@" >&2
    cmake --build "$src/build-win" -j "$jobs" >&2
    cmake --install "$src/build-win" >&2
}

# FFTW: single precision with the SIMD codelets Debian enables for amd64 (only
# those files are built for SSE and AVX; FFTW picks them at run time). MinGW
# has no posix_memalign, so FFTW aligns its buffers itself.
(
    cd fftw3-*/
    ./configure --host="$host" --prefix="$prefix" --enable-single --enable-sse --enable-avx \
        --enable-threads --disable-shared --enable-static --disable-fortran --with-our-malloc \
        CFLAGS="-O3 -fomit-frame-pointer -fno-fast-math -ffp-contract=off $vector_flags" >&2
    make -j "$jobs" >&2
    make install >&2
)

# libpng over the MinGW zlib.
build_cmake "$(ls -d libpng1.6-*/)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DCMAKE_C_FLAGS="$vector_flags"

# libjpeg-turbo without its NASM SIMD (the artwork is PNG; JPEG is decoded only
# if a user's image needs it). JUCE's loader also reads the library's internal
# declarations, which Debian installs as well.
build_cmake "$(ls -d libjpeg-turbo-*/)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DCMAKE_C_FLAGS="$vector_flags"
cp libjpeg-turbo-*/jpegint.h "$prefix/include/"
# JUCE includes jpeglib.h inside a namespace after <windows.h>, whose rpcndr.h
# already declares the same "unsigned char boolean" globally; the Windows
# jconfig.h then skips its own typedef and JUCE finds none in its namespace.
# A repeated identical typedef is valid C and C++, so the guard goes.
sed -i 's|^#ifndef __RPCNDR_H__ .*|#if 1 /* repeated identical typedef: fine beside rpcndr.h */|' "$prefix/include/jconfig.h"

# Kept beside the libraries: the licence texts the notice points to.
mkdir -p "$prefix/licenses"
cp fftw3-*/COPYING "$prefix/licenses/fftw3.txt"
cp libpng1.6-*/LICENSE "$prefix/licenses/libpng.txt"
cp libjpeg-turbo-*/LICENSE.md "$prefix/licenses/libjpeg-turbo.md"
printf '%s\n' "$key_text" > "$prefix/versions.txt"

cd /
rm -rf "$work"
touch "$prefix/.complete"
log "done"
echo "$prefix"
