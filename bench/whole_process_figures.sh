#!/usr/bin/env bash
# Figures only a whole process shows, old build against new in one run:
#   start      the window built and shown (CPU and wall time)
#   idle       CPU used in 5 s at rest after a file was opened by its full path
#              through "Ö&ffnen", while 30 files come and go in its folder
#              and in the temporary folder
#   copy       "Alles markieren" and "Kopieren" of a 100 MB document: time,
#              peak memory above the resident size before, memory kept after
#   reopen     a second 100 MB file opened in the same window: peak (VmHWM)
#   open       100 MB and 500 MB opened through "Ö&ffnen": from confirming the
#              dialog to the idle window, to a Ctrl+End answered and to every
#              line's highlighting state known; peak (VmHWM)
#   stats      "quorvel-highlight stats" on 20 MB: CPU of the whole process
#              and the throughput it makes
#
#     bash bench/whole_process_figures.sh [BASE_REVISION=main] [RUNS=3]
#
# Builds bench/app/window_figures and quorvel-highlight from this tree and
# from BASE_REVISION (its files exported to build/bench-base, with this
# tree's window driver copied in; a second run builds only what changed),
# makes the 100 MB and 20 MB inputs with ../shared/corpus/make-big.sh in a
# temporary folder, runs every scenario RUNS times alternating old and new,
# and prints the median of each figure. QT_QPA_PLATFORM is offscreen unless set.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
base_revision="${1:-main}"
runs="${2:-3}"
corpus="$here/../shared/corpus"
[ -f "$corpus/make-big.sh" ] || {
    echo "no corpus at $corpus" >&2
    exit 1
}
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

build() { # source folder, build folder
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON \
        -DQUORVEL_CORPUS_DIR="$corpus/avr" >/dev/null
    cmake --build "$2" --target window_figures quorvel-highlight >/dev/null
}

echo "building $base_revision and this tree..." >&2
base="$here/build/bench-base"
rm -rf "$base/source"
mkdir -p "$base/source"
git -C "$here" archive "$base_revision" | tar -x -C "$base/source"
mkdir -p "$base/source/bench/app"
cp "$here/bench/app/"* "$base/source/bench/app/"
grep -q 'add_subdirectory(app)' "$base/source/bench/CMakeLists.txt" ||
    echo 'add_subdirectory(app)' >>"$base/source/bench/CMakeLists.txt"
build "$base/source" "$base/build"
build "$here" "$here/build"

bash "$corpus/make-big.sh" 100 "$work/a.asm" >&2
bash "$corpus/make-big.sh" 20 "$work/t20.asm" >&2
cp "$work/a.asm" "$work/b.asm"
bash "$corpus/make-big.sh" 500 "$work/a500.asm" >&2
mkdir -p "$work/idle"
printf 'ldi r16, 0x1F\n' >"$work/idle/blink.asm"

# Prints the figures of the stats command run by the tool in folder $1.
stats_figures() {
    local times cpu_ms
    times="$( { /usr/bin/time -f '%U %S' "$1/tools/quorvel-highlight" stats "$work/t20.asm" \
        >/dev/null; } 2>&1)"
    cpu_ms="$(awk '{ printf "%.1f", ($1 + $2) * 1000 }' <<<"$times")"
    echo "stats_20MB_process_cpu_ms $cpu_ms"
    awk -v ms="$cpu_ms" -v bytes="$(stat -c %s "$work/t20.asm")" \
        'BEGIN { printf "stats_20MB_process_MB_per_s %.1f\n", bytes / 1e6 / (ms / 1000) }'
}

scenarios=("start" "idle $work/idle/blink.asm" "copy $work/a.asm" "reopen $work/a.asm $work/b.asm"
    "open $work/a.asm" "open $work/a500.asm" "stats")
for ((run = 0; run < runs; ++run)); do
    for scenario in "${scenarios[@]}"; do
        for which in old new; do
            folder="$here/build"
            [ "$which" = old ] && folder="$base/build"
            if [ "$scenario" = stats ]; then
                stats_figures "$folder" | sed "s/^/$which /" >>"$work/figures"
                continue
            fi
            # shellcheck disable=SC2086 # the scenario's words are its arguments
            timeout 300 "$folder/bench/app/window_figures" $scenario 2>/dev/null |
                sed "s/^/$which /" >>"$work/figures" || echo "$which $scenario failed" >&2
        done
    done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-28s %10s %10s %8s\n' figure old new new/old
for figure in $(awk '{ print $2 }' "$work/figures" | awk '!seen[$0]++'); do
    o="$(awk -v f="$figure" '$1 == "old" && $2 == f { print $3 }' "$work/figures" | median)"
    n="$(awk -v f="$figure" '$1 == "new" && $2 == f { print $3 }' "$work/figures" | median)"
    ratio="$(awk -v o="$o" -v n="$n" 'BEGIN { if (o > 0) printf "%.2f", n / o; else print "-" }')"
    printf '%-28s %10s %10s %8s\n' "$figure" "$o" "$n" "$ratio"
done
echo "medians of $runs runs; $QT_QPA_PLATFORM platform; old = $base_revision" >&2
