#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails unless the bash completion of orvandel-cli (COMPLETION) offers what PROGRAM --help lists:
# its commands for the first word, its options after "-" (those of its usage, which may take
# several lines), and item (.itm, .ITM) or JSON files and
# folders where the command takes a file. Exits 77 (skipped) without bash-completion.
set -euo pipefail
program=$1
completion=$2
lib=/usr/share/bash-completion/bash_completion
[ -f "$lib" ] || { echo "bash-completion is not installed"; exit 77; }
set +eu
# shellcheck source=/dev/null
source "$lib"
# shellcheck source=/dev/null
source "$completion"
set -eu

# The sorted words the completion offers for a command line whose last word is being typed.
offered()
{
    COMP_WORDS=(orvandel-cli "$@")
    COMP_CWORD=$#
    COMP_LINE="orvandel-cli $*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _orvandel_cli orvandel-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort
}

failures=0
expect()
{
    local what=$1 want=$2 got=$3
    if [ "$want" != "$got" ]; then
        printf 'FAIL %s\n  expected: %s\n  offered:  %s\n' "$what" "$(echo $want)" "$(echo $got)"
        failures=$((failures + 1))
    fi
}

# The options found in a text, one a line.
options_in()
{
    grep -oE '(^|[][ ,(|=])--?[A-Za-z][A-Za-z0-9-]*' | grep -oE -- '--?[A-Za-z][A-Za-z0-9-]*' |
        sort -u
}

help=$("$program" --help)
# The "Commands:" section: a word per command, and the program's own options ("--help").
section=$(awk '/^[A-Za-z][A-Za-z ]*:$/ { s = tolower($0) ~ /^(sub)?commands:$/; next }
               s && /^  [a-z-]/ { print $1 }' <<<"$help")
commands=$(grep -v '^-' <<<"$section" | sort)
program_options=$(grep '^-' <<<"$section" | sort)
[ -n "$commands" ] || { echo "no commands found in --help"; exit 1; }

expect "commands for the first word" "$commands" "$(offered '')"
expect "the program's options" "$program_options" "$(offered -)"
all=$(offered -)
for c in $commands; do
    # A command takes the options of its own usage line, and --help.
    own=$( ("$program" "$c" --help | sed '/^$/q'; echo --help) | options_in)
    expect "options of $c" "$own" "$(offered "$c" -)"
    all+=$'\n'$(offered "$c" -)
done
expect "all options together" "$(options_in <<<"$help")" "$(sort -u <<<"$all" | sed '/^$/d')"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
mkdir sub
touch a.itm B.ITM c.json d.txt ./-x.itm
items=$(printf '%s\n' -x.itm B.ITM a.itm sub | sort)
json=$(printf '%s\n' c.json sub | sort)
for c in dump check diff normalize roundtrip find; do
    expect "files for $c" "$items" "$(offered "$c" '')"
done
expect "files for check --json" "$items" "$(offered check --json '')"
expect "the document of import" "$json" "$(offered import '')"
expect "the item import writes" "$items" "$(offered import c.json '')"
expect "a typed prefix" "a.itm" "$(offered dump a)"
expect "a file after --" "-x.itm" "$(offered dump -- -)"
expect "the second operand after --" "$items" "$(offered import -- c.json '')"
expect "the folder of --game" "sub" "$(offered check --game '')"
expect "files after --game DIR" "$items" "$(offered --game sub check '')"
expect "files after check --game DIR" "$items" "$(offered check --game sub '')"
expect "the folder of extract -o" "sub" "$(offered extract --game sub -o '')"
expect "nothing for a condition" "" "$(offered find --where '')"
expect "files after find --where EXPR" "$items" "$(offered find --where header.price=1 '')"
expect "no files for the names of extract" "" "$(offered extract --game sub '')"

if [ "$failures" -ne 0 ]; then
    echo "$failures completion checks failed"
    exit 1
fi
echo "completion offers the commands ($(echo $commands)) and options of --help, and the files"
