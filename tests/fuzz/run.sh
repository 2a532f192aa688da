#!/usr/bin/env bash
# Builds the save-file reader's libFuzzer target with clang, address and undefined-
# behaviour sanitizers in a build folder of its own, and runs it for a short time
# (FUZZ_SECONDS, default 30) on the seed corpus. Exits non-zero on a finding (crash,
# leak, sanitizer report, broken round trip) or when the build fails. New inputs the
# fuzzer finds stay in the build folder; the committed seeds are never changed.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"
seconds="${FUZZ_SECONDS:-30}"
jobs="${JOBS:-$(nproc)}"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DTURBOLANE_FUZZ=ON -DTURBOLANE_BENCH=OFF >/dev/null
cmake --build "$build" --target nrbf_fuzz -j "$jobs"

work="$build/fuzz-corpus"
mkdir -p "$work" "$build/fuzz-artifacts"
"$build/tests/fuzz/nrbf_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/" \
  "$work" "$root/tests/fuzz/corpus"
echo "fuzz: no finding in ${seconds} s"
