#!/bin/bash
# Kills a process that is busy rewriting the settings file, at random moments, and checks after
# every kill that the file is whole and holds a state the writer really went through.
#
#   defaults_crash_test.sh <defaults_crash_writer> <work folder> [kills] [seconds]
#
# A kill cannot end a process inside fsync, so on a busy disk every kill waits for one; the
# rounds then stop after [seconds], to keep the suite quick, and the report says how many ran.
set -u

writer=$1
work=$2
kills=${3:-200}
budget=${4:-40}
file=$work/config/amber-lantern/defaults

rm -rf "$work"
mkdir -p "$work"

"$writer" write "$file" 2 || { echo "FAIL: the writer does not run to completion"; exit 1; }
read -r start _ < <("$writer" check "$file" 0) || { echo "FAIL: the first file is not right"; exit 1; }
last=$start
cut_short=0

SECONDS=0
for ((run = 1; run <= kills && SECONDS < budget; run++)); do
    "$writer" write "$file" 1000000000 &
    pid=$!
    sleep "$(printf '0.%03d' $((RANDOM % 30)))"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    result=$("$writer" check "$file" "$last") || { echo "FAIL after kill $run (last iteration seen: $last)"; exit 1; }
    read -r last unfinished <<<"$result"
    cut_short=$((cut_short + unfinished))
done

echo "$((run - 1)) kills in ${SECONDS}s: iterations $start to $last, $cut_short kills landed inside a write"
# Without progress the kills all came before the first write and proved nothing.
if ((last <= start)); then
    echo "FAIL: the writer never got to write"
    exit 1
fi
