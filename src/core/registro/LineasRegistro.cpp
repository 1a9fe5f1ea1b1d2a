/*
 * Turns the record's entries, and the situation found for a file, into rows and text lines.
 * FilasHistorial makes the basic rows from entries. For the whole record and for reviews, filasDe
 * calls it one entry at a time and adds the study or account and the exception, which an
 * Excepciones object has worked out beforehand over a wider list. FilasRegistro then filters those
 * rows, while FilasParaRevision puts the exceptions first. Rows become tab-separated lines in
 * tabuladas, the last step, so escaping happens in one place. The verification functions build
 * their lines directly from a file's state or from the record.
 */
#include "core/registro/LineasRegistro.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/Anclaje.h"
#include "core/registro/Firmas.h"
#include "core/registro/Revision.h"

#include "core/registro/Cuentas.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {
// Keeps a value inside its column and on its line. The backslash is doubled as well, so the text
// can be read back without doubt: a real tab becomes \t, while a backslash typed before a t
// becomes \\t.
QString escapa(const QString &valor)
{
    // The reserved size covers a value with nothing to escape; each escaped character adds one
    // more and the string grows as needed.
    QString t;
    t.reserve(valor.size());
    for (QChar c : valor) {
        switch (c.unicode()) {
        case '\\': t += QLatin1String("\\\\"); break;
        case '\t': t += QLatin1String("\\t"); break;
        case '\n': t += QLatin1String("\\n"); break;
        case '\r': t += QLatin1String("\\r"); break;
        default: t += c;
        }
    }
    return t;
}

// The past participle an entry's action takes in "... por USER".
QString hecho(const TEntrada &e)
{
    // Incorporations and outside changes have a participle of their own; for the rest, the
    // action's usual word already fits the sentence.
    if (EsAccion(e, Accion::Incorporacion))
        return PalabrasRegistro::Incorporado;
    if (EsAccion(e, Accion::CambioExterno))
        return PalabrasRegistro::CambioExternoRegistrado;
    return PalabraAccion(e.accion);
}

QString quienCuando(const TEntrada &e, const QString &accion)
{
    // One arg call with the four texts fills the places in a single pass, so a user or station
    // name containing something like %2 is not itself replaced, as it could be with chained calls.
    return MensajesRegistro::QuienCuando.arg(accion, e.usuario, e.estacion, FechaHoraLocal(e.instante, e.desplazamiento));
}

// Whether a save (or a change made outside the program, taken in) among the entries
// replaced the signed state after the signature (and its file did replace the old one).
bool anulada(const TEntrada &firma, const QList<TEntrada> &entradas)
{
    // A failed replacement is matched to its save by the pair of contents, before and after, since
    // that is what both entries share.
    const auto mismoPaso = [](const TEntrada &a, const TEntrada &b) {
        return a.contenidoAnterior == b.contenidoAnterior && a.contenido == b.contenido;
    };
    for (const TEntrada &g : entradas) {
        const bool reemplaza = EsAccion(g, Accion::Guardado) || EsAccion(g, Accion::CambioExterno);
        // Saves recorded before the signature don't count: the same content may have been left
        // earlier and reached again, and signed then.
        if (!reemplaza || g.contenidoAnterior != firma.contenido || g.secuencia < firma.secuencia)
            continue;
        // A save followed by its failed replacement left the signed file in place. With a
        // signature at 12 over H, a save H to K at 15 and its failure at 16, the signature stands;
        // another save H to K at 18 with no failure after it annuls it.
        const bool sinReemplazo = std::any_of(entradas.cbegin(), entradas.cend(), [&](const TEntrada &e) {
            return EsAccion(e, Accion::ArchivoNoReemplazado) && e.secuencia > g.secuencia && mismoPaso(e, g);
        });
        if (!sinReemplazo)
            return true;
    }
    return false;
}
} // namespace

