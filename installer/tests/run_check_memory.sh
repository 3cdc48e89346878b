#!/bin/bash
# setupcheck on large hostile scripts: each must be checked within a memory
# bound of a small multiple of the script's size, and in bounded time.
#   run_check_memory.sh <setupcheck>
# The shapes: short set lines; a section header on every line; a distinct
# variable on every line; a goto on every line to the last section; an
# error (an unknown command word) on every line; a chain of sections, each
# running the next, and the last one asking in silent mode (no deep stack,
# no walk back from every header).
set -u
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=$((4 * 1024 * 1024))
# address space allowed: the program itself, and 48 bytes a byte of script
limit_kb=$(( (100 * 1024 * 1024 + 48 * size) / 1024 ))
fail=0
for shape in set headers vars goto errors chain; do
  mkdir -p "$work/$shape"
  awk -v shape="$shape" -v size="$size" 'BEGIN {
    printf "[Setup]\n"; total = 8
    for (i = 0; total < size; i++) {
      if (shape == "set") line = "set a \"b\""
      else if (shape == "headers") line = "[S" i "]"
      else if (shape == "vars") line = "set v" i " \"x\""
      else if (shape == "goto") line = "goto \"Last\""
      else if (shape == "chain") line = "goto \"S" i "\"\n[S" i "]"
      else line = "xx"
      print line; total += length(line) + 1
    }
    if (shape == "goto") print "[Last]"
    if (shape == "chain") printf "MsgBoxOK \"x\" \"y\"\nIf\nEndif\n"
  }' > "$work/$shape/setup.ini"
  (cd "$work/$shape" && ulimit -v "$limit_kb" && timeout 60 "$check" > "$work/$shape.out" 2> "$work/$shape.err")
  status=$?
  summary=$(tail -n 1 "$work/$shape.out")
  # every line of the errors shape is an error of its own, said once
  errors=0
  [ "$shape" = errors ] && errors=$(( $(wc -l < "$work/$shape/setup.ini") - 1 ))
  warnings=""
  [ "$shape" = chain ] && warnings=", 1 warning"
  if [ "$status" -gt 1 ] || [[ "$summary" != "setupcheck: 1 file checked, $errors error"*"$warnings" ]]; then
    echo "FAIL: $shape: exit $status, last line: $summary"; head -c 300 "$work/$shape.err"; fail=1
  else
    echo "ok: $shape: $summary"
  fi
done
exit $fail
