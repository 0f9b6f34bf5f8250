#!/usr/bin/env bash
# The list a comparison writes plots with tranzel-plot from another folder: its names are relative
# to the list's own folder, where tranzel-plot opens them from.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY

fail() {
  echo "FALHOU: $*" >&2
  exit 1
}

mkdir circuitos
cp "$TRANZEL_SOURCE/examples/lc_tank.net" circuitos/
"$TRANZEL_BUILD/tranzel-batch" --comparar-metodos circuitos/lc_tank.net >/dev/null ||
  fail "a comparação não terminou"
mkdir outra
cd outra
out=$("$TRANZEL_BUILD/tranzel-plot" ../circuitos/lc_tank_comparacao.txt lc.png 2>/dev/null) ||
  fail "tranzel-plot: status $?
$out"
for k in 1 2 3 4; do
  grep -q "^A tabela $k, .* tem 201 linhas e 3 colunas$" <<<"$out" || fail "tabela $k: $out"
done
[ -s lc.png ] || fail "sem PNG"
echo "ok"
