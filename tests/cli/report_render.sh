#!/usr/bin/env bash
# The class report's page as a real browser draws it: tools/report_picture.sh renders the page of
# examples/turma with headless Chromium into a PNG of the window's width. Skipped (77) where
# chromium is not installed; make test does not install it.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$TRANZEL_SOURCE/tools/report_picture.sh" "$TRANZEL_BUILD" "$work/pagina.png"
status=$?
[ "$status" -eq 77 ] && exit 77
[ "$status" -eq 0 ] || { echo "FALHOU: report_picture.sh saiu com $status"; exit 1; }
# A PNG signature, then the IHDR chunk with the width: 1100 pixels.
signature=$(head -c 8 "$work/pagina.png" | od -An -tx1 | tr -d ' \n')
width=$(dd if="$work/pagina.png" bs=1 skip=16 count=4 2>/dev/null | od -An -tu1 | awk '{print $1*16777216+$2*65536+$3*256+$4}')
[ "$signature" = "89504e470d0a1a0a" ] || { echo "FALHOU: não é um PNG"; exit 1; }
[ "$width" = 1100 ] || { echo "FALHOU: largura $width, e não 1100"; exit 1; }
