#!/usr/bin/env bash
# Remakes the pictures in docs/: the loading screen, the main menu, level select, and each
# level's start (its first tool in view) and end (the finale, before Next). It plays autoplay
# over copies of the bundled scripts with `snapshot` lines put in, so the pictures are the
# program's own and the same every time.
#   docs/make-snapshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="${1:-$root/build}"
program="$build/host/zelvarine"
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shell.script: the loading screen once Play is in, the main menu and level select before
# their taps.
awk -v d="$here" '
    /^tap 657 405/ { print "snapshot " d "/loading-screen.png" }
    /^tap 384 110/ { print "wait 1"; print "snapshot " d "/main-menu.png" }
    /^tap 141 680/ { print "snapshot " d "/level-select.png" }
    { print }' "$root/tests/scripts/shell.script" > "$work/shell.script"

n=0
for level in dog ghost_girl bride mask_girl school_boy boy_surgery vampire; do
    n=$((n + 1))
    src="$root/tests/scripts/$level.script"
    [ -f "$src" ] || break
    # Start: before the first touch. End: before the last tap on Next, else at the end.
    last_next=$(grep -n '^tap 253 970' "$src" | tail -1 | cut -d: -f1 || true)
    awk -v start="$here/level-$n-start.png" -v end="$here/level-$n-end.png" -v nextline="${last_next:-0}" '
        !started && $1 ~ /^(down|tap|drag|move|up|rub)$/ { print "snapshot " start; started = 1 }
        NR == nextline { print "snapshot " end; ended = 1 }
        { print }
        END { if (!ended) print "snapshot " end }' "$src" > "$work/$level.script"
done
"$program" --autoplay --scripts "$work" --quiet --data-dir "$work/data"
echo "docs: $(ls "$here"/*.png | wc -l) pictures"
