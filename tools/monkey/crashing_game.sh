#!/usr/bin/env bash
# Stands in for the game in the monkey's own test: plays two events, reports a sanitizer error
# and dies of a signal, as a broken game would.
echo Home
echo Home
echo "==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x1" >&2
kill -SEGV $$
