#!/usr/bin/env bash
# Runs the fuzzers for a fixed time: fuzz/run.sh BUILD_DIR SECONDS [IMPORT_SECONDS]
# The item reader's fuzzer runs SECONDS, then the import's IMPORT_SECONDS (30 unless given).
# Seeds are a few generated items plus the real corpus when present, and their JSON dumps for
# the import, all in a temporary folder; a crash, leak, timeout or memory excess makes the script
# fail and leaves the input in BUILD_DIR/fuzz-artifacts.
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: $0 BUILD_DIR SECONDS [IMPORT_SECONDS]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
import_seconds=${3:-30}
here="$(cd "$(dirname "$0")" && pwd)"
fuzzer="$build/fuzz/item_reader_fuzzer"
import_fuzzer="$build/fuzz/item_import_fuzzer"
seeder="$build/fuzz/item_fuzz_seeds"
cli="$build/cli/orvandel-cli"
corpus_src="$here/../../shared/corpus/real"
for exe in "$fuzzer" "$import_fuzzer" "$seeder" "$cli"; do
    [ -x "$exe" ] || { echo "missing $exe (build with -DORVANDEL_FUZZ=ON)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/orvandel-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/seeds" "$work/corpus" "$work/json-seeds" "$work/json-corpus" \
         "$build/fuzz-artifacts"
"$seeder" "$work/seeds"
for item in "$work/seeds"/*.itm; do
    "$cli" dump --json "$item" > "$work/json-seeds/$(basename "$item" .itm).json"
done
if [ -d "$corpus_src" ]; then
    find "$corpus_src" -name '*.itm' -type f -exec cp -t "$work/seeds" {} +
    # A few small real items as JSON too: their fields hold the values real files have.
    find "$corpus_src" -name '*.itm' -type f -size -2k | sort | head -n 40 | while read -r item; do
        "$cli" dump --json "$item" > "$work/json-seeds/real-$(basename "$item" .itm).json" || true
    done
fi

# A smaller quarantine keeps the many small records of large items within the memory limit.
export ASAN_OPTIONS="quarantine_size_mb=64:malloc_context_size=10${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

# New inputs go to the first folder; the seeds are only read.
"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=512 -timeout=10 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/" \
    "$work/corpus" "$work/seeds"
"$import_fuzzer" -max_total_time="$import_seconds" -rss_limit_mb=512 -timeout=10 \
    -max_len=65536 -dict="$here/import.dict" -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/import-" "$work/json-corpus" "$work/json-seeds"
