#!/usr/bin/env bash
# The installed program keeps its proxy settings across a restart in the user's directories,
# whether it could write to its own directory or not. The build is installed into a temporary
# prefix, made read-only (or, given `writable`, left writable by the program's user), and the
# program is started from there on a virtual display: the Proxy dialog is filled in through
# the keyboard, as a user would, pointing the proxy at the demo sites on a loopback port; the
# program quits and starts again, and its next web search must reach the demo sites, which log
# every request they answer; then its image tab is brought to the front, and the program must
# load the image viewer's module from where the install put it, in the same native window as
# before (same X window id, never unmapped nor destroyed). Its settings file and its generated
# pages go to the user's directories, and nothing is written into the prefix.
#
# The window is always the one the program's process shows now (by its _NET_WM_PID), never an
# id caught once, and every step waits for its effect.
# A third run, in a home of its own, turns live search on through View > Live Search... by
# keyboard, pointed at a fake instance (BUILD_DIR/tests/support/fake-instance, when built), and
# opens the first result its web search lists; the desktop's opener cannot open the second, and
# the program shows a message box saying so.
#
#   installed_program_test.sh BUILD_DIR DEMO_SITES_PROGRAM [writable]
#
# Root may write into any directory, so as root the program runs as the user nobody, with a
# home of the test's own.
set -euo pipefail

if [ "${1:-}" = --on-display ]; then
  on_display=1
  shift
else
  on_display=0
fi

fail() {
  echo "installed_program_test: $*" >&2
  for log in "$work"/program.log "$work"/sites.log; do
    [ -s "$log" ] && { echo "--- $log" >&2; tail -n 40 "$log" >&2; }
  done
  exit 1
}

# Runs the command every tenth of a second until it succeeds; fails after about the seconds
# given.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  local tries=$((seconds * 10))
  while ! "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "timed out waiting for $what"
    sleep 0.1
  done
}

