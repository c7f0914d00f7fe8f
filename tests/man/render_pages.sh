#!/bin/sh
# Renders each manual page given as groff does for man(1), as plain man macros and with the
# table preprocessor, and fails on any warning. Exit status 77 (skip) without groff.
command -v groff >/dev/null 2>&1 || { echo "groff is not installed"; exit 77; }
status=0
for page in "$@"; do
    for form in "-man -z" "-t -man -z" "-t -man -Tutf8 -rLL=80n"; do
        # shellcheck disable=SC2086
        warnings=$(groff $form -ww "$page" 2>&1 >/dev/null)
        if [ -n "$warnings" ]; then
            printf '%s (groff %s):\n%s\n' "$page" "$form" "$warnings"
            status=1
        fi
    done
done
exit $status
