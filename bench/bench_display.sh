# Shared by the window benchmarks (sourced, not run): checks that the programs
# were built, starts one Xvfb server for the whole run on DISPLAY_NUMBER, and
# stops it and removes the scratch folder "$work" on exit.
#
#   bench_display NAME DISPLAY_NUMBER BUILD_DIR PROGRAM...

bench_display() {
    local name="$1" number="$2" build="$3"
    shift 3
    local program
    for program in "$@"; do
        if [[ ! -x "$program" ]]; then
            echo "$name: $program is missing; build the targets $(basename -a "$@" | tr '\n' ' ')in $build" >&2
            exit 2
        fi
    done
    command -v Xvfb >/dev/null || { echo "$name: Xvfb is not installed" >&2; exit 2; }

    work="$(mktemp -d)"
    xvfb_pid=""
    trap bench_display_cleanup EXIT
    Xvfb ":$number" -screen 0 1136x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [[ -S "/tmp/.X11-unix/X$number" ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 2; }
        sleep 0.1
    done
    export DISPLAY=":$number"
    export SDL_AUDIODRIVER=dummy
}

bench_display_cleanup() {
    if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
