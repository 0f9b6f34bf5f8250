// The desktop program's application-wide set-up. The translator is a child of the application,
// so it lives exactly as long as the texts it translates.
#include "app/qt/application_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

bool loadQtTranslations(QApplication& application) {
  auto* translator = new QTranslator(&application);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load("qtbase_pt_BR", folder)) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

void setUpApplication(QApplication& application) {
  if (!loadQtTranslations(application)) {
    fprintf(stderr, "tranzel: traduções do Qt (qtbase_pt_BR) não encontradas em %s\n",
            qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
  }
}
