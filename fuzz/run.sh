#!/usr/bin/env bash
# Runs the item reader fuzzer for a fixed time: fuzz/run.sh BUILD_DIR SECONDS
# Seeds are a few generated items plus the real corpus when present, all in a temporary folder;
# a crash, leak, timeout or memory excess makes the script fail and leaves the input in
# BUILD_DIR/fuzz-artifacts.
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR SECONDS" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
fuzzer="$build/fuzz/item_reader_fuzzer"
seeder="$build/fuzz/item_fuzz_seeds"
corpus_src="$(cd "$(dirname "$0")/.." && pwd)/../shared/corpus/real"
for exe in "$fuzzer" "$seeder"; do
    [ -x "$exe" ] || { echo "missing $exe (build with -DORVANDEL_FUZZ=ON)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/orvandel-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/seeds" "$work/corpus" "$build/fuzz-artifacts"
"$seeder" "$work/seeds"
if [ -d "$corpus_src" ]; then
    find "$corpus_src" -name '*.itm' -type f -exec cp -t "$work/seeds" {} +
fi

# A smaller quarantine keeps the many small records of large items within the memory limit.
export ASAN_OPTIONS="quarantine_size_mb=64:malloc_context_size=10${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

# New inputs go to the first folder; the seeds are only read.
"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=512 -timeout=10 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/" \
    "$work/corpus" "$work/seeds"
