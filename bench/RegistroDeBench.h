// What the record's benchmarks write (genera_registro, bench_registro): studies of 3
// conditions and 6 replicates, each version changing one cell, recorded as the window's
// saves record them.
#pragma once

#include "core/files/ArchivoW07.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/ComparaEstudios.h"
#include "core/registro/Linajes.h"

#include <QJsonDocument>
#include <QJsonObject>

inline TEstudio EstudioDeBench(int numero, int version)
{
    TEstudio e;
    e.emetodo = QStringLiteral("Valoración por HPLC %1").arg(numero);
    e.eanalista = QStringLiteral("Ana Pérez");
    e.efecha = QStringLiteral("15/12/2026");
    e.econdicion = QStringLiteral("3");
    e.ereplica = QStringLiteral("6");
    e.stgdatos.disenaPara(3, 6);
    for (int c = 1; c <= 4; ++c)
        for (int f = 1; f <= 6; ++f)
            e.stgdatos.fijaCelda(c, f, QStringLiteral("%1.%2").arg(95 + c).arg(f));
    e.stgdatos.fijaCelda(2 + version % 3, 1 + version % 6, QStringLiteral("9%1.%2").arg(version % 10).arg(version));
    return e;
}

// The entries of a study of that many versions at its file (an incorporation, then saves)
// appended to lote, which goes to the store each 5 000 entries; returns its last state.
inline TEstudio AnexaEstudio(AlmacenRegistro &almacen, QList<TEntradaNueva> &lote, int numero, int versiones,
                             const QString &ruta)
{
    const auto detalles = [](const QJsonObject &o) {
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    };
    const QString token = NuevoEstudio();
    QByteArray previo;
    TEstudio anterior;
    for (int v = 0; v < versiones; ++v) {
        const TEstudio e = EstudioDeBench(numero, v);
        const QByteArray bytes = EscribeW07(e);
        TEntradaNueva n;
        n.contenido = Sha256(bytes);
        n.bytes = bytes;
        if (v == 0) {
            n.accion = Accion::Incorporacion;
            n.detalles = detalles({{"estudio", token}, {"ruta", ruta}, {"version", "3.1"}});
        } else {
            n.accion = Accion::Guardado;
            n.contenidoAnterior = Sha256(previo);
            n.cambios = ComparaEstudios(anterior, e);
            n.detalles = detalles({{"estudio", token}, {"motivo", "corrección"}, {"ruta", ruta}, {"version", "3.1"}});
        }
        lote << n;
        if (lote.size() >= 5000) {
            almacen.anexa(lote);
            lote.clear();
        }
        previo = bytes;
        anterior = e;
    }
    return anterior;
}