// An entry gives at least one row: one for a review or a signature, one for each change, one more
// in front for a study started as a copy, and one when there are no changes at all.
QList<TFilaHistorial> FilasHistorial(const QList<TEntrada> &entradas)
{
    QList<TFilaHistorial> filas;
    for (const TEntrada &e : entradas) {
        // Details that are empty or not valid JSON give an empty object, so the values read from
        // it below come out as empty text instead of failing.
        const QJsonObject d = QJsonDocument::fromJson(e.detalles.toUtf8()).object();
        // The columns filled here are common to the entry's rows; each branch below completes this
        // row or a copy of it.
        TFilaHistorial f;
        f.entrada = e.secuencia;
        f.fechaHora = FechaHoraLocal(e.instante, e.desplazamiento);
        f.usuario = e.usuario;
        f.estacion = e.estacion;
        f.accion = PalabraAccion(e.accion);
        f.motivo = d.value(QLatin1String("motivo")).toString();
        f.contenido = e.contenido;
        if (const std::optional<TRevision> revision = RevisionDeEntrada(e)) {
            f.lugar = MensajesFirmas::HastaLaEntrada.arg(revision->hasta);
            f.nuevo = QStringLiteral("%1 (%2)").arg(revision->nombre, revision->usuario);
            filas.append(f);
            continue;
        }
        // The annulment is looked for among the entries passed in, so a signature given alone
        // keeps its ordinary word; filasDe, which passes one entry, puts the annulment in later
        // from its Excepciones.
        if (const std::optional<TFirma> firma = FirmaDeEntrada(e)) {
            if (anulada(e, entradas))
                f.accion = MensajesFirmas::FirmaAnulada;
            f.lugar = EtiquetaSignificado(firma->significado);
            f.nuevo = QStringLiteral("%1 (%2)").arg(firma->nombre, firma->usuario);
            filas.append(f);
            continue;
        }
        // A study that starts as a copy says of what, before its changes.
        if (const std::optional<TCopia> copia = CopiaDe(e)) {
            // The copy's row is separate, so f stays clean for the changes that follow: a copy
            // saved with two changes gives three rows. Without changes the entry ends here, which
            // avoids a second, blank row.
            TFilaHistorial c = f;
            // An entry number of 0 means the state copied has no entry to point to, so the text
            // names just the file.
            c.nuevo = copia->entrada > 0 ? PalabrasRegistro::CopiaDe.arg(copia->ruta).arg(copia->entrada)
                                         : PalabrasRegistro::CopiaDeSinEstado.arg(copia->ruta);
            filas.append(c);
            if (e.cambios.isEmpty())
                continue;
        }
        // With no changes to list, an issue shows what was issued and its verdicts joined by "; ",
        // and other entries show their error text, which is empty when they carry none.
        if (e.cambios.isEmpty()) {
            if (d.contains(QLatin1String("emitido"))) {
                f.lugar = PalabraEmitido(d.value(QLatin1String("emitido")).toString());
                QStringList veredicto;
                for (const QJsonValue &v : d.value(QLatin1String("veredicto")).toArray())
                    veredicto << v.toString();
                f.nuevo = veredicto.join(QLatin1String("; "));
            } else {
                f.nuevo = d.value(QLatin1String("error")).toString();
            }
            filas.append(f);
            continue;
        }
        for (const TCambio &c : e.cambios) {
            TFilaHistorial g = f;
            g.lugar = PalabraLugar(c.lugar);
            g.anterior = c.anterior;
            g.nuevo = c.nuevo;
            filas.append(g);
        }
    }
    return filas;
}

namespace {
// The header, then each row's fields escaped and separated by tabs.
QStringList tabuladas(const QString &cabecera, const QList<TFilaHistorial> &filas,
                      QStringList (*campos)(const TFilaHistorial &))
{
    // Cells are escaped before the join, so the tabs left in a line are exactly the column
    // separators. The header is written as given.
    QStringList lineas{cabecera};
    for (const TFilaHistorial &f : filas) {
        QStringList c = campos(f);
        for (QString &t : c)
            t = escapa(t);
        lineas << c.join(QLatin1Char('\t'));
    }
    return lineas;
}
} // namespace

QStringList LineasHistorial(const QList<TFilaHistorial> &filas)
{
    return tabuladas(MensajesRegistro::CabeceraHistorial, filas, CamposHistorial);
}

