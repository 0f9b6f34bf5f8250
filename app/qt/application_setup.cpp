// The Qt programs' application-wide set-up. The translator is a child of the application, so it
// lives exactly as long as the texts it translates.
#include "app/qt/application_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

bool loadQtTranslations(QCoreApplication& application) {
  auto* translator = new QTranslator(&application);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load("qtbase_pt_BR", folder)) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

void loadQtTranslationsOrSay(QCoreApplication& application, const char* program) {
  if (!loadQtTranslations(application)) {
    fprintf(stderr, "%s: traduções do Qt (qtbase_pt_BR) não encontradas em %s\n", program,
            qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
  }
}

void setUpApplication(QApplication& application) {
  loadQtTranslationsOrSay(application, "tranzel");
  // The installed desktop entry is io.github.tranzelsim.Tranzel.desktop (packaging/); Wayland
  // desktops match windows to it by this name.
  QGuiApplication::setDesktopFileName("io.github.tranzelsim.Tranzel");
}
