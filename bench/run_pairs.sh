#!/usr/bin/env bash
# Runs each engine path beside its minimal program in one interleaved run and prints the medians and
# the ratios engine / minimal (above 1: the engine is faster). Usage:
#   bench/run_pairs.sh <build folder with qorv_bench> [cpu list for taskset, e.g. 2-5] [repetitions]
# Build with -DCMAKE_BUILD_TYPE=Release -DQORV_BUILD_BENCH=ON. The sprite pair runs twice: with the
# renderer's default threads and with LP_NUM_THREADS=2 (what a 2-core machine gives).
set -euo pipefail
build=${1:?usage: run_pairs.sh <build folder> [cpus] [repetitions]}
cpus=${2:-}
reps=${3:-7}
bench="$build/bench/qorv_bench"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
pin=()
[ -n "$cpus" ] && pin=(taskset -c "$cpus")

run() { # name, filter, extra environment...
  local name=$1 filter=$2
  shift 2
  env "$@" "${pin[@]}" "$bench" --benchmark_filter="$filter" --benchmark_repetitions="$reps" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_out_format=json --benchmark_out="$out/$name.json" >/dev/null
}

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)  cpus: ${cpus:-all}  repetitions: $reps"
run sprites '^(EngineSprites|LayerSprites|MinimalSprites|MinimalSpritesEngineState)/'
run sprites2 '^(EngineSprites|LayerSprites|MinimalSprites|MinimalSpritesEngineState)/' LP_NUM_THREADS=2
run png '^(PngClassicDecode|ImageLoadFromMemory)/'
run threads '^(PlainLibpngThreads|ResourceManagerLoad)/'
# A small-file load takes milliseconds and moves by a tenth from one repetition to the next: three times
# the repetitions for a steadier median.
reps_given=$reps
reps=$((reps_given * 3))
run small '^LoadFolder/load:0/accel:[02]/'
reps=$reps_given
run files '^(BM_PlainOpenFstatReadClose|BM_LoadExactCase|BM_LoadExactCasePathMade|BM_LoadOtherCase)/'
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$out" <<'PY'
import json, re, sys, os
out = sys.argv[1]
def medians(name):
    with open(os.path.join(out, name + ".json")) as f:
        data = json.load(f)
    m = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") == "median":
            key = re.sub(r"/(min_warmup_time|real_time|repeats|min_time)[^/]*", "", b["run_name"])
            m[key] = (b["real_time"], b["cpu_time"])
    return m
def show(title, m, engine, minimal):
    # Real time decides; the main thread's CPU time is shown too (steadier on a loaded machine for
    # single-threaded pairs, meaningless where the work runs on other threads).
    e, n = m.get(engine), m.get(minimal)
    if e and n:
        print(f"{title:<42} {engine} {e[0]:.3f} / {minimal} {n[0]:.3f}  ratio {n[0] / e[0]:.3f}"
              f"  (cpu ratio {n[1] / e[1]:.3f})")
for run, label in (("sprites", "default threads"), ("sprites2", "LP_NUM_THREADS=2")):
    m = medians(run)
    show(f"sprites, {label}", m, "EngineSprites", "MinimalSprites")
    show(f"sprites (device only), {label}", m, "LayerSprites", "MinimalSprites")
    # The minimal program with the depth-stencil buffer and clamped sampling the engine must have.
    show(f"sprites vs minimal in engine state, {label}", m, "EngineSprites", "MinimalSpritesEngineState")
m = medians("png")
show("PNG decode, 1 thread", m, "ImageLoadFromMemory", "PngClassicDecode")
m = medians("threads")
show("400 PNGs, MaxSpeed vs plain threads", m, "ResourceManagerLoad/maxspeed:1", "PlainLibpngThreads/threaded:1")
show("engine speed-up MaxSpeed over AtOnce", m, "ResourceManagerLoad/maxspeed:1", "ResourceManagerLoad/maxspeed:0")
show("plain speed-up threads over one", m, "PlainLibpngThreads/threaded:1", "PlainLibpngThreads/threaded:0")
m = medians("small")
show("300 small files, MaxSpeed vs AtOnce", m, "LoadFolder/load:0/accel:2", "LoadFolder/load:0/accel:0")
m = medians("files")
show("folder read (name as on disk)", m, "BM_LoadExactCase", "BM_PlainOpenFstatReadClose")
show("folder read, path made before the loop", m, "BM_LoadExactCasePathMade", "BM_PlainOpenFstatReadClose")
show("folder read (name in another case)", m, "BM_LoadOtherCase", "BM_PlainOpenFstatReadClose")
PY