namespace {
// A signed state's signatures, or that the file carries none.
QStringList lineasFirmas(const QString &archivo, const TEstadoArchivo &estado)
{
    // An altered history takes its signatures out of the list too: the answer is then the same
    // line as for a file without signatures, and the alteration has a line of its own.
    const bool conFirmas = estado.situacion == Situacion::Registrado || estado.situacion == Situacion::Copia;
    if (!conFirmas || estado.alteracion || estado.firmas.isEmpty())
        return {MensajesFirmas::ArchivoSinFirmas.arg(archivo)};
    QStringList lineas;
    for (const TFirma &f : estado.firmas)
        lineas << MensajesFirmas::ArchivoFirma.arg(archivo, TextoFirma(f));
    return lineas;
}

// The reviews of a state in force, after its signatures.
QStringList lineasRevisiones(const QString &archivo, const TEstadoArchivo &estado)
{
    // Unlike signatures, reviews are not listed for a copy, and their absence adds no line.
    QStringList lineas;
    if (estado.situacion == Situacion::Registrado && !estado.alteracion)
        for (const TRevision &r : estado.revisiones)
            lineas << MensajesFirmas::ArchivoFirma.arg(archivo, TextoRevision(r));
    return lineas;
}
} // namespace

// Except for NoRegistrado, each situation reads estado.entrada without checking it, so the caller
// must have filled it in. The lines come out in a fixed order: situation, outside changes,
// alteration, signatures, reviews.
QStringList LineasVerificacion(const QString &archivo, const TEstadoArchivo &estado)
{
    QString linea;
    QStringList cambios;
    switch (estado.situacion) {
    case Situacion::NoRegistrado:
        // Returns early because there is no entry to quote; the line saying that the file has no
        // signatures still follows.
        return QStringList{MensajesRegistro::ArchivoNoRegistrado.arg(archivo)} << lineasFirmas(archivo, estado);
    case Situacion::Registrado:
        linea = MensajesRegistro::ArchivoRegistrado.arg(archivo) + quienCuando(*estado.entrada, hecho(*estado.entrada));
        break;
    case Situacion::VersionAnterior:
        linea = MensajesRegistro::ArchivoVersionAnterior.arg(archivo)
              + quienCuando(*estado.entrada, MensajesRegistro::ReemplazadaPor);
        break;
    case Situacion::Copia:
        linea = MensajesRegistro::ArchivoCopia.arg(archivo, estado.rutaEstudio).arg(estado.entrada->secuencia)
              + quienCuando(*estado.entrada, hecho(*estado.entrada));
        break;
    case Situacion::ModificadoFuera:
        linea = MensajesRegistro::ArchivoModificadoFuera.arg(archivo)
              + MensajesRegistro::UltimoRegistrado.arg(estado.entrada->secuencia);
        for (const TCambio &c : estado.cambios)
            cambios << MensajesRegistro::CambioFuera.arg(archivo, PalabraLugar(c.lugar), c.anterior, c.nuevo);
        break;
    case Situacion::Interrumpido:
        linea = MensajesRegistro::ArchivoInterrumpido.arg(archivo).arg(estado.entrada->secuencia);
        break;
    }
    QStringList lineas{linea};
    lineas << cambios;
    if (estado.alteracion)
        lineas << MensajesRegistro::LinajeAlterado.arg(archivo, estado.alteracion->mensaje());
    return lineas << lineasFirmas(archivo, estado) << lineasRevisiones(archivo, estado);
}

namespace {
QJsonObject detallesDe(const TEntrada &e) { return QJsonDocument::fromJson(e.detalles.toUtf8()).object(); }

// Direction matters: a step from H to K is not the same as one from K back to H.
bool mismoPaso(const TEntrada &a, const TEntrada &b)
{
    return a.contenidoAnterior == b.contenidoAnterior && a.contenido == b.contenido;
}
} // namespace

