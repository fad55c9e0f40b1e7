# SPDX-License-Identifier: GPL-3.0-or-later
# Files every install must hold, relative to the prefix.
set(INSTALLED_FILES
  bin/quadrature
  bin/quadrature-calc
  lib/quadrature/libquadrature-analysis.so
  share/applications/org.zeltarin.quadrature.desktop
  share/metainfo/org.zeltarin.quadrature.metainfo.xml
  share/icons/hicolor/16x16/apps/quadrature.png
  share/icons/hicolor/32x32/apps/quadrature.png
  share/icons/hicolor/48x48/apps/quadrature.png
  share/icons/hicolor/64x64/apps/quadrature.png
  share/icons/hicolor/128x128/apps/quadrature.png
  share/icons/hicolor/256x256/apps/quadrature.png
  share/icons/hicolor/scalable/apps/quadrature.svg
  share/doc/quadrature/copyright
  share/quadrature/help/index.html
  share/quadrature/help/index.en.html
  share/quadrature/help/manual.css
  share/quadrature/help/screenshot.png
  share/quadrature/help/analysis.png)
