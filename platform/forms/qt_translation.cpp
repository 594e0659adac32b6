/*
 * Swaps the translator for Qt's own texts. The translator from the previous call is removed and
 * deleted first, so at most one is active, and only "de" loads a new one. If loading fails, none
 * stays installed and false comes back.
 */
#include "platform/forms/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/forms/widget_application.h"

bool SetQtLanguage(const std::string& language) {
  EnsureWidgetApplication();
  static QTranslator* installed = nullptr;  // the one in use, until the language changes
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  if (language != "de") return true;
  auto* translator = new QTranslator;
  if (!translator->load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}
