#!/usr/bin/env bash
# Checks the Debian packages that the deb workflow made in BUILD_DIR:
#   tests/packages/check.sh BUILD_DIR
# their files, control fields and lintian's verdict; that a program is built
# with pkg-config and with find_package from libtris-dev and libtris2 alone,
# unpacked, and runs; and that tris-demo from tris and libtris2 alone prints
# the transcript, and tris-check passes the library's own functions.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "$1" && pwd)
version=$(sed -n 's/^project(tris VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
lib=usr/lib/$multiarch
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "packages: $*" >&2
  exit 1
}

deb() { echo "$build_dir/${1}_${version}_${arch}.deb"; }

# The files and links of each package, exactly.
expect_files() {
  local package=$1
  shift
  diff -u <(printf '%s\n' "$@" | sort) \
          <(dpkg-deb -c "$(deb "$package")" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort) ||
    fail "$package does not hold the files it should"
}
expect_files libtris2 \
  "$lib/libtris.so.2" "$lib/libtris.so.2.0.0" "$lib/libtris_utils.so.1" \
  "$lib/libtris_utils.so.1.0.0" usr/share/doc/libtris2/changelog.gz \
  usr/share/doc/libtris2/copyright usr/share/lintian/overrides/libtris2
expect_files libtris-dev \
  usr/include/tris/api.hpp usr/include/tris/observer.hpp usr/include/tris/tris.hpp \
  usr/include/tris/utils.hpp "$lib/libtris.a" "$lib/libtris_utils.a" "$lib/libtris.so" \
  "$lib/libtris_utils.so" "$lib/pkgconfig/tris.pc" "$lib/cmake/tris/trisConfig.cmake" \
  "$lib/cmake/tris/trisConfigVersion.cmake" "$lib/cmake/tris/trisTargets.cmake" \
  "$lib/cmake/tris/trisTargets-release.cmake" usr/share/doc/libtris-dev/changelog.gz \
  usr/share/doc/libtris-dev/copyright
expect_files tris \
  usr/bin/tris-demo usr/bin/tris-explain usr/bin/tris-check usr/share/man/man1/tris-demo.1.gz \
  usr/share/man/man1/tris-explain.1.gz usr/share/man/man1/tris-check.1.gz usr/share/doc/tris/README.md \
  usr/share/doc/tris/changelog.gz usr/share/doc/tris/copyright

