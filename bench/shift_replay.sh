#!/usr/bin/env bash
# A whole supermarket shift, replayed RUNS times in turn with the empty window
# (the floor), on one Xvfb server: in a window (touches as mouse events
# through the window's own path, the sounds really loaded on SDL's dummy
# device), offscreen on SDL's software renderer, and headless. Prints per
# screen the worst entry frame and the steady frames' median, p99 and worst
# (each the minimum and the median over the runs), the peak memory, and the
# peak against the empty window's. Builds nothing: give the build folder that
# holds bench/bench_shift_replay and bench/bench_empty_window (default
# build/release).
#
#   bench/shift_replay.sh [BUILD_DIR]     RUNS=3 DISPLAY_NUMBER=98 by default
#
# The window presents without waiting for the refresh (SDL_RENDER_VSYNC=0),
# so that a frame's time is its work. It draws with the renderer SDL picks (on a machine without a GPU,
# Mesa's software OpenGL); RENDER_DRIVER=software picks SDL's own software
# renderer for the window and its floor alike.
set -euo pipefail

cd "$(dirname "$0")/.."
build="${1:-build/release}"
runs="${RUNS:-3}"
display_number="${DISPLAY_NUMBER:-98}"
replay="$build/bench/bench_shift_replay"
floor="$build/bench/bench_empty_window"

source bench/bench_display.sh
bench_display shift_replay "$display_number" "$build" "$replay" "$floor"
# Frames are timed by their work: presenting does not wait for the screen's
# refresh, which would make every frame 16.7 ms.
export SDL_RENDER_VSYNC=0
if [[ -n "${RENDER_DRIVER:-}" ]]; then export SDL_RENDER_DRIVER="$RENDER_DRIVER"; fi

# Runs one case and keeps its lines, each prefixed by the run's number.
run_case() {
    local name="$1" round="$2"; shift 2
    local out
    if ! out="$("$@" 2>"$work/$name.err")"; then
        echo "shift_replay: $name failed: $*" >&2
        cat "$work/$name.err" >&2
        exit 1
    fi
    sed "s/^/$round /" <<<"$out" >>"$work/$name"
}

load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
for name in floor window offscreen headless; do : >"$work/$name"; done
for round in $(seq "$runs"); do
    # The floor holds its window about as long as a shift's first screens.
    run_case floor "$round" "$floor" --frames 300
    run_case window "$round" "$replay" --window
    run_case offscreen "$round" "$replay" --offscreen
    run_case headless "$round" "$replay" --headless
done

echo "$runs runs of each case, in turn; load average before / after: $load_before / $(cut -d' ' -f1-3 /proc/loadavg)"
renderer="${RENDER_DRIVER:-the one SDL picks}"
echo "window renderer: $renderer; times in ms, memory in MiB; each figure: min / median over the runs"

# Per screen: the minimum and median over the runs of each figure.
table() {
    local name="$1" what="$2"
    echo
    echo "$what"
    awk '
        $2 == "screen" {
            s = $3; screens[s] = 1
            for (i = 4; i < NF; i += 2) { key = s SUBSEP $i; n[key]++; v[key, n[key]] = $(i + 1) }
        }
        function minmed(key,   k, j, t, a, c) {
            c = n[key]
            for (k = 1; k <= c; k++) a[k] = v[key, k]
            for (k = 2; k <= c; k++) { t = a[k]; for (j = k - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
            return sprintf("%7.2f %7.2f", a[1], (c % 2) ? a[(c + 1) / 2] : (a[c / 2] + a[c / 2 + 1]) / 2)
        }
        END {
            printf "%-34s %15s %15s %15s %15s %15s\n", "screen", "entry worst", "steady median", "steady p99", "steady worst", "peak rss"
            for (s in screens)
                printf "%-34s %15s %15s %15s %15s %15s\n", s, minmed(s SUBSEP "entry_worst"), minmed(s SUBSEP "median"),
                    minmed(s SUBSEP "p99"), minmed(s SUBSEP "worst"), minmed(s SUBSEP "peak_rss")
        }' "$work/$name" | { read -r header; echo "$header"; sort; }
}

table window "In a window (a frame: events and update, drawing, presenting)"
table offscreen "Offscreen on SDL's software renderer (a frame: the drawing alone)"
table headless "Headless, nothing drawn (a frame: the update)"

# The peaks of the whole processes.
echo
min_median() {
    sort -g | awk '{ v[NR] = $1 } END { printf "%.1f %.1f\n", v[1], (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
peaks() {
    awk -v key="$2" '$2 == key && $3 == "peak_rss" { print $4 }' "$work/$1" | min_median
}
read -r floor_min floor_med < <(peaks floor empty)
read -r window_min window_med < <(peaks window shift)
read -r offscreen_min offscreen_med < <(peaks offscreen shift)
read -r headless_min headless_med < <(peaks headless shift)
printf '%-40s %9s %9s\n' "peak resident memory (MiB)" min median
printf '%-40s %9s %9s\n' "empty window (floor)" "$floor_min" "$floor_med"
printf '%-40s %9s %9s\n' "shift in a window" "$window_min" "$window_med"
printf '%-40s %9s %9s\n' "shift offscreen" "$offscreen_min" "$offscreen_med"
printf '%-40s %9s %9s\n' "shift headless" "$headless_min" "$headless_med"
printf '%-40s %9s %9s\n' "window above the floor" \
    "$(awk -v a="$window_min" -v b="$floor_min" 'BEGIN { printf "%.1f", a - b }')" \
    "$(awk -v a="$window_med" -v b="$floor_med" 'BEGIN { printf "%.1f", a - b }')"
