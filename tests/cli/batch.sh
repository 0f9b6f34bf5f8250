#!/usr/bin/env bash
# tranzel-batch's command line: usage, exit statuses and standard output holding exactly the
# run's log lines.
set -u
batch="$TRANZEL_BUILD/tranzel-batch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
source "$TRANZEL_SOURCE/tests/cli/counted_checks.sh"

out=$("$batch" --help); check "--help sai com 0" 0 $?
case "$out" in Uso:*) ;; *) check "--help mostra o uso" "Uso: ..." "$out" ;; esac

for args in "" "--metodo XYZ a.net" "--tempo" "--desconhecida a.net" "a.net b.net"; do
  # shellcheck disable=SC2086
  "$batch" $args >stdout 2>stderr; status=$?
  check "uso errado ($args) sai com 2" 2 "$status"
  check "uso errado ($args) nada na saída padrão" "" "$(cat stdout)"
  [ -s stderr ] || check "uso errado ($args) explica no erro padrão" "mensagem" ""
done

"$batch" nada >stdout; status=$?
check "netlist inexistente sai com 1" 1 "$status"
check "netlist inexistente: a linha vazia e a mensagem" "$(printf '\nArquivo nada.net inexistente\n_')" "$(cat stdout; printf _)"

printf 'titulo\nR1 a 0 0\n' > zero.net
"$batch" zero.net >stdout; status=$?
check "erro de leitura sai com 1" 1 "$status"
check "erro de leitura: a mensagem e a linha" \
  "$(printf 'Resistor R1 com resistência nula\nLinha 2 do netlist: R1 a 0 0')" "$(tail -n 2 stdout)"

# A message that ends in a line feed leaves an empty line after it.
printf 'titulo\nM1 d g s 0 X\n' > mos.net
"$batch" mos.net >stdout
check "mensagem com fim de linha" "$(printf 'Transistor invalido\n\nLinha 2 do netlist: M1 d g s 0 X\n_')" \
  "$(tail -n 3 stdout; printf _)"

# SIGINT and SIGTERM stop a long run at its next time point: exit 1, the log's last line says
# when, and the table ends with that row, whole.
for signal in INT TERM; do
  cp "$TRANZEL_SOURCE/bench/circuits/cmos_chain_trap.net" longo.net
  rm -f longo.tab
  "$batch" longo.net >stdout & pid=$!
  for _ in $(seq 600); do [ -s longo.tab ] && break; sleep 0.1; done
  kill -s "$signal" "$pid"; wait "$pid"; status=$?
  check "SIG$signal sai com 1" 1 "$status"
  last=$(tail -n 1 stdout)
  case "$last" in
    "Análise interrompida pelo usuário em t="*) ;;
    *) check "SIG$signal: a última linha" "Análise interrompida pelo usuário em t=..." "$last" ;;
  esac
  check "SIG$signal: a tabela termina na linha daquele t" "${last#*t=}" "$(tail -n 1 longo.tab | cut -d ' ' -f 1)"
  check "SIG$signal: a tabela termina com o fim de linha" "0a" "$(tail -c 1 longo.tab | od -An -tx1 | tr -d ' ')"
done

[ "$failures" -eq 0 ]
