#!/usr/bin/env bash
# Builds the libraries of the web build from Debian's source packages, static, with emscripten:
#   cmake/web/deps.sh BUILD_DIR          (BUILD_DIR: build/web)
# Each library lands in BUILD_DIR/deps/<package>-<version>/ (include/, lib/, lib/pkgconfig/) and is
# kept there: a library is built again only when Debian's version of its source package changes.
# The sources come through `apt-get source` with an apt configuration of this build's own
# (BUILD_DIR/apt/); the machine's apt sources are not touched. Prints the prefixes, one a line, on
# its last line as PREFIXES=a;b;... for the game's configure step.
set -euo pipefail

build=$(realpath -m "$1")
here=$(cd "$(dirname "$0")" && pwd)
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
deps=$build/deps
aptdir=$build/apt
mkdir -p "$deps" "$aptdir/lists/partial" "$aptdir/cache/archives/partial"

export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch

# Debian's own source archive for this release: the security fixes of libpng and zlib are in its
# patches, which `apt-get source` applies.
. /etc/os-release
codename=${VERSION_CODENAME:-bookworm}
cat > "$aptdir/sources.list" <<SOURCES
deb-src http://deb.debian.org/debian $codename main
deb-src http://deb.debian.org/debian-security $codename-security main
deb-src http://deb.debian.org/debian $codename-updates main
SOURCES
apt_opts=(-o "Dir::Etc::SourceList=$aptdir/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$aptdir/lists" -o "Dir::Cache=$aptdir/cache" -o Debug::NoLocking=1
          -o APT::Sandbox::User=root -q)

packages=(zlib libpng1.6 freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer box2d)

# The package lists are read again only when a day old (or missing).
stamp=$aptdir/lists/.updated
if [[ ! -f $stamp || -n $(find "$stamp" -mmin +1440) ]]; then
    apt-get "${apt_opts[@]}" update >/dev/null
    touch "$stamp"
fi

declare -A prefix
for p in "${packages[@]}"; do
    v=$(apt-cache "${apt_opts[@]}" showsrc "$p" | awk '/^Version:/ {print $2}' | sort -V | tail -1)
    [[ -n $v ]] || { echo "deps: no source package $p in $codename" >&2; exit 1; }
    prefix[$p]=$deps/$p-${v//:/_}
done

fetch() {  # fetch PACKAGE -> the unpacked source folder on stdout
    local p=$1 work=$deps/src/$1
    rm -rf "$work" && mkdir -p "$work"
    (cd "$work" && apt-get "${apt_opts[@]}" source "$p" >/dev/null 2>"$work.log") ||
        { cat "$work.log" >&2; echo "deps: apt-get source $p failed" >&2; exit 1; }
    find "$work" -mindepth 1 -maxdepth 1 -type d | head -1
}

cmake_lib() {  # cmake_lib PACKAGE SOURCE_DIR [CMAKE ARGS...]
    local p=$1 src=$2; shift 2
    local out=${prefix[$p]}
    local prefixes="${prefix[zlib]};${prefix[libpng1.6]};${prefix[freetype]};${prefix[libsdl2]}"
    emcmake cmake -S "$src" -B "$deps/src/$p-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$out" -DCMAKE_PREFIX_PATH="$prefixes" -DCMAKE_FIND_ROOT_PATH="$prefixes" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$deps/src/$p-configure.log" 2>&1 ||
        { tail -40 "$deps/src/$p-configure.log" >&2; echo "deps: configuring $p failed" >&2; exit 1; }
    cmake --build "$deps/src/$p-build" -j "$jobs" >"$deps/src/$p-build.log" 2>&1 ||
        { tail -40 "$deps/src/$p-build.log" >&2; echo "deps: building $p failed" >&2; exit 1; }
    cmake --install "$deps/src/$p-build" >/dev/null
}

# pkg-config file for a library whose build writes none for static builds. Libs: names the archive
# itself: with -lSDL2_mixer emcc would reach for its own port, which it downloads.
pcfile() {  # pcfile PACKAGE NAME ARCHIVE REQUIRES
    local out=${prefix[$1]}
    mkdir -p "$out/lib/pkgconfig"
    cat > "$out/lib/pkgconfig/$2.pc" <<PC
prefix=$out
Name: $2
Description: $2 (static, for the web build)
Version: ${out##*-}
Requires: $4
Libs: $out/lib/$3
Cflags: -I$out/include/SDL2
PC
}

build_one() {
    local p=$1 out=${prefix[$1]} src
    [[ -f $out/.built ]] && return
    echo "deps: building $p ($(basename "$out"))" >&2
    local t0=$SECONDS
    rm -rf "$out"
    src=$(fetch "$p")
    case $p in
        zlib)
            # Its CMake build needs the win32/ folder that Debian's tarball leaves out.
            (cd "$src" && CFLAGS=-O2 emconfigure ./configure --static --prefix="$out" >/dev/null &&
                emmake make -j "$jobs" libz.a >/dev/null && emmake make install >/dev/null) ;;
        libpng1.6)
            cmake_lib "$p" "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
                -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="${prefix[zlib]}" -DSKIP_INSTALL_PROGRAMS=ON ;;
        freetype)
            # zlib: ours, not the copy freetype would build in (the two would clash at the link).
            cmake_lib "$p" "$src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
                -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="${prefix[zlib]}" ;;
        libsdl2)
            cmake_lib "$p" "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
                -DSDL_HIDAPI=OFF -DSDL_DISKAUDIO=OFF -DSDL_OFFSCREEN=OFF -DSDL_CCACHE=OFF \
                -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF ;;
        libsdl2-image)
            cmake_lib "$p" "$src" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
                -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
                -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
                -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
                -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
                -DZLIB_ROOT="${prefix[zlib]}" -DPNG_PNG_INCLUDE_DIR="${prefix[libpng1.6]}/include" \
                -DPNG_LIBRARY="${prefix[libpng1.6]}/lib/libpng16.a"
            pcfile "$p" SDL2_image libSDL2_image.a "sdl2 libpng" ;;
        libsdl2-ttf)
            cmake_lib "$p" "$src" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
                -DFREETYPE_INCLUDE_DIRS="${prefix[freetype]}/include/freetype2" \
                -DFREETYPE_LIBRARY="${prefix[freetype]}/lib/libfreetype.a"
            pcfile "$p" SDL2_ttf libSDL2_ttf.a "sdl2 freetype2" ;;
        libsdl2-mixer)
            # WAV and Ogg Vorbis (stb_vorbis), nothing else.
            cmake_lib "$p" "$src" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
                -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
                -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
            pcfile "$p" SDL2_mixer libSDL2_mixer.a "sdl2" ;;
        box2d)
            cmake_lib "$p" "$src" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF ;;
    esac
    touch "$out/.built"
    rm -rf "$deps/src/$p" "$deps/src/$p-build"
    echo "deps: $p built in $((SECONDS - t0)) s" >&2
}

for p in "${packages[@]}"; do build_one "$p"; done

# Older builds of a package whose version moved on are dropped.
for d in "$deps"/*/; do
    d=${d%/}
    case $(basename "$d") in src) continue ;; esac
    keep=0
    for p in "${packages[@]}"; do [[ $d == "${prefix[$p]}" ]] && keep=1; done
    if [[ $keep == 0 && -f $d/.built ]]; then rm -rf "$d"; fi
done

list=""
for p in "${packages[@]}"; do list+="${list:+;}${prefix[$p]}"; done
echo "PREFIXES=$list"
