#!/usr/bin/env bash
# The class report of examples/turma rendered by a real browser: the page made by tranzel-batch
# --relatorio in a temporary copy of the folder, then drawn by Debian's headless Chromium into a
# PNG picture (docs/class-report.png by default).
#
#   tools/report_picture.sh [BUILD_FOLDER] [PICTURE.png]    (default: build, docs/class-report.png)
#
# Exit status 77, with a line that says so, when chromium is not installed (apt-get install
# chromium): the test that runs this script is then skipped.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$PWD/$build ;; esac
picture=${2:-$source_dir/docs/class-report.png}
case $picture in /*) ;; *) picture=$PWD/$picture ;; esac
command -v chromium >/dev/null || { echo "report_picture.sh: chromium não está instalado"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/examples/turma" "$work/turma"
cd "$work"
"$build/tranzel-batch" --relatorio turma --referencia turma/gabarito.net \
  --variaveis entrada=in,meio=m,saida=out --saida relatorio.html >/dev/null 2>&1 || {
  echo "report_picture.sh: o relatório de examples/turma falhou" >&2
  exit 1
}
# Chromium refuses to run as root inside its sandbox; as any other user the sandbox stays.
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
chromium --headless "${sandbox[@]}" --disable-gpu --hide-scrollbars --no-first-run \
  --user-data-dir="$work/perfil" --window-size=1100,1500 --screenshot="$picture" \
  "file://$work/relatorio.html" >"$work/chromium.log" 2>&1 || {
  echo "report_picture.sh: chromium falhou: $(tail -n 3 "$work/chromium.log")" >&2
  exit 1
}
[ -s "$picture" ] || { echo "report_picture.sh: chromium não gravou $picture" >&2; exit 1; }
