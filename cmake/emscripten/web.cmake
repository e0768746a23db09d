# Compiler settings of the web build (Debian's emscripten), on top of the
# exactness flags every build has.
#  - Bulk memory: clearing and copying pages becomes one instruction
#    instead of a byte loop (integer work only; no result changes).
#  - The soft-float comparisons and-ed flags on purpose (branch-free).
#  - The toolchain's C++ library lacks std::bit_cast: a stand-in is
#    included ahead of every source.
add_compile_options(
  -mbulk-memory
  -Wno-bitwise-instead-of-logical
  -include ${CMAKE_CURRENT_LIST_DIR}/std_bit_cast.h)
