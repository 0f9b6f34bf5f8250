// What the Qt programs set up once, after their application is constructed and LC_NUMERIC set
// back to "C", before any window is made: Qt's own texts in Brazilian Portuguese and, for the
// desktop program, the name of its desktop entry. None of it touches the C library's locale.
#pragma once

class QApplication;
class QCoreApplication;

// Loads Qt's translations for Brazilian Portuguese (qtbase_pt_BR, from Qt's translations folder)
// into application, whatever the user's language: the program speaks only Portuguese, and Qt's
// dialogs and context menus would otherwise speak the user's. False when the file is missing;
// Qt's texts then stay in English.
bool loadQtTranslations(QCoreApplication& application);

// The same, saying on standard error, as "program: ...", that the translations are missing, and
// going on.
void loadQtTranslationsOrSay(QCoreApplication& application, const char* program);

// The desktop program's whole set-up: the translations, and the name of the desktop entry it is
// installed with, so that the desktop gives its windows that entry's name and icon.
void setUpApplication(QApplication& application);
