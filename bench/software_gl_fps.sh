#!/usr/bin/env bash
# Frames per second of two builds of the game side by side on Mesa's software
# rasteriser (llvmpipe) in a window under Xvfb, frames uncapped. The builds run in turn,
# A B A B ..., each run in a fresh data folder whose preferences hold only the window's
# size (and the quality level, when one is given), so each boots as a first run would.
# Prints every run's frame count, then each build's median and the ratio of the medians.
#
#   bench/software_gl_fps.sh [options] BUILD_A BUILD_B
#     --flow          boot, garage and Mission races (--autopilot --races 10); the default
#     --race          one Mission race from the command line (--race mission:1 --autopilot)
#     --size WxH      window and screen size (default 1920x1080)
#     --seconds S     length of a run (default 30)
#     --runs N        runs of each build (default 5)
#     --threads T     LP_NUM_THREADS for both builds (default 4)
#     --quality L     a stored quality level 0..3 (default none: the game's own choice)
# BUILD_A and BUILD_B are the game's executables (e.g. build/release/turbolane).
set -euo pipefail

mode=flow size=1920x1080 seconds=30 runs=5 threads=4 quality=
while [ $# -gt 2 ]; do
  case "$1" in
    --flow) mode=flow; shift ;;
    --race) mode=race; shift ;;
    --size) size="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --threads) threads="$2"; shift 2 ;;
    --quality) quality="$2"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -eq 2 ] || { sed -n '2,16p' "$0" >&2; exit 2; }
a="$1" b="$2"
width="${size%x*}" height="${size#*x}"
case "$mode" in
  flow) args=(--autopilot --races 10) ;;
  race) args=(--race mission:1 --autopilot) ;;
esac

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One run: prints the frames it drew.
run() {
  local exe="$1" dir
  dir="$(mktemp -d "$work/run.XXXX")"
  local q=""
  [ -n "$quality" ] && q=", \"GraphicManager\": $quality"
  printf '{"float": {}, "int": {"WindowWidth": %d, "WindowHeight": %d%s}, "string": {}}\n' \
    "$width" "$height" "$q" >"$dir/prefs.json"
  xvfb-run -a -s "-screen 0 ${width}x${height}x24" \
    env LP_NUM_THREADS="$threads" GALLIUM_DRIVER=llvmpipe \
    "$exe" --data-dir "$dir" --fps 1000 --seconds "$seconds" "${args[@]}" >"$dir/log" 2>&1 || true
  sed -n 's/.*\[turbolane\] ran \([0-9]*\) frames.*/\1/p' "$dir/log" | tail -1
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

echo "mode $mode, ${size}, ${seconds} s a run, LP_NUM_THREADS=$threads, quality ${quality:-automatic}"
: >"$work/a" && : >"$work/b"
for i in $(seq "$runs"); do
  fa="$(run "$a")"
  fb="$(run "$b")"
  echo "run $i: A $fa frames, B $fb frames"
  echo "$fa" >>"$work/a"
  echo "$fb" >>"$work/b"
done
ma="$(median <"$work/a")" mb="$(median <"$work/b")"
awk -v a="$ma" -v b="$mb" -v s="$seconds" \
  'BEGIN {printf "median A %s frames (%.1f fps), B %s frames (%.1f fps), A/B %.2f\n", a, a / s, b, b / s, (b > 0 ? a / b : 0)}'
