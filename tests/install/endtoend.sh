#!/usr/bin/env bash
# Installs the built program into a temporary prefix and runs it as a user
# would: the installed executable under a real X server with a window manager,
# as an unprivileged user, saving a job and closing the window through the
# window manager. Then checks where the settings and the job landed and that
# nothing else changed.
#   endtoend.sh installed BUILD_DIR   the program folder is read-only: the
#                                     user's files go to the user's data folder
#   endtoend.sh portable BUILD_DIR    a writable copy of the program folder:
#                                     the user's files land beside the executable
set -euo pipefail

mode=$1
build=$(cd "$2" && pwd)
case "$mode" in installed | portable) ;; *) echo "unknown mode $mode" >&2; exit 2 ;; esac

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb openbox xdotool setpriv; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

# Under /tmp, so that the unprivileged user can reach it whatever TMPDIR says.
work=$(mktemp -d /tmp/zemlar-endtoend.XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }

# Who runs the program: never root, so permissions mean what they mean for a
# surveyor. As root the user "nobody" stands in; otherwise the caller does.
runner=()
if [ "$(id -u)" -eq 0 ]; then
  runner=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
  owner=nobody
else
  owner=$(id -un)
fi
home=$work/home
mkdir -p "$home"
chown "$owner" "$home"

# What ships: the region lists and pick lists, in share/zemlar once installed.
shipped=$work/prefix/share/zemlar
if [ "$mode" = installed ]; then
  program=$shipped
  start=$work/prefix/bin/zemlar
  [ -x "$start" ] && [ ! -L "$start" ] || fail "bin/zemlar is not the program"
  # An installation belongs to root; a caller who is not root can only take
  # the write permission away.
  [ "$(id -u)" -eq 0 ] || chmod -R a-w "$program"
  user=$home/.local/share/Zemlar
else
  # Unpacked as from an archive: the executable with the shipped data beside it.
  program=$work/portable
  cp -r "$shipped" "$program"
  cp "$work/prefix/bin/zemlar" "$program/zemlar"
  chown -R "$owner" "$program"
  start=$program/zemlar
  user=$program
fi

