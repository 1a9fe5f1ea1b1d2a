// Writes a record for the benchmarks (bench/registros.py), as the window's saves write one:
// each study an incorporation and then saves, each naming its study and its file, the
// changes those of the two contents; and, beside it, the file of the first and the last
// study of each group at its last state, and a study the record does not know (ajeno.w07).
//   genera_registro ADDRESS FOLDER STUDIES VERSIONS [STUDIES VERSIONS ...]
// ADDRESS is the record's (sqlite:PATH, or a PostgreSQL record's URL); the studies are
// numbered on across the groups (e0.w07, e1.w07, ...). Prints each file written and its
// number of versions.
#include "RegistroDeBench.h"
#include "core/files/ArchivoW07.h"
#include "core/registro/Linajes.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 5 || args.size() % 2 != 1) {
        QTextStream(stderr) << "uso: genera_registro DIRECCION CARPETA ESTUDIOS VERSIONES [ESTUDIOS VERSIONES ...]\n";
        return 2;
    }
    const QDir carpeta(args[2]);
    QDir().mkpath(carpeta.path());
    const auto almacen = AbreAlmacen(LeeDireccionRegistro(args[1]), Apertura::CreaSiFalta, nullptr);
    QList<TEntradaNueva> lote;
    int numero = 0;
    for (int g = 3; g + 1 < args.size(); g += 2) {
        const int estudios = args[g].toInt(), versiones = args[g + 1].toInt();
        for (int s = 0; s < estudios; ++s, ++numero) {
            const QString ruta = RutaNormal(carpeta.filePath(QStringLiteral("e%1.w07").arg(numero)));
            const TEstudio ultimo = AnexaEstudio(*almacen, lote, numero, versiones, ruta);
            if (s == 0 || s == estudios - 1) {
                GuardaW07(ultimo, ruta);
                out << ruta << ' ' << versiones << Qt::endl;
            }
        }
    }
    almacen->anexa(lote);
    const QString ajeno = RutaNormal(carpeta.filePath(QStringLiteral("ajeno.w07")));
    GuardaW07(EstudioDeBench(-1, 0), ajeno);
    out << ajeno << " 0" << Qt::endl;
    return 0;
}