// Decides everything once, so that de is a quick lookup. The entries must come in ascending order,
// because whether an incorporation is an outside change depends on what its path held before it.
// The pointers kept here refer to the caller's list and are dropped on return; what remains is
// entry numbers.
Excepciones::Excepciones(const QList<TEntrada> &entradas)
{
    // The saves out of each content, and the contents each path held.
    QHash<QString, QList<const TEntrada *>> guardados;
    QList<const TEntrada *> noReemplazados;
    QHash<QString, QSet<QString>> enRuta;
    for (const TEntrada &e : entradas) {
        if (EsAccion(e, Accion::Guardado) || EsAccion(e, Accion::CambioExterno))
            guardados[e.contenidoAnterior] << &e;
        else if (EsAccion(e, Accion::ArchivoNoReemplazado))
            noReemplazados << &e;
        if (!EsAccionDeEstado(e))
            continue;
        const QString ruta = detallesDe(e).value(QLatin1String("ruta")).toString();
        // At one path, incorporating A finds nothing seen and is ordinary; incorporating B next is
        // an outside change; incorporating A again is not, as A was already seen there. Entries
        // without a path share the empty key, so they are excluded by name from this test. The
        // content is added after the test, or it would find itself.
        QSet<QString> &vistos = enRuta[ruta];
        if (EsAccion(e, Accion::Incorporacion) && !ruta.isEmpty() && !vistos.isEmpty() && !vistos.contains(e.contenido))
            fuera_.insert(e.secuencia);
        vistos.insert(e.contenido);
    }
    // A second pass, since the saves that annul a signature come after it. This is the rule of
    // anulada, with the saves indexed by the content they replaced so that each signature looks at
    // its own few.
    for (const TEntrada &f : entradas) {
        if (!EsAccion(f, Accion::Firma))
            continue;
        for (const TEntrada *g : guardados.value(f.contenido)) {
            if (g->secuencia < f.secuencia)
                continue;
            const bool sinReemplazo = std::any_of(noReemplazados.cbegin(), noReemplazados.cend(), [&](const TEntrada *n) {
                return n->secuencia > g->secuencia && mismoPaso(*n, *g);
            });
            if (!sinReemplazo)
                anuladas_.insert(f.secuencia);
        }
    }
}

// The order of the tests decides the word when several fit: an incorporation marked as an outside
// change must be caught before the list below, which would report it as a plain incorporation.
QString Excepciones::de(const TEntrada &e) const
{
    if (anuladas_.contains(e.secuencia))
        return MensajesFirmas::FirmaAnulada;
    // A change made outside the program: recorded as such, or (in entries from before that
    // action) a file taken in at a path where the record held another content.
    if (EsAccion(e, Accion::CambioExterno) || fuera_.contains(e.secuencia))
        return PalabrasRegistro::CambioFueraDelPrograma;
    for (Accion a : {Accion::ContrasenaIncorrecta, Accion::BloqueoUsuario, Accion::ContrasenaRestablecida,
                     Accion::Incorporacion, Accion::ArchivoNoReemplazado})
        if (EsAccion(e, a))
            return PalabraAccion(e.accion);
    // A study's first save has no previous content and needs no reason. A reason made of spaces
    // counts as empty.
    if (EsAccion(e, Accion::Guardado) && !e.contenidoAnterior.isEmpty()
        && detallesDe(e).value(QLatin1String("motivo")).toString().trimmed().isEmpty())
        return PalabrasRegistro::MotivoVacio;
    return {};
}

