#!/usr/bin/env bash
# Files that never lie, through the two tools: one run at a time on a table, never a table over
# its own netlist, whole rows after a full disk, every output checked (pictures, data, lists,
# standard output), bounded reads of lists and netlists, and scales from the finite values.
set -u
batch="$TRANZEL_BUILD/tranzel-batch"
plot="$TRANZEL_BUILD/tranzel-plot"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
source "$TRANZEL_SOURCE/tests/cli/counted_checks.sh"
circuits="$TRANZEL_SOURCE/bench/circuits"

# Every line after the header of a table has the header's field count less the final blank, and
# the file ends with a line end: whole rows only.
whole_rows() {  # table
  [ ! -s "$1" ] || [ "$(tail -c 1 "$1" | od -An -tx1 | tr -d ' ')" = 0a ] || return 1
  awk 'NR == 1 { n = NF; next } NF != n { exit 1 }' "$1"
}

# Runs a tool with the files it writes limited to a size in kB: a disk that fills there. The
# signal of a file grown past its limit is ignored, so the write fails as on a full disk.
with_file_limit() {  # kilobytes, command...
  local limit=$1
  shift
  (trap '' XFSZ; ulimit -f "$limit"; exec "$@")
}

# A second run of a netlist whose table a run is writing writes nothing and stops; the first goes
# on, and its table stays whole.
cp "$circuits/cmos_chain_trap.net" slow.net
"$batch" slow.net > first.out & first=$!
for _ in $(seq 600); do [ -s slow.tab ] && break; sleep 0.1; done
"$batch" slow.net > second.out; status=$?
check "segunda análise da mesma tabela sai com 1" 1 "$status"
check "segunda análise: a tabela está sendo gravada" \
  "A tabela slow.tab está sendo gravada por outra análise" "$(tail -n 1 second.out)"
grep -q '^Terminado com sucesso' second.out && fail "segunda análise relatou sucesso"
kill -INT "$first"; wait "$first"
case "$(tail -n 1 first.out)" in
  "Análise interrompida pelo usuário em t="*) ;;
  *) fail "a primeira análise não foi até o sinal: $(tail -n 1 first.out)" ;;
esac
whole_rows slow.tab || fail "a tabela da primeira análise não tem só linhas inteiras"
rm -f slow.tab

# A netlist whose table would be itself is left as it was.
cp "$TRANZEL_SOURCE/examples/teste.net" circuito.tab
cp circuito.tab original.tab
"$batch" circuito.tab > out; status=$?
check "netlist chamado .tab sai com 1" 1 "$status"
check "netlist chamado .tab: a mensagem" "A tabela de resultados circuito.tab seria gravada sobre o próprio netlist, que fica como estava: dê ao netlist a extensão .net" "$(tail -n 1 out)"
cmp -s circuito.tab original.tab || fail "o netlist chamado .tab foi alterado"

# A disk that fills during the run: exit 1, the message and its reason, whole rows only.
cp "$circuits/diode_bridge_trap.net" cheio.net
with_file_limit 1024 "$batch" cheio.net > out; status=$?
check "disco cheio sai com 1" 1 "$status"
check "disco cheio: a mensagem" "Erro ao gravar a tabela de resultados cheio.tab: o arquivo ficou incompleto" \
  "$(tail -n 2 out | head -n 1)"
check "disco cheio: o motivo" "Motivo: o arquivo passou do tamanho permitido. A tabela guarda só as linhas inteiras gravadas antes do erro" \
  "$(tail -n 1 out)"
whole_rows cheio.tab || fail "disco cheio: a tabela não tem só linhas inteiras"
[ "$(wc -l < cheio.tab)" -gt 1000 ] || fail "disco cheio: as linhas gravadas antes se perderam"

# A comparison whose table fails: exit 1, and its list names only the tables written.
cp "$TRANZEL_SOURCE/examples/rlc_trap.net" comp.net
mkdir comp_FE.tab
"$batch" --comparar-metodos comp.net > out; status=$?
check "comparação com tabela que falhou sai com 1" 1 "$status"
grep -qx 'Não foi possível criar a tabela de resultados comp_FE.tab' out ||
  fail "comparação: a tabela que falhou não foi dita"
check "comparação: a lista sem a tabela que falhou" \
  "$(printf '* Nome do arquivo  Coluna X  Coluna Y\ncomp_BE.tab 1 3\ncomp_TRAP.tab 1 3\ncomp_GEAR.tab 1 3\ncomp_ref.tab 1 3')" \
  "$(cat comp_comparacao.txt)"

# Two netlists of one first name keep tables of their own, and so do their comparisons.
cp "$TRANZEL_SOURCE/examples/rlc_trap.net" aula3.rc.net
cp "$TRANZEL_SOURCE/examples/lc_tank.net" aula3.rlc.net
"$batch" aula3.rc.net > out && "$batch" aula3.rlc.net > out2 ||
  fail "aula3.rc.net e aula3.rlc.net não rodaram"
