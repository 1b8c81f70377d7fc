# AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer on every target of the
# build; undefined behaviour aborts instead of printing and going on, so that a test or the
# fuzzer stops at it and the run fails. Included from the top level before the libraries are
# added, when FG_SANITIZE or FG_BUILD_FUZZ is on. The fuzzing build adds coverage for libFuzzer.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "FG_SANITIZE and FG_BUILD_FUZZ need clang: configure with -DCMAKE_CXX_COMPILER=clang++-14")
endif()
set(FG_SANITIZERS address,undefined)
add_compile_options(-fsanitize=${FG_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=${FG_SANITIZERS})
if(FG_BUILD_FUZZ)
  # Optimised as the fuzzer expects: unoptimised, a zero search at huge x took ten seconds of
  # one input's time-out on slow sines alone, and the run tried a tenth of the inputs.
  add_compile_options(-fsanitize=fuzzer-no-link -O1 -g)
endif()
