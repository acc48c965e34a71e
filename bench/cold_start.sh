#!/usr/bin/env bash
# Cold start: from the launch to the first frame, for the game headless, the
# game in a window, and an empty SDL window (the floor), RUNS rounds on one
# Xvfb server, the three cases taking turns in every round (so a busy moment
# of the machine falls on all of them alike). Prints the minimum and median of
# each and the ratios of the game to the floor. Builds nothing: give the build
# folder that holds playshop and bench/bench_empty_window (default
# build/release).
#
#   bench/cold_start.sh [BUILD_DIR]        RUNS=20 DISPLAY_NUMBER=97 by default
#
# The clock starts in the shell just before the exec of each program (to the
# microsecond, passed in PLAYSHOP_LAUNCHED_AT). The sound device is SDL's
# dummy one, which plays nothing but opens like a real one, so every sound is
# really loaded as on a machine with a sound card. Every case runs once
# untimed first, so the figures are for a warm file cache (a truly cold one
# would need the caches dropped, which needs root).
set -euo pipefail

cd "$(dirname "$0")/.."
build="${1:-build/release}"
runs="${RUNS:-20}"
display_number="${DISPLAY_NUMBER:-97}"
game="$build/playshop"
floor="$build/bench/bench_empty_window"

source bench/bench_display.sh
bench_display cold_start "$display_number" "$build" "$game" "$floor"

# The game keeps its progress in a folder of its own for these runs.
documents="$work/documents"
mkdir -p "$documents"

headless=("$game" --headless --frames 1 --report-startup --documents "$documents")
windowed=("$game" --frames 1 --report-startup --documents "$documents")
empty=("$floor")

# Starts the command with the launch stamp taken just before its exec.
launch() {
    PLAYSHOP_LAUNCHED_AT="${EPOCHREALTIME/[.,]/}" exec "$@"
}

# Runs a command and prints its two figures: ms since the launch and ms since
# the program was loaded.
measure() {
    local log line
    log="$(launch "$@" 2>&1 >/dev/null)" || { echo "cold_start: failed: $*" >&2; exit 1; }
    if ! line="$(grep -m1 ' startup ' <<<"$log")"; then
        echo "cold_start: no startup line from $*" >&2
        exit 1
    fi
    sed -E 's/.* startup ([0-9.]+) ms .*\(([0-9.]+) ms after loading\).*/\1 \2/' <<<"$line"
}

# Reads one number a line; prints the minimum and the median.
min_median() {
    sort -g | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.1f %.1f\n", v[1], m }'
}

run_case() {
    local name="$1"; shift
    measure "$@" >>"$work/$name"
}

for name in headless window floor; do : >"$work/$name"; done
"${headless[@]}" >/dev/null 2>&1 || { echo "cold_start: failed: ${headless[*]}" >&2; exit 1; }
"${windowed[@]}" >/dev/null 2>&1 || { echo "cold_start: failed: ${windowed[*]}" >&2; exit 1; }
"${empty[@]}" >/dev/null 2>&1 || { echo "cold_start: failed: ${empty[*]}" >&2; exit 1; }

# Other work on the machine moves these figures a lot; the load says how much.
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$runs"); do
    # The order turns from round to round, so none always goes first.
    case $((round % 3)) in
        0) order=(headless window floor) ;;
        1) order=(window floor headless) ;;
        2) order=(floor headless window) ;;
    esac
    for name in "${order[@]}"; do
        case $name in
            headless) run_case headless "${headless[@]}" ;;
            window) run_case window "${windowed[@]}" ;;
            floor) run_case floor "${empty[@]}" ;;
        esac
    done
done

printf '%d rounds, the cases in turn; ms from the launch to the first frame (and from the program loaded)\n' "$runs"
printf 'load average before / after the runs: %s / %s\n' "$load_before" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-34s %9s %9s   %9s %9s\n' case min median "min*" "median*"
declare -A median
for name in headless window floor; do
    read -r lo mid < <(cut -d' ' -f1 "$work/$name" | min_median)
    read -r lo_loaded mid_loaded < <(cut -d' ' -f2 "$work/$name" | min_median)
    median[$name]=$mid
    declare "min_$name=$lo"
    case $name in
        headless) label="game, headless" ;;
        window) label="game, window (Xvfb)" ;;
        floor) label="empty SDL window (Xvfb), floor" ;;
    esac
    printf '%-34s %9s %9s   %9s %9s\n' "$label" "$lo" "$mid" "$lo_loaded" "$mid_loaded"
done
echo "(* counted from the program loaded, so without the loader's share)"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf 'ratio game window / floor:   %s (median), %s (min)\n' \
    "$(ratio "${median[window]}" "${median[floor]}")" "$(ratio "$min_window" "$min_floor")"
printf 'ratio game headless / floor: %s (median), %s (min)\n' \
    "$(ratio "${median[headless]}" "${median[floor]}")" "$(ratio "$min_headless" "$min_floor")"

