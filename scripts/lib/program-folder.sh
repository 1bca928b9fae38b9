# Shared by scripts/demo and scripts/live: a loopback server that reports its port in a file,
# and a folder holding a copy of the program whose proxy settings point at that server.
# Sourced, not run; expects `set -euo pipefail` and the tree's top as the working directory.

# start_reporting_server NAME PORT_FILE COMMAND...: starts COMMAND (which writes its port to
# PORT_FILE) in the background, stops it when the calling script ends, and sets
# `server_pid` and `server_port` once the port is known.
start_reporting_server() {
  local name=$1 port_file=$2
  shift 2
  rm -f "$port_file"
  "$@" >/dev/null 3>&- &
  server_pid=$!
  # The server goes when the script goes, however it ends.
  trap 'kill "$server_pid" 2>/dev/null || true; rm -f "'"$port_file"'"' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  for _ in $(seq 100); do
    [ -s "$port_file" ] && break
    kill -0 "$server_pid" 2>/dev/null || { echo "$name did not start" >&2; exit 1; }
    sleep 0.1
  done
  [ -s "$port_file" ] || { echo "$name did not report its port" >&2; exit 1; }
  server_port=$(cat "$port_file")
}

# write_proxy_settings FOLDER PORT: the program reads its proxy settings from Netskim.ini beside
# its executable, as it may write to its folder.
write_proxy_settings() {
  printf '[ProxySwitch]\nValue=on\n[ProxyHost]\nValue=127.0.0.1\n[ProxyPort]\nValue=%s\n' \
    "$2" > "$1/Netskim.ini"
}

# copy_program BUILD FOLDER: the program, its help page (where F1 finds it) and the image
# viewer's module (loaded from beside the program when the image tab is first shown). Removed
# first: copying over a program that is still running fails.
copy_program() {
  local build=$1 folder=$2
  rm -f "$folder/netskim" "$folder/libnetskim_web_viewer.so"
  cp "$build"/app/netskim "$folder/netskim"
  cp "$build"/app/libnetskim_web_viewer.so "$folder/libnetskim_web_viewer.so"
  mkdir -p "$folder/help"
  cp "$build"/app/help/index.html "$folder/help/index.html"
}

# run_program FOLDER [COMMAND]: starts the program in FOLDER (or COMMAND there in its place),
# under xvfb-run when there is no display.
run_program() {
  local folder=$1 command=${2:-}
  # The embedded viewer refuses to start as root unless its sandbox is off.
  if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
  cd "$folder"
  if [ -n "$command" ]; then
    bash -c "$command" 3>&-
  elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "no display found; running Netskim under xvfb-run, so its window is not visible" >&2
    xvfb-run -a ./netskim 3>&-
  else
    ./netskim 3>&-
  fi
}
