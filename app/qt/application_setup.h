// What the desktop program sets up once, right after its QApplication is constructed and before
// any window is made: Qt's own texts in Brazilian Portuguese. (The program then sets LC_NUMERIC
// back to "C", after anything that could touch the C library's locale.)
#pragma once

class QApplication;

// Loads Qt's translations for Brazilian Portuguese (qtbase_pt_BR, from Qt's translations folder)
// into application, whatever the user's language: the program speaks only Portuguese, and Qt's
// dialogs and context menus would otherwise speak the user's. False when the file is missing;
// Qt's texts then stay in English.
bool loadQtTranslations(QApplication& application);

// The whole set-up: the translations, reporting on standard error when they are missing and
// going on.
void setUpApplication(QApplication& application);
