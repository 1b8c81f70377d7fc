# Flags of the fuzzing build: every library is compiled with coverage for libFuzzer and with
# AddressSanitizer and UndefinedBehaviorSanitizer; undefined behaviour aborts instead of
# printing and going on, so the fuzzer stops at it. Included from the top level before the
# libraries are added, only when FG_BUILD_FUZZ is on.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "FG_BUILD_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++-14")
endif()
set(FG_SANITIZERS address,undefined)
add_compile_options(-fsanitize=fuzzer-no-link,${FG_SANITIZERS} -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=${FG_SANITIZERS})
