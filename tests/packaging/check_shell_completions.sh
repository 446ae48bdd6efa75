#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails unless the zsh and fish completions of orvandel-cli (ZSH_COMPLETION, FISH_COMPLETION)
# offer what PROGRAM --help lists: its commands for the first word, each command's options after
# "-", folders after --game, JSON documents for import's first operand and item files elsewhere.
# fish is asked through its own "complete -C"; zsh's completion function runs with its two
# completion built-ins replaced by ones that print what they were given. A shell that is not
# installed is skipped; with neither, the test exits 77 (skipped).
set -euo pipefail
program=$1
zsh_completion=$2
fish_completion=$3
program_dir=$(cd "$(dirname "$program")" && pwd)
export PATH="$program_dir:$PATH"

failures=0
expect()
{
    local what=$1 want=$2 got=$3
    if [ "$want" != "$got" ]; then
        printf 'FAIL %s\n  expected: %s\n  offered:  %s\n' "$what" "$(echo $want)" "$(echo $got)"
        failures=$((failures + 1))
    fi
}
options_in()
{
    grep -oE '(^|[][ ,(|=])--?[A-Za-z][A-Za-z0-9-]*' | grep -oE -- '--?[A-Za-z][A-Za-z0-9-]*' |
        sort -u
}

help=$(orvandel-cli --help)
commands=$(awk '/^[A-Za-z][A-Za-z ]*:$/ { s = tolower($0) ~ /^(sub)?commands:$/; next }
                s && /^  [a-z]/ { print $1 }' <<<"$help" | sort)
[ -n "$commands" ] || { echo "no commands found in --help"; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
mkdir sub
touch a.itm B.ITM c.json d.txt ./-x.itm
tested=0

if command -v fish >/dev/null; then
    tested=1
    fish_offers()
    {
        fish --no-config -c "source '$fish_completion'; complete -C '$1'" | cut -f1 | sort
    }
    expect "fish: commands" "$commands" "$(fish_offers 'orvandel-cli ')"
    expect "fish: the program's options" "$(printf '%s\n' --help --version)" \
        "$(fish_offers 'orvandel-cli -')"
    for c in $commands; do
        own=$( (orvandel-cli "$c" --help | sed '/^$/q'; echo --help) | options_in)
        expect "fish: options of $c" "$own" "$(fish_offers "orvandel-cli $c -")"
    done
    items=$(printf '%s\n' -x.itm B.ITM a.itm sub/ | sort)
    expect "fish: item files" "$items" "$(fish_offers 'orvandel-cli dump ')"
    expect "fish: import's document" "$(printf '%s\n' c.json sub/ | sort)" \
        "$(fish_offers 'orvandel-cli import ')"
    expect "fish: the item import writes" "$items" "$(fish_offers 'orvandel-cli import c.json ')"
    expect "fish: a file after --" "-x.itm" "$(fish_offers 'orvandel-cli dump -- -')"
    expect "fish: the folder of --game" "sub/" "$(fish_offers 'orvandel-cli check --game ')"
    expect "fish: files after --game DIR" "$items" "$(fish_offers 'orvandel-cli --game sub check ')"
fi

if command -v zsh >/dev/null; then
    tested=1
    zsh_offers()
    {
        zsh -f -c '
            compadd() { while [[ $1 == -* && $1 != -- ]]; do shift; done
                        [[ $1 == -- ]] && shift; print -l -- "$@"; }
            _files() { print -- "files $*"; }
            eval "$(sed "\$d" "$1")"   # the function, without the call that ends the file
            shift
            words=(orvandel-cli "$@"); CURRENT=${#words}; PREFIX=${words[CURRENT]}
            _orvandel_cli' zsh "$zsh_completion" "$@" | sort
    }
    expect "zsh: commands" "$commands" "$(zsh_offers '')"
    expect "zsh: the program's options" "$(printf '%s\n' --help --version)" "$(zsh_offers -)"
    for c in $commands; do
        own=$( (orvandel-cli "$c" --help | sed '/^$/q'; echo --help) | options_in)
        expect "zsh: options of $c" "$own" "$(zsh_offers "$c" -)"
    done
    expect "zsh: item files" "files -g *.(itm|ITM)" "$(zsh_offers dump '')"
    expect "zsh: import's document" "files -g *.json" "$(zsh_offers import '')"
    expect "zsh: the item import writes" "files -g *.(itm|ITM)" "$(zsh_offers import c.json '')"
    expect "zsh: a file after --" "files -g *.(itm|ITM)" "$(zsh_offers dump -- -)"
    expect "zsh: the folder of --game" "files -/" "$(zsh_offers check --game '')"
    expect "zsh: files after --game DIR" "files -g *.(itm|ITM)" "$(zsh_offers --game sub check '')"
fi

[ "$tested" -eq 1 ] || { echo "neither zsh nor fish is installed"; exit 77; }
if [ "$failures" -ne 0 ]; then
    echo "$failures completion checks failed"
    exit 1
fi
echo "zsh and fish completions offer the commands ($(echo $commands)) and options of --help"
