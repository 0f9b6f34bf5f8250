#!/usr/bin/env bash
# Takes the screenshots in docs/ from the real windows of the desktop program, under a virtual X
# server: the main window after a run of examples/teste.net, the analysis dialog asked for by a
# netlist without a command line, the instructions, once the plotter draws, the table
# selection and the graph of teste.tab, and the system window on an RC and a diode circuit.
#
#   tools/screenshots.sh [BUILD_FOLDER]     (default: build; the program is BUILD_FOLDER/tranzel)
#
# Installs what it needs from Debian's packages when missing (as `make deps` does), runs the
# program in examples/, drives it with synthetic keys and clicks, and stops everything it started.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$source_dir/$build ;; esac
program=$build/tranzel
docs=$source_dir/docs

packages="xvfb xdotool imagemagick x11-utils"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Instalando:$missing"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y $missing
fi
[ -x "$program" ] || { echo "screenshots.sh: $program não existe; rode make build antes" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
tranzel_pid=""
# The run of teste.net writes examples/teste.tab; a table that was not there before goes again.
table=$source_dir/examples/teste.tab
[ -e "$table" ] && keep_table=1 || keep_table=0
stop() {
  if [ -n "$tranzel_pid" ] && kill -0 "$tranzel_pid" 2>/dev/null; then kill "$tranzel_pid"; fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid"; fi
  wait 2>/dev/null || true
  rm -rf "$work"
  [ "$keep_table" -eq 1 ] || rm -f "$table"
}
trap stop EXIT

# The server picks a free display number and writes it to the file on descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "screenshots.sh: o Xvfb não iniciou" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# The id of the visible window whose title matches the pattern, waiting for it to appear.
window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "screenshots.sh: janela '$1' não apareceu" >&2; return 1; }
  echo "$id"
}

# Gives the window the keyboard (there is no window manager to do it) and types the keys.
keys() {
  local id=$1
  shift
  xdotool mousemove --window "$id" 10 10 windowfocus "$id"
  sleep 0.2
  xdotool key --delay 50 "$@"
}

click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

capture() {
  sleep 0.5  # the window paints after it appears
  import -window "$1" "$2"
  case $2 in "$docs"/*) echo "docs/${2#"$docs"/}" ;; esac
}

cat >"$work/sem_comando.net" <<'NETLIST'
Circuito RC sem linha de comando: os parâmetros vêm do diálogo Análise
V1 entrada 0 PULSE (0 1 0 1e-6 1e-6 20e-6 50e-6 2)
R1 entrada saida 1000
C1 saida 0 10e-9
NETLIST

cd "$source_dir/examples"
"$program" >"$work/tranzel.log" 2>&1 &
tranzel_pid=$!

main=$(window '^Tranzel$')
keys "$main" F5
capture "$main" "$docs/main-window.png"

# Abrir on the netlist without a command line: the run shows the dialog and waits.
keys "$main" ctrl+o
chooser=$(window '^Abrir$')
keys "$chooser" ctrl+a
xdotool type --delay 10 "$work/sem_comando.net"
xdotool key Return
dialog=$(window '^An.*lise$')
capture "$dialog" "$docs/analysis-dialog.png"
click "$dialog" 245 180  # Aplicar

keys "$main" F1
capture "$(window '^Instru')" "$docs/instructions.png"

# The plotter: teste.tab, written by the first run, column 2 against column 1.
keys "$main" ctrl+g
tables=$(window 'tabelas')
click "$tables" 200 200
keys "$tables" ctrl+End Return
xdotool type --delay 10 "teste.tab 1 2"
capture "$tables" "$work/table-selection.png"
click "$tables" 524 332  # Plotar
if graph=$(window '^Gr.*fico$'); then
  cp "$work/table-selection.png" "$docs/table-selection.png"
  echo "docs/table-selection.png"
  capture "$graph" "$docs/graph.png"
else
  echo "screenshots.sh: o gráfico não apareceu; sem docs/table-selection.png e docs/graph.png"
fi

keys "$main" ctrl+q
for _ in $(seq 50); do kill -0 "$tranzel_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$tranzel_pid" 2>/dev/null && { echo "screenshots.sh: Ctrl+Q não terminou o programa" >&2; exit 1; }
status=0
wait "$tranzel_pid" || status=$?
tranzel_pid=""
if [ "$status" -ne 0 ]; then
  echo "screenshots.sh: o programa terminou com status $status:" >&2
  cat "$work/tranzel.log" >&2
  exit 1
fi

# The system window, until the main window opens it: its own test drives it on this display, an
# RC circuit at point 2 and a diode circuit at an iteration of point 30.
QT_QPA_PLATFORM=xcb TRANZEL_SCREENSHOTS="$docs" "$build/tst_system_window" screenshots \
  -platform xcb >"$work/system.log" 2>&1 || { cat "$work/system.log" >&2; exit 1; }
echo "docs/system-rc.png"
echo "docs/system-diode.png"
