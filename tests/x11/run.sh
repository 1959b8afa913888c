#!/bin/bash
# Pellory.exe under real mouse input: Xvfb, Wine's x11 driver and xdotool. Every case is a
# first start (the settings key deleted before) and prints one line; any failure makes the
# exit status non-zero.
#
#   tests/x11/run.sh [PELLORY_EXE]      (default build/windows/Pellory.exe)
#
# The Wine prefix is ~/.cache/pellory-wine/x11-prefix (PELLORY_X11_PREFIX to choose
# another), a copy of the Windows tests' prefix made on first use. Needs Xvfb and xdotool.
# The tray case reads the notification area with tray-probe.exe, built beside the program
# (PELLORY_TRAY_PROBE to name another).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
EXE=${1:-$ROOT/build/windows/Pellory.exe}
[[ -f $EXE ]] || { echo "x11: no $EXE" >&2; exit 1; }
EXE=$(cd "$(dirname "$EXE")" && pwd)/$(basename "$EXE")
. "$ROOT/tools/x11-wine.sh"

KEY='HKCU\Software\Vosk\Vosk Pellory'
VIEW_KEY="$KEY\\SaveData\\MainWindow\\View"
TITLE='^Vosk Pellory v'
# Where the Wine-drawn frame puts things, from the window's top-left corner (the X window
# holds the whole frame: Managed=N) and its top-right corner for the close box.
VIEW_ENTRY=(22 33)
CLOSE_BOX=(15 13)

PID=
WIN=
REASON=
FAILED=0
T0=$SECONDS

