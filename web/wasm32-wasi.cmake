# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds for WebAssembly with Debian's clang and its wasm32-wasi C and
# C++ libraries (scripts/install-deps.sh web says which clang each Debian
# release has them for); the programs made run under node's WASI.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
foreach(version 19 14)
    if(EXISTS /usr/lib/llvm-${version}/lib/wasm32-wasi/libc++.a)
        set(CMAKE_C_COMPILER clang-${version})
        set(CMAKE_CXX_COMPILER clang++-${version})
        break()
    endif()
endforeach()
if(NOT CMAKE_CXX_COMPILER)
    message(FATAL_ERROR "no clang with the C++ library for wasm32-wasi: bash scripts/install-deps.sh web")
endif()
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# WebAssembly has no exceptions here; GoogleTest redirects no streams:
# wasi-libc has no dup.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -DGTEST_HAS_STREAM_REDIRECTION=0")
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-warnings ${CMAKE_CURRENT_LIST_DIR}/run_wasi.mjs)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
