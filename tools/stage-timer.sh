# Sourced by the test scripts: `stage NAME COMMAND...` runs one stage and
# prints its wall-clock and processor time (user + system, children
# included), so that a run's log shows where its time went. On a shared
# machine the processor time is the figure to compare: it does not grow
# with other people's load.
stage() {
  local name=$1 TIMEFORMAT
  shift
  TIMEFORMAT="== stage $name: %R s wall-clock, %U s user + %S s system"
  time "$@"
}
