# Cross-building for 64-bit Windows with Debian's MinGW-w64 (posix threads, so std::thread works).
# The libraries come from the prefixes scripts/windows/toolchain.sh builds:
#   STRIKEOUT_MINGW_PREFIX  SQLite, libcurl, googletest, Google Benchmark, cpp-httplib and the
#                           header-only libraries
#   STRIKEOUT_MINGW_QT      Qt for Windows (qtbase and Qt Charts)
# Each is taken from a -D of that name, else the environment, else the last prefix the script built
# (~/.cache/strikeout/mingw-deps and mingw-qt). Tests run through Wine (scripts/windows/wine-run).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(STRIKEOUT_MINGW_HOST x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${STRIKEOUT_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${STRIKEOUT_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${STRIKEOUT_MINGW_HOST}-windres)
set(CMAKE_AR ${STRIKEOUT_MINGW_HOST}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${STRIKEOUT_MINGW_HOST}-gcc-ranlib-posix CACHE FILEPATH "")

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(_strikeout_cache "$ENV{XDG_CACHE_HOME}/strikeout")
else()
    set(_strikeout_cache "$ENV{HOME}/.cache/strikeout")
endif()
foreach(_var_default IN ITEMS "STRIKEOUT_MINGW_PREFIX=mingw-deps" "STRIKEOUT_MINGW_QT=mingw-qt")
    string(REPLACE "=" ";" _pair "${_var_default}")
    list(GET _pair 0 _var)
    list(GET _pair 1 _link)
    if(NOT ${_var})
        if(DEFINED ENV{${_var}} AND NOT "$ENV{${_var}}" STREQUAL "")
            set(${_var} "$ENV{${_var}}")
        else()
            set(${_var} "${_strikeout_cache}/${_link}")
        endif()
    endif()
    # Resolved once, so a later run of cmake without the environment sees the same prefix.
    get_filename_component(${_var} "${${_var}}" REALPATH)
    set(${_var} "${${_var}}" CACHE PATH "" FORCE)
endforeach()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES STRIKEOUT_MINGW_PREFIX STRIKEOUT_MINGW_QT)

# MinGW's own sysroot holds Debian's libz-mingw-w64-dev.
set(CMAKE_FIND_ROOT_PATH "${STRIKEOUT_MINGW_PREFIX}" "${STRIKEOUT_MINGW_QT}"
                         /usr/${STRIKEOUT_MINGW_HOST})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# moc, rcc and uic come from the host's Qt of the same version (Debian's qt6-base-dev).
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

# Programs built here run through Wine, with the runtime DLLs of MinGW, the libraries and Qt
# on its search path.
get_filename_component(_strikeout_wine_run "${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine-run"
                       ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_strikeout_wine_run}"
    "--path=${STRIKEOUT_MINGW_PREFIX}/bin" "--path=${STRIKEOUT_MINGW_QT}/bin")
