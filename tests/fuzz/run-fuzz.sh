#!/usr/bin/env bash
# Builds a libFuzzer target with clang (again whenever one of its sources is newer than the
# last build) and runs it for a bounded time, starting from its seed corpus. A crash, a
# sanitizer report or an input that hangs fails the test; the failing input is kept beside
# the program in the build folder.
#
#   run-fuzz.sh <clang++> <source folder> <build folder> [evaluator|transfer]
set -euo pipefail

clangxx=$1
src=$2
out=$3
target=${4:-evaluator}

case $target in
evaluator)
    sources=("$src"/tests/fuzz/EvaluatorFuzz.cpp "$src"/src/platform/evaluator/*.cpp
        "$src"/src/platform/text/Text.cpp "$src"/src/platform/calendar/Calendar.cpp
        "$src"/src/platform/money/Money.cpp)
    headers=("$src"/src/platform/evaluator/*.h "$src"/src/platform/text/Text.h
        "$src"/src/platform/calendar/Calendar.h "$src"/src/platform/money/Money.h)
    seeds=$src/tests/fuzz/corpus
    options=(-max_total_time=60 -max_len=4200 -dict="$src/tests/fuzz/evaluator.dict")
    ;;
transfer)
    sources=("$src"/tests/fuzz/TransferFuzz.cpp "$src"/src/exchange/TransferFile.cpp
        "$src"/src/dictionary/Layouts.cpp "$src"/src/dictionary/Field.cpp
        "$src"/src/settings/OldLayouts.cpp "$src"/src/platform/text/Text.cpp
        "$src"/src/platform/calendar/Calendar.cpp)
    headers=("$src"/src/exchange/TransferFile.h "$src"/src/dictionary/Layouts.h
        "$src"/src/dictionary/Field.h "$src"/src/settings/OldLayouts.h
        "$src"/src/platform/store/Layout.h "$src"/src/platform/text/Text.h
        "$src"/src/platform/calendar/Calendar.h)
    seeds=$src/tests/fuzz/transfer-corpus
    # A header and one record of each kind, and a little over.
    options=(-max_total_time=30 -max_len=44100)
    ;;
*)
    echo "unknown fuzz target $target" >&2
    exit 2
    ;;
esac

bin=$out/${target}_fuzz
mkdir -p "$out/$target-corpus"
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
exec "$bin" "${options[@]}" -artifact_prefix="$out/$target-" -print_final_stats=1 \
    "$out/$target-corpus" "$seeds"
