#!/bin/sh
# Prints N values of up to six digits, one a line, the same on any machine
# (a Park-Miller generator, exact in any awk's doubles), for the sizes the
# docs give:
#   sh docs/values.sh N
n=${1:?usage: sh docs/values.sh N}
awk -v n="$n" 'BEGIN {
  x = 1
  for (i = 0; i < n; i++) {
    x = x * 16807 % 2147483647
    printf "%d\n", x % 1000000
  }
}'
