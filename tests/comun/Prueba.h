// What every test program shares: its main function, the one study builder, the one
// "expect this error" helper, the one list comparer, and a file's bytes.
#pragma once

#include "core/calc/EstudioCalculado.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/study/TEstudio.h"

#include <QList>
#include <QSettings>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QStringList>
#include <QTest>
#include <functional>

// The user's settings of this process in a folder, never the user's own (the record's
// witness among them); also the system-wide settings when sistema.
void AjustesEn(const QString &carpeta, bool sistema = false);
// The same, and the record (ESTABILIDAD_REGISTRO: an SQLite file) in that folder.
void RegistroYAjustesEn(const QString &carpeta, bool sistema = false);

// The main of a test program with windows: the offscreen platform unless the
// environment names another, so the program runs alone exactly as CTest runs it.
#define ESTABILIDAD_PRUEBA_VENTANAS(Clase)                                                                   \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                  \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                         \
        QApplication aplicacion(argc, argv);                                                                 \
        aplicacion.setAttribute(Qt::AA_Use96Dpi, true);                                                      \
        /* Settings (recent studies, folders) go to a test location, never the user's. */                    \
        QStandardPaths::setTestModeEnabled(true);                                                            \
        QCoreApplication::setOrganizationName(QStringLiteral("estabilidad-pruebas"));                         \
        QCoreApplication::setApplicationName(QStringLiteral("estabilidad"));                                  \
        /* A record of the program's own, gone when it ends, and settings of this program alone:             \
           programs CTest runs side by side would clear and fill each other's recent studies. */             \
        QTemporaryDir propia;                                                                                \
        RegistroYAjustesEn(propia.path());                                                                   \
        Clase prueba;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&prueba, argc, argv);                                                            \
    }

// The main of a test program of the core: no window system at all, and the user's and
// system-wide settings of the program's own, so the record's witness is never the user's.
#define ESTABILIDAD_PRUEBA_NUCLEO(Clase)                                                                     \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        QCoreApplication aplicacion(argc, argv);                                                             \
        QTemporaryDir propia;                                                                                \
        AjustesEn(propia.path(), true);                                                                      \
        Clase prueba;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&prueba, argc, argv);                                                            \
    }

// A study laid out for its columns of values as typed, time zero first; the grid holds
// exactly the cells a file would (headings, labels, values). The counts are the
// columns' unless given; method, analyst and date are fixed sample texts.
TEstudio EstudioDePrueba(const QList<QStringList> &columnas, const QString &n = {}, const QString &r = {});

// N conditions of R replicates; the value of grid column c, row f is valor(c, f).
TEstudio EstudioDePrueba(int n, int r, const std::function<QString(int, int)> &valor);

// The worked example: two conditions, three replicates, one stable and one not.
TEstudio EjemploResuelto();
// Its file's bytes with the second condition's second value changed: another state of it.
QByteArray EjemploConValor(const QString &valor);

// Its results, rounded as a reader would copy them from a report.
TResultados ResultadosEjemplo();

// The study through the completeness check with a results record of the test's own
// instead of the calculation's (which does not run): for views fed given figures.
TEstudioCalculado ConResultados(const TEstudio &estudio, const TResultados &resultados);

// The message of the ErrorAplicacion that the call raises; a null string when it raises
// none. Any other exception is reported in the text, so a comparison shows it.
QString MensajeDeError(const std::function<void()> &llamada);

// The bytes of a file; empty when it cannot be read.
QByteArray ContenidoDe(const QString &ruta);

// Two lists compared item by item: the first item that differs is named with both
// texts, then the sizes. Use as COMPARA_LISTAS(obtenida, esperada).
#define COMPARA_LISTAS(obtenida, esperada)                                                                   \
    do {                                                                                                     \
        const QStringList o_ = (obtenida), e_ = (esperada);                                                  \
        for (qsizetype i_ = 0; i_ < std::min(o_.size(), e_.size()); ++i_)                                    \
            QVERIFY2(o_[i_] == e_[i_], qPrintable(QStringLiteral("item %1:\n  got  [%2]\n  want [%3]")      \
                                                      .arg(i_)                                               \
                                                      .arg(o_[i_], e_[i_])));                                \
        QCOMPARE(o_.size(), e_.size());                                                                      \
    } while (false)
