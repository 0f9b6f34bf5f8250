# tranzel-plot: Plotar's log and the scale edits on standard output, the PNG and its size, the
# exit status, and the graph of a run of the example netlist, all with no display.
set -euo pipefail
plot="$TRANZEL_BUILD/tranzel-plot"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$TRANZEL_SOURCE"/tests/fixtures/plot/*.tab "$work"
cd "$work"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY

fail() {
  echo "FALHOU: $*" >&2
  exit 1
}

# Width and height of a PNG file, from its header.
png_size() {
  local bytes
  read -r -a bytes < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]))x$(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))"
}

echo "rc.tab 1 3" > rc.lst
out=$("$plot" rc.lst rc.png 2>/dev/null) || fail "rc.lst: status $?"
expected='Tabela 1: Arquivo: rc.tab; Col1: 1; Col2: 3
Lendo arquivo rc.tab
Colunas: t a b c
Tabela 1: t x b
Linha 3 ignorada
A tabela 1, rc.tab, tem 2 linhas e 1 colunas
Escalas: 0 1e-07 0 0.05'
[ "$out" = "$expected" ] || fail "rc.lst: saída
$out"
[ "$(png_size rc.png)" = "688x427" ] || fail "tamanho padrão: $(png_size rc.png)"

out=$("$plot" --auto --escalas -2 zz 1e-3 "" --size 320x200 rc.lst small.png 2>/dev/null) ||
  fail "--escalas: status $?"
[ "$(tail -n 1 <<<"$out")" = "Escalas: -2 zz 1e-3 " ] || fail "--escalas: $out"
[ "$(png_size small.png)" = "320x200" ] || fail "--size: $(png_size small.png)"
# --tamanho, the option's name now, and --claro: a report's picture on white.
"$plot" --tamanho 1200x800 --claro rc.lst claro.png >/dev/null 2>&1 || fail "--claro: status $?"
[ "$(png_size claro.png)" = "1200x800" ] || fail "--tamanho: $(png_size claro.png)"
"$plot" --claro rc.lst claro.svg >/dev/null 2>&1 || fail "--claro svg: status $?"
grep -q 'fill="#ffffff"' claro.svg || fail "--claro: o SVG não tem fundo branco"
grep -q '>t (s)<' claro.svg || fail "--claro: o SVG não tem o título do eixo X"

# A list's relative names are read from its own folder, whatever the current one.
mkdir -p sub/deeper
cp rc.tab sub/deeper/rc.tab
printf 'c\n5 6\n' > sub/deeper/own.tab
printf 'own.tab 1 1\n' > sub/deeper/own.lst
out=$(cd sub && "$plot" deeper/own.lst ../own.png 2>/dev/null) || fail "lista em outra pasta: status $?"
grep -qx 'A tabela 1, own.tab, tem 1 linhas e 2 colunas' <<<"$out" || fail "lista em outra pasta: $out"
printf '%s 1 3\n' "$work/rc.tab" > sub/deeper/absolute.lst
out=$("$plot" sub/deeper/absolute.lst abs.png 2>/dev/null) || fail "nome absoluto: status $?"
grep -qx "Lendo arquivo $work/rc.tab" <<<"$out" || fail "nome absoluto: $out"

# Nothing plotted: status 1, and still a picture (all black).
printf '* nada\nnada.tab 1 2\n' > missing.lst
status=0
out=$("$plot" missing.lst missing.png 2>/dev/null) || status=$?
[ "$status" = 1 ] || fail "tabela ausente: status $status"
grep -qx 'Arquivo 1 não encontrado: nada.tab' <<<"$out" || fail "tabela ausente: $out"
[ "$(tail -n 1 <<<"$out")" = "Escalas: 0 1 -1 1" ] || fail "tabela ausente: $out"
[ -s missing.png ] || fail "tabela ausente: sem PNG"

for arguments in "" "rc.lst" "--size 0x10 rc.lst a.png" "--size 10 rc.lst a.png" \
  "--tamanho 10001x10 rc.lst a.png" "--tamanho rc.lst a.png" \
  "--escalas 1 2 3" "--cor rc.lst a.png" "rc.lst a.png b.png" "semlista.lst a.png" \
  "rc.lst a.txt" "--ocultar 21 rc.lst a.png" "--cursores 1 x rc.lst a.png"; do
  status=0
  # shellcheck disable=SC2086
  "$plot" $arguments >/dev/null 2>&1 || status=$?
  [ "$status" = 2 ] || fail "uso errado '$arguments': status $status"
done

# A run of the example netlist, then its table plotted.
cp "$TRANZEL_SOURCE/examples/teste.net" .
"$TRANZEL_BUILD/tranzel-batch" teste.net >/dev/null || fail "teste.net não rodou"
echo "teste.tab 1 2" > teste.lst
out=$("$plot" teste.lst teste.png 2>/dev/null) || fail "teste.lst: status $?"
grep -q '^Escalas: 0 2e-05 ' <<<"$out" || fail "teste.lst: $out"

# A frequency response: its table's first column is f, whose axis is logarithmic by itself, the
# scales given as values; --log-y of a magnitude in dB, below 0, stays linear and says so; the
# key x makes the axis linear, and a CSV export has the values as they were.
cp "$TRANZEL_SOURCE/examples/rc_lowpass_ac.net" .
"$TRANZEL_BUILD/tranzel-batch" rc_lowpass_ac.net >/dev/null || fail "rc_lowpass_ac.net não rodou"
echo "rc_lowpass_ac_ac.tab 1 4" > bode.lst
out=$("$plot" bode.lst bode.png 2>/dev/null) || fail "bode.lst: status $?"
[ "$(tail -n 1 <<<"$out")" = "Escalas: 1 100000 -55.9636 -0.000171449" ] || fail "bode.lst: $out"
out=$("$plot" --log-y bode.lst bode.png 2>/dev/null) || fail "--log-y: status $?"
grep -qx 'Nenhum valor positivo no eixo Y: o eixo fica linear' <<<"$out" || fail "--log-y: $out"
out=$("$plot" --log-x --cursores 100 1000 bode.lst bode.svg 2>/dev/null) || fail "--log-x: status $?"
grep -q '>1k<' bode.svg || fail "--log-x: sem o rótulo 1k no SVG"
"$plot" --teclas x bode.lst bode.csv >/dev/null 2>&1 || fail "--teclas x: status $?"
[ "$(sed -n 2p bode.csv | tr -d "\r")" = "1,-0.000171449" ] || fail "--teclas x: $(sed -n 2p bode.csv)"
echo "ok"
