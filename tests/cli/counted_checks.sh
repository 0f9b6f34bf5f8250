# The checks of the command-line tests that go on after a failure: each one prints what failed and
# counts it in `failures`; the script ends with `[ "$failures" -eq 0 ]`. Sourced by the tests.
failures=0

fail() {  # description...
  echo "FALHOU: $*"
  failures=$((failures + 1))
}

check() {  # description, expected, actual
  if [ "$2" != "$3" ]; then
    echo "FALHOU: $1"; echo "  esperado: $(printf '%q' "$2")"; echo "  obtido:   $(printf '%q' "$3")"
    failures=$((failures + 1))
  fi
}
