#!/usr/bin/env bash
# The engine's layers: a file in an engine folder includes only its own folder
# and those below it, never a Qt header nor a folder outside the engine.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(core text files history transform state paint recognition picture session)
rank() {
    local i
    for i in "${!layers[@]}"; do
        [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}

failed=0
for folder in "${layers[@]}"; do
    own=$(rank "$folder")
    [ -d "$folder" ] || continue
    while IFS= read -r hit; do
        file="${hit%%:*}"
        rest="${hit#*:}"
        line="${rest%%:*}"
        header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/' <<<"${rest#*:}")
        case "$header" in
        Q* | Qt*/*)
            echo "$file:$line: the engine includes the Qt header <$header>"
            failed=1
            continue
            ;;
        */*) ;;
        *) continue ;; # a standard or system header
        esac
        target="${header%%/*}"
        [ -d "$target" ] || continue # a system header with a folder, such as sys/stat.h
        other=$(rank "$target")
        if [ "$other" -lt 0 ]; then
            echo "$file:$line: $folder/ includes $header, outside the engine"
            failed=1
        elif [ "$other" -gt "$own" ]; then
            echo "$file:$line: $folder/ includes $header from $target/, a layer above it"
            failed=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' "$folder" --include='*.h' --include='*.cpp' --include='*.c' || true)
done

# A forward declaration hides a dependency from the include lines: a type
# declared in one engine folder but defined in a folder above it is the same
# fault as including that folder's header.
declare -A defined_in=()
for folder in "${layers[@]}"; do
    [ -d "$folder" ] || continue
    while IFS= read -r name; do
        [ -n "${defined_in[$name]:-}" ] || defined_in[$name]=$folder
    done < <(grep -rhoE '^[[:space:]]*(struct|class)[[:space:]]+[A-Za-z_][A-Za-z0-9_]*([[:space:]]+final)?[[:space:]]*(:[^:]|\{|$)' \
        "$folder" --include='*.h' --include='*.cpp' | sed -E 's/^[[:space:]]*(struct|class)[[:space:]]+([A-Za-z0-9_]+).*/\2/' || true)
done
for folder in "${layers[@]}"; do
    own=$(rank "$folder")
    [ -d "$folder" ] || continue
    while IFS= read -r hit; do
        file="${hit%%:*}"
        rest="${hit#*:}"
        line="${rest%%:*}"
        name=$(sed -E 's/^[[:space:]]*(struct|class)[[:space:]]+([A-Za-z0-9_]+)[[:space:]]*;.*/\2/' <<<"${rest#*:}")
        home="${defined_in[$name]:-}"
        [ -n "$home" ] || continue # a type from outside the engine
        if [ "$(rank "$home")" -gt "$own" ]; then
            echo "$file:$line: $folder/ declares $name, a type of $home/, a layer above it"
            failed=1
        fi
    done < <(grep -rnE '^[[:space:]]*(struct|class)[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*;' "$folder" --include='*.h' --include='*.cpp' || true)
done

if [ "$failed" -ne 0 ]; then
    echo "include order: ${layers[*]} (lowest first)" >&2
    exit 1
fi
echo "include order holds: ${layers[*]}"
