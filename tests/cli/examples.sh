#!/bin/bash
# Every netlist of examples/ runs to a successful end in tranzel-batch. The runs happen in a
# temporary copy of the folder, so the result tables they write never land in the sources.
set -u

batch="$TRANZEL_BUILD/tranzel-batch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$TRANZEL_SOURCE"/examples/*.net "$work"/
cd "$work" || exit 1

failures=0
count=0
for netlist in *.net; do
  count=$((count + 1))
  log=$("$batch" "$netlist" 2>&1)
  status=$?
  last=$(printf '%s\n' "$log" | tail -n 1)
  case "$last" in
    "Terminado com sucesso. Resultados salvos em "*.) ;;
    *) status=1 ;;
  esac
  if [ "$status" -ne 0 ]; then
    echo "FALHOU: $netlist"
    printf '%s\n' "$log" | tail -n 5
    failures=$((failures + 1))
  fi
done

if [ "$count" -eq 0 ]; then
  echo "nenhum netlist em examples/"
  exit 1
fi
echo "$count netlists, $failures com erro"
[ "$failures" -eq 0 ]
