#!/usr/bin/env bash
# Remakes the pictures in docs/: the loading screen, the main menu, level select, and each
# level's start (its first tool in view) and end (the finale, before Next). It plays the bundled
# scripts with `snapshot` lines put in, so the pictures are the program's own and the same every
# time: autoplay as far as the level scripts follow each other, and a level whose script comes
# after a gap on its own, opened from level select.
#   docs/make-snapshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="${1:-$root/build}"
program="$build/host/zelvarine"
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
levels=(dog ghost_girl bride mask_girl school_boy boy_surgery vampire)
buttons=("141 680" "395 846" "642 680" "142 325" "396 502" "650 325" "394 167")   # on level select

# shell.script: the loading screen once Play is in, the main menu and level select before
# their taps.
mkdir -p "$work/chain"
awk -v d="$here" '
    /^tap 657 405/ { print "snapshot " d "/loading-screen.png" }
    /^tap 384 110/ { print "wait 1"; print "snapshot " d "/main-menu.png" }
    /^tap 141 680/ { print "snapshot " d "/level-select.png" }
    { print }' "$root/tests/scripts/shell.script" > "$work/chain/shell.script"

# A level script with its two snapshots: before the first touch, and before the last tap on
# Next (else at the end).
marked() {
    local src=$1 n=$2 next
    next=$(grep -nE '^tap 253(\.0*)? 970(\.0*)?([[:space:]]|$)' "$src" | tail -1 | cut -d: -f1 || true)
    awk -v start="$here/level-$n-start.png" -v end="$here/level-$n-end.png" -v nextline="${next:-0}" '
        !started && $1 ~ /^(down|tap|drag|move|up|rub)$/ { print "snapshot " start; started = 1 }
        NR == nextline { print "snapshot " end; ended = 1 }
        { print }
        END { if (!ended) print "snapshot " end }' "$src"
}

chained=1
for i in "${!levels[@]}"; do
    n=$((i + 1))
    src="$root/tests/scripts/${levels[$i]}.script"
    [ -f "$src" ] || { chained=0; continue; }
    if [ $chained = 1 ]; then
        marked "$src" $n > "$work/chain/${levels[$i]}.script"
    else
        # Launch, level select, this level's button; then its own script.
        grep -v '^#' "$root/tests/scripts/shell.script" |
            sed -e "s/^tap 141 680.*/tap ${buttons[$i]}/" -e '/^expect scene Dog_View/d' -e '/^expect playing Dog_Horror/d' \
            > "$work/open-$n.script"
        marked "$src" $n > "$work/level-$n.script"
        "$program" --script "$work/open-$n.script" --script "$work/level-$n.script" --quiet --data-dir "$work/data-$n"
    fi
done
"$program" --autoplay --scripts "$work/chain" --quiet --data-dir "$work/data"
echo "docs: $(ls "$here"/*.png | wc -l) pictures"
