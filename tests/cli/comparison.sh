#!/usr/bin/env bash
# tranzel-batch --comparar-metodos and --comparar-passos: the usage errors, the tables and the list
# written beside the netlist when it lies in another folder, the exit statuses, and SIGINT ending
# the whole comparison.
set -u
batch="$TRANZEL_BUILD/tranzel-batch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
source "$TRANZEL_SOURCE/tests/cli/counted_checks.sh"

for args in "--coluna 3 a.net" "--comparar-metodos --comparar-passos a.net" \
  "--comparar-passos --coluna 0 a.net" "--comparar-passos --coluna 10000 a.net" \
  "--comparar-metodos --coluna"; do
  # shellcheck disable=SC2086
  "$batch" $args >stdout 2>stderr; status=$?
  check "uso errado ($args) sai com 2" 2 "$status"
  check "uso errado ($args) nada na saída padrão" "" "$(cat stdout)"
done

mkdir circuitos
cp "$TRANZEL_SOURCE/examples/lc_tank.net" circuitos/
"$batch" --comparar-metodos circuitos/lc_tank.net >stdout; status=$?
check "métodos sai com 0" 0 "$status"
check "métodos: a última linha" "Lista de curvas salva em circuitos/lc_tank_comparacao.txt" "$(tail -n 1 stdout)"
check "métodos: as tabelas ao lado do netlist" \
  "lc_tank.net lc_tank_BE.tab lc_tank_FE.tab lc_tank_GEAR.tab lc_tank_TRAP.tab lc_tank_comparacao.txt lc_tank_ref.tab" \
  "$(cd circuitos && echo *)"
check "métodos: a lista, com os nomes relativos à sua pasta e a referência" \
  "$(printf '* Nome do arquivo  Coluna X  Coluna Y\nlc_tank_BE.tab 1 2\nlc_tank_FE.tab 1 2\nlc_tank_TRAP.tab 1 2\nlc_tank_GEAR.tab 1 2\nlc_tank_ref.tab 1 2')" \
  "$(cat circuitos/lc_tank_comparacao.txt)"

"$batch" --comparar-passos --coluna 3 circuitos/lc_tank >stdout; status=$?
check "passos sai com 0" 0 "$status"
check "passos: a lista da coluna 3" "$(printf '* Nome do arquivo  Coluna X  Coluna Y\nlc_tank_h1.tab 1 3\nlc_tank_h2.tab 1 3\nlc_tank_h4.tab 1 3')" \
  "$(cat circuitos/lc_tank_comparacao.txt)"
case "$(tail -n 2 stdout | head -n 1)" in
  "Ordem observada em jL1: "[0-9]*" (de |h1−h2| / |h2−h4|)") ;;
  *) check "passos: a ordem na penúltima linha" "Ordem observada em jL1: ... (de |h1−h2| / |h2−h4|)" "$(tail -n 2 stdout)" ;;
esac

# The variable by its name; a name the netlist lacks stops before any run.
"$batch" --comparar-passos --coluna jL1 circuitos/lc_tank.net >stdout; status=$?
check "passos por nome sai com 0" 0 "$status"
check "passos por nome: a lista da coluna 3" "lc_tank_h1.tab 1 3" "$(sed -n 2p circuitos/lc_tank_comparacao.txt)"
rm circuitos/lc_tank_h*.tab
"$batch" --comparar-passos --coluna x circuitos/lc_tank.net >stdout; status=$?
check "variável que não existe sai com 1" 1 "$status"
check "variável que não existe: a mensagem" \
  "Variável x inexistente no netlist; as variáveis são: a, jL1" "$(tail -n 1 stdout)"
[ -e circuitos/lc_tank_h1.tab ] && fail "variável que não existe: uma tabela foi escrita"

# Refused before any run: exit 1, no table and no list.
printf 'r\nR1 1 0 1\n.TRAN 3 1e-4 BE 1\n' > longo.net
"$batch" --comparar-passos longo.net >stdout; status=$?
check "recusa sai com 1" 1 "$status"
check "recusa: a mensagem" \
  "Comparar passos precisa de 120000 passos, acima do limite de 100000: aumente o passo ou diminua o tempo" \
  "$(tail -n 1 stdout)"
check "recusa: nada escrito" "longo.net" "$(echo longo*)"

# SIGINT during the first run ends the comparison there: exit 1, no further run, no list.
sed 's/^\.TRAN.*/.TRAN 1e-8 1e-12 TRAP 1/' "$TRANZEL_SOURCE/bench/circuits/cmos_chain_trap.net" > cadeia.net
"$batch" --comparar-metodos cadeia.net >stdout & pid=$!
for _ in $(seq 600); do [ -s cadeia_BE.tab ] && break; sleep 0.1; done
kill -s INT "$pid"; wait "$pid"; status=$?
check "SIGINT sai com 1" 1 "$status"
case "$(tail -n 1 stdout)" in
  "Análise interrompida pelo usuário em t="*) ;;
  *) check "SIGINT: a última linha" "Análise interrompida pelo usuário em t=..." "$(tail -n 1 stdout)" ;;
esac
check "SIGINT: só a primeira análise" "Comparação: BE" "$(grep '^Comparação: ' stdout)"
[ -e cadeia_comparacao.txt ] && check "SIGINT: sem lista" "" "cadeia_comparacao.txt"

[ "$failures" -eq 0 ]
