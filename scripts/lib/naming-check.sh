# clang-tidy's identifier-naming check (the style in .clang-tidy) over every C++
# file: the native build's units and the Windows cross-build's, each unit parsed
# once. A unity build's files and every header are checked through the units
# that include them, which is where they meet the rest of the code.
# Needs cpp-sources.sh, jq and clang-tidy.

naming_database=build/naming
naming_filter='^(src|service|tests|tools|bench)/'

# The two builds' compilation databases; configured (not built) when missing.
naming_configure() {
  if [ ! -f build/compile_commands.json ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || return 1
  fi
  if [ ! -f build-windows/compile_commands.json ]; then
    scripts/build-windows --configure-only || return 1
  fi
}

# The directories g++ for mingw-w64 searches for the C++ library; clang does not
# find them under Debian's "-posix" folder name.
mingw_cxx_includes() {
  echo | x86_64-w64-mingw32-g++-posix -std=c++20 -E -x c++ - -v 2>&1 |
    sed -n '/^#include <...> search starts here:/,/^End of search list\./p' | grep -E '^ .*/include/c\+\+' | sed 's/^ //'
}

# One database for both builds, written to build/naming/compile_commands.json,
# which `run-clang-tidy -p build/naming -fix` can use as well:
# - the generated asset table, the layer probes (meant not to compile) and the precompiled
#   headers' own units are left out;
# - the precompiled header is included as text: clang cannot read GCC's .gch,
#   which its driver would otherwise pick up beside the header;
# - the Windows units are parsed by clang for the mingw-w64 target;
# - the fuzzer, built by a command of its own, is added.
naming_database_write() {
  local root=$PWD includes
  includes=$(mingw_cxx_includes | sed 's/^/-isystem /' | tr '\n' ' ')
  [ -n "$includes" ] || { echo "naming: mingw-w64's C++ headers were not found (x86_64-w64-mingw32-g++-posix)"; return 1; }
  mkdir -p "$naming_database"
  jq -s --arg root "$root" --arg mingw "clang++ --target=x86_64-w64-mingw32 $includes" '
    def checked: map(select(.file | test("/generated/|/layer_guards/probes/|cmake_pch\\.hxx\\.cxx$|\\.(c|rc)$") | not));
    def text_pch: .command |= gsub(" -include (?<h>[^ ]*cmake_pch\\.hxx)"; " -Xclang -include -Xclang \(.h)")
      | .command |= gsub(" -Winvalid-pch"; "");
    (.[0] | checked | map(text_pch))
    + (.[1] | checked | map(.command |= sub("^[^ ]+ "; $mingw + " ")))
    + [{directory: $root, file: "\($root)/tests/host/asset_lookup_fuzz.cpp",
        command: "clang++ -std=c++20 -I\($root)/src -I\($root)/tests/host -c \($root)/tests/host/asset_lookup_fuzz.cpp"}]
  ' build/compile_commands.json build-windows/compile_commands.json >"$naming_database/compile_commands.json"
}

# Every .cpp must be a unit of the database or included by one (a unity build's
# unit): a file no unit reaches would pass unchecked.
naming_unreached() {
  local root=$PWD
  # The layer probes are meant not to compile: their build test passes on the guard's error.
  comm -23 <(cpp_sources | grep '\.cpp$' | grep -v '/layer_guards/probes/') <(
    {
      jq -r '.[].file' "$naming_database/compile_commands.json"
      jq -r '.[].file | select(test("/Unity/unity_[0-9]+_cxx\\.cxx$"))' "$naming_database/compile_commands.json" |
        xargs -r sed -n 's/^#include "\(.*\)"$/\1/p'
    } | sed "s|^$root/||" | LC_ALL=C sort -u
  )
}

# Configures what is missing and writes the database; fails when a file is
# reached by no unit.
naming_prepare() {
  if ! command -v clang-tidy >/dev/null; then
    echo "clang-tidy is not installed; scripts/bootstrap installs it (Debian package clang-tidy)."
    return 1
  fi
  naming_configure && naming_database_write || return 1
  local unreached
  unreached=$(naming_unreached)
  if [ -n "$unreached" ]; then
    echo "$unreached"
    echo "These files are in no unit of the two builds, so their names cannot be checked."
    return 1
  fi
}

naming_units() { jq -r '.[].file' "$naming_database/compile_commands.json" | LC_ALL=C sort -u; }

naming_check() { naming_prepare && naming_units | naming_run; }

# Checks the units named on standard input; prints each offending name once,
# with its file and line.
naming_run() {
  local root=$PWD logs names others units
  units=$(cat)
  [ -n "$units" ] || { echo "naming: no units to check"; return 1; }
  logs=$(mktemp -d)
  # One unit per clang-tidy, two at a time (the units take one to nine seconds each);
  # each writes its own log, and a unit clang-tidy fails on leaves its name.
  xargs -d '\n' -P 2 -n 1 sh -c '
      log="$3/$(echo "$4" | tr / _).log"
      clang-tidy -p "$1" --quiet --extra-arg=-Wno-everything --header-filter="$2" "$4" >"$log" 2>&1 ||
        echo "$4" >"$log.failed"' sh "$naming_database" "^$root/${naming_filter#^}" "$logs" <<<"$units"

  # A header reached from several units is reported once.
  names=$(cat "$logs"/*.log | grep -E ': (warning|error): .*\[readability-identifier-naming' |
    sed -E "s|^$root/||; s/ \[readability-identifier-naming[^]]*\]$//; s/: (warning|error): /: /" | LC_ALL=C sort -u)
  others=$(cat "$logs"/*.log | grep -E ': (fatal )?error: ' | grep -v 'readability-identifier-naming' |
    sed "s|^$root/||" | LC_ALL=C sort -u)
  local failed_units
  failed_units=$(cat "$logs"/*.failed 2>/dev/null | sed "s|^$root/||")
  rm -rf "$logs"

  [ -z "$names" ] || echo "$names"
  if [ -n "$others" ]; then
    echo "$others"
    echo "clang-tidy could not read every unit, so its names are unchecked."
  fi
  if [ -n "$names" ]; then
    echo "$(wc -l <<<"$names") names differ from the style in .clang-tidy; run-clang-tidy -p $naming_database -fix renames them."
  fi
  if [ -n "$failed_units" ] && [ -z "$names" ] && [ -z "$others" ]; then
    echo "clang-tidy failed without a diagnostic on: $failed_units"
  fi
  [ -z "$failed_units" ] && [ -z "$names" ] && [ -z "$others" ]
}
