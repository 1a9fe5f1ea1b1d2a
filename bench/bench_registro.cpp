// The record's cost, as ratios in one run: a save through the SQLite record against the
// same save without it (goal at most 3), the signatures' lookup the window makes after a
// save of a study of 4 000 versions (goal at most 5 ms), then, over a record of 100 000 entries, the
// whole chain check (--verificar-registro, goal at most 2 s) and the check of one file
// (--verificar, goal at most 50 ms), each the program run whole. With
// ESTABILIDAD_BENCH_POSTGRES=URL (a PostgreSQL record its owner created, reached as a login
// of the users' role), the same saves through it too, as a ratio to the save without it.
//   build/bench/bench_registro [saves]
#include "RegistroDeBench.h"
#include "core/files/ArchivoW07.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/ComparaEstudios.h"
#include "core/registro/Firmas.h"
#include "core/registro/Registro.h"
#include "core/comun/TextosRegistro.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <sys/resource.h>

namespace {
double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// CPU time of the finished children so far, in milliseconds.
double cpuHijos()
{
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

// A whole run of the program, median of a few: wall-clock and CPU milliseconds. On a
// machine others load, the CPU time is the steadier figure.
std::pair<double, double> programa(const QStringList &argumentos, QString &primeraLinea)
{
    QList<double> t, cpu;
    for (int i = 0; i < 5; ++i) {
        QProcess p;
        QElapsedTimer reloj;
        const double antes = cpuHijos();
        reloj.start();
        p.start(QStringLiteral(PROGRAMA), argumentos);
        p.waitForFinished(-1);
        t << reloj.nsecsElapsed() / 1e6;
        cpu << cpuHijos() - antes;
        primeraLinea = QString::fromUtf8(p.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
    }
    return {mediana(t), mediana(cpu)};
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int guardados = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    QTextStream out(stdout);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/bench-registro-XXXXXX"));
    // ESTABILIDAD_BENCH_CONSERVA=1 keeps the records for a profiler.
    if (!qEnvironmentVariableIsEmpty("ESTABILIDAD_BENCH_CONSERVA")) {
        dir.setAutoRemove(false);
        out << dir.path() << Qt::endl;
    }

    // The settings (and the record's witness) of the bench's own, here and in the runs.
    for (const QSettings::Format formato : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(formato, QSettings::UserScope, dir.filePath(QStringLiteral("ajustes")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("ajustes"))));

    // Saves: the same studies, with and without the record, alternated.
    const QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
    const auto guarda = [&](const QString &direccion, int numero) {
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
        Registro registro(*almacen);
        QList<double> sin, con;
        QByteArray abierto = EscribeW07(EstudioDeBench(numero, 0));
        GuardaW07(EstudioDeBench(numero, 0), ruta);
        for (int i = 1; i <= guardados; ++i) {
            const TEstudio e = EstudioDeBench(numero, i);
            QElapsedTimer reloj;
            reloj.start();
            GuardaW07(e, ruta);
            sin << reloj.nsecsElapsed() / 1e6;
            reloj.restart();
            // The window's save: the entries committed from the checked save's hook.
            const QByteArray nuevo = BytesAGuardar(e);
            registro.guardaArchivo(TGuardado{abierto, ruta, nuevo, ruta, QStringLiteral("prueba")});
            con << reloj.nsecsElapsed() / 1e6;
            abierto = nuevo;
        }
        return std::pair(mediana(sin), mediana(con));
    };
    const auto [sin, con] = guarda(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("guardados.sqlite")), 0);
    out << QStringLiteral("guardado sin registro: %1 ms; con el registro SQLite: %2 ms; razón %3 (meta <= 3)")
               .arg(sin, 0, 'f', 2)
               .arg(con, 0, 'f', 2)
               .arg(con / sin, 0, 'f', 2)
           << Qt::endl;
    if (const QString pg = qEnvironmentVariable("ESTABILIDAD_BENCH_POSTGRES"); !pg.isEmpty()) {
        const auto [sinPg, conPg] = guarda(pg, int(QDateTime::currentMSecsSinceEpoch() % 100000));
        out << QStringLiteral("guardado sin registro: %1 ms; con el registro PostgreSQL: %2 ms; razón %3")
                   .arg(sinPg, 0, 'f', 2)
                   .arg(conPg, 0, 'f', 2)
                   .arg(conPg / sinPg, 0, 'f', 2)
            << Qt::endl;
    }

    // The signatures' lookup the window makes after each save (FirmasDe: the file's
    // situation, its history checked, its signatures), on a study of 4 000 versions.
    {
        const QString direccion = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("firmas.sqlite"));
        const QString archivo = RutaNormal(dir.filePath(QStringLiteral("firmas.w07")));
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
        QList<TEntradaNueva> lote;
        TEstudio ultimo = AnexaEstudio(*almacen, lote, 0, 4000, archivo);
        almacen->anexa(lote);
        GuardaW07(ultimo, archivo);
        Registro registro(*almacen);
        QByteArray abierto = BytesAGuardar(ultimo);
        QList<double> tiempos;
        qsizetype firmas = 0;
        for (int i = 0; i < 20; ++i) {
            const QByteArray nuevo = BytesAGuardar(EstudioDeBench(0, 4000 + i));
            registro.guardaArchivo(TGuardado{abierto, archivo, nuevo, archivo, QStringLiteral("prueba")});
            QElapsedTimer reloj;
            reloj.start();
            firmas += FirmasDe(registro, nuevo, archivo).firmas.size();
            tiempos << reloj.nsecsElapsed() / 1e6;
            abierto = nuevo;
        }
        out << QStringLiteral("firmas tras un guardado, 4 000 versiones: %1 ms (meta <= 5 ms)").arg(mediana(tiempos), 0, 'f', 2)
            << (firmas ? QStringLiteral(" ¿firmas?") : QString()) << Qt::endl;
    }

    // A record of 100 001 entries: its creation, then 1000 studies, each incorporated and
    // saved 99 times.
    const QString grande = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("grande.sqlite"));
    {
        const auto a = AbreAlmacen(LeeDireccionRegistro(grande), Apertura::CreaSiFalta);
        QList<TEntradaNueva> lote;
        for (int s = 0; s < 1000; ++s)
            AnexaEstudio(*a, lote, s, 100, RutaNormal(dir.filePath(QStringLiteral("e%1.w07").arg(s))));
        a->anexa(lote);
    }
    const QString ruta7 = RutaNormal(dir.filePath(QStringLiteral("e7.w07")));
    GuardaW07(EstudioDeBench(7, 99), ruta7);
    QString linea;
    const auto [cadena, cadenaCpu] =
        programa({QStringLiteral("--registro"), grande, QStringLiteral("--verificar-registro")}, linea);
    out << QStringLiteral("--verificar-registro: %1 ms (CPU %2 ms) «%3»; razón a la meta de 2 s: %4 (CPU %5)")
               .arg(cadena, 0, 'f', 0)
               .arg(cadenaCpu, 0, 'f', 0)
               .arg(linea)
               .arg(cadena / 2000, 0, 'f', 2)
               .arg(cadenaCpu / 2000, 0, 'f', 2)
           << Qt::endl;
    const auto [uno, unoCpu] = programa({QStringLiteral("--registro"), grande, QStringLiteral("--verificar"), ruta7}, linea);
    out << QStringLiteral("--verificar de un archivo: %1 ms (CPU %2 ms) «%3»; razón a la meta de 50 ms: %4 (CPU %5)")
               .arg(uno, 0, 'f', 1)
               .arg(unoCpu, 0, 'f', 1)
               .arg(linea.section(QLatin1Char('('), 0, 0).trimmed())
               .arg(uno / 50, 0, 'f', 2)
               .arg(unoCpu / 50, 0, 'f', 2)
           << Qt::endl;
    return 0;
}
