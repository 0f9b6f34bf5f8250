#!/usr/bin/env bash
# Takes the screenshots in docs/ from the real windows of the desktop program, under a virtual X
# server: the main window after a run of examples/teste.net, a long run in progress with its
# status bar, the analysis dialog asked for by a netlist without a command line, the overlay of
# Comparar métodos on the LC tank, the operating point of examples/bias_bjt.net in the log and
# the transfer curve of examples/inverter_vtc.net, the Bode plots of examples/bjt_amp_ac.net and
# examples/rlc_bandpass_ac.net (the latter with the Medidas window), the instructions,
# and, once the plotter draws, the table selection, the graph of teste.tab, that graph with two
# curves, both cursors and the Medidas window, and the same two curves in the light theme; the
# netlist editor beside the main window, a mistake of a new netlist marked in its margin after F5,
# and the tooltip of a line of the bipolar amplifier; the system window on an RC and a diode
# circuit and at a frequency of an RC's frequency response; and the picture tranzel-plot renders
# for a report.
#
#   tools/screenshots.sh [BUILD_FOLDER]     (default: build; the program is BUILD_FOLDER/tranzel)
#
# Installs what it needs from Debian's packages when missing (as `make deps` does), runs the
# program in examples/ with settings of its own (a folder that goes at the end: the user's are
# neither read nor changed), drives it with synthetic keys and clicks, and stops everything it
# started.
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
# The windows' places, the theme and the lists of an earlier session would change the pictures.
export XDG_CONFIG_HOME="$work/config"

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

# Types the keys into the window with the pointer left where it is.
keys_here() {
  local id=$1
  shift
  xdotool windowfocus "$id"
  sleep 0.2
  xdotool key --delay 50 "$@"
}

