# bash completion for torvelin-cli: the actions, as its own --help lists them,
# after each open action the files of the kind that action reads, and after
# an action that takes a number nothing (or the words it takes).

# The extensions, without regard to case, of the files an open action reads;
# nothing for an action that takes no existing file.
_torvelin_cli_extensions()
{
    case $1 in
        --open-tvl) echo 'tvl' ;;
        --open-dat | --open-kelmora | --match-stations | --blend) echo 'dat' ;;
        --open-image) echo 'bmp|dib' ;;
        --open-wng) echo 'wng' ;;
        --open-koo) echo 'koo' ;;
        --open-dxf) echo 'dxf' ;;
        --open-picture) echo 'png|jpg|jpeg|tif|tiff|webp|bmp|dib|gif|pbm|pgm|ppm' ;;
    esac
}

# Files of those extensions and the folders to reach them, one a line.
_torvelin_cli_files()
{
    local cur=$1 pattern=$2 f
    local restore
    restore=$(shopt -p nocasematch)
    shopt -s nocasematch
    while IFS= read -r f; do
        if [[ -d $f || $f =~ \.($pattern)$ ]]; then
            printf '%s\n' "$f"
        fi
    done < <(compgen -f -- "$cur")
    eval "$restore"
}

_torvelin_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    # --zoom=2: bash splits the word at '='.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    COMPREPLY=()

    local extensions
    extensions=$(_torvelin_cli_extensions "$prev")
    if [[ -n $extensions ]]; then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(_torvelin_cli_files "$cur" "$extensions")
        return
    fi
    # The fixed words some arguments take.
    local words=
    case $prev in
        --zoom) words='0.0625 0.125 0.25 0.5 1 2 4' ;;
        --language) words='1 2' ;;
        --threshold) words='auto' ;;
        --spacing) words='cosine even' ;;
        --straighten) words='auto off' ;;
    esac
    if [[ -n $words ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
        return
    fi
    case $prev in
        --export-dat | --save-tvl | --export-wng | --export-dxf | --export-svg)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return ;;
        --step)
            mapfile -t COMPREPLY < <(compgen -W 'enlarge:line enlarge:page shrink:line shrink:page
                enlarge-x:line enlarge-x:page shrink-x:line shrink-x:page
                enlarge-y:line enlarge-y:page shrink-y:line shrink-y:page
                move: mirror recentre reverse chord-on-axis rotate: project-x: project-y:' -- "$cur")
            [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *: ]] && compopt -o nospace 2>/dev/null
            return ;;
    esac
    local help
    help=$("${COMP_WORDS[0]}" --help 2>/dev/null)
    # An action whose argument --help names ("--trace N", "--move I,X,Y")
    # wants a number here, not the next action: nothing to offer.
    if [[ $prev == --* ]] && grep -qxF -- "$prev" < <(sed -n 's/^  \(--[a-z][a-z0-9-]*\) [^ ].*/\1/p' <<<"$help"); then
        return
    fi
    # Any other word is the next action: those of the program being completed.
    local actions
    actions=$(sed -n 's/^  \(--[a-z][a-z0-9-]*\).*/\1/p' <<<"$help")
    mapfile -t COMPREPLY < <(compgen -W "$actions" -- "$cur")
}
complete -F _torvelin_cli torvelin-cli
