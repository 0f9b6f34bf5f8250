#!/usr/bin/env bash
# tranzel-batch and the analyses .OP, .DC and PO: the analyses a netlist asks for, the one
# --analise picks, the system of the operating point with --sistema, and the usage errors.
set -u
batch="$TRANZEL_BUILD/tranzel-batch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
source "$TRANZEL_SOURCE/tests/cli/counted_checks.sh"

printf 'diodo\nV1 in 0 DC 5\nR1 in a 1k\nD1 a 0\nC1 a 0 1u\n.TRAN 1e-6 1e-7 BE\n' > d.net

"$batch" --analise op d.net >stdout; status=$?
check "--analise op sai com 0" 0 "$status"
check "--analise op: a tabela do ponto de operação" \
  "Terminado com sucesso. Resultados salvos em d_op.tab." "$(tail -n 1 stdout)"
check "--analise op: só o ponto de operação" "0" "$([ -e d.tab ] && echo 1 || echo 0)"
check "--analise op: a linha da tabela" "0 5 0.63683 -0.00436317" "$(tail -n 1 d_op.tab)"

"$batch" --analise dc d.net >stdout; status=$?
check "--analise dc sem .DC sai com 1" 1 "$status"
check "--analise dc sem .DC: a mensagem" "O netlist não tem linha .DC: não há varredura a fazer" \
  "$(tail -n 1 stdout)"

printf 'diodo\nV1 in 0 DC 5\nR1 in a 1k\nD1 a 0\n.OP\n.DC V1 0 1 0.5\n' > op.net
"$batch" op.net >stdout; status=$?
check ".OP e .DC saem com 0" 0 "$status"
check ".OP e .DC: as duas tabelas, sem diálogo" "Terminado com sucesso. Resultados salvos em op_op.tab.
Terminado com sucesso. Resultados salvos em op_dc.tab." "$(grep '^Terminado' stdout)"
check ".OP e .DC: sem análise no tempo" "0" "$(grep -c 'Linha de comando' stdout)"
"$batch" --analise tran --tempo 1e-6 --passo 1e-7 op.net >stdout; status=$?
check "--analise tran sai com 0" 0 "$status"
check "--analise tran: do diálogo" "Terminado com sucesso. Resultados salvos em op.tab." \
  "$(tail -n 1 stdout)"

# The operating point's system, as point 0, its capacitor open.
"$batch" --analise op --sistema 0 d.net >stdout 2>stderr; status=$?
check "--sistema do ponto de operação sai com 0" 0 "$status"
check "--sistema do ponto de operação: o cabeçalho" \
  "Sistema de equações do ponto de operação, iteração 7 de 7: capacitores abertos, indutores em curto, fontes em t=0" \
  "$(grep '^Sistema de equações' stdout)"
check "--sistema do ponto de operação: o capacitor" \
  "  C1: capacitor aberto no ponto de operação: nada estampado" "$(grep '^  C1:' stdout)"
"$batch" --analise op --sistema 1 d.net >stdout 2>stderr; status=$?
check "--sistema além do ponto de operação sai com 2" 2 "$status"

for args in "--analise" "--analise xy d.net" "--analise op --comparar-metodos d.net"; do
  # shellcheck disable=SC2086
  "$batch" $args >stdout 2>stderr; status=$?
  check "uso errado ($args) sai com 2" 2 "$status"
  check "uso errado ($args): nada na saída padrão" "" "$(cat stdout)"
done

[ "$failures" -eq 0 ]