cleanup() {
  [[ -n $PID ]] && kill "$PID" 2>/dev/null
  [[ -n $TRAY_SET ]] && tray_desktop_off
  x11_down
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

fail() { REASON=$*; return 1; }
alive() { kill -0 "$PID" 2>/dev/null; }
gone() { ! alive; }

# geometry [WINDOW]: X, Y, WIDTH, HEIGHT of the window (default the main one).
geometry() { eval "$(xdotool getwindowgeometry --shell "${1:-$WIN}" 2>/dev/null)"; }

# reg_dword NAME: the View key's value NAME as a decimal number; fails when it is missing.
reg_dword() {
  local hex
  hex=$(wine reg query "$VIEW_KEY" /v "$1" </dev/null 2>/dev/null 9>&- | tr -d '\r' |
        awk -v name="$1" '$1 == name && $2 == "REG_DWORD" { print $3 }')
  [[ -n $hex ]] && echo $((hex))
}

# The X windows on screen other than the main one and those in $before: Wine's pop-up menus.
popups() {
  xdotool search --onlyvisible --name '' 2>/dev/null | grep -vxF -e "$WIN" -f <(printf '%s\n' "$before")
}

# A first start: no settings, then the window on screen at a size and place that have
# stopped changing.
start() {
  local last= now=
  x11_q wine reg delete "$KEY" /f
  # Any parameter keeps the post-install web page shut.
  wine "$EXE" x11-test </dev/null >/dev/null 2>&1 9>&- &
  PID=$!
  x11_wait 30 eval 'WIN=$(xdotool search --onlyvisible --name "$TITLE" 2>/dev/null | head -n1); [[ -n $WIN ]]' ||
    fail "no window titled 'Vosk Pellory v...' within 30 s" || return
  for _ in $(seq 50); do
    geometry && now="$X $Y $WIDTH $HEIGHT"
    [[ $now == "$last" ]] && return 0
    last=$now
    sleep 0.1
  done
  fail "the window kept moving: $now"
}

# stop: a click on the frame's close box, or a kill after 10 s.
stop() {
  if alive && geometry; then
    xdotool mousemove $((X + WIDTH - CLOSE_BOX[0])) $((Y + CLOSE_BOX[1])) click 1
    x11_wait 10 gone || { kill "$PID" 2>/dev/null; fail "the close box did not end the program"; }
  fi
}

# The next case starts with no copy still running: a running copy would take the start over.
finish() {
  if [[ -n $PID ]]; then
    if alive; then
      kill "$PID" 2>/dev/null
      x11_wait 10 gone
    fi
    wait "$PID" 2>/dev/null
  fi
  PID=
  WIN=
}

# --- Cases ---------------------------------------------------------------------------------

# open_view_menu: a click on the bar's View entry, then the pop-up on screen; sets MENU,
# MX, MY, MW, MH.
open_view_menu() {
  xdotool mousemove $((WX + VIEW_ENTRY[0])) $((WY + VIEW_ENTRY[1])) click 1
  x11_wait 10 eval 'MENU=$(popups | head -n1); [[ -n $MENU ]]' ||
    fail "no pop-up menu after a click on View ($1)" || return
  geometry "$MENU"
  MX=$X MY=$Y MW=$WIDTH MH=$HEIGHT
}

# tick ITEM: a digest of the View menu's tick column in row ITEM (0-3). The menu has four
# items of equal height inside a 3-pixel border.
tick() {
  local h=$(((MH - 6) / 4))
  import -display "$DISPLAY" -window "$MENU" -crop 18x$((h - 4))+2+$((3 + $1 * h + 2)) rgb:- | md5sum
}

case_view_menu() {
  start || return
  local before= WX=$X WY=$Y MENU MX MY MW MH stored
  before=$(popups)
  open_view_menu first || return
  # All four are ticked on a first start: rows 0 and 1 look alike.
  [[ $(tick 0) == $(tick 1) ]] || fail "Keep on Top and Right-Click Transform differ on a first start" ||
    return
  xdotool mousemove $((MX + 30)) $((MY + 3 + (MH - 6) / 8)) sleep 0.2 click 1
  x11_wait 5 eval '[[ -z $(popups) ]]' ||
    fail "the menu stayed open after the click on Keep on Top" || return
  # A press on the bar within half a second of a menu closing is taken as closing it.
  sleep 0.6
  open_view_menu again || return
  [[ $(tick 0) != $(tick 1) ]] || fail "Keep on Top is still ticked when the menu opens again" || return
  xdotool key Escape
  x11_wait 5 eval '[[ -z $(popups) ]]' || fail "Escape did not close the menu" || return
  stop || return
  stored=$(reg_dword KeepOnTop)
  [[ $stored == 0 ]] || fail "KeepOnTop is '$stored' after exit, not 0"
}

case_right_click() {
  start || return
  local width=$WIDTH
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
  x11_wait 10 eval 'geometry && ((WIDTH > 300))' ||
    fail "width $WIDTH after the right click (was $width), not past 300" || return
  stop || return
  local stored
  stored=$(reg_dword CompactView)
  [[ $stored == 0 ]] || fail "CompactView is '$stored' after exit, not 0"
}

case_drag() {
  start || return
  local x0=$X y0=$Y dx=80 dy=50 cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2)) i
  xdotool mousemove $cx $cy sleep 0.1 mousedown 1
  for i in $(seq 10); do
    xdotool sleep 0.03 mousemove $((cx + dx * i / 10)) $((cy + dy * i / 10))
  done
  xdotool sleep 0.1 mouseup 1
  x11_wait 10 eval 'geometry && ((X == x0 + dx && Y == y0 + dy))' ||
    fail "window at $X,$Y after a drag by $dx,$dy from $x0,$y0" || return
  stop || return
  local sx sy
  sx=$(reg_dword X) sy=$(reg_dword Y)
  [[ $sx == $((x0 + dx)) && $sy == $((y0 + dy)) ]] ||
    fail "stored position '$sx,$sy' after exit, the window was at $((x0 + dx)),$((y0 + dy))"
}

case_middle_click() {
  start || return
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 2
  x11_wait 5 gone || fail "still running 5 s after the middle click" || return
  wait "$PID"
  local rc=$? width
  ((rc == 0)) || fail "exit status $rc after the middle click" || return
  # The window's closing path stores its size; a crash would not.
  width=$(reg_dword Width)
  [[ $width == 250 ]] || fail "stored width '$width' after the middle click, not 250"
}

