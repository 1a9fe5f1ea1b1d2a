// One of two workstations saving one study through the record, as fast as it can: each
// round reads the file, changes the method's name and saves it from what it read. Prints
// one line per save that landed (its content's SHA-256), then the counts:
//   guardador REGISTRO ARCHIVO VECES MARCA
//   aceptados N, rechazados M, fallidos K
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/Registro.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication aplicacion(argc, argv);
    const QStringList a = aplicacion.arguments();
    if (a.size() != 5)
        return 2;
    QTextStream salida(stdout);
    const auto almacen = AbreAlmacen(LeeDireccionRegistro(a[1]), Apertura::Existente);
    Registro registro(*almacen);
    int aceptados = 0, rechazados = 0, fallidos = 0;
    for (int i = 0; i < a[3].toInt(); ++i) {
        try {
            const QByteArray antes = LeeBytes(a[2]);
            TEstudio e = LeeW07(antes);
            e.emetodo = QStringLiteral("%1 %2").arg(a[4]).arg(i);
            const QByteArray despues = EscribeW07(e);
            registro.guardaArchivo(TGuardado{antes, a[2], despues, a[2], QStringLiteral("otra valoración")});
            salida << Sha256(despues) << '\n';
            ++aceptados;
        } catch (const EstudioCambiado &) {
            ++rechazados;
        } catch (const ErrorAplicacion &e) {
            salida << "fallo: " << e.mensaje() << '\n';
            ++fallidos;
        }
    }
    salida << QStringLiteral("aceptados %1, rechazados %2, fallidos %3").arg(aceptados).arg(rechazados).arg(fallidos)
           << Qt::endl;
    return 0;
}
