// What only the window does to a record, done from a script: a save of a study (new, or
// changed with a reason) and the entry of an issue (a printed page, a PDF preview, an
// export). Built by tools/registro_anterior.sh against the sources and the core library of
// an earlier build, so the record it helps write is that build's; the rest of the record
// (accounts, signatures, incorporations) comes from that build's own command line.
//
//   registro_anterior REGISTRO guarda ESTUDIO.w07 NUEVO.w07 [MOTIVO]
//       saves NUEVO's bytes over ESTUDIO (created when missing) as the window would
//   registro_anterior REGISTRO emite ESTUDIO.w07 ACCION EMITIDO DESTINO
//       records an issue of ESTUDIO (ACCION: impresion, vista-previa, exportacion)
#include "core/calc/EstudioCalculado.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/Registro.h"
#include "core/registro/TextosRegistro.h"
#include "core/rtl/ErrorAplicacion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication aplicacion(argc, argv);
    const QStringList a = aplicacion.arguments();
    QTextStream errores(stderr);
    try {
        if (a.size() < 5)
            throw ErrorAplicacion(QStringLiteral("uso: registro_anterior REGISTRO guarda|emite ..."));
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(a[1]));
        Registro registro(*almacen);
        const QString estudio = QFileInfo(a[3]).absoluteFilePath();
        if (a[2] == QLatin1String("guarda")) {
            TGuardado g;
            if (QFileInfo::exists(estudio)) {
                g.abierto = LeeBytes(estudio);
                g.rutaAbierto = estudio;
            }
            g.nuevo = LeeBytes(a[4]);
            g.ruta = estudio;
            g.motivo = a.value(5);
            registro.guardaArchivo(g);
            return 0;
        }
        if (a[2] == QLatin1String("emite") && a.size() == 7) {
            TEmision e;
            e.accion = a[4] == QLatin1String("impresion")     ? Acciones::Impresion
                       : a[4] == QLatin1String("vista-previa") ? Acciones::VistaPreviaPdf
                                                               : Acciones::Exportacion;
            e.contenido = LeeBytes(estudio);
            e.ruta = estudio;
            e.emitido = a[5];
            e.destino = a[6];
            e.veredicto = VeredictoDe(CalculaEstudio(LeeW07(e.contenido)));
            registro.registraEmision(e);
            return 0;
        }
        throw ErrorAplicacion(QStringLiteral("orden desconocida: ") + a[2]);
    } catch (const ErrorAplicacion &e) {
        errores << e.mensaje() << Qt::endl;
    }
    return 1;
}
