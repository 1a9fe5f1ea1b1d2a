/*
 * Redirects a test's settings and record to a folder, builds sample studies and expected results,
 * and captures errors and file bytes. The example studies all pass through the first
 * EstudioDePrueba, which lays out the grid before filling it; EjemploConValor then alters one cell
 * and writes the file. The redirection works through QSettings' paths for this process and
 * environment variables for the programs it starts, so it must come before either reads its
 * settings.
 */
#include "Prueba.h"
#include "core/files/ArchivoW07.h"

#include <QDir>

void RegistroYAjustesEn(const QString &carpeta, bool sistema)
{
    const QDir d(carpeta);
    qputenv("ESTABILIDAD_REGISTRO", QFile::encodeName(QStringLiteral("sqlite:") + d.filePath(QStringLiteral("registro.sqlite"))));
    AjustesEn(carpeta, sistema);
}

void AjustesEn(const QString &carpeta, bool sistema)
{
    const QDir d(carpeta);
    // QSettings keeps a path for each format and scope, so both formats are redirected.
    for (const QSettings::Format formato : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(formato, QSettings::UserScope, d.filePath(QStringLiteral("ajustes/usuario")));
        if (sistema)
            QSettings::setPath(formato, QSettings::SystemScope, d.filePath(QStringLiteral("ajustes/sistema")));
    }
    // The programs a test runs read and write the same files.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(d.filePath(QStringLiteral("ajustes/usuario"))));
    if (sistema)
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(d.filePath(QStringLiteral("ajustes/sistema"))));
}

TEstudio EstudioDePrueba(const QList<QStringList> &columnas, const QString &n, const QString &r)
{
    TEstudio e;
    e.emetodo = QStringLiteral("Valoración por HPLC");
    e.eanalista = QStringLiteral("Ana Pérez");
    e.efecha = QStringLiteral("15/12/2026");
    const int condiciones = int(columnas.size()) - 1;
    const int replicaciones = columnas.isEmpty() ? 0 : int(columnas.front().size());
    // Tests for null, not empty: a caller can pass "" to get a study whose count was left blank.
    e.econdicion = n.isNull() ? QString::number(condiciones) : n;
    e.ereplica = r.isNull() ? QString::number(replicaciones) : r;
    e.stgdatos = TRejilla();
    e.stgdatos.disenaPara(condiciones, replicaciones);
    // Grid row 0 holds the headings, so the first value of a column goes to row 1.
    for (int c = 0; c < columnas.size(); ++c)
        for (int f = 0; f < columnas[c].size(); ++f)
            e.stgdatos.fijaCelda(TRejilla::ColumnaInicial + c, f + 1, columnas[c][f]);
    return e;
}

TEstudio EstudioDePrueba(int n, int r, const std::function<QString(int, int)> &valor)
{
    // One column more than the conditions, for time zero; f starts at 1 because valor receives
    // grid rows.
    QList<QStringList> columnas(n + 1);
    for (int c = 0; c <= n; ++c)
        for (int f = 1; f <= r; ++f)
            columnas[c] << valor(TRejilla::ColumnaInicial + c, f);
    return EstudioDePrueba(columnas);
}

TEstudio EjemploResuelto()
{
    return EstudioDePrueba({{"100", "100", "100"}, {"98", "99", "100"}, {"95", "96", "97"}});
}

QByteArray EjemploConValor(const QString &valor)
{
    TEstudio e = EjemploResuelto();
    // Column 3, row 2 held "96".
    e.stgdatos.fijaCelda(3, 2, valor);
    return EscribeW07(e);
}

TResultados ResultadosEjemplo()
{
    // Conditions count from 1. The limits are the mean's difference from time zero plus or minus
    // 2.4739847, which is 3.03 times the square root of 2/3: for the first, -1 gives -3.4739847 to
    // 1.4739847, which contains zero, so it is stable; for the second, -4 leaves both limits below
    // zero. The totals cover the six values after time zero: 585 / 6 = 97.5.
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

TEstudioCalculado ConResultados(const TEstudio &estudio, const TResultados &resultados)
{
    return TEstudioCalculado{CompruebaEstudio(estudio), resultados, {}};
}

QString MensajeDeError(const std::function<void()> &llamada)
{
    // What is thrown without deriving from std::exception passes through to the caller.
    try {
        llamada();
    } catch (const ErrorAplicacion &e) {
        return e.mensaje();
    } catch (const std::exception &e) {
        return QStringLiteral("<otra excepción: %1>").arg(QString::fromLocal8Bit(e.what()));
    }
    return {};
}

QByteArray ContenidoDe(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
