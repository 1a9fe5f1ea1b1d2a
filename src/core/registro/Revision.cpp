/*
 * Signs a review of a study's history into the record and reads such a review back from its entry.
 * RevisaHistorial verifies the file and its history first, then, in the callback given to
 * conContrasena, asks for the state again, checks role and authorship, and returns the entries to
 * append. RevisionDeEntrada builds the returned value from the appended entry, so the JSON keys
 * written by one must match those read by the other.
 */
#include "core/registro/Revision.h"
#include "core/comun/Textos.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/Firmas.h"

#include <QJsonDocument>
#include <QJsonObject>

std::optional<TRevision> RevisionDeEntrada(const TEntrada &e)
{
    if (!EsAccion(e, Accion::RevisionHistorial))
        return std::nullopt;
    const QJsonObject d = QJsonDocument::fromJson(e.detalles.toUtf8()).object();
    TRevision r;
    r.entrada = e.secuencia;
    r.usuario = d.value(QLatin1String("usuario")).toString();
    r.nombre = d.value(QLatin1String("nombre")).toString();
    r.instante = e.instante;
    r.desplazamiento = e.desplazamiento;
    r.hasta = d.value(QLatin1String("hasta")).toInteger();
    return r;
}

namespace {
// Case is ignored, so "Ana" and "ana" are the same account and a change of case does not hide an
// author.
bool mismaCuenta(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The account took part in the history: the first entry it wrote or signed.
void compruebaAjeno(const TCuenta &cuenta, const QList<TEntrada> &historia)
{
    // The history comes newest first; walking it backwards makes the refusal name the oldest entry
    // the account took part in.
    for (auto e = historia.crbegin(); e != historia.crend(); ++e) {
        QString parte;
        // A signature is matched by the account named in it, a state's entry by the user who wrote
        // it; an entry that is neither leaves parte empty and does not count.
        if (const std::optional<TFirma> f = FirmaDeEntrada(*e); f && mismaCuenta(f->usuario, cuenta.id))
            parte = EtiquetaSignificado(f->significado);
        else if (EsAccionDeEstado(*e) && mismaCuenta(e->usuario, cuenta.id))
            parte = PalabraAccion(e->accion);
        if (!parte.isEmpty())
            throw ErrorAplicacion(MensajesRevision::Autor.arg(CitaEnMensaje(cuenta.id), parte).arg(e->secuencia));
    }
}
} // namespace

TRevision RevisaHistorial(Registro &registro, const TPeticionRevision &p)
{
    const QString h = Sha256(p.contenido);
    const TEstadoArchivo estado = registro.verificaArchivo(p.contenido, p.archivo);
    CompruebaVigente(estado, p.archivo);
    // Checked here because estadoDe, used under the lock, does not verify the history's entries.
    if (estado.alteracion)
        throw ErrorAplicacion(estado.alteracion->mensaje());
    Cuentas cuentas(registro.almacen());
    const std::optional<TContrasenaNueva> nueva = cuentas.nuevaPropia(p.credencial, p.contrasenaNueva);
    const QList<TEntrada> anexadas =
        cuentas.conContrasena(p.credencial, [&](const TCuenta &cuenta, const QString &instante) {
            // Under the lock: the state and its history as they are now.
            const TEstadoArchivo ahora = registro.estadoDe(h, p.archivo);
            // A save may have replaced the state since the first check, so that answer is not
            // relied on.
            CompruebaVigente(ahora, p.archivo);
            if (!cuenta.tieneRol(Rol::Revisor) && !cuenta.tieneRol(Rol::Aprobador))
                throw ErrorAplicacion(MensajesRevision::SinRol.arg(CitaEnMensaje(cuenta.id)));
            const QList<TEntrada> historia = registro.linaje(h, p.archivo);
            compruebaAjeno(cuenta, historia);
            QList<TEntradaNueva> nuevas = cuentas.renovacion(cuenta, instante, nueva);
            TEntradaNueva n;
            n.accion = Accion::RevisionHistorial;
            n.contenido = h;
            n.bytes = p.contenido;
            // With entries 12, 9 and 4 in the history, "hasta" is 12; with none it is 0.
            n.detalles = DetallesJson({{QStringLiteral("usuario"), cuenta.id},
                                       {QStringLiteral("nombre"), cuenta.nombre},
                                       {QStringLiteral("hasta"), historia.isEmpty() ? 0 : historia.front().secuencia},
                                       {QStringLiteral("ruta"), RutaNormal(p.archivo)},
                                       {QStringLiteral("estudio"), ahora.estudio},
                                       {QStringLiteral("version"), Textos::Version}});
            // The review goes last, after any renewal entries: the return below reads it from the
            // end of the list.
            return nuevas << n;
        });
    return *RevisionDeEntrada(anexadas.back());
}
