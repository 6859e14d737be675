#!/usr/bin/env bash
# Builds everything and runs every test, headless: once on today, once more as on a day far
# from today whose month and year end otherwise (the first leap day from the year after next on),
# with the program's demonstration file laid again for that day; then the sanitizers' run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"

year=$(( $(date +%Y) + 2 ))
until date -d "$year-02-29" >/dev/null 2>&1; do year=$(( year + 1 )); done
other_day="$year-02-29 10:00:00"
echo "== The tests as on $other_day"
# The monotonic clock runs on, so that timeouts and timings hold; file times stay real, so that
# the build sees what changed.
export FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1
faketime "$other_day" cmake --build build -j"$(nproc)" --target databases
faketime "$other_day" ctest --test-dir build --output-on-failure -j"$(nproc)"
unset FAKETIME_DONT_FAKE_MONOTONIC NO_FAKE_STAT
# The demonstration file is laid around today again for scripts/run.sh.
cmake --build build -j"$(nproc)" --target databases

scripts/sanitize.sh