# The notification area: Wine draws one only on a virtual desktop with its shell on. While
# this case runs, every program started in the prefix lands on that desktop (the default
# desktop named in the registry); the settings go again when the case ends, with the
# program's settings key, whose "OnMClick" is set to "Iconize" before the start.
TRAY_DESKTOP=pellory-tray
TRAY_PROBE=${PELLORY_TRAY_PROBE:-$(dirname "$EXE")/tray-probe.exe}
TRAY_SET=
TRAY_NEW_KEY=

# reg_import: the registry file on standard input, imported into the prefix.
reg_import() {
  local file rc
  file=$(mktemp --suffix=.reg)
  cat >"$file"
  x11_q wine reg import "Z:$file"
  rc=$?
  rm -f "$file"
  return $rc
}

tray_desktop_on() {
  TRAY_SET=1
  # A prefix without Wine's explorer settings gets none back: the key goes whole at the end.
  # Only this case writes that key, so the registry file shows it as it was before.
  TRAY_NEW_KEY=1
  grep -q '^\[Software\\\\Wine\\\\Explorer[]\\]' "$WINEPREFIX/user.reg" 2>/dev/null && TRAY_NEW_KEY=
  reg_import <<EOF
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="$TRAY_DESKTOP"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"$TRAY_DESKTOP"="800x600"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops\\$TRAY_DESKTOP]
"EnableShell"=dword:00000001

[-${KEY/HKCU/HKEY_CURRENT_USER}]

[${VIEW_KEY/HKCU/HKEY_CURRENT_USER}]
"OnMClick"="Iconize"
EOF
}

tray_desktop_off() {
  local explorer='HKEY_CURRENT_USER\Software\Wine\Explorer' settings
  if [[ -n $TRAY_NEW_KEY ]]; then
    settings="[-$explorer]"
  else
    settings=$(cat <<EOF
[$explorer]
"Desktop"=-

[$explorer\Desktops]
"$TRAY_DESKTOP"=-

[-$explorer\Desktops\\$TRAY_DESKTOP]
EOF
)
  fi
  reg_import <<EOF && TRAY_SET=
Windows Registry Editor Version 5.00

$settings

[-${KEY/HKCU/HKEY_CURRENT_USER}]
EOF
}

# shown [WINDOW]: whether the X window is mapped and viewable; sets X, Y, WIDTH, HEIGHT from
# its absolute place (xdotool counts a window inside the virtual desktop's window twice).
shown() {
  local info
  info=$(xwininfo -id "${1:-$WIN}" 2>/dev/null) || return 1
  X=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
  WIDTH=$(awk '$1 == "Width:" { print $2 }' <<<"$info")
  HEIGHT=$(awk '$1 == "Height:" { print $2 }' <<<"$info")
  grep -q 'Map State: IsViewable' <<<"$info"
}

# tray_icons: the probe's lines for the tray desktop; fails while it has no task bar.
tray_icons() {
  wine "$TRAY_PROBE" "$TRAY_DESKTOP" </dev/null 2>/dev/null 9>&-
}

# tray_icon TIP: the icon whose tip is exactly TIP in the notification area; sets IX, IY, IW,
# IH. Fails when there is none.
tray_icon() {
  local icons left top width height tip
  icons=$(tray_icons) || return 1
  while read -r left top width height tip; do
    tip=${tip%$'\r'}
    if [[ $tip == "$1" ]]; then
      IX=$left IY=$top IW=$width IH=$height
      return 0
    fi
  done <<<"$icons"
  return 1
}

# colours LEFT TOP WIDTH HEIGHT: how many colours the screen shows in that box.
colours() {
  import -display "$DISPLAY" -window root -crop "$3x$4+$1+$2" +repage png:- 2>/dev/null |
    identify -format '%k' - 2>/dev/null
}

