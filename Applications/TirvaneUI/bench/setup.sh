#!/bin/sh
# Installs the anchor of the film-strip thumbnail benchmark (vipsthumbnail). Not needed to build or test.
set -e
if [ "$(id -u)" -eq 0 ]; then
    apt-get install -y libvips-tools
else
    sudo apt-get install -y libvips-tools
fi
