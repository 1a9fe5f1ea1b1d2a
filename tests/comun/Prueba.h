// What every test program shares: its main function, the one study builder, the one
// "expect this error" helper and the one list comparer.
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
        /* So does the record: one of the program's own, gone when it ends. */                               \
        QTemporaryDir registro;                                                                              \
        qputenv("ESTABILIDAD_REGISTRO",                                                                      \
                QFile::encodeName(QStringLiteral("sqlite:") + registro.filePath(QStringLiteral("registro.sqlite")))); \
        QCoreApplication::setOrganizationName(QStringLiteral("estabilidad-pruebas"));                         \
        QCoreApplication::setApplicationName(QStringLiteral("estabilidad"));                                  \
        /* Settings of this program alone: programs CTest runs side by side would clear and                  \
           fill each other's recent studies. */                                                              \
        QTemporaryDir ajustes;                                                                               \
        for (const QSettings::Format formato : {QSettings::NativeFormat, QSettings::IniFormat})              \
            QSettings::setPath(formato, QSettings::UserScope, ajustes.path());                               \
        Clase prueba;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&prueba, argc, argv);                                                            \
    }

// The main of a test program of the core: no window system at all.
#define ESTABILIDAD_PRUEBA_NUCLEO(Clase) QTEST_GUILESS_MAIN(Clase)

// A study laid out for its columns of values as typed, time zero first; the grid holds
// exactly the cells a file would (headings, labels, values). The counts are the
// columns' unless given; method, analyst and date are fixed sample texts.
inline TEstudio EstudioDePrueba(const QList<QStringList> &columnas, const QString &n = {}, const QString &r = {})
{
    TEstudio e;
    e.emetodo = QStringLiteral("Valoración por HPLC");
    e.eanalista = QStringLiteral("Ana Pérez");
    e.efecha = QStringLiteral("15/12/2026");
    const int condiciones = int(columnas.size()) - 1;
    const int replicaciones = columnas.isEmpty() ? 0 : int(columnas.front().size());
    e.econdicion = n.isNull() ? QString::number(condiciones) : n;
    e.ereplica = r.isNull() ? QString::number(replicaciones) : r;
    e.stgdatos = TRejilla();
    e.stgdatos.disenaPara(condiciones, replicaciones);
    for (int c = 0; c < columnas.size(); ++c)
        for (int f = 0; f < columnas[c].size(); ++f)
            e.stgdatos.fijaCelda(TRejilla::ColumnaInicial + c, f + 1, columnas[c][f]);
    return e;
}

// N conditions of R replicates; the value of grid column c, row f is valor(c, f).
inline TEstudio EstudioDePrueba(int n, int r, const std::function<QString(int, int)> &valor)
{
    QList<QStringList> columnas(n + 1);
    for (int c = 0; c <= n; ++c)
        for (int f = 1; f <= r; ++f)
            columnas[c] << valor(TRejilla::ColumnaInicial + c, f);
    return EstudioDePrueba(columnas);
}

// The worked example: two conditions, three replicates, one stable and one not.
inline TEstudio EjemploResuelto()
{
    return EstudioDePrueba({{"100", "100", "100"}, {"98", "99", "100"}, {"95", "96", "97"}});
}

// Its results, rounded as a reader would copy them from a report.
inline TResultados ResultadosEjemplo()
{
    TResultados r;
    r.Media[1] = 99;
    r.Media[2] = 96;
    r.DifAbs[1] = 1;
    r.DifAbs[2] = 4;
    r.LIC[1] = -3.4739847;
    r.LIC[2] = -6.4739847;
    r.LSC[1] = 1.4739847;
    r.LSC[2] = -1.5260152;
    r.Veredicto[1] = TVeredicto::Estable;
    r.Veredicto[2] = TVeredicto::Inestable;
    r.DesvEst[1] = 1;
    r.DesvEst[2] = 1;
    r.CoefVar[1] = 1.0101010101;
    r.CoefVar[2] = 1.0416666667;
    r.ValorCritico = 3.03;
    r.PromedioTotal = 97.5;
    r.DesvEstTotal = 1.8708286933869707;
    r.CoefVarTotal = 1.918798659884;
    return r;
}

// The study through the completeness check with a results record of the test's own
// instead of the calculation's (which does not run): for views fed given figures.
inline TEstudioCalculado ConResultados(const TEstudio &estudio, const TResultados &resultados)
{
    return TEstudioCalculado{CompruebaEstudio(estudio), resultados, {}};
}

// The message of the ErrorAplicacion that the call raises; a null string when it raises
// none. Any other exception is reported in the text, so a comparison shows it.
inline QString MensajeDeError(const std::function<void()> &llamada)
{
    try {
        llamada();
    } catch (const ErrorAplicacion &e) {
        return e.mensaje();
    } catch (const std::exception &e) {
        return QStringLiteral("<otra excepción: %1>").arg(QString::fromLocal8Bit(e.what()));
    }
    return {};
}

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
