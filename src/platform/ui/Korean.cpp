/*
 * Sets the locale before trying the translator, which is parented to the app because installing it
 * does not hand over ownership; one that fails to load is deleted.
 */
#include "platform/ui/Korean.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

bool useKorean(QCoreApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace ui
