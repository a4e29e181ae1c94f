# gauss_library(NAME SOURCES... [LINK libs...]): one folder's library, built
# the same way everywhere: position-independent, so that gauss-solve's check
# module (a shared object) links the very same code, and without semantic
# interposition, so that the compiler keeps inlining as it does for programs.
function(gauss_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${name} PRIVATE -fno-semantic-interposition)
  if(ARG_LINK)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  endif()
  if(GAUSS_FUZZ)
    # Coverage and sanitizers inside the libraries too, or the fuzzers would
    # run blind there; element access is bounds-checked per index.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link,${GAUSS_FUZZ_SANITIZERS} ${GAUSS_FUZZ_FLAGS})
  endif()
endfunction()
