# Sourced by every script: finds the project and installs what the machine lacks.
# shellcheck shell=bash

set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cache=$root/.cache

fail() {
  echo "${0##*/}: $*" >&2
  exit 1
}

as_root() {
  if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

# Installs those of the given Debian packages that are missing.
need_packages() {
  local package missing=()
  for package; do
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  echo "Installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Unpacks Debian source packages into .cache/sources/<package>. Debian has no MinGW builds of
# these libraries. Apt works on private lists here, so the machine's own stay as they are.
need_sources() {
  local package missing=()
  for package; do
    [[ -d $cache/sources/$package ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  echo "Fetching the sources of ${missing[*]}"

  local work=$cache/sources/.apt
  rm -rf "$work"
  mkdir -p "$work"/{lists/partial,cache,parts}
  [[ $(source_lines) ]] || as_root apt-get update -qq
  source_lines >"$work/sources.list"
  local apt=(apt-get -qq
    -o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/parts"
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache"
    -o "APT::Sandbox::User=$(id -un)")
  "${apt[@]}" update
  for package in "${missing[@]}"; do
    mkdir "$work/$package"
    (cd "$work/$package" && "${apt[@]}" source --download-only "$package" >/dev/null)
    dpkg-source --no-check -q -x "$work/$package"/*.dsc "$work/$package/tree" >/dev/null
    mv "$work/$package/tree" "$cache/sources/$package"
  done
  rm -rf "$work"
}

source_lines() {
  # shellcheck disable=SC2016  # the $(...) fields are apt's, not the shell's
  apt-get indextargets --format 'deb-src $(REPO_URI) $(RELEASE) $(COMPONENT)' \
    'Created-By: Packages' 'Origin: Debian' | sort -u
}

need_toolchain() {
  need_packages g++ g++-mingw-w64-x86-64-posix mingw-w64-tools libwine libwine-dev \
    cmake ninja-build ccache dpkg-dev googletest python3
  need_sources libcrypto++ pugixml fmtlib
}

need_wine() {
  need_packages wine wine64 iproute2 util-linux procps
}

# build_preset PRESET [TARGET...]
build_preset() {
  local preset=$1
  shift
  need_toolchain
  [[ -f $root/build/$preset/build.ninja ]] ||
    cmake -S "$root" --preset "$preset" --log-level=WARNING >/dev/null
  cmake --build "$root/build/$preset" ${1:+--target "$@"}
}
