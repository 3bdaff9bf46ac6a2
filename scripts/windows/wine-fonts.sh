#!/bin/bash
# Makes Chinese text readable in a Wine prefix: Debian's Noto Sans CJK (fonts-noto-cjk), which Wine
# sees through fontconfig, stands in for the fonts a Chinese Windows has (SimSun, Microsoft YaHei)
# and for the dialog fonts Windows programs ask for (MS Shell Dlg, Tahoma, ...).
#   scripts/windows/wine-fonts.sh [WINEPREFIX]     (default: $WINEPREFIX, else ~/.wine)
# Creates the prefix when it does not exist yet. Running it again changes nothing.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

export WINEPREFIX=${1:-${WINEPREFIX:-$HOME/.wine}}
export WINEDEBUG=${WINEDEBUG:--all}
ensure_packages wine wine64 fonts-noto-cjk fontconfig
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1

family="Noto Sans CJK SC"
fc-list ":family=$family" family | grep -q . || die "fontconfig does not know $family"
reg=$(mktemp --suffix=.reg)
trap 'rm -f "$reg"' EXIT
{
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
    for name in "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "Segoe UI" "MS Sans Serif" "Arial" \
        "Microsoft Sans Serif" "SimSun" "NSimSun" "SimHei" "Microsoft YaHei" "Microsoft YaHei UI" \
        "宋体" "新宋体" "黑体" "微软雅黑"; do
        printf '"%s"="%s"\r\n' "$name" "$family"
    done
    printf '\r\n'
} | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
wine regedit /S "$(winepath -w "$reg")"
say "$WINEPREFIX: Chinese text shows in $family"
