# The C++ files that clang-format keeps in shape, one per line, sorted.
cpp_sources() {
  find src service tests tools bench -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) | LC_ALL=C sort
}