check "aula3.rc.net: a tabela" "Terminado com sucesso. Resultados salvos em aula3.rc.tab." "$(tail -n 1 out)"
check "aula3.rlc.net: a tabela" "Terminado com sucesso. Resultados salvos em aula3.rlc.tab." "$(tail -n 1 out2)"
check "aula3.rc.tab ficou" "t ent a b jV1 jL1 " "$(head -n 1 aula3.rc.tab)"
"$batch" --comparar-passos aula3.rc.net > out || fail "comparação de aula3.rc.net"
[ -s aula3.rc_h1.tab ] && [ -s aula3.rc_comparacao.txt ] || fail "comparação de aula3.rc.net: $(echo aula3*)"

# Standard output that cannot take the log: exit 1, said on standard error.
if [ -w /dev/full ]; then
  cp "$TRANZEL_SOURCE/examples/teste.net" teste.net
  "$batch" teste.net > /dev/full 2> err; status=$?
  check "saída padrão cheia sai com 1" 1 "$status"
  grep -q 'não foi possível escrever a saída padrão' err || fail "saída padrão cheia: nada dito"
fi

# A netlist far larger than any netlist is refused without being read.
truncate -s 2G enorme.net
timeout 20 "$batch" enorme.net > out; status=$?
check "netlist enorme sai com 1" 1 "$status"
check "netlist enorme: a mensagem" "O netlist enorme.net tem mais de 8 MB: não parece um netlist e não foi lido" \
  "$(tail -n 1 out)"
rm -f enorme.net

# The plotter's inputs and outputs.
if [ -x "$plot" ]; then
  printf 't v\n0 1\n1 2\n2 3\n' > t.tab
  echo "t.tab 1 2" > t.lst

  # Outputs that cannot be written: a link to a full device, a disk that fills. Exit 1, the file
  # and the reason on standard error, nothing left behind.
  for name in grafico.png grafico.svg dados.csv; do
    if [ -w /dev/full ]; then
      ln -sf /dev/full "$name"
      "$plot" t.lst "$name" > out 2> err; status=$?
      check "$name para /dev/full sai com 1" 1 "$status"
      check "$name para /dev/full: a mensagem" "tranzel-plot: não foi possível gravar $name" \
        "$(tail -n 2 err | head -n 1)"
      check "$name para /dev/full: o motivo" "tranzel-plot: motivo: não há espaço no disco" "$(tail -n 1 err)"
      rm -f "$name"
    fi
    with_file_limit 0 "$plot" t.lst "$name" > out 2> err; status=$?
    check "$name em disco cheio sai com 1" 1 "$status"
    [ -e "$name" ] && fail "$name em disco cheio: um arquivo ficou"
    ls -a | grep -q "^\.$name\." && fail "$name em disco cheio: o temporário ficou"
  done
  # Over an existing file, a failure leaves it as it was.
  printf 'anterior\n' > dados.csv
  with_file_limit 0 "$plot" t.lst dados.csv > out 2> err
  check "falha sobre um arquivo existente o deixa como estava" "anterior" "$(cat dados.csv)"
  if [ -w /dev/full ]; then
    "$plot" t.lst saida.png > /dev/full 2> err; status=$?
    check "tranzel-plot com a saída padrão cheia sai com 1" 1 "$status"
  fi

  # Lists that are no regular file, or far too large, are refused at once.
  mkfifo pipe.lst
  for list in /dev/zero pipe.lst; do
    timeout 10 "$plot" "$list" x.png > out 2> err; status=$?
    check "lista $list sai com 2" 2 "$status"
    grep -q "não foi possível ler a lista $list" err || fail "lista $list: a mensagem"
  done
  head -c 3000000 /dev/zero | tr '\0' '*' > grande.lst
  "$plot" grande.lst x.png > out 2> err; status=$?
  check "lista grande sai com 1" 1 "$status"
  check "lista grande: a mensagem" "tranzel-plot: a lista grande.lst passa de 2 MB: não parece uma lista de curvas" "$(cat err)"

  # A table of text lines: twenty of them told, the rest counted.
  { printf 't v\n0 1\n'; for _ in $(seq 5000); do echo "texto que não é número"; done; } > texto.tab
  echo "texto.tab 1 2" > texto.lst
  "$plot" texto.lst x.png > out 2> err
  check "linhas ignoradas ditas" 20 "$(grep -c '^Linha [0-9]* ignorada$' out)"
  check "linhas ignoradas contadas" "Mais 4980 linhas ignoradas na tabela 1, texto.tab" \
    "$(grep '^Mais ' out)"

  # Scales from the finite values, and from data beyond 1e50.
  printf 't v\n0 1\n1 1e309\n2 3\n' > inf.tab
  echo "inf.tab 1 2" > inf.lst
  "$plot" inf.lst x.png > out 2> err; status=$?
  check "célula infinita: status" 0 "$status"
  check "célula infinita: escalas finitas" "Escalas: 0 2 1 3" "$(tail -n 1 out)"
  printf 'x y\n1e60 1\n2e60 2\n' > e60.tab
  echo "e60.tab 1 2" > e60.lst
  "$plot" e60.lst x.png > out 2> err
  check "dados em 1e60: escalas verdadeiras" "Escalas: 1e+60 2e+60 1 2" "$(tail -n 1 out)"
fi

[ "$failures" -eq 0 ]
