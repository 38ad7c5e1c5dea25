#!/usr/bin/env bash
# Builds the expression evaluator's libFuzzer target with clang (again whenever one of its
# sources is newer than the last build) and runs it for a bounded time, starting from the
# seed corpus. A crash, a sanitizer report or an input that hangs fails the test; the
# failing input is kept beside the program in the build folder.
#
#   run-fuzz.sh <clang++> <source folder> <build folder>
set -euo pipefail

clangxx=$1
src=$2
out=$3
bin=$out/evaluator_fuzz

sources=("$src"/tests/fuzz/EvaluatorFuzz.cpp "$src"/src/platform/evaluator/*.cpp
    "$src"/src/platform/text/Text.cpp "$src"/src/platform/calendar/Calendar.cpp
    "$src"/src/platform/money/Money.cpp)
headers=("$src"/src/platform/evaluator/*.h "$src"/src/platform/text/Text.h
    "$src"/src/platform/calendar/Calendar.h "$src"/src/platform/money/Money.h)

mkdir -p "$out/corpus"
build=no
if [[ ! -x $bin ]]; then
    build=yes
else
    for f in "${sources[@]}" "${headers[@]}"; do
        if [[ $f -nt $bin ]]; then
            build=yes
        fi
    done
fi
if [[ $build == yes ]]; then
    echo "building $bin"
    "$clangxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined \
        -fno-sanitize-recover=undefined -I"$src/src" "${sources[@]}" -o "$bin.new"
    mv "$bin.new" "$bin"
fi

# New inputs go into the build folder's corpus; the seed corpus in the sources is only read.
exec "$bin" -max_total_time=60 -max_len=4200 -dict="$src/tests/fuzz/evaluator.dict" \
    -artifact_prefix="$out/" -print_final_stats=1 "$out/corpus" "$src/tests/fuzz/corpus"