# docs/library.md's table names what each package holds: each program,
# manual page, header and library by its name, pkgconfig/tris.pc and
# cmake/tris/ where they are; each package holds a copyright file and a
# changelog, which the text beside the table says.
for package in libtris2 libtris-dev tris; do
  row=$(grep -F "| \`$package\` |" "$source_dir/docs/library.md") ||
    fail "docs/library.md's table has no row for $package"
  IFS='|' read -r _ _ holds _ <<<"$row"
  while read -r file; do
    case $file in
      usr/bin/* | "$lib"/lib*.so* | "$lib"/lib*.a) named=${file##*/} ;;
      usr/share/man/man1/*.gz) named=${file##*/} named=${named%.gz} ;;
      usr/include/*) named=${file#usr/include/} ;;
      "$lib"/pkgconfig/*) named=${file#"$lib"/} ;;
      "$lib"/cmake/tris/*) named=cmake/tris/ ;;
      usr/share/doc/*/README.md) named=README ;;
      usr/share/doc/*/copyright | usr/share/doc/*/changelog.gz | usr/share/lintian/*) continue ;;
      *) fail "$package holds $file, which the check of docs/library.md does not know" ;;
    esac
    # A library's full version is its link's, which the table names.
    [[ $named == *.so.*.* ]] && continue
    [[ $named == README ]] || named="\`$named\`"
    grep -qF -- "$named" <<<"$holds" || fail "docs/library.md's row for $package does not name $named"
  done < <(dpkg-deb -c "$(deb "$package")" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||')
done

# The README of the programs' package is for those who run them: no build
# steps, and no link, since the package holds none of the files the sources'
# README leads to.
readme=$work/readme
dpkg-deb --fsys-tarfile "$(deb tris)" | tar -xO ./usr/share/doc/tris/README.md >"$readme"
grep -q 'man tris-explain' "$readme" || fail "the package's README does not lead to the manuals"
! grep -nE 'cmake|\]\(|docs/|build/' "$readme" || fail "the package's README has build steps or links"

# The dependencies: libtris-dev on libtris2 of its own version; tris on
# libtris2 and, as dpkg-shlibdeps found, the C and C++ runtimes; libtris2
# declares its libraries to dpkg and has the loader's cache updated.
field() { dpkg-deb -f "$(deb "$1")" "$2"; }
[[ $(field libtris-dev Depends) == "libtris2 (= $version)" ]] ||
  fail "libtris-dev depends on '$(field libtris-dev Depends)'"
[[ $(field tris Depends) == "libtris2 (>= $version), libc6 "*"libstdc++6"* ]] ||
  fail "tris depends on '$(field tris Depends)'"
[[ $(field libtris2 Depends) == *libc6* ]] || fail "libtris2 depends on '$(field libtris2 Depends)'"
[[ $(field tris Recommends) == "g++ | c++-compiler, gcc | c-compiler, bubblewrap" ]] ||
  fail "tris recommends '$(field tris Recommends)'"
for package in libtris2 libtris-dev tris; do
  [[ -n $(field "$package" Description) ]] || fail "$package has no description"
done
dpkg-deb -e "$(deb libtris2)" "$work/control"
diff -u <(printf 'libtris 2 libtris2 (>= %s)\nlibtris_utils 1 libtris2 (>= %s)\n' "$version" "$version") \
        <(sort "$work/control/shlibs") || fail "libtris2's shlibs file is wrong"
grep -qx 'activate-noawait ldconfig' "$work/control/triggers" || fail "libtris2 has no ldconfig trigger"

lintian --fail-on error,warning --tag-display-limit 0 "$(deb libtris2)" "$(deb libtris-dev)" \
  "$(deb tris)" || fail "lintian finds fault"

# A program built from the development package alone, both ways.
dev=$work/dev
dpkg-deb -x "$(deb libtris-dev)" "$dev"
dpkg-deb -x "$(deb libtris2)" "$dev"
expected=$(printf '%s\n' "Sous Tri fusion" "Sous Tri fusion" "Sous Tri fusion" Malloc CopySousTable \
  "Sous Tri fusion" Malloc CopySousTable "Sous Tri fusion" "Tri fusion" \
  "-7 " "12 " "40 " "1 " "2 " "3 " "4 " "8 " "observed 10 trace lines")
flags=$(PKG_CONFIG_PATH=$dev/$lib/pkgconfig pkg-config --cflags --libs tris)
# shellcheck disable=SC2086 # the flags are words
c++ -std=c++17 -o "$work/by-pkg-config" "$source_dir/tests/consumer/main.cpp" $flags \
  -Wl,-rpath,"$dev/$lib"
[[ $("$work/by-pkg-config") == "$expected" ]] || fail "the pkg-config consumer's output is wrong"
ldd "$work/by-pkg-config" | grep -q "libtris.so.2 => $dev/$lib/libtris.so.2" ||
  fail "the pkg-config consumer does not use libtris.so.2 from libtris2"
cmake -S "$source_dir/tests/consumer" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$dev/usr" >/dev/null
cmake --build "$work/cmake" >/dev/null
[[ $("$work/cmake/consumer") == "$expected" ]] || fail "the find_package consumer's output is wrong"

# The programs with the runtime package alone.
programs=$work/programs
dpkg-deb -x "$(deb tris)" "$programs"
dpkg-deb -x "$(deb libtris2)" "$programs"
LD_LIBRARY_PATH=$programs/$lib "$programs/usr/bin/tris-demo" |
  cmp - "$source_dir/tests/expected/transcript.txt" || fail "tris-demo's transcript is wrong"
LD_LIBRARY_PATH=$programs/$lib "$programs/usr/bin/tris-explain" -f trace 3 2 5 1 4 |
  cmp - "$source_dir/tests/expected/transcript.txt" || fail "tris-explain's trace is wrong"
LD_LIBRARY_PATH=$programs/$lib "$programs/usr/bin/tris-check" "$source_dir/tests/learners/library.cpp" |
  tail -n 1 | grep -q ' 0 fail, 0 skipped$' || fail "tris-check fails the library's own functions"
for program in tris-demo tris-explain tris-check; do
  dynamic=$(readelf -d "$programs/usr/bin/$program")
  grep -q 'Shared library: \[libtris.so.2\]' <<<"$dynamic" || fail "$program does not use libtris.so.2"
  ! grep -q 'R.*PATH' <<<"$dynamic" || fail "$program has a search path of its own"
done
echo "packages: libtris2, libtris-dev and tris $version are as they should be"
