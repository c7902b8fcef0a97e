#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, when they are missing.
set -euo pipefail
pkgs=(build-essential cmake ninja-build clang libclang-rt-14-dev libgtest-dev libgmock-dev
      libbenchmark-dev pkg-config
      zlib1g-dev libexpat1-dev  # the DWF import: zip packages, compressed graphics, XML
      libpng-dev  # the preview: PNG thumbnails of newer drawings, and the pictures qvhost writes
      python3-ezdxf)  # python3-ezdxf: an independent DXF reader for the writer's tests only
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
