#compdef orvandel-cli
# SPDX-License-Identifier: GPL-3.0-or-later
# zsh completion for orvandel-cli: the commands and options that its own --help lists (asked at
# completion time, so they never fall behind the program), item (.itm) files where a command
# takes them, JSON documents for import, and folders for --game.

_orvandel_cli() {
    local program=${words[1]}
    local -a operands
    local i skip=0 files_only=0
    # The command word and the operands before the cursor: the words that are no options,
    # --game's folder and --engine's family left out; after "--" every word is an operand.
    for (( i = 2; i < CURRENT; i++ )); do
        if (( skip )); then
            skip=0
        elif (( files_only )); then
            operands+=("${words[i]}")
        elif [[ ${words[i]} == --game || ${words[i]} == --engine ]]; then
            skip=1
        elif [[ ${words[i]} == -- ]]; then
            files_only=1
        elif [[ ${words[i]} != -* ]]; then
            operands+=("${words[i]}")
        fi
    done

    if [[ ${words[CURRENT-1]} == --game ]] && (( ! files_only )); then
        _files -/
    elif [[ ${words[CURRENT-1]} == --engine ]] && (( ! files_only )); then
        compadd -- bg1 bg2 ee
    elif [[ $PREFIX == -* ]] && (( ! files_only )); then
        local -a options
        if (( ${#operands} == 0 )); then
            options=(--help --version)
        else
            options=(${(f)"$("$program" "${operands[1]}" --help 2>/dev/null | sed '/^$/q' |
                              grep -oE -- '(^|[][ ,(|=])--?[A-Za-z][A-Za-z0-9-]*' |
                              grep -oE -- '--?[A-Za-z][A-Za-z0-9-]*')"} --help)
        fi
        compadd -- ${(u)options}
    elif (( ${#operands} == 0 )); then
        local -a commands
        commands=(${(f)"$("$program" --help 2>/dev/null | awk '
            /^[A-Za-z][A-Za-z ]*:$/ { s = tolower($0) ~ /^(sub)?commands:$/; next }
            s && /^  [a-z]/ { print $1 }')"})
        compadd -- $commands
    elif [[ ${operands[1]} == import ]] && (( ${#operands} == 1 )); then
        _files -g '*.json'
    else
        _files -g '*.(itm|ITM)'
    fi
}

_orvandel_cli "$@"
