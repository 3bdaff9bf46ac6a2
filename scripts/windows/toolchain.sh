#!/bin/bash
# Builds, once, what the Windows build of Strikeout links against, from Debian's own source packages,
# for x86_64-w64-mingw32 with Debian's MinGW-w64 (posix threads). Two prefixes outside the tree:
#   ~/.cache/strikeout/mingw-deps-<key>       SQLite (static), libcurl-4.dll (Schannel), googletest,
#                                             Google Benchmark, cpp-httplib, nlohmann-json, CLI11
#   ~/.cache/strikeout/mingw-qt-6.4.2-<key>   Qt (Core, Gui, Widgets, Test, OpenGL) and Qt Charts
# Each key is a hash of the source versions, the compiler's version and the build options, so a
# second run with nothing changed reuses the prefixes. mingw-deps and mingw-qt beside them link to the
# newest; cmake/mingw-w64-x86_64.cmake finds them there.
#
#   scripts/windows/toolchain.sh [--deps-only]
#
# Prints, on stdout, the prefixes as shell assignments (eval "$(scripts/windows/toolchain.sh)");
# everything else goes to stderr. --deps-only leaves Qt out. STRIKEOUT_JOBS sets the parallel jobs (2).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

with_qt=1
for arg in "$@"; do
    case $arg in
    --deps-only) with_qt=0 ;;
    *) die "usage: $0 [--deps-only]" ;;
    esac
done
jobs=${STRIKEOUT_JOBS:-2}
cc=$strikeout_host-gcc-posix
src_dir=$strikeout_cache/src
work_dir=

# Bump when a recipe below changes in a way the options do not show.
recipe_rev=1

# Debian's own compile options for SQLite (debian/rules of sqlite3), for the same database behaviour.
sqlite_cflags="-O2 -fno-strict-aliasing -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA \
-DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_RTREE=1 -DSQLITE_SOUNDEX=1 \
-DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_OMIT_LOOKASIDE=1 -DSQLITE_ENABLE_DBSTAT_VTAB \
-DSQLITE_ALLOW_ROWID_IN_VIEW -DSQLITE_ENABLE_UPDATE_DELETE_LIMIT=1 -DSQLITE_ENABLE_LOAD_EXTENSION \
-DSQLITE_ENABLE_JSON1 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_THREADSAFE=1 \
-DSQLITE_ENABLE_FTS3_TOKENIZER=1 -DSQLITE_USE_URI=1 -DSQLITE_MAX_SCHEMA_RETRY=25 \
-DSQLITE_ENABLE_PREUPDATE_HOOK -DSQLITE_ENABLE_SESSION -DSQLITE_ENABLE_STMTVTAB \
-DSQLITE_MAX_VARIABLE_NUMBER=250000"

# libcurl for http and https only, over Schannel: certificates come from Windows' own store, so no
# CA bundle or path of this machine is baked in. zlib (Debian's libz-mingw-w64) decodes gzip answers.
curl_options="--with-schannel --without-openssl --without-gnutls --without-wolfssl --without-mbedtls \
--without-ca-bundle --without-ca-path --without-ca-fallback --with-zlib --without-brotli \
--without-zstd --without-libidn2 --without-libpsl --without-nghttp2 --without-libssh2 \
--without-libssh --without-librtmp --without-winidn --disable-ldap --disable-ldaps --disable-rtsp \
--disable-dict --disable-telnet --disable-tftp --disable-pop3 --disable-imap --disable-smb \
--disable-smtp --disable-gopher --disable-mqtt --disable-ftp --disable-file --disable-manual \
--disable-static --enable-shared"

gtest_options="-DBUILD_SHARED_LIBS=OFF -DINSTALL_GTEST=ON"
benchmark_options="-DBUILD_SHARED_LIBS=OFF -DBENCHMARK_ENABLE_TESTING=OFF \
-DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LTO=OFF"
# A DLL, as Debian's libcpp-httplib is a shared library (waiting with select(): this version has no
# poll() for Windows).
httplib_options="-DHTTPLIB_COMPILE=ON -DBUILD_SHARED_LIBS=ON -DHTTPLIB_USE_OPENSSL_IF_AVAILABLE=OFF \
-DHTTPLIB_USE_BROTLI_IF_AVAILABLE=OFF -DHTTPLIB_REQUIRE_ZLIB=ON"

# Qt: only what the program and its tests use. OpenGL stays on (Qt Charts links Qt OpenGL; turning
# it off trips Qt 6.4's configure); every third-party library is Qt's bundled copy, so the DLLs do not
# depend on anything but Windows; freetype is on for the offscreen platform plugin.
qt_version=6.4.2
qtcharts_sha256=83470fe88b51e338a4a1ce191a2e9c4a505d44f6ad4fe072f1f910ad062abd7f
qt_options="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF \
-DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF \
-DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
-DFEATURE_testlib=ON -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_fontconfig=OFF \
-DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_jpeg=OFF \
-DFEATURE_gif=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
-DFEATURE_system_doubleconversion=OFF -DFEATURE_system_md4c=OFF -DFEATURE_sql_sqlite=OFF"

