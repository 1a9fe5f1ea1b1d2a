/*
 * Runs a program to its end, blocking, and gathers its exit code and both outputs, which the
 * result splits into lines on request. The environment helpers start from the test's own variables
 * and override some.
 */
#include "Ejecucion.h"

#include <QProcess>

namespace {
QStringList Lineas(const QByteArray &bytes, Qt::SplitBehavior partes)
{
    // With empty parts kept, "a\nb\n" gives "a", "b" and "".
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), partes);
}
} // namespace

QStringList TEjecucion::lineas(Qt::SplitBehavior partes) const
{
    return Lineas(salida, partes);
}

QStringList TEjecucion::lineasDeError(Qt::SplitBehavior partes) const
{
    return Lineas(errores, partes);
}

TEjecucion Ejecuta(const QString &programa, const QStringList &argumentos, const QProcessEnvironment &entorno,
                   const QByteArray &entrada, int espera)
{
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(programa, argumentos);
    // The limit applies to the start and to the finish separately, so a call can take about twice
    // espera.
    if (p.waitForStarted(espera)) {
        p.write(entrada);
        // Signals end of input; a program that reads to the end would otherwise wait until the
        // timeout.
        p.closeWriteChannel();
    }
    TEjecucion r;
    // After a timeout, crash or failed start, estado keeps its initial value.
    if (p.waitForFinished(espera) && p.exitStatus() == QProcess::NormalExit)
        r.estado = p.exitCode();
    r.salida = p.readAllStandardOutput();
    // Qt's own notices are not the program's.
    QList<QByteArray> lineas = p.readAllStandardError().split('\n');
    lineas.removeIf([](const QByteArray &l) { return l.startsWith("QStandardPaths:"); });
    r.errores = lineas.join('\n');
    return r;
}

QProcessEnvironment EntornoCon(const QStringList &variables)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // Only the first '=' separates: "A=b=c" sets A to "b=c".
    for (const QString &v : variables)
        e.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
    return e;
}

QProcessEnvironment EntornoAislado(const QString &registro, const QString &datos)
{
    QProcessEnvironment e = EntornoCon({QStringLiteral("XDG_DATA_HOME=") + datos, QStringLiteral("XDG_CONFIG_HOME=") + datos});
    // Removed so that a value inherited from the test's environment can't reach the program.
    if (registro.isEmpty())
        e.remove(QStringLiteral("ESTABILIDAD_REGISTRO"));
    else
        e.insert(QStringLiteral("ESTABILIDAD_REGISTRO"), registro);
    return e;
}
