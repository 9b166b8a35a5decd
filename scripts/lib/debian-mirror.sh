# Prints the address of the Debian archive this machine's apt uses, read from its
# sources at run time, so nothing names a mirror. Sourced by scripts/package-test.
debian_mirror() {
  local found
  found=$(awk '
    /^URIs:/ { uri = $2 }
    /^Suites:/ { for (i = 2; i <= NF; i++) if ($i !~ /-(security|updates|backports)$/) main = 1 }
    /^$/ { if (uri != "" && main) { print uri; exit } uri = ""; main = 0 }
    END { if (uri != "" && main) print uri }
  ' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n1)
  if [ -z "$found" ] && [ -f /etc/apt/sources.list ]; then
    found=$(awk '$1 == "deb" && $0 !~ /-security/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list)
  fi
  [ -n "$found" ] || return 1
  printf '%s\n' "$found"
}
