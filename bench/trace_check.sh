#!/usr/bin/env bash
# Records what a build of zelvarine does on every bundled script, or checks that another build
# does exactly the same, byte for byte. Run it before a speed change with the old program and
# after it with the new one:
#
#   bench/trace_check.sh record OLD_PROGRAM DIR     # keeps traces, scene dumps and snapshots in DIR
#   bench/trace_check.sh compare NEW_PROGRAM DIR    # plays the same again and compares every file
#
# What is kept, for each script in tests/scripts (the autoplay chain up to it, or the script
# alone when it is not in the chain) and for the whole autoplay:
#   - the JSON-lines trace, on two seeds and two frame sizes;
#   - a scene dump after every `wait` line of every script (positions, opacities, bars, slots);
#   - snapshots of the frame every 7 s of game time at 384 x 512 and every 19 s at 768 x 1024
#     (the renderer's output).
# plus the exit status of each run. Game time is the same in both; nothing reads the wall clock.
set -euo pipefail

mode=${1:?usage: trace_check.sh record|compare PROGRAM DIR}
prog=$(realpath "${2:?program}")
dir=${3:?directory}
root=$(cd "$(dirname "$0")/.." && pwd)
scripts="$root/tests/scripts"
chain=(shell dog ghost_girl bride mask_girl school_boy boy_surgery vampire)

case $mode in
    record) rm -rf "$dir"; mkdir -p "$dir"; out=$(realpath "$dir") ;;
    compare) [ -d "$dir" ] || { echo "no recording in $dir" >&2; exit 2; }
             out=$(mktemp -d); trap 'rm -rf "$out"' EXIT ;;
    *) echo "usage: trace_check.sh record|compare PROGRAM DIR" >&2; exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work" ${out_tmp:-}' EXIT
[ "$mode" = compare ] && out_tmp=$out

# One run: its name, then the program's options. The store starts empty every time.
play() {
    local name=$1; shift
    local data="$work/data-$name"
    rm -rf "$data"
    local rc=0
    "$prog" --quiet --data-dir "$data" --trace "$out/$name.trace" "$@" >/dev/null 2>"$out/$name.err" || rc=$?
    echo "$rc" >"$out/$name.rc"
}

in_chain() { local s; for s in "${chain[@]}"; do [ "$s" = "$1" ] && return 0; done; return 1; }

for f in "$scripts"/*.script; do
    name=$(basename "$f" .script)
    if in_chain "$name"; then
        play "until-$name" --autoplay --scripts "$scripts" --until "$name"
    else
        play "alone-$name" --script "$f"
    fi
done
play autoplay --autoplay --scripts "$scripts"
play autoplay-seed7 --autoplay --scripts "$scripts" --seed 7
play autoplay-1080x1920 --autoplay --scripts "$scripts" --frame 1080x1920
play autoplay-icon --autoplay --scripts "$scripts" --icon-ad YES --banner-height 90

# The autoplay chain again with a scene dump after every wait.
dumped="$work/dumped"
mkdir -p "$dumped" "$out/dumps"
for f in "$scripts"/*.script; do
    name=$(basename "$f" .script)
    awk -v d="$out/dumps/$name" '{ print } $1 == "wait" { printf "dump %s-%04d.json\n", d, NR }' "$f" >"$dumped/$name.script"
done
play autoplay-dumped --autoplay --scripts "$dumped"

# Snapshots on the design canvas's own size (pictures at their size) and on a smaller one.
mkdir -p "$out/frames" "$out/frames-full"
play autoplay-frames --autoplay --scripts "$scripts" --frame 384x512 --snapshot-every 7 "$out/frames"
play autoplay-frames-full --autoplay --scripts "$scripts" --snapshot-every 19 "$out/frames-full"

if [ "$mode" = record ]; then
    echo "recorded $(find "$out" -type f | wc -l) files in $dir"
    exit 0
fi
if diff -r "$dir" "$out" >"$work/diff" 2>&1; then
    echo "identical: $(find "$out" -type f | wc -l) files"
else
    head -40 "$work/diff"
    echo "DIFFERENT from the recording in $dir"
    exit 1
fi