# ---- On the virtual display: the two runs of the program.
if [ "$on_display" = 1 ]; then
  work=$1
  port=$2
  prefix=$work/prefix
  home=$work/home
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
    # The display's key, which the test made for root alone.
    chown nobody "$XAUTHORITY"
  fi
  program=

  # The embedded viewer's sandbox cannot start in every container; it is Qt's own switch.
  start_program() {
    "${as_user[@]}" env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
      XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
      XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1 \
      "$prefix/bin/netskim" >>"$work/program.log" 2>&1 &
    program=$!
  }
  running() { kill -0 "$program" 2>/dev/null; }
  stopped() { ! running; }
  # The program's window of that name that is shown now.
  window_of_program() {
    xdotool search --all --onlyvisible --pid "$program" --name "$1" 2>/dev/null | tail -n 1
  }
  main_window() { window_of_program '^Netskim$'; }
  main_window_shown() { running || fail "the program ended"; [ -n "$(main_window)" ]; }

  # Without a window manager nothing gives a window the keyboard, so every step first gives it
  # to the main window, then presses its keys; a step is repeated until its effect shows, in
  # case the keys came before the window could take them.
  press_in_main_window() {
    local window
    window=$(main_window)
    [ -n "$window" ] && xdotool windowfocus --sync "$window" key --delay 50 "$@" 2>/dev/null
  }
  step() {
    local what=$1 effect=$2
    shift 2
    local attempt
    for attempt in 1 2 3 4 5; do
      press_in_main_window "$@" || true
      for _ in $(seq 30); do
        "$effect" && return 0
        sleep 0.1
      done
    done
    fail "no effect of $what"
  }

  dialog=
  dialog_shown() { dialog=$(window_of_program '^Netskim - Options$'); [ -n "$dialog" ]; }
  settings=$home/.config/Netskim/Netskim.ini
  proxy_stored() { grep -qx "Value=$port" "$settings" 2>/dev/null; }
  searched_through_proxy() { grep -q 'GET http://www.google.com/search?.*q=library' "$work/sites.log"; }
  viewer_loaded() {
    grep -q " $prefix/lib/\(.*/\)\?netskim/libnetskim_web_viewer.so$" "/proc/$program/maps"
  }
  # An OpenGL implementation mapped into the program: a vendor's GLX library or a DRI driver
  # (the GLX dispatcher alone comes with Qt's libraries and loads no driver).
  opengl_loaded() { grep -q 'libGLX_[a-z]\|/dri/' "/proc/$program/maps"; }
  # The browser's helper processes start once the viewer has made its view.
  view_made() { pgrep -P "$program" -f QtWebEngineProcess >/dev/null; }

  # What happens to the main window's native window, as the X server tells it: xev prints its
  # structure events (unmapped, destroyed, ...) and, as a mark that it listens and has printed
  # all that came before, the changes of a property of the test's own.
  structure_log=$work/structure.log
  marks=0
  watch_window() {
    xev -id "$1" -event structure -event property >"$structure_log" 2>&1 &
    watcher=$!
    mark_seen
  }
  mark_seen() {
    marks=$((marks + 1))
    wait_for "the window's events up to mark $marks" 10 mark_shows "$marks"
  }
  mark_shows() {
    xprop -id "$window" -f "_NETSKIM_TEST_MARK_$1" 32c -set "_NETSKIM_TEST_MARK_$1" 1 2>/dev/null
    grep -q "(_NETSKIM_TEST_MARK_$1)" "$structure_log"
  }

  # First run: View > Proxy, tick Enable Proxy, host and port, OK; then File > Exit.
  start_program
  wait_for "the main window" 30 main_window_shown
  step "View > Proxy" dialog_shown alt+v p
  xdotool windowfocus --sync "$dialog"
  xdotool key --delay 50 space Tab
  xdotool type --delay 20 127.0.0.1
  xdotool key --delay 50 Tab
  xdotool type --delay 20 "$port"
  xdotool key Return
  wait_for "the proxy in $settings" 10 proxy_stored
  step "File > Exit" stopped alt+f x
  wait "$program" || fail "the first run did not end cleanly"

  # Second run: a web search for "library", which only the proxy can answer; then the image
  # tab, the third, whose first showing loads the viewer's module.
  start_program
  wait_for "the main window of the second run" 30 main_window_shown
  step "a web search" searched_through_proxy ctrl+a l i b r a r y Return
  ! viewer_loaded || fail "the viewer's module was loaded before the image tab was shown"
  ! opengl_loaded || fail "OpenGL was loaded at start-up"
  window=$(main_window)
  watch_window "$window"
  # One Ctrl+Tab at a time, each waited for: whichever tab a lost key leaves in front, the
  # image tab comes within the five tabs, and no key goes past it unseen.
  for _ in 1 2 3 4 5 6; do
    press_in_main_window ctrl+Tab || true
    for _ in $(seq 30); do viewer_loaded && break; sleep 0.1; done
    viewer_loaded && break
  done
  viewer_loaded || fail "no effect of Ctrl+Tab: the image viewer was not loaded"
  wait_for "the image viewer's browser" 30 view_made
  mark_seen
  kill "$watcher" 2>/dev/null
  main_window_shown || fail "the program ended when the image tab was shown"
  [ "$(main_window)" = "$window" ] ||
    fail "the main window's X window changed from $window to $(main_window) when the image tab was shown"
  ! grep -E '^(UnmapNotify|DestroyNotify|ReparentNotify)' "$structure_log" ||
    fail "the main window's X window was unmapped or destroyed when the image tab was shown"
  ! opengl_loaded || fail "the image viewer loaded OpenGL, which it does not draw with"
  step "File > Exit" stopped alt+f x
  wait "$program" || fail "the second run did not end cleanly"

  # ---- Live search, a step of its own: a third run, in a home of its own (no proxy set), where
  # View > Live Search... is filled in through the keyboard with the fake instance's address; a
  # web search must then list the instance's results: Enter on the first opens its address,
  # which the desktop's opener hands to $BROWSER, here a script that writes it down. The
  # opener first on PATH passes the first on to the desktop's own and cannot open the second,
  # as xdg-open says where the desktop has no program for an address: the program tells so.
  if [ -s "$work/instance.port" ]; then
    home=$work/live-home
    settings=$home/.config/Netskim/Netskim.ini
    instance="http://127.0.0.1:$(cat "$work/instance.port")/searx/"
    export BROWSER=$work/browser
    live_dialog_shown() { dialog=$(window_of_program '^Netskim - Live Search$'); [ -n "$dialog" ]; }
    live_stored() { grep -qx "Value=$instance" "$settings" 2>/dev/null; }
    # The gateway reads the instance's second page once the first gave fewer than 30.
    instance_asked() { grep -qx 'fake-instance: general 2 library' "$work/instance.log"; }
    result_opened() { grep -qx 'http://live-result.test/1' "$home/opened" 2>/dev/null; }
    second_asked() { grep -qx 'asked http://live-result.test/2' "$home/opened" 2>/dev/null; }
    windows_named_netskim() {
      xdotool search --all --onlyvisible --pid "$program" --name '^Netskim$' 2>/dev/null |
        wc -l
    }
    # The message box, titled as the main window is, beside it.
    failure_told() { second_asked && [ "$(windows_named_netskim)" -ge 2 ]; }
    failure_closed() { [ "$(windows_named_netskim)" -eq 1 ]; }
    export PATH=$work/opener:$PATH
    start_program
    wait_for "the main window of the live run" 30 main_window_shown
    step "View > Live Search..." live_dialog_shown alt+v l
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 20 "$instance"
    xdotool key Return
    wait_for "the instance in $settings" 10 live_stored
    step "a live web search" instance_asked ctrl+a l i b r a r y Return
    # Back to the keyword box (turning the tabs round), on past the Search button to the list,
    # whose first row, current already, is selected by stepping off it and back.
    step "opening the first result" result_opened ctrl+Tab ctrl+shift+Tab Tab Tab Down Up Return
    main=$(main_window)
    step "opening the second result" failure_told Down Return
    box=$(xdotool search --all --onlyvisible --pid "$program" --name '^Netskim$' |
      grep -vx "$main" | head -n 1)
    [ -n "$box" ] || fail "no message box beside the main window"
    xdotool windowfocus --sync "$box" key Return
    wait_for "the failure's message box to close" 10 failure_closed
    step "File > Exit" stopped alt+f x
    wait "$program" || fail "the live run did not end cleanly"
  fi
  exit 0
