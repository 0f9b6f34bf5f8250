#!/usr/bin/env bash
# The bad-input corpus (tests/corpus/cases.tsv) through tranzel-batch and tranzel-plot: every
# input ends with its expected last log line and exit status, within a minute and with nothing on
# standard error but Qt's own notes. A failed run never reports success nor leaves a table behind;
# a successful one writes its table.
set -u
batch="$TRANZEL_BUILD/tranzel-batch"
plot="$TRANZEL_BUILD/tranzel-plot"
corpus="$TRANZEL_SOURCE/tests/corpus"
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
cp "$corpus"/* "$work"
cd "$work"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
source "$TRANZEL_SOURCE/tests/cli/counted_checks.sh"

# The inputs too big to keep, or that a checkout cannot hold.
rc_circuit=$'V1 a 0 PULSE(0 1 0 1e-7 1e-7 1e-6 2e-6 1)\nR1 a b 1e3\nC1 b 0 1e-9\n.TRAN 2e-6 1e-8 BE\n'
megabyte() { head -c 1048576 /dev/zero | tr '\0' "$1"; }
{ megabyte t; printf '\n%s' "$rc_circuit"; } > big_title.net
{ printf 'Uma linha de 1 MB\n'; megabyte x; printf '\n'; } > big_line.net
megabyte x > mega_line.tab
megabyte x > mega_line.lst
{ echo "2001 elementos"; for i in $(seq 1 2001); do echo "R$i a 0 1e3"; done; } > elements2001.net
for i in $(seq 1 10000); do echo "crlf_rows.tab 1 2"; done > list10000_requests.lst
{ for i in $(seq 1 9999); do echo "* comentário $i"; done; echo "crlf_rows.tab 1 2"; } \
  > list10000_comments.lst
for i in $(seq 1 10000); do echo "linha $i sem ponto"; done > list10000_ignored.lst
cp utf8.net ação.net
mkdir folder.net folder.tab table_folder.tab
# Opening a named pipe would wait for a writer that never comes.
mkfifo pipe.net pipe.tab pipe_table.tab
printf 'Tabela que é uma pasta\n%s' "$rc_circuit" > table_folder.net
printf 'Ilegível\n%s' "$rc_circuit" > unreadable.net
printf 'Tabela que é um pipe\n%s' "$rc_circuit" > pipe_table.net
printf 't v\n0 1\n' > unreadable_table.tab
chmod 000 unreadable.net unreadable_table.tab
# Outputs that cannot be written: inside a regular file (not even by root), inside a folder
# without write permission.
printf 'Um arquivo, não uma pasta\n' > file_as_folder
mkdir unwritable_folder
chmod 555 unwritable_folder
root=false
[ "$(id -u)" -eq 0 ] && root=true

# Cases known to fail today, reported without failing the test (none at present).
pending=" "

have_plot=true
[ -x "$plot" ] || have_plot=false

cases=0
while IFS=$'\t' read -r tool file status last options; do
  case "$tool" in '#'* | '') continue ;; esac
  if [ "$root" = true ] && [[ "$file" == unreadable* || "$file" == unwritable* ]]; then
    echo "ignorado como root: $file"
    continue
  fi
  [ "$tool" != batch ] && [ "$have_plot" = false ] && continue
  cases=$((cases + 1))
  case "$tool" in
    # The options are words of their own.
    # shellcheck disable=SC2086
    batch) timeout 60 "$batch" $options "$file" < /dev/null > out 2> err ;;
    # shellcheck disable=SC2086
    table) echo "$file 1 2" > one.lst && timeout 60 "$plot" $options one.lst out.png < /dev/null > out 2> err ;;
    # shellcheck disable=SC2086
    list) timeout 60 "$plot" $options "$file" out.png < /dev/null > out 2> err ;;
    # shellcheck disable=SC2086
    export) echo "crlf_rows.tab 1 2" > one.lst && timeout 60 "$plot" $options one.lst "$file" < /dev/null > out 2> err ;;
    *) fail "ferramenta desconhecida na tabela: $tool"; continue ;;
  esac
  got=$?
  before=$failures
  # tranzel-plot prints the scale edits after Plotar's log.
  # The location lines that follow a message of the netlist reader are passed over.
  if [ "$tool" = batch ]; then
    actual=$(grep -v -E '^(Linha [0-9]+ do netlist: |Comando: )' out | tail -n 1)
  elif [ "$tool" = export ]; then
    # The file not written is told on standard error, after Plotar's log, kept whole.
    actual=$(tail -n 1 err)
    tail -n 1 out | grep -q '^Escalas: ' || fail "$file: o registro de Plotar se perdeu"
    [ -e "$file" ] && fail "$file: gravado"
  else
    actual=$(tail -n 2 out | head -n 1)
  fi
  [ "$got" = "$status" ] || fail "$file: status $got, esperado $status"
  [ "$actual" = "$last" ] || fail "$file: última linha [$actual], esperada [$last]"
  if [ "$tool" != export ] && grep -v '^QStandardPaths: ' err | grep -q .; then
    fail "$file: erro padrão"
    head -n 20 err
  fi
  if [ "$tool" = batch ]; then
    table="${file%%.*}.tab"
    if [ "$status" = 0 ]; then
      [ -s "$table" ] || fail "$file: sucesso sem a tabela $table"
    else
      grep -q '^Terminado com sucesso' out && fail "$file: falha relatada como sucesso"
      [ -f "$table" ] && fail "$file: a falha deixou a tabela $table"
      # Nor a comparison's tables, when one was asked for.
      if [[ "$options" == *--comparar* ]]; then
        for run in h1 h2 h4 BE FE TRAP GEAR ref; do
          [ -e "${file%%.*}_$run.tab" ] && fail "$file: a falha deixou a tabela ${file%%.*}_$run.tab"
        done
        [ -e "${file%%.*}_comparacao.txt" ] && fail "$file: a falha deixou a lista da comparação"
      fi
    fi
    # The next case of the same netlist starts without it.
    if [ -f "$table" ]; then rm "$table"; fi
  fi
  if [[ "$pending" == *" $file "* ]]; then
    if [ "$failures" -gt "$before" ]; then
      echo "pendente, ainda falha: $file"
      failures=$before
    else
      echo "pendente, mas já passa: $file (tire-o da lista pending de corpus.sh)"
    fi
  fi
done < cases.tsv

echo "$cases casos, $failures falhas"
[ "$cases" -gt 0 ] && [ "$failures" -eq 0 ]
