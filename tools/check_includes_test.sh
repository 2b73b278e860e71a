#!/usr/bin/env bash
# The include check on small trees of its own: it passes a tree within its layers, and fails on an
# include across layers written with angle brackets and on a file not yet added to git; files git
# ignores and system headers are left alone.
set -euo pipefail
check=$(cd "$(dirname "$0")" && pwd)/check_includes.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
git init -q .
mkdir -p engine platform shell build
printf '#pragma once\n' > platform/file.h
printf '#pragma once\n' > shell/view.h
printf '/build/\n' > .gitignore
printf '#include "platform/file.h"\n#include <gtest/gtest.h>\n#include <QtCore/QString>\n' \
    > engine/a.cpp
printf '#include "shell/view.h"\n' > build/generated.cpp  # ignored: never scanned
git add -A

failures=0
expect() {  # expect pass|fail WHAT: runs the check on the tree as it stands
    local want=$1 what=$2 out rc=0
    out=$(bash "$check" "$tree" 2>&1) || rc=$?
    if { [ "$want" = pass ] && [ $rc -ne 0 ]; } || { [ "$want" = fail ] && [ $rc -eq 0 ]; }; then
        echo "FAILED: $what: expected the check to $want, it exited $rc:"
        echo "$out"
        failures=$((failures + 1))
    else
        echo "ok: $what"
    fi
}

expect pass "a tree within its layers, system headers in angle brackets, an ignored file"

printf '#include <shell/view.h>\n' > engine/b.cpp
git add engine/b.cpp
expect fail "an include across layers in angle brackets"
git rm -q --cached engine/b.cpp

expect fail "the same include in a file not yet added to git"
rm engine/b.cpp

printf '#include "shell/view.h"\n' > engine/c.h
expect fail "an untracked header including across layers"
rm engine/c.h
expect pass "the tree as it was"

[ $failures -eq 0 ]
