#!/usr/bin/env bash
# fuzz.sh BUILD_DIR [SECONDS]: runs every fuzzer built in BUILD_DIR/bin for a bounded time,
# seeded from fuzz/seeds/<fuzzer>/ (small drawings made for it), the drawing corpus and
# fuzz/regressions/<fuzzer>/ (inputs that once failed, each run first).
# A fuzzer's corpus seeds are listed in fuzz/<fuzzer>.seeds: shell globs relative to the
# corpus, one a line; the smallest drawing of each release and kind.
# FUZZ_JOBS=N fuzzes in N processes (a long campaign; crashes are kept as crash-* files in the
# work folder and the campaign goes on).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?build dir}" && pwd)
seconds=${2:-20}
corpus=$(cd "$root/.." && pwd)/shared/corpus
status=0
for src in "$root"/fuzz/*_fuzzer.cpp; do
  [ -e "$src" ] || continue
  name=$(basename "$src" .cpp)
  bin="$build/bin/$name"
  [ -x "$bin" ] || { echo "fuzz: $name not built, skipped" >&2; continue; }
  work=$(mktemp -d)
  seeds=()
  if [ -f "$root/fuzz/$name.seeds" ] && [ -d "$corpus" ]; then
    while read -r pattern; do
      [ -n "$pattern" ] || continue
      for f in $corpus/$pattern; do [ -f "$f" ] && seeds+=("$f"); done
    done < "$root/fuzz/$name.seeds"
  fi
  mkdir -p "$work/seed" "$work/new"
  # Named by their corpus path: several folders hold files of the same name.
  for f in "${seeds[@]}"; do rel=${f#"$corpus"/}; cp "$f" "$work/seed/${rel//\//_}" 2>/dev/null || true; done
  [ -d "$root/fuzz/seeds/$name" ] && cp "$root/fuzz/seeds/$name"/* "$work/seed/" 2>/dev/null
  dirs=("$work/new" "$work/seed")
  if [ -d "$root/fuzz/regressions/$name" ]; then
    # Known crashers first: each must run clean before any new fuzzing.
    "$bin" -runs=0 "$root/fuzz/regressions/$name" || status=1
    dirs+=("$root/fuzz/regressions/$name")
  fi
  echo "fuzz: $name for ${seconds}s with ${#seeds[@]} seed files" >&2
  # Entropic scheduling spends more time on its bookkeeping than it gains on inputs this
  # size; the fuzzers themselves refuse inputs above their bound (max_len matches it).
  parallel=()
  if [ "${FUZZ_JOBS:-1}" -gt 1 ]; then parallel=(-fork="$FUZZ_JOBS" -ignore_crashes=1); fi
  if ! (cd "$work" && "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=131072 -entropic=0 -print_final_stats=1 ${parallel[@]+"${parallel[@]}"} \
        "${dirs[@]}"); then
    echo "fuzz: $name failed; the input is in $work (keep it under fuzz/regressions/$name)" >&2
    status=1
    continue
  fi
  if compgen -G "$work/crash-*" >/dev/null || compgen -G "$work/timeout-*" >/dev/null; then
    echo "fuzz: $name found failing inputs; they are in $work (keep them under fuzz/regressions/$name)" >&2
    status=1
    continue
  fi
  rm -rf "$work"
done
exit $status
