#!/usr/bin/env bash
# Takes the screenshots of the territory search drop-down and of the printer
# set-up dialog (in Czech) under Xvfb into docs/.
# Needs a build (scripts/build.sh) and xvfb-run, xdotool and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ "${1:-}" = "--inside-xvfb" ]; then
  folder=$2
  cd "$folder"
  ./zemlar & pid=$!
  sleep 3
  # The warnings that no logo is set: the main window's, then each covers report's.
  for _ in 1 2 3; do xdotool key Return; sleep 1; done
  # The territory field has the focus: part of a name, without diacritics.
  xdotool type --delay 80 "pribr"
  sleep 0.8
  import -window root -crop 420x400+495+150 "$root/docs/territory-search.png"
  # Pick the second offer, then fill in the rest of the ZPMZ and print it.
  xdotool key Down Down Return; sleep 0.5
  xdotool type --delay 40 "00123"
  xdotool type --delay 40 "257"; xdotool key Return
  xdotool type --delay 40 "Ing. Jan Novák"; xdotool key Tab Tab
  xdotool type --delay 40 "rozdělení pozemku"; xdotool key Return
  xdotool type --delay 40 "88"; xdotool key Return
  xdotool type --delay 40 "3.2.2014"; xdotool key Tab Tab
  xdotool type --delay 40 "1234/5"
  xdotool key shift+Tab shift+Tab Return space
  sleep 2
  # The preview covers the screen; "Nastavení tiskárny" is the second button.
  xdotool mousemove 135 16 click 1
  sleep 2
  xdotool mousemove 480 427 click 1   # "Nastavení >>": copies, orientation, pages
  sleep 1
  import -window root -crop 860x645+0+0 "$root/docs/printer-setup.png"
  kill "$pid"
  exit 0
fi

folder=$(mktemp -d)
cp -r build/zemlar/. "$folder/"
rm -f "$folder/zr.ini"
printf '[Nastaveni]\r\nKraj=Středočeský kraj\r\nROK=2014\r\n' |
  iconv -f UTF-8 -t CP1250 > "$folder/zr.ini"
mkdir -p docs
LANG=C.UTF-8 xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" --inside-xvfb "$folder"
rm -rf "$folder"
