#!/usr/bin/env bash
# fuzz.sh BUILD_DIR [SECONDS]: runs every fuzzer built in BUILD_DIR/bin for a bounded time,
# seeded from the drawing corpus and from fuzz/regressions/<fuzzer>/ (inputs that once failed).
# A fuzzer's seed list is fuzz/<fuzzer>.seeds: shell globs relative to the corpus, one a line.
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
  dirs=("$work/new" "$work/seed")
  if [ -d "$root/fuzz/regressions/$name" ]; then
    # Known crashers first: each must run clean before any new fuzzing.
    "$bin" -runs=0 "$root/fuzz/regressions/$name" || status=1
    dirs+=("$root/fuzz/regressions/$name")
  fi
  echo "fuzz: $name for ${seconds}s with ${#seeds[@]} seed files" >&2
  if ! (cd "$work" && "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=1048576 -print_final_stats=1 "${dirs[@]}"); then
    echo "fuzz: $name failed; the input is in $work (keep it under fuzz/regressions/$name)" >&2
    status=1
    continue
  fi
  rm -rf "$work"
done
exit $status