# One picture of two windows, the second below the first, each taken alone.
both() {
  sleep 0.5
  import -window "$1" "$work/first.png"
  import -window "$2" "$work/second.png"
  convert "$work/first.png" "$work/second.png" -background '#808080' -gravity West -append \
    +repage "$3"
  case $3 in "$docs"/*) echo "docs/${3#"$docs"/}" ;; esac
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

# A chain of 60 CMOS inverters over 100 000 points: a run long enough to be seen going.
{
  echo "Cadeia de 60 inversores CMOS"
  echo "Vdd vdd 0 DC 5"
  echo "Vin n0 0 PULSE (0 5 1e-09 2e-10 2e-10 9.8e-09 2e-08 5)"
  for i in $(seq 60); do
    echo "Mn$i n$i n$((i - 1)) 0 0 NMOS L=1e-06 W=2e-06 0.0001 1 0.01"
    echo "Mp$i n$i n$((i - 1)) vdd vdd PMOS L=1e-06 W=2e-06 0.0001 1 0.01"
  done
  echo ".TRAN 1e-07 1e-12 TRAP 1"
} >"$work/cadeia.net"

cd "$source_dir/examples"
"$program" >"$work/tranzel.log" 2>&1 &
tranzel_pid=$!

main=$(window '^Tranzel$')
keys "$main" F5
capture "$main" "$docs/main-window.png"

keys "$main" ctrl+o
chooser=$(window '^Abrir')
keys "$chooser" ctrl+a
xdotool type --delay 10 "$work/cadeia.net"
xdotool key Return
sleep 3
capture "$main" "$docs/run-in-progress.png"
keys "$main" Escape
sleep 1

# Abrir on the netlist without a command line: the run shows the dialog and waits.
keys "$main" ctrl+o
chooser=$(window '^Abrir')
keys "$chooser" ctrl+a
xdotool type --delay 10 "$work/sem_comando.net"
xdotool key Return
dialog=$(window '^An.*lise$')
capture "$dialog" "$docs/analysis-dialog.png"
click "$dialog" 245 180  # Aplicar

keys "$main" F1
capture "$(window '^Instru')" "$docs/instructions.png"

# The plotter: teste.tab, column 2 against column 1, the line the first run put in the empty
# list. The table selection reads relative names in the last netlist's folder, so teste.net is
# opened again first.
keys "$main" ctrl+o
chooser=$(window '^Abrir')
keys "$chooser" ctrl+a
xdotool type --delay 10 "$source_dir/examples/teste.net"
xdotool key Return
sleep 1
keys "$main" ctrl+g
tables=$(window 'tabelas')
click "$tables" 200 200
capture "$tables" "$work/table-selection.png"
click "$tables" 524 332  # Plotar
if graph=$(window '^Gr.*fico$'); then
  cp "$work/table-selection.png" "$docs/table-selection.png"
  echo "docs/table-selection.png"
  capture "$graph" "$docs/graph.png"

  # The collector's voltage too, both cursors a period of the input pulse apart (columns 30 and
  # 338 of the window are t = 0.5 µs and 10.5 µs of 0..20 µs), and the Medidas window below the
  # graph.
  xdotool windowraise "$tables"  # the graph may stand over it
  click "$tables" 200 200
  keys_here "$tables" ctrl+End Return
  xdotool type --delay 10 "teste.tab 1 5"
  click "$tables" 524 332  # Plotar
  sleep 0.5
  xdotool mousemove --window "$graph" 30 200
  keys_here "$graph" 1
  xdotool mousemove --window "$graph" 338 200
  keys_here "$graph" 2 m
  medidas=$(window '^Medidas$')
  sleep 0.5
  both "$graph" "$medidas" "$docs/graph-cursors-measurements.png"

  # The same graph in the light theme (Opções, the graph's only menu, then Fundo claro), its
  # cursors gone; then back to the dark one.
  xdotool windowraise "$graph"
  keys_here "$graph" 0
  click "$graph" 20 8  # Opções
  sleep 0.3
  xdotool key --delay 100 Down Return
  capture "$graph" "$docs/graph-light.png"
  click "$graph" 20 8
  sleep 0.3
  xdotool key --delay 100 Down Return
else
  echo "screenshots.sh: o gráfico não apareceu; sem docs/table-selection.png e docs/graph.png"
fi

# The inverter's transfer curve, which its .DC sweep plots at its end (a copy, so that its table
# stays out of examples/).
cp "$source_dir/examples/bias_bjt.net" "$source_dir/examples/inverter_vtc.net" "$work/"
[ -n "${graph:-}" ] && keys_here "$graph" 0  # the cursors of the pictures before go
keys "$main" ctrl+o
chooser=$(window '^Abrir')
keys "$chooser" ctrl+a
xdotool type --delay 10 "$work/inverter_vtc.net"
xdotool key Return
sleep 2
if graph=$(window '^Gr.*fico$'); then
  capture "$graph" "$docs/inverter-vtc.png"
fi

# The frequency responses: Opções → Resposta em frequência on the amplifier plots its output's
# magnitude against f on a logarithmic axis; the band-pass filter's with Medidas below it, which
# gives the band's −3 dB frequencies (copies, so that their tables stay out of examples/).
cp "$source_dir/examples/bjt_amp_ac.net" "$source_dir/examples/rlc_bandpass_ac.net" "$work/"
[ -n "${graph:-}" ] && keys_here "$graph" 0
keys "$main" ctrl+o
chooser=$(window '^Abrir')
keys "$chooser" ctrl+a
xdotool type --delay 10 "$work/bjt_amp_ac.net"
xdotool key Return
sleep 3
if graph=$(window '^Gr.*fico$'); then
  capture "$graph" "$docs/bode-plot.png"
fi
keys "$main" ctrl+o
chooser=$(window '^Abrir')
keys "$chooser" ctrl+a
xdotool type --delay 10 "$work/rlc_bandpass_ac.net"
xdotool key Return
sleep 3
if graph=$(window '^Gr.*fico$'); then
  keys "$graph" m
  medidas=$(window '^Medidas$')
  # Wide enough for the columns of the frequency response, at its end.
  xdotool windowsize "$medidas" 1000 150
  sleep 0.5
  both "$graph" "$medidas" "$docs/bode-bandpass-measurements.png"
  xdotool windowunmap "$medidas"
fi

# The netlist editor: Novo netlist with a mistake typed into the resistor's line (4k7), then
# F5, which asks for a name and runs; the error is marked in the margin, the pointer resting on
# the mark shows its message. The main window and the editor side by side, taken from the screen
# (the tooltip is a window of its own).
# The area of the screen two windows cover, as import's -crop geometry.
area() {
  local x1 y1 x2 y2
  eval "$(xdotool getwindowgeometry --shell "$1")"
  x1=$X y1=$Y x2=$((X + WIDTH)) y2=$((Y + HEIGHT))
  eval "$(xdotool getwindowgeometry --shell "$2")"
  [ "$X" -lt "$x1" ] && x1=$X
  [ "$Y" -lt "$y1" ] && y1=$Y
  [ $((X + WIDTH)) -gt "$x2" ] && x2=$((X + WIDTH))
  [ $((Y + HEIGHT)) -gt "$y2" ] && y2=$((Y + HEIGHT))
  echo "$((x2 - x1))x$((y2 - y1))+$x1+$y1"
}
# Rests the pointer at a point of a window until its tooltip shows, then takes the area.
hover() {  # window x y area output
  xdotool windowfocus "$1"
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.2
  xdotool mousemove --window "$1" $(($2 + 1)) $(($3 + 1))
  sleep 1.5
  import -window root -crop "$4" +repage "$5"
  echo "docs/${5#"$docs"/}"
}
keys "$main" ctrl+n
editor=$(window 'Editor de netlist$')
# The other windows out of the picture, beyond the screen's right edge, until it is taken.
moved=""
for id in $(xdotool search --onlyvisible --name '.'); do
  [ "$id" = "$main" ] || [ "$id" = "$editor" ] && continue
  eval "$(xdotool getwindowgeometry --shell "$id")"
  moved="$moved $id:$X:$Y"
  xdotool windowmove "$id" 1400 0
done
xdotool windowmove "$main" 0 0 windowmove "$editor" 692 0 windowsize "$editor" 588 600
xdotool windowraise "$main" windowraise "$editor"
sleep 0.5
keys "$editor" ctrl+Home Down Down Down End BackSpace BackSpace
xdotool type --delay 30 "4k7"
xdotool key F5
saver=$(window '^Salvar netlist')
keys "$saver" ctrl+a
xdotool type --delay 10 "$work/rc.net"
xdotool key Return
sleep 2
# Line 4's mark, below the menu bar and three lines.
hover "$editor" 8 82 "$(area "$main" "$editor")" "$docs/editor-error.png"

# The bipolar amplifier (a copy: its table stays out of examples/) in the editor, the pointer
# resting on the transistor's line; the editor wide enough for the tooltip of its reading.
cp "$source_dir/examples/bjt_amp.net" "$work/bjt_amp.net"
keys "$main" ctrl+o
chooser=$(window '^Abrir')
keys "$chooser" ctrl+a
xdotool type --delay 10 "$work/bjt_amp.net"
xdotool key Return
sleep 2
xdotool windowmove "$main" 1400 0 windowmove "$editor" 0 0 windowsize "$editor" 760 420
xdotool windowraise "$editor"
sleep 0.5
hover "$editor" 120 200 "$(area "$editor" "$editor")" "$docs/editor-hover.png"
xdotool windowmove "$main" 0 0 windowmove "$editor" 692 0
for place in $moved; do
  IFS=: read -r id x y <<<"$place"
  xdotool windowmove "$id" "$x" "$y"
done

# Comparar métodos on the LC tank (a copy, so that its tables stay out of examples/): the four
# methods' v(a) overlaid, TRAP holding the amplitude and BE damping it.
cp "$source_dir/examples/lc_tank.net" "$work/lc_tank.net"
[ -n "${graph:-}" ] && keys_here "$graph" 0  # the cursors of the picture before go
keys "$main" ctrl+o
chooser=$(window '^Abrir')
keys "$chooser" ctrl+a
xdotool type --delay 10 "$work/lc_tank.net"
xdotool key Return
sleep 1
xdotool windowraise "$main"  # the graph stands over its menu bar
sleep 0.3
click "$main" 90 8  # Opções
sleep 0.3
# Gráfico, Reanalisar, Ponto de operação, Resposta em frequência, Comparar métodos:
xdotool key --delay 100 Down Down Down Down Down Return
# The variable to compare, the first node voltage no source fixes offered: v(a).
variable=$(window '^Comparar m')
keys_here "$variable" Return
sleep 3
if graph=$(window '^Gr.*fico$'); then
  capture "$graph" "$docs/comparison-lc.png"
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

# The operating point of the bias example in the log, from a start that names the netlist as
# written (the file dialog would name it with its whole path).
(cd "$work" && exec "$program" bias_bjt.net) >"$work/tranzel-op.log" 2>&1 &
tranzel_pid=$!
main=$(window '^Tranzel')
sleep 1
capture "$main" "$docs/operating-point.png"
keys "$main" ctrl+q
for _ in $(seq 50); do kill -0 "$tranzel_pid" 2>/dev/null || break; sleep 0.1; done
wait "$tranzel_pid" || { cat "$work/tranzel-op.log" >&2; exit 1; }
tranzel_pid=""

# The system window, until the main window opens it: its own test drives it on this display, an
# RC circuit at point 2, a diode circuit at an iteration of point 30 and an RC's frequency
# response at 1 kHz.
QT_QPA_PLATFORM=xcb TRANZEL_SCREENSHOTS="$docs" "$build/tst_system_window" screenshots \
  -platform xcb >"$work/system.log" 2>&1 || { cat "$work/system.log" >&2; exit 1; }
echo "docs/system-rc.png"
echo "docs/system-diode.png"
echo "docs/system-ac.png"

# The picture for a report, as tranzel-plot renders it: the input and the collector of teste.net
# on white, 1200 x 800.
(cd "$work" && cp "$source_dir/examples/teste.net" . && "$build/tranzel-batch" teste.net >/dev/null &&
  printf 'teste.tab 1 2\nteste.tab 1 5\n' >teste.lst &&
  QT_QPA_PLATFORM=offscreen "$build/tranzel-plot" --claro --tamanho 1200x800 teste.lst \
    "$docs/graph-example.png" >/dev/null 2>&1) ||
  { echo "screenshots.sh: tranzel-plot não desenhou docs/graph-example.png" >&2; exit 1; }
echo "docs/graph-example.png"
