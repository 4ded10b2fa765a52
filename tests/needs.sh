#!/bin/sh
# Runs a test that needs tools the machine may lack:
#   needs.sh TOOL... -- COMMAND [ARG]...
# If a TOOL is not on PATH the test is skipped (status 77, which CTest reports
# as skipped) with a line naming it, or fails when TRIS_CI is set, so that CI
# never passes by skipping.
for tool in "$@"; do
  shift
  [ "$tool" = "--" ] && break
  if ! command -v "$tool" >/dev/null 2>&1; then
    if [ -n "${TRIS_CI:-}" ]; then
      echo "FAIL: $tool is needed and not on PATH"
      exit 1
    fi
    echo "SKIP: $tool is needed and not on PATH"
    exit 77
  fi
done
exec "$@"
