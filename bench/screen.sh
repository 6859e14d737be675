#!/usr/bin/env bash
# The program itself, timed as a user sees it: build/Vantix under Xvfb with openbox, on copies of
# the bench's files (benchfile.h), the administrator logged in. Each step is one input sent
# through XTest, timed by screentime to the last change of the screen (XDamage) before a quiet
# spell; the table gives the median of the tries:
#   - the splash timer to the login drawn, with nothing due and with a day due (the day's run
#     starting behind the login): separate starts of the program, TRIES of each;
#   - one session per file: start with a day due, wait for the day's run to end, 19 day steps
#     (12 of them on busy days outside the bench's shown week), 15 bookings opened by a
#     double-click and closed, TRIES rounds of search keystrokes, ten booking overviews of the
#     default 8 days; then the program's peak memory (VmHWM).
#
#   bench/screen.sh [--tries N] [--program BUILD] [bookings...]
#
# Defaults: --tries 9, the files of 20,000 and 2,000,000 bookings, the program of build/.
# --program times the Vantix of another build folder (a before and after), with this tree's tools.
#
# About 5 minutes on a machine with the files cached (they are made as scripts/bench.sh makes
# them). The machine may be busy with other work: the figures are medians, and the tries of every
# row are printed to stderr.
set -euo pipefail
cd "$(dirname "$0")/.."

tries=9
sizes=()
other=""
while [ $# -gt 0 ]; do
  case $1 in
    --tries) tries=$2; shift 2 ;;
    --program) other=$(cd "$2" && pwd); shift 2 ;;
    *) sizes+=("$1"); shift ;;
  esac
