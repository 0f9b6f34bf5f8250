# The libFuzzer options every run of a fuzz target takes, sourced by run_fuzzer.sh and campaign.sh.
#
# Inputs stay within 4 KB: room for every kind of line, for tables with lines beyond their
# 1999 characters and for circuits of close to 100 nodes. The cost of the table line and of the
# table list grows with their length, so their inputs stay within what reaches every limit of
# theirs: the table line within 2100 bytes (a line past its 1999 characters, 1001 fields), the
# list within 512 (more than 20 requests, a name part past its 100 characters; the target
# lengthens a first line past 1999). The slowest input is legitimate (a circuit of 100 variables
# that never converges takes its 840 solves at a time point, some seconds under the sanitizers), so
# an input counts as a hang only after 30 s.
fuzz_options() {  # target
  local max_len=4096
  case "$1" in
    table_line) max_len=2100 ;;
    table_list) max_len=512 ;;
  esac
  echo "-max_len=$max_len -timeout=30 -rss_limit_mb=2048"
}