snapshot() { (cd "$1" && find . -printf '%p %y %m %s\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
snapshot "$program" >"$work/before"

# A private X server on a free display, and a window manager on it.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -ac >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")
HOME=$work openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

# The program gets a clean environment, as from a menu.
"${runner[@]}" env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" LANG=C.UTF-8 \
  QT_QPA_PLATFORM=xcb "$start" >"$work/zemlar.log" 2>&1 &
zemlar=$!
pids+=("$zemlar")

# The main window is the program's visible window of its fixed size. The first
# start has no logo yet: its warning comes before the main window, and Enter
# answers it.
window=
for _ in $(seq 150); do
  for id in $(xdotool search --onlyvisible --pid "$zemlar" --name . 2>/dev/null); do
    if xdotool getwindowgeometry "$id" 2>/dev/null | grep -q 'Geometry: 1018x633'; then
      window=$id
    else
      xdotool windowactivate --sync "$id" key --clearmodifiers Return 2>/dev/null || true
    fi
  done
  [ -n "$window" ] && break
  kill -0 "$zemlar" 2>/dev/null || { cat "$work/zemlar.log" >&2; fail "the program ended at start"; }
  sleep 0.2
done
[ -n "$window" ] || { cat "$work/zemlar.log" >&2; fail "no main window appeared"; }

# A job: the focus is in the territory box; Enter and five record digits lead
# on to the GP number; then "Uložit".
xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers Return
xdotool type --delay 30 "00123257"
xdotool mousemove --window "$window" 300 598 click 1
for _ in $(seq 50); do [ -e "$user/Ulozene/257.zpm" ] && break; sleep 0.1; done
[ -e "$user/Ulozene/257.zpm" ] || fail "the job was not saved into $user/Ulozene"

# Close through the window manager, as the title bar's close button does.
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
for _ in $(seq 100); do kill -0 "$zemlar" 2>/dev/null || break; sleep 0.1; done
kill -0 "$zemlar" 2>/dev/null && fail "the program did not end after the close request"
status=0
wait "$zemlar" || status=$?
[ "$status" -eq 0 ] || { cat "$work/zemlar.log" >&2; fail "the program ended with status $status"; }

# What the user owns is in the user folder.
ini=$user/zr.ini
[ -f "$ini" ] || fail "no zr.ini in $user"
grep -q $'^ZRS=' "$ini" || fail "zr.ini lacks the version written at close"
grep -q $'^Pamatovat=ANO\r$' "$ini" || fail "zr.ini lacks the options written at close"
grep -qF "Posledni=$user/Ulozene/257.zpm" "$ini" || fail "\"Posledni\" does not name the saved job: $(grep Posledni "$ini")"
grep -q $'^257\r$' "$user/Ulozene/257.zpm" || fail "the job file lacks its GP number"
grep -q $'^00123\r$' "$user/Ulozene/257.zpm" && fail "the record number was stored as one field"
for list in duvod/duvod.txt zameril/zameril.txt; do
  cmp -s "$user/$list" "$shipped/$list" || fail "$list is not the shipped list in $user"
done

# A job opened from outside, the desktop's way: the installed job type and
# menu entry lead a "gio open" of a job file (what a double-click in the file
# manager does) to Zemlar, which opens it and remembers it as the last job.
if [ "$mode" = installed ]; then
  update-mime-database "$work/prefix/share/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
  update-desktop-database "$work/prefix/share/applications" || fail "update-desktop-database failed"
  mkdir -p "$home/Dokumenty"
  cp "$user/Ulozene/257.zpm" "$home/Dokumenty/zakazka 258.zpm"
  chown -R "$owner" "$home/Dokumenty"
  desktop=(env -i HOME="$home" PATH="$work/prefix/bin:/usr/bin:/bin" DISPLAY="$DISPLAY" LANG=C.UTF-8
    QT_QPA_PLATFORM=xcb XDG_DATA_DIRS="$work/prefix/share:/usr/share" XDG_DATA_HOME="$home/.local/share")
  type=$("${runner[@]}" "${desktop[@]}" gio info -a standard::content-type "$home/Dokumenty/zakazka 258.zpm" |
    sed -n 's/.*standard::content-type: //p')
  [ "$type" = application/x-zemlar-job ] || fail "a job file is of type \"$type\", not the job type"
  "${runner[@]}" "${desktop[@]}" gio open "$home/Dokumenty/zakazka 258.zpm" >"$work/gio.log" 2>&1 ||
    { cat "$work/gio.log" >&2; fail "gio open failed"; }
  for _ in $(seq 150); do
    grep -qF "Posledni=$home/Dokumenty/zakazka 258.zpm" "$ini" && break
    sleep 0.2
  done
  grep -qF "Posledni=$home/Dokumenty/zakazka 258.zpm" "$ini" ||
    fail "the job opened from outside was not opened: $(grep Posledni "$ini")"
  opened=$(pgrep -u "$owner" -x zemlar | head -n1)
  [ -n "$opened" ] || fail "no program runs after gio open"
  # Opened, not changed: closing asks nothing.
  for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --pid "$opened" --name 'zakazka 258' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || fail "the title does not name the opened job"
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
  for _ in $(seq 100); do kill -0 "$opened" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$opened" 2>/dev/null && fail "the program did not end after closing the opened job"
  rm -rf "$home/Dokumenty"
fi

snapshot "$program" >"$work/after"
if [ "$mode" = installed ]; then
  diff "$work/before" "$work/after" >&2 || fail "the program folder changed"
  [ ! -e "$program/zr.ini" ] || fail "zr.ini was written into the program folder"
else
  # Only the settings and the saved job are new; the shipped files are as they were.
  names() { (cd "$1" && find . -printf '%p %y\n' | sort); }
  added=$(comm -13 <(names "$shipped") <(names "$program"))
  removed=$(comm -23 <(names "$shipped") <(names "$program"))
  expected=$'./Ulozene d\n./Ulozene/257.zpm f\n./zemlar f\n./zr.ini f'
  [ "$added" = "$expected" ] || fail "unexpected new files beside the executable:"$'\n'"$added"
  [ -z "$removed" ] || fail "files went missing:"$'\n'"$removed"
  for file in $(cd "$shipped" && find . -type f); do
    cmp -s "$shipped/$file" "$program/$file" || fail "$file changed"
  done
  [ ! -e "$home/.local/share/Zemlar" ] || fail "a portable program made a user data folder"
fi
echo "PASS: $mode"
