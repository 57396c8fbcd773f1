#!/usr/bin/env bash
# Fuzzes for a bounded time from the seed corpus kept in the repository;
# inputs found on the way go to a scratch folder, never into the repository.
#   run.sh FUZZER SEEDS SCRATCH SECONDS
set -euo pipefail
fuzzer=${1:?fuzzer} seeds=${2:?seed corpus} scratch=${3:?scratch folder} seconds=${4:?seconds}
mkdir -p "$scratch"
# New inputs are written to the first folder given; a failing input to the
# scratch folder too, where the message names it.
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$scratch/" "$scratch" "$seeds"
