#!/usr/bin/env bash
# Runs every fuzz target for a short time under AddressSanitizer and UndefinedBehaviorSanitizer
# and fails on any report. The seeds are the files the test suite leaves (it runs once with
# KV_FUZZ_SEEDS set), so ./test.sh's build must exist. Needs clang; without it, says so and
# stops without failing. FUZZ_SECONDS sets each target's time (default 20), FUZZ_JOBS how
# many run at once (default: one per core).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/setup.sh"
seconds="${FUZZ_SECONDS:-20}"
jobs="${FUZZ_JOBS:-$(nproc)}"
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz: clang with libFuzzer is not installed; no fuzz pass"
  exit 0
fi
build="$here/build-fuzz"
work="$(mktemp -d)"
trap '[ -n "${FUZZ_KEEP:-}" ] || rm -rf "$work"' EXIT

# Seeds: the files the suite's tests leave, and fuzz/seeds/<reader>/ for files the suite
# leaves none of (journals are removed once carried out).
[ -d "$here/build/tests" ] || { echo "fuzz: run ./test.sh first"; exit 1; }
mkdir -p "$work/seeds"
(cd "$here/build" && KV_FUZZ_SEEDS="$work/seeds" ctest -j"$jobs" -E '^Qt' >/dev/null 2>&1) || true

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DKV_FUZZ=ON -DKV_WITH_QT=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_all >/dev/null

readers=$(cd "$build/fuzz" && ls fuzz_* | sed 's/^fuzz_//')
run_one() {
  local reader="$1" corpus="$work/corpus/$1"
  mkdir -p "$corpus" "$work/out/$reader"
  for d in "$work/seeds/$reader" "$here/fuzz/seeds/$reader" "$here/fuzz/regressions/$reader"; do
    [ -d "$d" ] && cp -r "$d"/. "$corpus"/ 2>/dev/null || true
  done
  if (cd "$work/out/$reader" && "$build/fuzz/fuzz_$reader" "$corpus" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=0 \
      >"$work/out/$reader.log" 2>&1); then
    echo "fuzz $reader: no report ($(grep -o 'Done [0-9]* runs' "$work/out/$reader.log" | tail -1))"
  else
    echo "fuzz $reader: REPORT"; tail -40 "$work/out/$reader.log"
    mkdir -p "$here/build-fuzz/failed/$reader"
    cp "$work/out/$reader"/crash-* "$work/out/$reader"/timeout-* "$work/out/$reader"/leak-* \
       "$here/build-fuzz/failed/$reader/" 2>/dev/null || true
    return 1
  fi
}
export -f run_one
export work build seconds here
status=0
printf '%s\n' $readers | xargs -P "$jobs" -I{} bash -c 'run_one {}' || status=1
[ "$status" -eq 0 ] && echo "fuzz: every target ran without a report" ||
  echo "fuzz: failing inputs kept in build-fuzz/failed/; add each to fuzz/regressions/<reader>/"
exit "$status"
