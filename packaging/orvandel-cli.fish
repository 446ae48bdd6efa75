# SPDX-License-Identifier: GPL-3.0-or-later
# fish completion for orvandel-cli: the commands and options that its own --help lists (asked at
# completion time, so they never fall behind the program), item (.itm) files where a command
# takes them, JSON documents for import, and folders for --game.

# The program being completed, as typed (a path to a build works as well as the installed one).
function __orvandel_cli_program
    set -l words (commandline -opc)
    echo $words[1]
end

# The command word and the operands before the cursor, one a line: the words after the program
# that are no options, --game's folder and --engine's family left out; after "--" every word is
# an operand.
function __orvandel_cli_operands
    set -l words (commandline -opc)
    set -e words[1]
    set -l skip 0
    set -l files_only 0
    for w in $words
        if test $skip = 1
            set skip 0
        else if test $files_only = 1
            echo $w
        else if test "$w" = --game; or test "$w" = --engine
            set skip 1
        else if test "$w" = --
            set files_only 1
        else if not string match -q -- '-*' $w
            echo $w
        end
    end
end

function __orvandel_cli_commands
    set -l program (__orvandel_cli_program)
    $program --help 2>/dev/null | awk '
        /^[A-Za-z][A-Za-z ]*:$/ { s = tolower($0) ~ /^(sub)?commands:$/; next }
        s && /^  [a-z]/ { print $1 }'
end

function __orvandel_cli_options
    set -l operands (__orvandel_cli_operands)
    if test (count $operands) -eq 0
        printf '%s\n' --help --version
        return
    end
    set -l program (__orvandel_cli_program)
    begin
        $program $operands[1] --help 2>/dev/null | sed '/^$/q' |
            string match -ar -- '(?<=[][ ,(|=])--?[A-Za-z][A-Za-z0-9-]*'
        echo --help
    end | sort -u
end

function __orvandel_cli_wants
    set -l operands (__orvandel_cli_operands)
    set -l token (commandline -ct)
    set -l previous (commandline -opc)[-1]
    if test "$previous" = --game
        echo folder
    else if test "$previous" = --engine
        echo engine
    else if string match -q -- '-*' $token; and not contains -- -- (commandline -opc)
        echo option
    else if test (count $operands) -eq 0
        echo command
    else if test "$operands[1]" = import; and test (count $operands) -eq 1
        echo json
    else
        echo item
    end
end

# Files whose names end as pattern says (in any case), and folders, for the word being typed.
function __orvandel_cli_files --argument-names pattern
    set -l token (commandline -ct)
    for f in $token*
        if test -d $f
            echo $f/
        else if string match -qir -- $pattern $f
            echo $f
        end
    end
end

complete -c orvandel-cli -f
complete -c orvandel-cli -n 'test (__orvandel_cli_wants) = command' -a '(__orvandel_cli_commands)'
complete -c orvandel-cli -n 'test (__orvandel_cli_wants) = option' -a '(__orvandel_cli_options)'
complete -c orvandel-cli -n 'test (__orvandel_cli_wants) = folder' -a '(__fish_complete_directories)'
complete -c orvandel-cli -n 'test (__orvandel_cli_wants) = engine' -a 'bg1 bg2 ee'
complete -c orvandel-cli -n 'test (__orvandel_cli_wants) = json' \
    -a '(__orvandel_cli_files "\\.json\$")'
complete -c orvandel-cli -n 'test (__orvandel_cli_wants) = item' \
    -a '(__orvandel_cli_files "\\.itm\$")'
