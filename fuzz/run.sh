#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the fuzzers for a fixed time each:
#   fuzz/run.sh BUILD_DIR SECONDS [IMPORT_SECONDS [GAME_SECONDS]]
# The item reader's fuzzer runs SECONDS, the import's IMPORT_SECONDS (30 unless given), then find's
# conditions and each game-data reader GAME_SECONDS (20 unless given). Seeds are a few generated
# files plus the real corpus when present, and their JSON dumps for the import, all in a
# temporary folder; a crash, leak, timeout or memory excess makes the script fail and leaves the
# input in BUILD_DIR/fuzz-artifacts.
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 4 ]; then
    echo "usage: $0 BUILD_DIR SECONDS [IMPORT_SECONDS [GAME_SECONDS]]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
import_seconds=${3:-30}
game_seconds=${4:-20}
here="$(cd "$(dirname "$0")" && pwd)"
fuzzer="$build/fuzz/item_reader_fuzzer"
import_fuzzer="$build/fuzz/item_import_fuzzer"
seeder="$build/fuzz/item_fuzz_seeds"
condition_fuzzer="$build/fuzz/item_condition_fuzzer"
game_seeder="$build/fuzz/game_fuzz_seeds"
cli="$build/cli/orvandel-cli"
shared="$here/../../shared/corpus"
corpus_src="$shared/real"
game_fuzzers=(key_index bif_archive string_table bam_decoder game_ini)
for exe in "$fuzzer" "$import_fuzzer" "$condition_fuzzer" "$seeder" "$game_seeder" "$cli"; do
    [ -x "$exe" ] || { echo "missing $exe (build with -DORVANDEL_FUZZ=ON)" >&2; exit 2; }
done
for name in "${game_fuzzers[@]}"; do
    [ -x "$build/fuzz/${name}_fuzzer" ] || { echo "missing ${name}_fuzzer (build with -DORVANDEL_FUZZ=ON)" >&2; exit 2; }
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

# find's conditions: seeds of the documented forms, each followed by a small real item.
mkdir -p "$work/condition-seeds" "$work/condition-corpus"
item=$(find "$work/seeds" -name '*.itm' -size -2k | sort | head -n 1)
n=0
for expr in 'header.itemType=16' 'abilities[].damageType!=0' \
    'abilities[2].effects[].type>=0x92' 'equippedEffects[].resource~spwi' \
    'header.identifiedName~sword' 'header.itemType=Dagger' 'header.signature=ITM '; do
    { printf '%s\n' "$expr"; cat "$item"; } > "$work/condition-seeds/$n"
    n=$((n + 1))
done
"$condition_fuzzer" -max_total_time="$game_seconds" -rss_limit_mb=512 -timeout=10 \
    -max_len=8192 -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/condition-" \
    "$work/condition-corpus" "$work/condition-seeds"

# The game-data readers, each from its own seeds; the real icons seed the icon decoder.
"$game_seeder" "$work/game-seeds"
if [ -d "$shared/bam" ]; then
    find "$shared/bam" -iname '*.bam' -type f -exec cp -t "$work/game-seeds/bam" {} +
fi
declare -A seed_folder=([key_index]=key [bif_archive]=bif [string_table]=tlk [bam_decoder]=bam
                        [game_ini]=ini)
for name in "${game_fuzzers[@]}"; do
    mkdir -p "$work/corpus-$name"
    "$build/fuzz/${name}_fuzzer" -max_total_time="$game_seconds" -rss_limit_mb=512 -timeout=10 \
        -max_len=32768 -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$name-" \
        "$work/corpus-$name" "$work/game-seeds/${seed_folder[$name]}"
done
