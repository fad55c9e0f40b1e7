# SPDX-License-Identifier: GPL-3.0-or-later
# cpack -G DEB: a Debian package of the window, the command-line program and
# their desktop integration files.
set(CPACK_PACKAGE_NAME "quadrature")
set(CPACK_PACKAGE_VENDOR "Zeltarin")
set(CPACK_PACKAGE_CONTACT "Zeltarin developers <dev@zeltarin.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "RC polyphase (90-degree) network calculator")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The toolkit's own texts (file dialogs, standard buttons) in Russian, as the windows are.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
include(CPack)
