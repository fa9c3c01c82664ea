#!/usr/bin/env bash
# Checks that the font names the windows ask for resolve to the metric-compatible
# fonts the setup installs, or to the named fonts themselves: the editor's
# "Courier New" and the forms' "Arial" (which they use where "MS Sans Serif" is
# missing). Any other font changes the widths the window layout was made for.
set -euo pipefail

status=0
check() {
    local name="$1" expected="$2" found
    found="$(fc-match -f '%{family[0]}' "$name")"
    # The named font itself, where it is installed, is as good.
    if [ "$found" != "$expected" ] && [ "$found" != "$name" ]; then
        echo "check-fonts: \"$name\" resolves to \"$found\", not \"$expected\" (package fonts-liberation2)" >&2
        status=1
    fi
}
check "Courier New" "Liberation Mono"
check "Arial" "Liberation Sans"
exit $status
