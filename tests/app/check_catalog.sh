#!/bin/sh
# Every text the program translates, in its sources and in its XRC resources, must have an
# entry in the German catalog. Usage: check_catalog.sh SOURCE_DIR
set -eu
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$src"
xgettext --from-code=UTF-8 -k_ -kwxTRANSLATE -o "$work/code.pot" \
    $(find app views platform res -name '*.cpp' | sort)
wxrc -g res/vexal.xrc res/vexal_men_toolbar.xrc -o "$work/xrc_strings.cpp"
xgettext --from-code=UTF-8 -k_ -o "$work/xrc.pot" "$work/xrc_strings.cpp"
msgcat "$work/code.pot" "$work/xrc.pot" -o "$work/all.pot"
msgcmp app/po/de.po "$work/all.pot"
echo "catalog covers every translated text"
