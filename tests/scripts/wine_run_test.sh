#!/usr/bin/env bash
# How scripts/wine-run counts a test program's run, for each way the program can end.
# Usage: wine_run_test.sh <wine-run> <run_ending.exe>
set -uo pipefail
wine_run=$1
program=$2
failed=0

# ending, extra flags, the status wine-run must give: 0 passed, or the kill's own status (137)
# failed
cases=(
  "pass|--gtest_brief=1|0"
  "killed-after-report|--gtest_brief=1|0"
  "killed-after-report|--gtest_brief=1 --gtest_filter=RunEnding.Passes|0"
  "killed-after-copy|--gtest_brief=1|137"
  "fail-then-killed|--gtest_brief=1|137"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r ending flags expected <<<"$entry"
  # shellcheck disable=SC2086
  output=$("$wine_run" "$program" "$ending" $flags 2>&1)
  status=$?
  if (( status != expected )); then
    echo "FAILED: $ending $flags: wine-run gave status $status, expected $expected"
    echo "$output" | sed 's/^/    /'
    failed=1
  else
    echo "ok: $ending $flags: status $status"
  fi
done
exit $failed