fi

# ---- The install and the demo sites; then the two runs on a virtual display.
build=$1
demo_sites=$2
writable=${3:-}
for tool in Xvfb xauth xdotool xev xprop setpriv pgrep; do
  command -v "$tool" >/dev/null ||
    { echo "installed_program_test: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
sites=
instance_pid=
xvfb=
cleanup() {
  [ -n "$sites" ] && kill "$sites" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  [ -n "$instance_pid" ] && kill "$instance_pid" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Reached by the program's user; what lies inside belongs to the test.
chmod 755 "$work"
prefix=$work/prefix
home=$work/home
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
if [ "$(id -u)" -eq 0 ]; then chown -R nobody "$home"; fi

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "the install failed"
if [ "$writable" = writable ]; then
  if [ "$(id -u)" -eq 0 ]; then chown -R nobody "$prefix"; fi
else
  chmod -R a-w "$prefix"
fi
before=$(find "$prefix" -printf '%p %s %T@\n' | sort)

"$demo_sites" --port 0 --port-file "$work/port" --log >/dev/null 2>"$work/sites.log" &
sites=$!
wait_for "the demo sites' port" 10 test -s "$work/port"

# ---- Live search's part: the fake instance, a home of its own and the $BROWSER that writes
# down what it is given.
instance=$build/tests/support/fake-instance
if [ -x "$instance" ]; then
  "$instance" "$work/instance.port" >/dev/null 2>"$work/instance.log" &
  instance_pid=$!
  wait_for "the fake instance's port" 10 test -s "$work/instance.port"
  mkdir -p "$work/live-home/runtime"
  chmod 700 "$work/live-home/runtime"
  if [ "$(id -u)" -eq 0 ]; then chown -R nobody "$work/live-home"; fi
  printf '#!/bin/sh\necho "$1" >>"$HOME/opened"\n' >"$work/browser"
  chmod 755 "$work/browser"
  mkdir -p "$work/opener"
  { echo '#!/bin/sh'; echo "desktop=$(command -v xdg-open || echo "\$BROWSER")"; } \
    >"$work/opener/xdg-open"
  cat >>"$work/opener/xdg-open" <<'OPENER'
echo "asked $1" >>"$HOME/opened"
case "$1" in
  */1) exec "$desktop" "$1" ;;
esac
echo "xdg-open: no method available for opening '$1'" >&2
exit 3
OPENER
  chmod 755 "$work/opener/xdg-open"
fi

# An X server of the test's own on a display number it finds free itself (-displayfd), so that
# two tests started at once never share one, with a key that only this test holds. The server
# reads its keys at start, before its number is known, and takes any key its file holds; the
# clients look theirs up by the number. It never resets: a server resets when its last client
# leaves, and a program started at that moment, as the next run is, finds no display.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY=$work/Xauthority
: >"$XAUTHORITY"
xauth -q add :0 . "$cookie"
Xvfb -displayfd 3 -auth "$XAUTHORITY" -noreset -screen 0 1024x768x24 -nolisten tcp \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for "the X server's display number" 20 grep -q '^[0-9]' "$work/display"
export DISPLAY=:$(tr -dc 0-9 <"$work/display")
xauth -q add "$DISPLAY" . "$cookie"
bash "$0" --on-display "$work" "$(cat "$work/port")" || exit 1

# Kept where the user's own directories are, and nothing written beside the program.
grep -qx 'Value=on' "$home/.config/Netskim/Netskim.ini" || fail "the proxy switch was not stored"
[ -s "$home/.cache/Netskim/blank.html" ] || fail "the blank page is not in the user's cache directory"
[ "$(find "$prefix" -printf '%p %s %T@\n' | sort)" = "$before" ] || fail "the prefix was written to"
echo "installed_program_test: the installed program kept its proxy settings across a restart" \
  "and loaded its image viewer"
[ -s "$work/instance.port" ] &&
  echo "installed_program_test: live search turned on by keyboard listed the instance's results"