build_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    libz-mingw-w64-dev build-essential cmake ninja-build perl python3 tcl dpkg-dev patch autoconf
    automake libtool xz-utils libwine-dev qt6-base-dev qt6-base-dev-tools nlohmann-json3-dev
    libcli11-dev wine wine64)

# ensure_deb_src: adds deb-src lines mirroring the deb ones, in a file of their own, only when the
# archive serves no source yet.
ensure_deb_src() {
    apt-cache showsrc sqlite3 2>/dev/null | grep -q '^Version:' && return 0
    local sources=/etc/apt/sources.list.d/debian.sources
    if [ -f "$sources" ]; then
        sed 's/^Types:.*/Types: deb-src/' "$sources" | as_root tee \
            /etc/apt/sources.list.d/strikeout-src.sources >/dev/null
    else
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | as_root tee \
            /etc/apt/sources.list.d/strikeout-src.list >/dev/null
    fi
    say "added deb-src lines; updating the package lists"
    as_root apt-get update -qq
}

# source_dsc PKG: the .dsc of PKG's newest source the archive serves (downloaded into $src_dir once),
# falling back to an older version when the newest cannot be fetched, or to one fetched before.
source_dsc() {
    local pkg=$1 version file list=() i j t
    mapfile -t list < <(apt-cache showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -u)
    # Newest first, in Debian's own ordering of versions.
    for ((i = 0; i < ${#list[@]}; i++)); do
        for ((j = i + 1; j < ${#list[@]}; j++)); do
            if dpkg --compare-versions "${list[j]}" gt "${list[i]}"; then
                t=${list[i]} && list[i]=${list[j]} && list[j]=$t
            fi
        done
    done
    mkdir -p "$src_dir"
    for version in "${list[@]}"; do
        file=$src_dir/${pkg}_${version#*:}.dsc
        [ -f "$file" ] && { echo "$file"; return 0; }
        if (cd "$src_dir" && apt-get source --download-only -qq "$pkg=$version" >/dev/null 2>&1); then
            echo "$file"
            return 0
        fi
        say "could not fetch $pkg $version's source; trying an older one"
    done
    file=$(ls -t "$src_dir/${pkg}"_*.dsc 2>/dev/null | head -1)
    [ -n "$file" ] || die "cannot fetch the source of $pkg"
    echo "$file"
}

dsc_version() { sed -n 's/^Version: //p' "$1" | head -1; }

# unpack DSC NAME [--skip-patches]: the source in $work_dir/NAME, unpacked once, so that a build
# stopped half-way goes on where it stopped.
unpack() {
    local dsc=$1 name=$2
    shift 2
    if [ ! -f "$work_dir/$name.unpacked" ]; then
        rm -rf "${work_dir:?}/$name"
        mkdir -p "$work_dir"
        dpkg-source --no-check -x "$@" "$dsc" "$work_dir/$name" >/dev/null
        touch "$work_dir/$name.unpacked"
    fi
    echo "$work_dir/$name"
}

cmake_cross() { # cmake_cross SRC BUILD PREFIX OPTIONS...
    local src=$1 build=$2 prefix=$3
    shift 3
    STRIKEOUT_MINGW_PREFIX=$prefix STRIKEOUT_MINGW_QT=$prefix \
        cmake -G Ninja -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$strikeout_toolchain_file" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release "$@" >"$build.log" 2>&1 ||
        die "configuring $(basename "$src") failed: see $build.log"
    cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 ||
        die "building $(basename "$src") failed: see $build.log"
    cmake --install "$build" >>"$build.log" 2>&1
}

build_sqlite() { # PREFIX
    local prefix=$1 src
    src=$(unpack "$sqlite_dsc" sqlite3)
    # The amalgamation (one sqlite3.c) is made with the host's tools, then compiled for Windows.
    (cd "$src" && ./configure --disable-tcl >configure.log 2>&1 &&
        make -j "$jobs" sqlite3.c sqlite3.h >make.log 2>&1) || die "making sqlite3.c failed in $src"
    # shellcheck disable=SC2086
    (cd "$src" && $cc $sqlite_cflags -c sqlite3.c -o sqlite3.o &&
        $strikeout_host-ar rcs libsqlite3.a sqlite3.o) || die "compiling SQLite failed"
    install -D -m 644 "$src/libsqlite3.a" "$prefix/lib/libsqlite3.a"
    install -D -m 644 -t "$prefix/include" "$src/sqlite3.h" "$src/src/sqlite3ext.h"
}

build_curl() { # PREFIX
    local prefix=$1 src patch
    # Debian's patches up to, not including, the ones that make its GnuTLS and NSS variants.
    src=$(unpack "$curl_dsc" curl --skip-patches)
    if [ ! -f "$src.patched" ]; then
        while read -r patch; do
            case $patch in '' | '#'*) continue ;; 90_gnutls.patch) break ;; esac
            patch -d "$src" -p1 -s <"$src/debian/patches/$patch" || die "curl patch $patch failed"
        done <"$src/debian/patches/series"
        touch "$src.patched"
    fi
    # shellcheck disable=SC2086
    (cd "$src" && autoreconf -fi >autoreconf.log 2>&1 &&
        ./configure --host=$strikeout_host CC=$cc --prefix="$prefix" $curl_options \
            >configure.log 2>&1 &&
        make -j "$jobs" -C lib >make.log 2>&1 && make -C lib install >>make.log 2>&1 &&
        make -C include install >>make.log 2>&1 && make install-pkgconfigDATA >>make.log 2>&1) ||
        die "building libcurl failed: see the logs in $src"
    [ -f "$prefix/bin/libcurl-4.dll" ] || die "libcurl did not make libcurl-4.dll"
}

build_cmake_package() { # PREFIX DSC NAME [SUBDIR] -- OPTIONS
    local prefix=$1 dsc=$2 name=$3 sub=${4:-} src
    shift 4
    src=$(unpack "$dsc" "$name")
    # shellcheck disable=SC2068
    cmake_cross "$src/$sub" "$work_dir/$name-build" "$prefix" $@
}

copy_header_package() { # PREFIX: nlohmann-json and CLI11 are headers only: the host's serve as they are.
    local prefix=$1
    mkdir -p "$prefix/include" "$prefix/share/cmake"
    cp -a /usr/include/nlohmann /usr/include/CLI "$prefix/include/"
    cp -a /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix/share/cmake/"
}

build_qtbase() { # PREFIX
    local prefix=$1 src
    src=$(unpack "$qtbase_dsc" qtbase)
    # Debian's source leaves out the tablet headers of the Windows platform plugin; Wine's
    # (LGPL, from libwine-dev) declare the same interface.
    # Wine's header names two macros of Windows' headers Wine's way, and Qt expects the API
    # calling convention of the original header: a small wintab.h defines them, then includes it.
    mkdir -p "$src/src/3rdparty/wintab"
    cp /usr/include/wine/wine/windows/wintab.h "$src/src/3rdparty/wintab/wine_wintab.h"
    cp /usr/include/wine/wine/windows/pktdef.h "$src/src/3rdparty/wintab/"
    cat >"$src/src/3rdparty/wintab/wintab.h" <<'EOF'
#ifndef STRIKEOUT_WINTAB_H
#define STRIKEOUT_WINTAB_H
#ifndef DECL_WINELIB_TYPE_AW
#define DECL_WINELIB_TYPE_AW(type) typedef __MINGW_NAME_AW(type) type;
#endif
#ifndef WINELIB_NAME_AW
#define WINELIB_NAME_AW(name) __MINGW_NAME_AW(name)
#endif
#ifndef API
#define API WINAPI
#endif
#include "wine_wintab.h"
#endif
EOF
    say "building qtbase for Windows (about 30 CPU minutes; log: $work_dir/qtbase-build.log)"
    # shellcheck disable=SC2086
    cmake_cross "$src" "$work_dir/qtbase-build" "$prefix" -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake $qt_options
}

build_qtcharts() { # PREFIX
    local prefix=$1 tarball=$strikeout_root/third_party/qtcharts-$qt_version.tar.xz
    echo "$qtcharts_sha256  $tarball" | sha256sum -c --quiet - || die "$tarball: wrong sha256"
    if [ ! -f "$work_dir/qtcharts.unpacked" ]; then
        rm -rf "$work_dir/qtcharts-$qt_version"
        mkdir -p "$work_dir"
        tar -C "$work_dir" -xf "$tarball"
        touch "$work_dir/qtcharts.unpacked"
    fi
    say "building Qt Charts for Windows (log: $work_dir/qtcharts-build.log)"
    # Qt's own modules find the Qt they extend through its qt-cmake settings.
    STRIKEOUT_MINGW_PREFIX=$prefix STRIKEOUT_MINGW_QT=$prefix \
        "$prefix/bin/qt-cmake" -G Ninja -S "$work_dir/qtcharts-$qt_version" \
        -B "$work_dir/qtcharts-build" -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF \
        -DQT_BUILD_TESTS=OFF >"$work_dir/qtcharts-build.log" 2>&1 ||
        die "configuring Qt Charts failed: see $work_dir/qtcharts-build.log"
    cmake --build "$work_dir/qtcharts-build" -j "$jobs" >>"$work_dir/qtcharts-build.log" 2>&1 ||
        die "building Qt Charts failed: see $work_dir/qtcharts-build.log"
    cmake --install "$work_dir/qtcharts-build" >>"$work_dir/qtcharts-build.log" 2>&1
}

# step PREFIX NAME FUNCTION: runs FUNCTION PREFIX unless it finished there before. The sources and
# build trees are in PREFIX.work (its own key, so options never mix), removed once all is built.
step() {
    local prefix=$1 name=$2 function=$3
    [ -f "$prefix/.built-$name" ] && return 0
    work_dir=$prefix.work
    say "building $name into $prefix"
    local start=$SECONDS
    "$function" "$prefix"
    touch "$prefix/.built-$name"
    say "$name built in $((SECONDS - start)) s"
}

finish() { # PREFIX: the prefix is complete: its build trees go, and the link names it.
    rm -rf "${1:?}.work"
    ln -sfn "$(basename "$1")" "$2"
}

key_of() { printf '%s\n' "$@" | sha256sum | cut -c1-12; }

ensure_packages "${build_packages[@]}"
ensure_deb_src
compiler="$($cc -dumpfullversion) $(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix)"

sqlite_dsc=$(source_dsc sqlite3)
curl_dsc=$(source_dsc curl)
gtest_dsc=$(source_dsc googletest)
benchmark_dsc=$(source_dsc benchmark)
httplib_dsc=$(source_dsc cpp-httplib)
deps_recipe=("rev $recipe_rev" "compiler $compiler"
    "sqlite3 $(dsc_version "$sqlite_dsc") $sqlite_cflags"
    "curl $(dsc_version "$curl_dsc") $curl_options"
    "zlib $(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)"
    "googletest $(dsc_version "$gtest_dsc") $gtest_options"
    "benchmark $(dsc_version "$benchmark_dsc") $benchmark_options"
    "cpp-httplib $(dsc_version "$httplib_dsc") $httplib_options"
    "nlohmann-json $(dpkg-query -W -f='${Version}' nlohmann-json3-dev)"
    "cli11 $(dpkg-query -W -f='${Version}' libcli11-dev)")
deps=$strikeout_cache/mingw-deps-$(key_of "${deps_recipe[@]}")
mkdir -p "$deps"
printf '%s\n' "${deps_recipe[@]}" >"$deps/RECIPE.txt"
step "$deps" sqlite build_sqlite
step "$deps" curl build_curl
build_gtest() { build_cmake_package "$1" "$gtest_dsc" googletest "" $gtest_options; }
# Debian's source has no git history to tell the version: it is given, as debian/rules does.
build_benchmark() {
    build_cmake_package "$1" "$benchmark_dsc" benchmark "" $benchmark_options \
        -DGIT_VERSION="$(dsc_version "$benchmark_dsc" | sed 's/^[0-9]*://; s/-[^-]*$//')"
}
# Upstream's build names it libhttplib.dll; Debian's, libcpp-httplib: both names link.
build_httplib() {
    build_cmake_package "$1" "$httplib_dsc" cpp-httplib "" $httplib_options
    cp "$1/lib/libhttplib.dll.a" "$1/lib/libcpp-httplib.dll.a"
}
step "$deps" googletest build_gtest
step "$deps" benchmark build_benchmark
step "$deps" cpp-httplib build_httplib
step "$deps" headers copy_header_package
finish "$deps" "$strikeout_cache/mingw-deps"
echo "STRIKEOUT_MINGW_PREFIX=$deps"

if [ "$with_qt" = 1 ]; then
    qtbase_dsc=$(source_dsc qt6-base)
    case $(dsc_version "$qtbase_dsc") in
    "$qt_version"+* | "$qt_version"-*) ;;
    *) die "qt6-base's source is $(dsc_version "$qtbase_dsc"), not Qt $qt_version like Qt Charts" ;;
    esac
    qt_recipe=("rev $recipe_rev" "compiler $compiler" "qt6-base $(dsc_version "$qtbase_dsc") $qt_options"
        "host $(dpkg-query -W -f='${Version}' qt6-base-dev)" "qtcharts $qt_version $qtcharts_sha256")
    qt=$strikeout_cache/mingw-qt-$qt_version-$(key_of "${qt_recipe[@]}")
    mkdir -p "$qt"
    printf '%s\n' "${qt_recipe[@]}" >"$qt/RECIPE.txt"
    step "$qt" qtbase build_qtbase
    step "$qt" qtcharts build_qtcharts
    finish "$qt" "$strikeout_cache/mingw-qt"
    echo "STRIKEOUT_MINGW_QT=$qt"
fi
echo "STRIKEOUT_TOOLCHAIN_FILE=$strikeout_toolchain_file"
