#!/usr/bin/env bash
# cmake --install into a temporary prefix: the three programs in bin/, the desktop entry, the icon
# and the catalogue entry where desktops look for them, the three programs' manual pages, the
# README with its pictures and the example netlists in share/doc/tranzel, and nothing else; the
# entry and the catalogue pass their validators, the manual pages render without warnings and
# describe every option the programs' usage gives, and the installed programs run, the examples
# among them.
set -u
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
source "$TRANZEL_SOURCE/tests/cli/counted_checks.sh"
id=io.github.tranzelsim.Tranzel

cmake --install "$TRANZEL_BUILD" --prefix "$prefix" >/dev/null || { echo "FALHOU: cmake --install"; exit 1; }
cd "$prefix" || exit 1

expected=$( (
  printf '%s\n' bin/tranzel bin/tranzel-batch bin/tranzel-plot "share/applications/$id.desktop" \
    "share/icons/hicolor/scalable/apps/$id.svg" share/man/man1/tranzel.1 \
    share/man/man1/tranzel-batch.1 share/man/man1/tranzel-plot.1 "share/metainfo/$id.metainfo.xml" \
    share/doc/tranzel/README.md
  for file in "$TRANZEL_SOURCE"/docs/*.png; do echo "share/doc/tranzel/docs/${file##*/}"; done
  for file in "$TRANZEL_SOURCE"/examples/*.net; do echo "share/doc/tranzel/examples/${file##*/}"; done
) | LC_ALL=C sort)
[ "$(find . -type f -printf '%P\n' | LC_ALL=C sort)" = "$expected" ] ||
  fail "arquivos instalados: $(find . -type f -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')"
for program in tranzel tranzel-batch tranzel-plot; do
  [ -x "bin/$program" ] || fail "bin/$program não é executável"
done

# The desktop entry: valid (hints, such as the two main categories, are only advice), opening a
# file with the program, naming the icon installed beside it, claiming no file type; the program
# gives Qt the same name for its windows.
entry="share/applications/$id.desktop"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
grep -E ': (error|warning):' <<<"$report" && fail "desktop-file-validate: $report"
for line in "Exec=tranzel %f" "Categories=Education;Science;Electronics;" "Icon=$id" "Type=Application"; do
  grep -qxF "$line" "$entry" || fail "$entry sem a linha $line"
done
grep -q '^MimeType=' "$entry" && fail "$entry reivindica tipos de arquivo"
grep -qF "$id" bin/tranzel || fail "bin/tranzel não usa o nome $id"

# The catalogue entry, alone and against the installed tree (its desktop entry is there), with the
# programs' version.
report=$(appstreamcli validate --no-net "share/metainfo/$id.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $report"
report=$(appstreamcli validate-tree --no-net "$prefix" 2>&1) || fail "appstreamcli validate-tree: $report"
version=$(bin/tranzel-batch --version | cut -d ' ' -f 3)
grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"/>" \
  "share/metainfo/$id.metainfo.xml" || fail "a versão $version falta no catálogo"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "share/metainfo/$id.metainfo.xml" ||
  fail "licença dos metadados"

# The manual pages: no warning from the formatter, and every option of the usage explained in
# an entry of its own.
for program in tranzel tranzel-batch tranzel-plot; do
  page="share/man/man1/$program.1"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -E UTF-8 -l "$page" 2>"$prefix/warnings") ||
    fail "$page não formata"
  [ -s "$prefix/warnings" ] && fail "$page: $(cat "$prefix/warnings")"
  grep -q "$version" <<<"$text" || fail "$page sem a versão $version"
  for option in $(bin/$program --help | grep -oE -- '(^| |\[)--?[a-z][a-z-]*' | tr -d ' [' | sort -u); do
    grep -qE -- "^ +(-[a-z], )?$option( |$)" <<<"$text" || fail "$page não explica $option"
  done
done

# The README as it stands in the sources, every picture it shows beside it, and the examples.
cmp -s share/doc/tranzel/README.md "$TRANZEL_SOURCE/README.md" || fail "README instalado difere"
for picture in $(grep -oE '\(docs/[a-z-]+\.png\)' share/doc/tranzel/README.md | tr -d '()'); do
  [ -s "share/doc/tranzel/$picture" ] || fail "o README mostra $picture, que não foi instalada"
done

# The installed programs work from the prefix.
cp "$TRANZEL_SOURCE/examples/teste.net" "$prefix/"
(cd "$prefix" && bin/tranzel-batch teste.net | tail -n 1 | grep -q '^Terminado com sucesso') ||
  fail "bin/tranzel-batch teste.net"
cp share/doc/tranzel/examples/rlc_trap.net "$prefix/"
(cd "$prefix" && bin/tranzel-batch rlc_trap.net | tail -n 1 | grep -q '^Terminado com sucesso') ||
  fail "bin/tranzel-batch do exemplo instalado rlc_trap.net"
echo "teste.tab 1 2" >"$prefix/teste.lst"
(cd "$prefix" && QT_QPA_PLATFORM=offscreen bin/tranzel-plot teste.lst teste.png >/dev/null 2>&1) ||
  fail "bin/tranzel-plot teste.lst"

[ "$failures" -eq 0 ]
