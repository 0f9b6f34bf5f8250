#!/usr/bin/env bash
# tranzel-batch --sistema: the system of every example at a few points after the run's log, one
# line per element in its models, and the usage errors of a point the run does not have.
set -u
batch="$TRANZEL_BUILD/tranzel-batch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$TRANZEL_SOURCE"/examples/*.net "$work"/
cd "$work" || exit 1
source "$TRANZEL_SOURCE/tests/cli/counted_checks.sh"

count=0
for netlist in *.net; do
  # The examples of the operating point and the sweeps have no time points (tests/cli/analyses.sh).
  grep -qi '^\.TRAN' "$netlist" || continue
  # The first point's first assembly, the second point, and the last point given by its time.
  last=$("$batch" "$netlist" | sed -n 's/^Total de passos: \([0-9]*\)\..*/\1/p')
  final=$(sed -n 's/^\.TRAN *\([^ ]*\).*/\1/ip' "$netlist")
  check "$netlist: o último ponto" 1 "$([ -n "$last" ] && echo 1)"
  for point in 0:1 1 "t=$final"; do
    count=$((count + 1))
    "$batch" --sistema "$point" "$netlist" >stdout 2>stderr; status=$?
    check "$netlist --sistema $point sai com 0" 0 "$status"
    check "$netlist --sistema $point: nada no erro padrão" "" "$(cat stderr)"
    # The log first, ended as usual, then the system's sections in their order.
    sections=$(sed -n '/^Terminado com sucesso/,$p' stdout |
      grep -E '^(Terminado|Sistema de equações do ponto|Variáveis:|Matriz G|Solução:|Contribuições:|Equações:|Modelos dos elementos:)' |
      sed -E 's/^(Terminado|Sistema de equações do ponto|Variáveis:|Matriz G|Solução:|Contribuições:|Equações:|Modelos dos elementos:).*/\1/')
    check "$netlist --sistema $point: as seções" \
      "$(printf 'Terminado\nSistema de equações do ponto\nVariáveis:\nMatriz G\nSolução:\nContribuições:\nEquações:\nModelos dos elementos:')" \
      "$sections"
    elements=$(sed -n 's/^O circuito tem [0-9]* nós, [0-9]* variáveis e \([0-9]*\) elementos$/\1/p' stdout)
    models=$(sed -n '/^Modelos dos elementos:/,$p' stdout | grep -c '^  ')
    check "$netlist --sistema $point: uma linha por elemento" "$elements" "$models"
    [ "$point" = "t=$final" ] && check "$netlist --sistema $point: o último ponto" \
      "$last" "$(sed -n 's/^Sistema de equações do ponto \([0-9]*\) .*/\1/p' stdout)"
  done
done

# The frequency responses' complex systems, at a frequency given with a suffix.
for netlist in *.net; do
  grep -qi '^\.AC' "$netlist" || continue
  count=$((count + 1))
  "$batch" --sistema f=1k "$netlist" >stdout 2>stderr; status=$?
  check "$netlist --sistema f=1k sai com 0" 0 "$status"
  check "$netlist --sistema f=1k: nada no erro padrão" "" "$(cat stderr)"
  sections=$(sed -n '/^Terminado com sucesso/,$p' stdout |
    grep -E '^(Terminado|Sistema de equações da resposta em frequência em f = 1000 Hz|Variáveis:|Matriz Y|Solução:|Contribuições:|Equações:|Modelos dos elementos:)' |
    sed -E 's/^(Terminado|Sistema de equações da resposta em frequência|Variáveis:|Matriz Y|Solução:|Contribuições:|Equações:|Modelos dos elementos:).*/\1/')
  check "$netlist --sistema f=1k: as seções" \
    "$(printf 'Terminado\nSistema de equações da resposta em frequência\nVariáveis:\nMatriz Y\nSolução:\nContribuições:\nEquações:\nModelos dos elementos:')" \
    "$sections"
  elements=$(sed -n 's/^O circuito tem [0-9]* nós, [0-9]* variáveis e \([0-9]*\) elementos$/\1/p' stdout)
  models=$(sed -n '/^Modelos dos elementos:/,$p' stdout | grep -c '^  ')
  check "$netlist --sistema f=1k: uma linha por elemento" "$elements" "$models"
done
"$batch" --sistema f=1k rc_lowpass_ac.net >stdout
check "Y[2,2] do filtro RC em 1 kHz" "  Y[2,2] = 0.001 + j0.00628319 = R1 0.001 + C1 j0.00628319" \
  "$(grep -F 'Y[2,2]' stdout)"
check "a equação do nó out" "  nó out: (1/R1 + jω·C1)·v(out) − (1/R1)·v(in) = 0" \
  "$(grep -F 'nó out: (1/R1' stdout)"
"$batch" --sistema f=1k bias_bjt.net >stdout 2>stderr; status=$?
check "--sistema f=1k sem resposta em frequência sai com 1" 1 "$status"
check "--sistema f=1k sem resposta em frequência: o motivo" \
  "tranzel-batch: a análise não chegou à resposta em frequência: não há sistema em f=1000 Hz para mostrar" \
  "$(cat stderr)"
for bad in f=0 f=-1k f=abc f= f=1kx; do
  "$batch" --sistema "$bad" rc_lowpass_ac.net >stdout 2>stderr; status=$?
  check "--sistema $bad sai com 2" 2 "$status"
done

printf 'RC\nV1 a 0 DC 1\nR1 a b 1000\nC1 b 0 1e-6\n.TRAN 3e-6 1e-6 BE 1\n' > rc.net
"$batch" --sistema 2 rc.net >stdout
check "rc: as contribuições de G[2,2]" "  G[2,2] = 1.001 = R1 0.001 + C1 1" "$(grep -F 'G[2,2]' stdout)"
check "rc: a equação do nó b" "  nó b: (1/R1 + C1/h)·v(b) − (1/R1)·v(a) = J(C1)" "$(grep -F 'nó b: (' stdout)"

"$batch" --sistema 4 rc.net >stdout 2>stderr; status=$?
check "ponto além do fim sai com 2" 2 "$status"
check "ponto além do fim: o relatório da análise antes" \
  "Terminado com sucesso. Resultados salvos em rc.tab." "$(tail -n 1 stdout)"
check "ponto além do fim: a mensagem" \
  "tranzel-batch: o ponto 4 está além do fim da análise (o último é o 3, em t=3e-06)" \
  "$(head -n 1 stderr)"
"$batch" --sistema t=5e-6 rc.net >stdout 2>stderr; status=$?
check "tempo além do fim sai com 2" 2 "$status"
check "tempo além do fim: a mensagem" \
  "tranzel-batch: t=5e-06 está além do fim da análise (o último ponto é o 3, em t=3e-06)" \
  "$(head -n 1 stderr)"
"$batch" --sistema 2:2 rc.net >stdout 2>stderr; status=$?
check "iteração que o ponto não teve sai com 2" 2 "$status"
for bad in x 2: 2:0 t= -1; do
  "$batch" --sistema "$bad" rc.net >stdout 2>stderr; status=$?
  check "--sistema $bad sai com 2" 2 "$status"
  check "--sistema $bad: nada na saída padrão" "" "$(cat stdout)"
done

echo "$count sistemas de exemplos, $failures falhas"
[ "$failures" -eq 0 ]
