#!/usr/bin/env bash
# Stands in for the game in the kill test's own test: journals a completed write of one file but
# leaves another on disk (a torn write), then plays on until it is killed.
profile=
while [ $# -gt 0 ]; do
  [ "$1" = --profile ] && profile=$2
  shift
done
[ -n "$profile" ] || exit 2
printf 'zentle-prefs 1\nend\t0\n' > "$profile/prefs.txt"
echo "begin 0123456789abcdef 21" >> "$profile/saves.journal"
echo "done 0123456789abcdef 21" >> "$profile/saves.journal"
exec sleep 30
