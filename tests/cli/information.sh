#!/usr/bin/env bash
# --help and --version of the three programs: the usage or the version line on standard output,
# nothing on standard error, exit status 0, before anything else is done (the desktop program
# answers with no display, tranzel-batch analyses nothing).
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
source "$TRANZEL_SOURCE/tests/cli/counted_checks.sh"

# Runs a program, keeping its standard output in out, its standard error in err and its status.
answer() {
  "$TRANZEL_BUILD/$@" >out 2>err
  status=$?
}

for program in tranzel tranzel-batch tranzel-plot; do
  for option in --help -h "--help --version"; do
    # shellcheck disable=SC2086
    answer "$program" $option
    [ "$status" = 0 ] || fail "$program $option: status $status"
    [ -s err ] && fail "$program $option: erro padrão: $(cat err)"
    case "$(head -n 1 out)" in "Uso: $program "* | "Uso: $program") ;; *) fail "$program $option: $(cat out)" ;; esac
  done

  for option in --version "--version --help"; do
    # shellcheck disable=SC2086
    answer "$program" $option
    [ "$status" = 0 ] || fail "$program $option: status $status"
    [ -s err ] && fail "$program $option: erro padrão: $(cat err)"
    grep -qxE "$program \(Tranzel\) [0-9][0-9.]* de [0-3][0-9]/[01][0-9]/[0-9]{4}" out &&
      [ "$(wc -l <out)" = 1 ] || fail "$program $option: $(cat out)"
  done
  cut -d ' ' -f 2- out >>versions
done
[ "$(sort -u versions | wc -l)" = 1 ] || fail "versões diferentes: $(cat versions)"

# The answer comes before the other arguments are looked at: no run, no usage error.
answer tranzel-batch --semente 5 teste.net --version
[ "$status" = 0 ] && ! grep -q inexistente out || fail "tranzel-batch ... --version: $(cat out)"
answer tranzel-plot --size 0x0 --help
[ "$status" = 0 ] && [ ! -s err ] || fail "tranzel-plot --size 0x0 --help: status $status"

[ "$failures" -eq 0 ]
