#!/usr/bin/env bash
# What an install puts on the system: the program, the standalone gateway (which runs), its
# image viewer module, its help page, its desktop entry, icons and AppStream metadata where the
# desktop looks for them, the entry and the metadata valid by Debian's own tools and naming each
# other, the program and the icon as installed. The program itself does not link the embedded browser; only the module does.
#
#   installed_files_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
id=net.netskim.Netskim

fail() { echo "installed_files_test: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "the install failed"

[ -x "$prefix/bin/netskim" ] || fail "bin/netskim is not installed"
[ -x "$prefix/bin/netskim-gateway" ] || fail "bin/netskim-gateway is not installed"
gateway_help=$("$prefix/bin/netskim-gateway" --help) || fail "netskim-gateway --help failed"
grep -q "INSTANCE-URL" <<<"$gateway_help" || fail "netskim-gateway --help does not name its use"
module=$(find "$prefix/lib" -path '*/netskim/libnetskim_web_viewer.so' 2>/dev/null)
[ -n "$module" ] || fail "lib/netskim/libnetskim_web_viewer.so is not installed"
# Read whole first: grep -q would stop reading early, and pipefail would count ldd's broken pipe.
module_links=$(ldd "$module")
program_links=$(ldd "$prefix/bin/netskim")
grep -q libQt6WebEngineCore <<<"$module_links" ||
  fail "${module#"$prefix"/} does not link the embedded browser"
! grep -qi webengine <<<"$program_links" || fail "bin/netskim links the embedded browser"
cmp -s "$source/app/help/index.html" "$prefix/share/netskim/help/index.html" ||
  fail "share/netskim/help/index.html is not the help page"
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
for file in "$desktop" "$metainfo" "$prefix/share/icons/hicolor/32x32/apps/$id.png" \
            "$prefix/share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -s "$file" ] || fail "${file#"$prefix"/} is not installed"
done

desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$metainfo" || fail "the AppStream metadata is not valid"

# The entry starts the installed program and shows the installed icon; the metadata names the
# entry and the program.
grep -qx "Exec=netskim" "$desktop" || fail "the desktop entry does not start netskim"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not show the icon $id"
grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not name the desktop entry"
grep -q "<binary>netskim</binary>" "$metainfo" || fail "the metadata does not name the program"
# Each of the entry's actions opens the program with its tab in front.
for tab in images downloads files page; do
  grep -qx "Exec=netskim --tab $tab" "$desktop" || fail "the desktop entry has no action for $tab"
done

# The command line, told without a display: --help names the search from outside, and an
# option it does not know is told on stderr with exit code 2.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/netskim" --help) || fail "netskim --help failed"
grep -q -- "--tab page ADDRESS" <<<"$help" || fail "netskim --help does not tell --tab"
status=0
wrong=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/netskim" --frobnicate 2>&1 >/dev/null) ||
  status=$?
[ "$status" -eq 2 ] || fail "netskim --frobnicate ended with $status, not 2"
grep -q "unknown option '--frobnicate'" <<<"$wrong" || fail "netskim --frobnicate said: $wrong"
echo "installed_files_test: the install holds the program, the gateway, its viewer module, help," \
  "entry, icons and metadata"
