#!/usr/bin/env bash
# The reading cases of the bad-input corpus (tests/corpus/reading_cases.tsv) through
# tranzel-batch: each netlist logs exactly the lines of its reading and ends with its exit status,
# with nothing on standard error; a run that stops leaves no table, one that succeeds writes it.
set -u
batch="$TRANZEL_BUILD/tranzel-batch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
source "$TRANZEL_SOURCE/tests/cli/counted_checks.sh"

cases=0
while IFS= read -r row; do
  case "$row" in '#'* | '') continue ;; esac
  IFS=$'\t' read -r -a fields <<< "$row"
  name=${fields[0]}
  status=${fields[2]}
  cases=$((cases + 1))
  printf '%b' "${fields[1]}" > "$name.net"
  timeout 60 "$batch" "$name.net" < /dev/null > out 2> err
  got=$?
  expected=$(printf '%s\n' "${fields[@]:3}")
  # The reading: after the netlist's name, up to the variable list.
  actual=$(awk -v start="Lendo netlist $name.net:" '
    $0 == start { reading = 1; next }
    $0 == "Variáveis: " { exit }
    reading { print }' out)
  [ "$got" = "$status" ] || fail "$name: status $got, esperado $status"
  check "$name: as linhas da leitura" "$expected" "$actual"
  if grep -v '^QStandardPaths: ' err | grep -q .; then
    fail "$name: erro padrão"
    head -n 20 err
  fi
  if [ "$status" = 0 ]; then
    [ -s "$name.tab" ] || fail "$name: sucesso sem a tabela $name.tab"
  else
    grep -q '^Terminado com sucesso' out && fail "$name: falha relatada como sucesso"
    [ -e "$name.tab" ] && fail "$name: a falha deixou a tabela $name.tab"
  fi
done < "$TRANZEL_SOURCE/tests/corpus/reading_cases.tsv"

echo "$cases casos, $failures falhas"
[ "$cases" -gt 0 ] && [ "$failures" -eq 0 ]
