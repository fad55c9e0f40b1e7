# SPDX-License-Identifier: GPL-3.0-or-later
# How the sources mark a text for the catalogue, for po/update.sh and the
# test that the template is up to date: xgettext_template OUT reads the list
# of source files on standard input.
xgettext_template() {
    xgettext --from-code=UTF-8 --language=C++ --sort-by-file --no-location \
        --package-name=quadrature --add-comments=TRANSLATORS: \
        --keyword= --keyword=Tr --keyword=TrC:1c,2 --keyword=TrN:1,2 --keyword=TrNC:1c,2,3 \
        --keyword=Noun:1c,2,3 --keyword=TrLater --files-from=- -o "$1"
}

# The program's source files (tracked or new), without the tests'.
SourceFiles() {
    git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | grep -v '^tests/'
}
