#!/usr/bin/env bash
# Frame times of the same supermarket shift in the page and on the desktop,
# on this machine: the desktop window on an Xvfb server
# (bench_shift_replay --window) and the web build in headless Chromium
# (bench/web_frames.js against build/web served on 127.0.0.1), in turn, RUNS
# times. Both play one trip (automation::TripReplay) on exact frame steps,
# touches through their window's own input path, and both time a frame the
# same way: update, drawing and presenting, with the drawing read back
# before the present so that work left to a GPU (Chromium's GPU process for
# WebGL) is inside the frame's time. Prints the GL renderer of each side, the
# whole trip's median, p99 and worst frame, the same per screen, and the
# page / desktop ratios (per run, then min and median over the runs; and
# each side's best run against the other's).
#
# First a check of the measure: the title screen for 4 s, drawn once and
# eight times a frame, with and without the read-back; a measure that sees
# the drawing grows about eightfold.
#
#   bench/web_frames.sh [BUILD_DIR] [SITE_DIR]   default build/release build/web
#   RUNS=3 DISPLAY_NUMBER=97 UNFENCED=0 (1 adds the page without the read-back)
#
# Builds nothing: build the release preset's bench_shift_replay and the web
# site (./run web, or cmake --build --preset web) first.
set -euo pipefail

cd "$(dirname "$0")/.."
build="${1:-build/release}"
site="${2:-build/web}"
runs="${RUNS:-3}"
display_number="${DISPLAY_NUMBER:-97}"
replay="$build/bench/bench_shift_replay"
export NODE_PATH="${PLAYSHOP_WEB_DEPS:-build/web-deps}/node/node_modules"

if [[ ! -f "$site/index.html" ]]; then
    echo "web_frames: $site holds no web build; build it with ./run web or cmake --build --preset web" >&2
    exit 2
fi
if [[ ! -d "$NODE_PATH/puppeteer-core" ]]; then
    echo "web_frames: puppeteer-core is not in $NODE_PATH; scripts/web-deps installs it" >&2
    exit 2
fi

source bench/bench_display.sh
bench_display web_frames "$display_number" "$build" "$replay"
export SDL_RENDER_VSYNC=0

server_pid=""
cleanup() {
    if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    bench_display_cleanup
}
trap cleanup EXIT
python3 scripts/serve-web --port 0 --quiet --root "$site" >"$work/serve.out" 2>"$work/serve.err" &
server_pid=$!
url=""
for _ in $(seq 100); do
    url="$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$work/serve.out" || true)"
    [[ -n "$url" ]] && break
    kill -0 "$server_pid" 2>/dev/null || { cat "$work/serve.err" >&2; exit 2; }
    sleep 0.1
done
[[ -n "$url" ]] || { echo "web_frames: the server did not start" >&2; exit 2; }

# Runs one case and keeps its lines, each prefixed by the run's number.
run_case() {
    local name="$1" round="$2"; shift 2
    local out
    if ! out="$("$@" 2>"$work/$name.err")"; then
        echo "web_frames: $name failed: $*" >&2
        cat "$work/$name.err" >&2
        exit 1
    fi
    sed "s/^/$round /" <<<"$out" >>"$work/$name"
}
desktop() { "$replay" --window --finish-drawing "$@"; }
page() { node bench/web_frames.js --url "$url" "$@"; }
trip_median() { awk '$2 == "trip" { print $6 }' "$work/$1"; }

load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

echo "The measure's check: the title screen for 4 s, median frame (ms)"
printf '%-44s %10s %10s\n' "" "drawn 1x" "drawn 8x"
for side in "desktop, read back" "page, read back" "page, not read back"; do
    for passes in 1 8; do
        name="check-$passes-${side//[ ,]/}"
        : >"$work/$name"
        case "$side" in
            desktop*) run_case "$name" 1 desktop --idle 4000 --draw-passes "$passes" ;;
            "page, read back") run_case "$name" 1 page --trip idle:4000 --finish 1 --passes "$passes" ;;
            *) run_case "$name" 1 page --trip idle:4000 --finish 0 --passes "$passes" ;;
        esac
    done
    one="check-1-${side//[ ,]/}" eight="check-8-${side//[ ,]/}"
    printf '%-44s %10s %10s\n' "$side" "$(trip_median "$one")" "$(trip_median "$eight")"
done

cases=(desktop page)
[[ "${UNFENCED:-0}" == 1 ]] && cases+=(page-unfenced)
for name in "${cases[@]}"; do : >"$work/$name"; done
for round in $(seq "$runs"); do
    run_case desktop "$round" desktop
    run_case page "$round" page --trip shift --finish 1
    if [[ "${UNFENCED:-0}" == 1 ]]; then run_case page-unfenced "$round" page --trip shift --finish 0; fi
