#!/usr/bin/env bash
# The bash completion of torvelin-cli, run as bash runs it: the actions come
# from the program's --help, an open action offers only the files its reader
# takes (extension in any case) and the folders, every step word it offers is
# one the program accepts.
# Usage: CompletionTest.sh COMPLETION_SCRIPT TORVELIN_CLI
set -uo pipefail
script=$(realpath "$1")
cli=$(realpath "$2")
# shellcheck source=/dev/null
source "$script"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir ribs
touch wing.TVL rib.tvl 'with space.tvl' a.DAT b.dat c.KOO d.wng e.DXF f.png g.JPG h.bmp i.Dib j.txt tvl ribs/k.tvl

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Completes the words given, the last being the one under the cursor, and
# prints the answers sorted, one a line.
complete_words() {
    COMP_WORDS=("$cli" "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _torvelin_cli 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort
}

expect() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@" | tr '\n' ' ')
    [[ $got == "$want" ]] || fail "completing '$*': got '$got', want '$want'"
}

# action words                          expected answers
expect 'rib.tvl ribs wing.TVL with space.tvl ' --open-tvl ''
expect 'ribs/k.tvl ' --open-tvl ribs/
expect 'a.DAT b.dat ribs ' --open-dat ''
expect 'a.DAT b.dat ribs ' --print --open-kelmora ''
expect 'a.DAT b.dat ribs ' --trace 160 --match-stations ''
expect 'c.KOO ribs ' --open-koo ''
expect 'd.wng ribs ' --open-wng ''
expect 'e.DXF ribs ' --open-dxf ''
expect 'h.bmp i.Dib ribs ' --open-image ''
expect 'f.png g.JPG h.bmp i.Dib ribs ' --open-picture ''
expect '0.0625 0.125 0.25 0.5 1 2 4 ' --zoom ''
expect '0.0625 0.125 0.25 0.5 1 2 4 ' --zoom = ''
expect 'rib.tvl ribs ' --open-tvl = r
expect 'auto ' --threshold ''
expect 'mirror move: ' --step m
expect 'cosine even ' --trace 160 --spacing ''

# Every action of --help is offered after another action, and only actions.
help_actions=$("$cli" --help | sed -n 's/^  \(--[a-z][a-z0-9-]*\).*/\1/p' | LC_ALL=C sort)
[[ $(echo "$help_actions" | wc -l) -gt 10 ]] || fail "too few actions read from --help: $help_actions"
offered=$(complete_words --centre --)
[[ $offered == "$help_actions" ]] || fail "actions offered differ from --help: $(diff <(echo "$help_actions") <(echo "$offered"))"

# A new open action of --help needs its file kind here.
for action in $(echo "$help_actions" | grep '^--open-'); do
    [[ -n $(_torvelin_cli_extensions "$action") ]] || fail "no file kind for $action"
done

# Each zoom offered is one the program takes.
for zoom in $(complete_words --zoom ''); do
    "$cli" --zoom "$zoom" >/dev/null 2>&1 || fail "torvelin-cli refuses --zoom $zoom"
done

# Each step word offered runs (numbers filled in where the word wants them).
for step in $(complete_words --step ''); do
    case $step in
        move:) step=move:1,1 ;;
        *:) step=${step}5 ;;
    esac
    "$cli" --append 10,10 --append 100,0 --step "$step" >/dev/null 2>&1 || fail "torvelin-cli refuses --step $step"
done

# After an action that takes a number (and after the digits typed so far) no
# action is offered: Tab would put "--" where the number goes. Every action
# whose argument --help names is covered, so a new one is too.
number_actions=0
for action in $("$cli" --help | sed -n 's/^  \(--[a-z][a-z0-9-]*\) [^ ].*/\1/p'); do
    [[ -n $(_torvelin_cli_extensions "$action") ]] && continue
    case $action in
        --export-dat | --save-tvl | --export-wng | --export-dxf | --export-svg | --step | --zoom | --language | \
            --threshold | --spacing | --straighten) continue ;;
    esac
    number_actions=$((number_actions + 1))
    for typed in '' 1; do
        got=$(complete_words "$action" "$typed" | tr '\n' ' ')
        [[ -z $got ]] || fail "completing '$action $typed': got '$got', want nothing"
    done
done
for action in --trace --despeckle --client --origin --image-offset --append --move --delete --insert; do
    grep -qx -- "$action" < <("$cli" --help | sed -n 's/^  \(--[a-z][a-z0-9-]*\) [^ ].*/\1/p') ||
        fail "$action no longer read as taking a number"
done
[[ $number_actions -ge 9 ]] || fail "only $number_actions number actions found in --help"
# The number actions' neighbours keep their words: a fixed list, or the next action.
expect '1 2 ' --language ''
expect '0.0625 0.125 0.25 0.5 1 2 4 ' --zoom ''
expect '--trace ' --open-picture rib.png --tra

if [[ $failures -ne 0 ]]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "completion: all cases pass"
