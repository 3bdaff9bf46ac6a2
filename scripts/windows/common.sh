# Shared by the scripts that build for Windows (sourced, not run).

strikeout_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
strikeout_cache=${STRIKEOUT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/strikeout}
strikeout_host=x86_64-w64-mingw32
strikeout_toolchain_file=$strikeout_root/cmake/mingw-w64-x86_64.cmake

say() { echo "$(basename "$0"): $*" >&2; }
die() {
    say "$*"
    exit 1
}

# as_root CMD...: runs CMD as root (directly, or through sudo).
as_root() {
    if [ "$(id -u)" = 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        die "needs root for: $*"
    fi
}

# ensure_packages PKG...: installs the Debian packages not installed yet.
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    say "installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >&2
}
