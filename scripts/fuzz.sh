#!/usr/bin/env bash
# fuzz.sh BUILD_DIR [SECONDS] [FUZZER...]: runs the fuzzers built in BUILD_DIR/bin (all, or
# the ones named) for SECONDS each, seeded from fuzz/seeds/<fuzzer>/ (small drawings made
# for it), the drawing corpus and fuzz/regressions/<fuzzer>/ (inputs that once failed, each
# run first).
# A BUILD_DIR that is not configured yet becomes a fuzzing build: clang, the sanitizers, the
# "Fuzz" build type (optimised, asserts kept), no tests or benchmarks.
# A fuzzer's corpus seeds are listed in fuzz/<fuzzer>.seeds: shell globs relative to the
# corpus, one a line; the smallest drawing of each release and kind. Its bound on the input
# size is max_len in fuzz/<fuzzer>.options (the fuzzer refuses larger inputs itself).
# FUZZ_JOBS=N fuzzes in N processes (a long campaign; crashes are kept as crash-* files in the
# work folder and the campaign goes on); FUZZ_WORK=DIR keeps the work folders there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "${1:?build dir}"
build=$(cd "$1" && pwd)
seconds=${2:-20}
shift $(($# > 1 ? 2 : 1))
corpus=$(cd "$root/.." && pwd)/shared/corpus
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Fuzz -DQV_SANITIZE=ON -DQV_FUZZ=ON \
    -DQV_TESTS=OFF -DQV_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
targets=()
for src in "$root"/fuzz/*_fuzzer.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-6}" --target "${targets[@]}"
# A report stops the fuzzer; allocation stacks a few frames deep keep the allocator's
# bookkeeping from taking a large part of every execution.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:malloc_context_size=8}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
option() {  # option FUZZER NAME: a value of fuzz/FUZZER.options (libFuzzer's "name = value")
  [ -f "$root/fuzz/$1.options" ] && sed -n "s/^[[:space:]]*$2[[:space:]]*=[[:space:]]*\([^[:space:]]*\).*/\1/p" \
    "$root/fuzz/$1.options" | head -n 1
}
status=0
for src in "$root"/fuzz/*_fuzzer.cpp; do
  [ -e "$src" ] || continue
  name=$(basename "$src" .cpp)
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  bin="$build/bin/$name"
  [ -x "$bin" ] || { echo "fuzz: $name not built, skipped" >&2; continue; }
  if [ -n "${FUZZ_WORK:-}" ]; then
    mkdir -p "$FUZZ_WORK"
    work=$(mktemp -d "$(cd "$FUZZ_WORK" && pwd)/$name.XXXX")
  else
    work=$(mktemp -d)
  fi
  seeds=()
  if [ -f "$root/fuzz/$name.seeds" ] && [ -d "$corpus" ]; then
    while read -r pattern; do
      [ -n "$pattern" ] || continue
      for f in $corpus/$pattern; do [ -f "$f" ] && seeds+=("$f"); done
    done < "$root/fuzz/$name.seeds"
  fi
  mkdir -p "$work/seed" "$work/new"
  # Named by their corpus path: several folders hold files of the same name.
  for f in ${seeds[@]+"${seeds[@]}"}; do rel=${f#"$corpus"/}; cp "$f" "$work/seed/${rel//\//_}" 2>/dev/null || true; done
  [ -d "$root/fuzz/seeds/$name" ] && cp "$root/fuzz/seeds/$name"/* "$work/seed/" 2>/dev/null
  dirs=("$work/new" "$work/seed")
  if [ -d "$root/fuzz/regressions/$name" ]; then
    # Known crashers first: each must run clean before any new fuzzing.
    "$bin" -runs=0 "$root/fuzz/regressions/$name" || status=1
    dirs+=("$root/fuzz/regressions/$name")
  fi
  max_len=$(option "$name" max_len)
  echo "fuzz: $name for ${seconds}s with ${#seeds[@]} corpus seeds, inputs up to ${max_len:-any} bytes" >&2
  # Entropic scheduling spends more time on its bookkeeping than it gains on inputs this size.
  flags=(-entropic=0)
  [ -n "$max_len" ] && flags+=(-max_len="$max_len")
  if [ "${FUZZ_JOBS:-1}" -gt 1 ]; then flags+=(-fork="$FUZZ_JOBS" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1); fi
  if ! (cd "$work" && "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "${flags[@]}" "${dirs[@]}"); then
    echo "fuzz: $name failed; the input is in $work (keep it under fuzz/regressions/$name)" >&2
    status=1
    continue
  fi
  if compgen -G "$work/crash-*" >/dev/null || compgen -G "$work/timeout-*" >/dev/null ||
     compgen -G "$work/oom-*" >/dev/null; then
    echo "fuzz: $name found failing inputs; they are in $work (keep them under fuzz/regressions/$name)" >&2
    status=1
    continue
  fi
  [ -n "${FUZZ_WORK:-}" ] || rm -rf "$work"
done
exit $status
