#!/usr/bin/env bash
# zelq_package_test CMAKE BUILD_DIR: a program outside this tree finds the installed library
# with find_package(Zelq), links Zelq::zelq, includes <zelq/Zelq.h> and runs a method.
set -euo pipefail
cmake=$1
build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$cmake" --install "$build" --prefix "$scratch/prefix" >/dev/null
mkdir "$scratch/outside"
cat >"$scratch/outside/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(outside LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Zelq 1 REQUIRED)
add_executable(outside main.cpp)
target_link_libraries(outside PRIVATE Zelq::zelq)
CMAKE
cat >"$scratch/outside/main.cpp" <<'CPP'
#include <zelq/Zelq.h>

#include <cstdio>

int main() {
    Zelq zelq;
    zelq.m_strText = "@(\"Bob\",4,~,2)'x14x14x14x12'.";
    if (!zelq.ProcessZelq(4, false, 49, false))
        return 1;
    std::printf("%s\n", zelq.m_strNotation.c_str());
    return 0;
}
CPP
"$cmake" -S "$scratch/outside" -B "$scratch/outside/build" -G Ninja \
    -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
"$cmake" --build "$scratch/outside/build" >/dev/null
got=$(LD_LIBRARY_PATH="$scratch/prefix/lib" "$scratch/outside/build/outside")
if [ -z "$got" ]; then
    echo "zelq_package_test: the outside program printed no notation" >&2
    exit 1
fi
echo "outside program: $got"
