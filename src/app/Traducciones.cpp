/*
 * Loads Qt's Spanish texts into a translator owned by the application, then installs it.
 */
#include "app/Traducciones.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool CargaTraduccionesQt(QCoreApplication &aplicacion)
{
    auto *traductor = new QTranslator(&aplicacion);
    if (!traductor->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Nothing was loaded, so it is freed now, not at the application's end.
        delete traductor;
        return false;
    }
    return QCoreApplication::installTranslator(traductor);
}