namespace {
// An entry's rows with its study or account and its exception.
QList<TFilaHistorial> filasDe(const TEntrada &e, const Excepciones &excepciones)
{
    QList<TFilaHistorial> filas = FilasHistorial({e});
    const QJsonObject d = detallesDe(e);
    const QString cuenta = d.value(QLatin1String("usuario")).toString();
    // The "usuario" detail alone does not make an entry an account's: its content must also be
    // that account's key. Otherwise the row names the file, or nothing if the details have no
    // path.
    const QString estudio = !cuenta.isEmpty() && e.contenido == CuentaClave(cuenta)
                                ? MensajesRegistro::DeCuenta.arg(cuenta)
                                : d.value(QLatin1String("ruta")).toString();
    // The exception belongs to the entry, so its rows all carry it, including each change of a
    // save with several.
    const QString excepcion = excepciones.de(e);
    for (TFilaHistorial &f : filas) {
        f.estudio = estudio;
        f.excepcion = excepcion;
        if (excepcion == MensajesFirmas::FirmaAnulada)
            f.accion = excepcion;
        if (f.nuevo.isEmpty() && !d.value(QLatin1String("por")).toString().isEmpty())
            f.nuevo = d.value(QLatin1String("por")).toString();
    }
    return filas;
}

bool igual(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Each empty field lets the entry through and the filled ones must all agree. The row given is the
// entry's first, which stands for the rest.
bool pasa(const TEntrada &e, const TFilaHistorial &f, const TFiltroRegistro &filtro)
{
    // Compares the day the row shows, in the entry's own local time, so an entry made near
    // midnight is filtered by the date the reader sees.
    const QDate dia = QDate::fromString(f.fechaHora.left(10), Qt::ISODate);
    if ((filtro.desde && dia < *filtro.desde) || (filtro.hasta && dia > *filtro.hasta))
        return false;
    if (!filtro.usuario.isEmpty() && !igual(e.usuario, filtro.usuario)
        && !igual(detallesDe(e).value(QLatin1String("usuario")).toString(), filtro.usuario))
        return false;
    // An annulled signature shows the annulment as its action; comparing the stored key as well
    // lets a search for signatures still find it.
    if (!filtro.accion.isEmpty() && !igual(f.accion, filtro.accion) && !igual(e.accion, filtro.accion)
        && !igual(f.excepcion, filtro.accion))
        return false;
    if (!filtro.estudio.isEmpty() && !f.estudio.contains(filtro.estudio, Qt::CaseInsensitive))
        return false;
    return !filtro.excepciones || !f.excepcion.isEmpty();
}
} // namespace

QList<TFilaHistorial> FilasRegistro(Registro &registro, const TFiltroRegistro &filtro)
{
    // The exceptions are worked out over the whole record before filtering, so a signature still
    // reads as annulled when the save that annulled it falls outside the dates asked for.
    const QList<TEntrada> todas = registro.almacen().entradasDesde(1);
    const Excepciones excepciones(todas);
    QList<TFilaHistorial> filas;
    for (auto e = todas.crbegin(); e != todas.crend(); ++e) {
        const QList<TFilaHistorial> suyas = filasDe(*e, excepciones);
        // An entry is kept or dropped whole, so a save's changes are not split up by the filter.
        if (!suyas.isEmpty() && pasa(*e, suyas.front(), filtro))
            filas << suyas;
    }
    return filas;
}

QList<TFilaHistorial> FilasParaRevision(Registro &registro, const QList<TEntrada> &linaje)
{
    // The record's states and failed replacements tell what the history's own entries are.
    AlmacenRegistro &almacen = registro.almacen();
    // The history contributes its own signatures and other entries; the record's wider entries are
    // needed to know, for instance, what else a path held before an incorporation.
    QList<TEntrada> contexto = linaje;
    for (Accion a : {Accion::Incorporacion, Accion::Guardado, Accion::ArchivoNoReemplazado})
        contexto << almacen.entradasDeAccion(a);
    // The history arrives newest first and its saves are fetched again by action, so the list is
    // sorted into the ascending order Excepciones needs and then cleared of repeats, which unique
    // finds only when they are adjacent.
    std::sort(contexto.begin(), contexto.end(), [](const TEntrada &a, const TEntrada &b) { return a.secuencia < b.secuencia; });
    contexto.erase(std::unique(contexto.begin(), contexto.end(),
                               [](const TEntrada &a, const TEntrada &b) { return a.secuencia == b.secuencia; }),
                   contexto.end());
    const Excepciones excepciones(contexto);
    // Splitting into two lists while walking the history keeps its order within each part, without
    // another sort.
    QList<TFilaHistorial> primero, despues;
    for (const TEntrada &e : linaje)
        (excepciones.de(e).isEmpty() ? despues : primero) << filasDe(e, excepciones);
    return primero + despues;
}

QStringList LineasHistorialRegistro(const QList<TFilaHistorial> &filas)
{
    return tabuladas(MensajesRegistro::CabeceraRegistro, filas, CamposRegistro);
}

// The refusal adds a line only when there is one, so a caller can get one line or two.
QStringList LineasAncla(AlmacenRegistro &almacen)
{
    QStringList lineas{TextoAncla(AnclaDe(almacen))};
    if (!almacen.rechazo().isEmpty())
        lineas << almacen.rechazo();
    return lineas;
}

QStringList LineasVerificacionRegistro(Registro &registro, bool &bien)
{
    QStringList lineas;
    // The check, the identity and the refusal are read within one view, so the count of entries
    // and the head describe the same record even if another workstation adds an entry meanwhile.
    registro.almacen().enUnaVista([&] {
        qint64 entradas = 0;
        const std::optional<TAlteracion> alteracion = registro.verificaRegistro(entradas);
        lineas << (alteracion ? alteracion->mensaje() : MensajesRegistro::Integro.arg(entradas))
               << LineasAncla(registro.almacen());
        // An intact chain is not enough: a record this workstation refuses also gives false.
        bien = !alteracion && registro.almacen().rechazo().isEmpty();
    });
    return lineas;
}