case_tray() {
  [[ -f $TRAY_PROBE ]] || fail "no $TRAY_PROBE (PELLORY_TRAY_PROBE names another)" || return
  tray_desktop_on || fail "the settings of the tray desktop could not be written" || return
  local x0 y0 w0 h0 title IX IY IW IH last= now= way second
  wine "$EXE" x11-test </dev/null >/dev/null 2>&1 9>&- &
  PID=$!
  x11_wait 30 eval 'WIN=$(xdotool search --onlyvisible --name "$TITLE" 2>/dev/null | head -n1); [[ -n $WIN ]]' ||
    fail "no window titled 'Vosk Pellory v...' on the tray desktop within 30 s" || return
  for _ in $(seq 50); do
    shown && now="$X $Y $WIDTH $HEIGHT"
    [[ $now == "$last" ]] && break
    last=$now
    sleep 0.1
  done
  x0=$X y0=$Y w0=$WIDTH h0=$HEIGHT
  title=$(xdotool getwindowname "$WIN")
  # The desktop's explorer makes its task bar after the desktop itself, so the program may
  # be up first; an icon has nowhere to go before the task bar is there.
  x11_wait 30 eval 'tray_icons >/dev/null' || fail "no task bar on the tray desktop within 30 s" || return
  if tray_icon "$title"; then
    fail "an icon with the tip '$title' before the middle click"
    return
  fi

  # Hidden by the middle click, back by a click on the icon, then again by a second start.
  for way in 'a click on the icon' 'a second start'; do
    xdotool mousemove $((x0 + w0 / 2)) $((y0 + h0 / 2)) click 2
    x11_wait 10 eval '! shown' ||
      fail "the window still shows 10 s after the middle click (before $way), at $X,$Y" || return
    alive || fail "the program ended on the middle click" || return
    x11_wait 10 tray_icon "$title" ||
      fail "no icon with the tip '$title' in the notification area after the middle click" || return
    # The place of an icon is the task bar's plain background until the icon is drawn there.
    x11_wait 5 eval '(($(colours "$IX" "$IY" "$IW" "$IH") > 1))' ||
      fail "the icon's place in the notification area is blank" || return

    if [[ $way == 'a click on the icon' ]]; then
      xdotool mousemove $((IX + IW / 2)) $((IY + IH / 2)) click 1
    else
      wine "$EXE" x11-test </dev/null >/dev/null 2>&1 9>&- &
      second=$!
      x11_wait 15 eval '! kill -0 $second 2>/dev/null' ||
        { kill "$second" 2>/dev/null; fail "the second start still runs after 15 s"; } || return
      wait "$second"
    fi
    x11_wait 10 shown || fail "the window is still hidden 10 s after $way" || return
    x11_wait 5 eval 'shown && [[ "$X $Y $WIDTH $HEIGHT" == "$x0 $y0 $w0 $h0" ]]' ||
      fail "after $way the window is at $X,$Y ${WIDTH}x$HEIGHT, it was at $x0,$y0 ${w0}x$h0" || return
    x11_wait 10 eval '! tray_icon "$title"' || fail "the icon stayed after $way" || return
  done
}

# --- Run -----------------------------------------------------------------------------------

if ! x11_up "${PELLORY_X11_PREFIX:-$HOME/.cache/pellory-wine/x11-prefix}"; then
  echo "FAIL  the X server or the Wine prefix did not come up"
  exit 1
fi
echo "x11: $EXE on display $DISPLAY, prefix $WINEPREFIX ($((SECONDS - T0)) s to set up)"

run_case() {
  local name=$1 start=$SECONDS
  REASON=
  if "case_$name"; then
    printf 'ok    %-12s (%d s)\n' "$name" $((SECONDS - start))
  else
    printf 'FAIL  %-12s %s (%d s)\n' "$name" "${REASON:-failed}" $((SECONDS - start))
    FAILED=1
  fi
  finish
}

run_case view_menu
run_case right_click
run_case drag
run_case middle_click
# Last: it leaves a virtual desktop behind in the prefix's running session.
run_case tray
if [[ -n $TRAY_SET ]] && ! tray_desktop_off; then
  echo "FAIL  the settings of the tray desktop could not be removed"
  FAILED=1
fi

echo "x11: $((SECONDS - T0)) s"
exit $FAILED
