#!/usr/bin/env bash
# Fails unless the dynamic symbol table of the library ($1) defines exactly one symbol,
# Zelq::ProcessZelq(int, bool, int, bool).
set -euo pipefail
expected="_ZN4Zelq11ProcessZelqEibib"
exported=$(nm -D --defined-only "$1" | awk '{print $NF}')
if [ "$exported" != "$expected" ]; then
    echo "libzelq.so exports:"
    echo "$exported"
    echo "expected only: $expected"
    exit 1
fi
readelf -d "$1" | grep -q 'SONAME' || { echo "libzelq.so has no SONAME"; exit 1; }
echo "exports: $exported"
