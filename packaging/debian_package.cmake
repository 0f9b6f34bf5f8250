# The Debian package that make package builds with CPack from what cmake --install puts under
# /usr (packaging/install.cmake). Its dependencies are those dpkg-shlibdeps finds in the programs'
# shared libraries, plus two that no library names: Qt's window system plugins, which Qt loads at
# run time, and Qt's translations, which the Qt programs always load.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tranzel)
set(CPACK_PACKAGE_VENDOR Tranzel)
set(CPACK_PACKAGE_CONTACT "Tranzel <maintainers@users.noreply.c-seed-4e80f7ec.example>"
  CACHE STRING "The package's maintainer, as \"Name <address>\"")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "análise transitória de circuitos pela análise nodal modificada")
# The long description as apt shows it, in lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Programa demonstrativo de análise de circuitos no tempo. Lê um netlist, um texto"
  "com um elemento por linha (resistores, fontes controladas e independentes,"
  "capacitores, indutores, amplificador operacional ideal, diodo, transistores"
  "bipolares e MOS, chave), numera as variáveis da análise nodal modificada e"
  "calcula o circuito passo a passo por um de quatro métodos de integração,"
  "gravando os resultados numa tabela. O plotador desenha curvas de quaisquer"
  "tabelas numéricas."
  ""
  "Inclui tranzel-batch e tranzel-plot, a análise e o gráfico sem janelas.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
# Only the binary package: the sources travel by git.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
