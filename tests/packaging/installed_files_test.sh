#!/usr/bin/env bash
# Installs the build tree given as $1 into a temporary prefix (not the configured one) and runs
# the installed strikeout-cli from there: it finds the bundled data relative to itself and makes
# the per-user database in $XDG_DATA_HOME/strikeout.
set -euo pipefail
build="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
prefix="$root/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/strikeout-cli \
    share/strikeout/ssq_history.csv share/strikeout/starter_formulas.txt \
    share/strikeout/ssq_history_drawn_order.csv \
    share/applications/org.example.strikeout.desktop \
    share/metainfo/org.example.strikeout.metainfo.xml \
    share/icons/hicolor/scalable/apps/org.example.strikeout.svg \
    share/man/man1/strikeout.1.gz share/man/man1/strikeout-cli.1.gz \
    share/doc/strikeout/copyright; do
    [ -f "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done

export XDG_DATA_HOME="$root/xdg"
"$prefix/bin/strikeout-cli" init
[ -f "$XDG_DATA_HOME/strikeout/Database1.db" ] || { echo "no per-user database" >&2; exit 1; }
newest="$("$prefix/bin/strikeout-cli" draws --last 1)"
[ "$newest" = "2026096,2026-08-20,1,4,16,22,26,31,4" ] || { echo "draws: $newest" >&2; exit 1; }