done

echo
echo "$runs runs of each case, in turn; load average before / after: $load_before / $(cut -d' ' -f1-3 /proc/loadavg)"
for name in "${cases[@]}"; do
    echo "$name renderer: $(awk '$2 == "renderer" { $1 = ""; $2 = ""; sub(/^  /, ""); print; exit }' "$work/$name")"
done
echo "times in ms; each figure: min / median over the runs; ratios page / desktop of the same run"

# Figures per run: "case key round value", key a screen's or the trip's figure.
figures() {
    local name
    for name in "${cases[@]}"; do
        awk -v c="$name" '
            $2 == "trip" { print c, "trip:median", $1, $6; print c, "trip:p99", $1, $8; print c, "trip:worst", $1, $10; print c, "trip:frames", $1, $4 }
            $2 == "screen" { print c, $3 ":median", $1, $11; print c, $3 ":worst", $1, $15; print c, $3 ":entry", $1, $7 }
        ' "$work/$name"
    done
}
figures | awk -v cases="${cases[*]}" '
    { v[$1, $2, $3] = $4; keys[$2] = 1; if ($3 > rounds) rounds = $3 }
    function minmed(c, key,   k, j, t, a, n) {
        n = 0
        for (k = 1; k <= rounds; k++) if ((c, key, k) in v) a[++n] = v[c, key, k]
        return sorted(a, n)
    }
    function ratio(c, key,   k, a, n, d) {
        n = 0
        for (k = 1; k <= rounds; k++)
            if ((c, key, k) in v && ("desktop", key, k) in v && (d = v["desktop", key, k]) > 0) a[++n] = v[c, key, k] / d
        return sorted(a, n)
    }
    function best(c, key,   k, lo, dlo) {
        for (k = 1; k <= rounds; k++) {
            if ((c, key, k) in v && (lo == "" || v[c, key, k] < lo)) lo = v[c, key, k]
            if (("desktop", key, k) in v && (dlo == "" || v["desktop", key, k] < dlo)) dlo = v["desktop", key, k]
        }
        return (lo == "" || dlo == "" || dlo == 0) ? "-" : sprintf("%7.2f", lo / dlo)
    }
    function sorted(a, n,   k, j, t) {
        if (n == 0) return sprintf("%15s", "-")
        for (k = 2; k <= n; k++) { t = a[k]; for (j = k - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
        return sprintf("%7.2f %7.2f", a[1], (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2)
    }
    function row(label, c, key, isRatio) {
        printf "  %-30s %15s %15s %15s %15s\n", label, isRatio ? ratio(c, key ":median") : minmed(c, key ":median"),
            isRatio ? ratio(c, key ":p99") : minmed(c, key ":p99"), isRatio ? ratio(c, key ":worst") : minmed(c, key ":worst"),
            isRatio ? "" : minmed(c, key ":frames")
    }
    END {
        n = split(cases, cs, " ")
        printf "\nThe whole trip (the same trip: the same frames in every case)\n"
        printf "  %-30s %15s %15s %15s %15s\n", "", "median", "p99", "worst", "frames"
        for (i = 1; i <= n; i++) row(cs[i], cs[i], "trip", 0)
        for (i = 2; i <= n; i++) row(cs[i] " / desktop", cs[i], "trip", 1)
        # Load from others changes between rounds; the best round of each side is
        # the least disturbed.
        for (i = 2; i <= n; i++)
            printf "  %-30s %15s %15s %15s\n", cs[i] " / desktop, best", best(cs[i], "trip:median"),
                best(cs[i], "trip:p99"), best(cs[i], "trip:worst")

        printf "\nPer screen\n  %-30s %15s %15s %15s\n", "", "steady median", "steady worst", "entry worst"
        m = 0
        for (key in keys) if (key ~ /:median$/ && key !~ /^trip:/) { s = key; sub(/:median$/, "", s); screens[++m] = s }
        for (k = 2; k <= m; k++) { t = screens[k]; for (j = k - 1; j >= 1 && screens[j] > t; j--) screens[j + 1] = screens[j]; screens[j + 1] = t }
        for (k = 1; k <= m; k++) {
            s = screens[k]
            printf "%s\n", s
            for (i = 1; i <= n; i++)
                printf "  %-30s %15s %15s %15s\n", cs[i], minmed(cs[i], s ":median"), minmed(cs[i], s ":worst"), minmed(cs[i], s ":entry")
            for (i = 2; i <= n; i++)
                printf "  %-30s %15s %15s %15s\n", cs[i] " / desktop", ratio(cs[i], s ":median"), ratio(cs[i], s ":worst"), ratio(cs[i], s ":entry")
        }
    }'