done
[ ${#sizes[@]} -gt 0 ] || sizes=(20000 2000000)

if [ -z "${SCREEN_BENCH_DISPLAY:-}" ]; then
  # Only the table goes to the standard output.
  bench/install-deps.sh >&2
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target Vantix databases mkdb bench_copy screentime >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    env SCREEN_BENCH_DISPLAY=1 "$0" --tries "$tries" ${other:+--program "$other"} "${sizes[@]}"
fi

build=$PWD/build
timed=${other:-$build}
st=$build/bench/screentime
work=$(mktemp -d)
program=""
openbox >/dev/null 2>&1 &
wm=$!
cleanup() {
  [ -n "$program" ] && kill -9 "$program" 2>/dev/null || true
  kill "$wm" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
faketime_lib=$(dpkg -L libfaketime | grep -m1 '/libfaketime.so.1$')

# Waits until the program's process is gone (or a zombie of init's).
ended() {
  local pid=$1
  for _ in $(seq 200); do
    [ -e "/proc/$pid" ] && ! grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null || return 0
    sleep 0.05
  done
}

stop_program() {
  kill -9 "$program" 2>/dev/null || true
  ended "$program"
  program=""
  rm -rf "$work/tmp"/*
}

# field <name> <line>: the number after the word name in a line of screentime's output.
field() { sed -n "s/.*\\b$1 \\(-\\?[0-9.]*\\).*/\\1/p" <<<"$2"; }

# check <what> <line>: stops the bench when a step did not come to its window.
check() {
  if [[ $2 == TIMEOUT* ]] || [ -z "$2" ]; then
    echo "screen.sh: $1 did not come to the screen: $2" >&2
    exit 1
  fi
}

median() {
  tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) print "-"; else if (NR % 2) printf "%.1f", v[(NR + 1) / 2];
    else printf "%.1f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The bench file's archiving date: its day (nothing due) or the day before (a day due), and no
# claim of a run that was cut short.
lay_stamp() {
  sqlite3 -cmd ".timeout 10000" "$file" "DELETE FROM arkiveringsdato WHERE ID <> 1;
    UPDATE arkiveringsdato SET arkiveringsdato = '$1 00:00:00' WHERE ID = 1" >/dev/null
}

# launch <clock>: starts the program, on the bench's day (bench) or on the machine's (real); sets
# program, and line to screentime's line. The bench's day comes from libfaketime, which makes
# the program's first steps slower and uneven: the login is timed on the machine's day.
launch() {
  local clock=()
  [ "$1" = bench ] && clock=(LD_PRELOAD="$faketime_lib" FAKETIME="@$today 10:00:00"
                             FAKETIME_DONT_FAKE_MONOTONIC=1)
  line=$(SCREENTIME_LOG="$work/program.log" "$st" launch 300 "Vantix - Login" Vantix \
    env TMPDIR="$work/tmp" "${clock[@]}" "$work/program/Vantix")
  program=$(field pid "$line")
}

# The login drawn after the splash's timer: the splash window was made as its timer started.
login_ms() {
  awk -v mark="$(field mark "$1")" -v last="$(field last "$1")" \
    'BEGIN { printf "%.1f", last - mark - 5000 }'
}

declare -A rows
row_names=()
put() {   # put <row> <size> <value>
  [[ " ${row_names[*]} " == *" $1 "* ]] || row_names+=("$1")
  rows["$1|$2"]=$3
}

for size in "${sizes[@]}"; do
  echo "== $size bookings" >&2
  rm -rf "$work/program" "$work/tmp"
  mkdir -p "$work/program" "$work/tmp"
  { read -r file; read -r today; } < <("$build/bench/bench_copy" "$work/program" "$size")
  cp "$timed/Vantix" "$timed/Emptydatabase.mdb" "$timed/Vantix Help.html" "$work/program/"
  "$build/mkdb" "$work/program/paths.mdb" schema/paths.sql --sti "$file" >/dev/null
  # A password of its own, so that the login shows no advice on the shipped one.
  sqlite3 "$file" "UPDATE Konti SET KontoPass = 'bench' WHERE Kontouser = 'admin'"
  yesterday=$(date -d "$today - 1 day" +%F)

  # A day due on the machine's day: the day's run starts with its check of the whole file, as
  # on any day, and the program is ended before it archives much.
  for due in nothing day; do
    times=""
    for _ in $(seq "$tries"); do
      lay_stamp "$(date -d "$([ $due = nothing ] && echo today || echo yesterday)" +%F)"
      launch real
      check "the login" "$line"
      times+=" $(login_ms "$line")"
      stop_program
    done
    echo "  login after the splash, $due due:$times" >&2
    put "login_$due" "$size" "$(median <<<"$times")"
  done

  # The session.
  lay_stamp "$yesterday"
  launch bench
  check "the login" "$line"
  xdotool type --delay 30 admin
  xdotool key Tab
  xdotool type --delay 30 bench
  check "the day view" "$("$st" key 300 Return "Vantix - Dayview")"
  echo -n "  the day's run ..." >&2
  for _ in $(seq 3600); do
    stamp=$(sqlite3 -readonly -cmd ".timeout 10000" "$file" \
      "SELECT date(arkiveringsdato) FROM arkiveringsdato WHERE ID = 1")
    [ "$stamp" = "$today" ] && break
    sleep 1
  done
  [ "$stamp" = "$today" ] || { echo "screen.sh: the day's run did not end" >&2; exit 1; }
  echo " ended" >&2
  read -r wx wy _ _ < <("$st" where 0 "Vantix - Dayview")
  at() { echo $((wx + $1)) $((wy + $2)); }

  # Day steps with the keys of the month picker, from the bench's day (a Wednesday) to the
  # Wednesday of the shown week, whose bookings the double-clicks open, and on.
  "$st" click 200 $(at 99 138) >/dev/null
  busy=""
  step() {
    local line
    line=$("$st" key 200 Right)
    check "a day step" "$line"
    if [ "$1" = busy ]; then busy+=" $(field last "$line")"; fi
  }
  for i in $(seq 14); do step "$([ "$i" -le 11 ] && echo busy || echo shown)"; done
  # The shown day: odd items booked 09:00-10:00 and 13:00-14:30, even ones 10:00-11:00 and
  # 15:00-16:00; its columns are Item 1, Item 10, Item 100, Item 101, Item 102, Item 103.
  minute_y() { echo $((210 + ($1 - 540) * 439 / 600)); }
  spots=()
  for half in 0 1; do
    for col in 0 1 2 3 4 5; do
      if [ $((col % 3)) -eq 0 ] || [ $col -eq 5 ]; then minute=$((half ? 825 : 570))
      else minute=$((half ? 930 : 630)); fi
      spots+=("$((407 + 120 * col)) $(minute_y $minute)")
    done
  done
  opened=""
  mapped=""
  for i in $(seq 0 14); do
    read -r x y <<<"${spots[$((i % 12))]}"
    line=$("$st" dclick 300 $(at "$x" "$y") "Booking Information")
    check "the booking form" "$line"
    opened+=" $(field last "$line")"
    mapped+=" $(field mapped "$line")"
    xdotool key alt+F4
    "$st" quiet 300 >/dev/null
  done
  # The picker again, on the shown day.
  "$st" click 200 $(at 99 173) >/dev/null
  echo "  booking form drawn:$opened" >&2
  echo "  booking form mapped:$mapped" >&2
  put open "$size" "$(median <<<"$opened")"
  put open_mapped "$size" "$(median <<<"$mapped")"
  for i in $(seq 5); do step "$([ "$i" -eq 5 ] && echo busy || echo shown)"; done
  echo "  day steps on busy days:$busy" >&2
  put day_step "$size" "$(median <<<"$busy")"

  # The search: a word that no booking holds, typed and taken back letter by letter.
  check "the search" "$("$st" click 300 $(at 162 37) "Search  Bookings")"
  declare -A keys=()
  for _ in $(seq "$tries"); do
    n=0
    for k in j e n BackSpace BackSpace BackSpace; do
      line=$("$st" key 200 "$k")
      check "a search keystroke" "$line"
      keys[$n]+=" $(field last "$line")"
      n=$((n + 1))
    done
  done
  key_names=(first second third "back to two" "back to one" "back to none")
  for n in 0 1 2 3 4 5; do echo "  search, ${key_names[$n]}:${keys[$n]}" >&2; done
  put search_first "$size" "$(median <<<"${keys[0]}") / $(median <<<"${keys[1]}")"
  put search_back "$size" "$(median <<<"${keys[3]}") / $(median <<<"${keys[4]}")"
  xdotool key alt+F4
  "$st" quiet 300 >/dev/null

  # Ten booking overviews of the dialog's default period (the bench's day and the 7 after it).
  shown=""
  for _ in $(seq 10); do
    "$st" click 200 $(at 165 8) >/dev/null
    check "the overview's dialog" "$("$st" click 300 $(at 221 29) Overwiew)"
    line=$("$st" key 500 Return "Booking Overview")
    check "the overview" "$line"
    shown+=" $(field last "$line")"
    xdotool key Escape
    "$st" quiet 300 >/dev/null
  done
  echo "  overview to its preview:$shown" >&2
  put overview "$size" "$(median <<<"$shown")"

  peak=$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$program/status")
  echo "  peak memory: $peak MB" >&2
  put peak "$size" "$peak"
  stop_program
done

declare -A label=(
  [open]="double-click on a booking to the booking form drawn"
  [open_mapped]="(its window mapped)"
  [day_step]="a day step on a busy day"
  [search_first]="search: first letter typed / second letter"
  [search_back]="search: Backspace back to two / one letter"
  [overview]="booking overview of the default 8 days, Print to preview drawn"
  [login_nothing]="splash timer to the login drawn, nothing due"
  [login_day]="splash timer to the login drawn, a day due"
  [peak]="peak memory after the session (VmHWM), MB"
)
order=(open open_mapped day_step search_first search_back overview login_nothing login_day peak)
head="| Median, ms |"
rule="|---|"
for size in "${sizes[@]}"; do
  head+=" $(sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$size") |"
  rule+="---:|"
done
echo "$head"
echo "$rule"
for name in "${order[@]}"; do
  line="| ${label[$name]} |"
  for size in "${sizes[@]}"; do line+=" ${rows[$name|$size]:-} |"; done
  echo "$line"
done
