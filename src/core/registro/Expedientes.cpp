/*
 * Gathers a study's dossier from its file's bytes. The calculation comes first and needs the
 * record only for the criterion; the state, signatures, history and anchor are then read inside
 * one view, so they agree with each other even if someone writes meanwhile.
 */
#include "core/registro/Expedientes.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/registro/Criterios.h"
#include "core/registro/LineasRegistro.h"
#include "core/registro/Anclaje.h"
#include "core/registro/Registro.h"

TExpediente ExpedienteDe(Registro &registro, const QByteArray &bytes, const QString &archivo)
{
    TEstudio estudio = LeeW07(bytes);
    estudio.archivo = archivo;
    TExpediente x;
    x.calculado = CalculaEstudio(estudio);
    // Judged, as every view judges it, by the criterion in force for its method.
    if (const std::optional<TCriterioRegistrado> c = Criterios(registro.almacen()).vigente(MetodoDeCriterio(estudio)))
        JuzgaConCriterio(x.calculado, c->vigente);
    x.huella = Sha256(bytes);
    x.firmas.codigo = CodigoVerificacion(x.huella);
    // Its signatures, its history and the head it names from one view of the record.
    registro.almacen().enUnaVista([&] {
        const TEstadoArchivo estado = registro.verificaArchivo(bytes, archivo);
        // Throwing here leaves the view and the function, so no partial dossier is returned.
        if (estado.situacion == Situacion::NoRegistrado || estado.situacion == Situacion::ModificadoFuera)
            throw ErrorAplicacion(MensajesRegistro::HistorialVacio.arg(archivo));
        // A copy, an earlier version or a study with an alteration still gets its verification
        // lines and history below, but no signatures or reviews.
        if (estado.situacion == Situacion::Registrado && !estado.alteracion) {
            x.firmas.firmas = estado.firmas;
            x.firmas.revisiones = estado.revisiones;
            x.firmas.registrado = true;
        }
        x.verificacion = LineasVerificacion(archivo, estado);
        x.historia = FilasHistorial(registro.linaje(x.huella, archivo));
        x.firmas.registro = AnclaDe(registro.almacen());
    });
    return x;
}
