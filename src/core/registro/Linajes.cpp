/*
 * Works out which study each entry of the record belongs to, what situation a file is in, and
 * which entries make up a study's history. Entries are linked by content: each names the content
 * it left and the one before it, and estudioDe follows those links back to a named or first state.
 * situacion and linaje build on that, with deshecho discounting saves that never reached their
 * file and perteneceA assigning entries that are not states. Entries by content, parsed details
 * and study names are cached in the object, so repeated questions cost no new queries. Loops that
 * keep the last match as the latest rely on lists in ascending sequence.
 */
#include "core/registro/Linajes.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/ComparaEstudios.h"
#include "core/registro/Firmas.h"
#include "core/registro/Revision.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QUuid>
#include <algorithm>
#include <limits>

namespace {
const QString Estudio = QStringLiteral("estudio");
const QString Ruta = QStringLiteral("ruta");
const QString Copia = QStringLiteral("copia_de");

QJsonObject detallesDe(const TEntrada &e) { return QJsonDocument::fromJson(e.detalles.toUtf8()).object(); }

} // namespace

QString RutaNormal(const QString &ruta)
{
    // An empty path means "no file" to the callers and must stay empty, since QFileInfo's absolute
    // path is undefined for it. Otherwise the text is made absolute and tidied without resolving
    // links: "/datos/a/../b" becomes "/datos/b".
    if (ruta.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(ruta).absoluteFilePath());
}

QString NuevoEstudio() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString EstudioNombrado(const TEntrada &entrada) { return detallesDe(entrada).value(Estudio).toString(); }

QString RutaDeEstudio(const TEntrada &entrada)
{
    const QJsonObject d = detallesDe(entrada);
    // A path counts as a study's file only when the same details also name the study.
    return d.contains(Estudio) ? d.value(Ruta).toString() : QString();
}

namespace {
std::optional<TCopia> copiaEn(const QJsonObject &detalles)
{
    // Absence of the key is what tells an ordinary state from a copy; fields missing inside it
    // come back as empty text or 0.
    if (!detalles.contains(Copia))
        return std::nullopt;
    const QJsonObject c = detalles.value(Copia).toObject();
    return TCopia{c.value(Estudio).toString(), c.value(Ruta).toString(),
                  qint64(c.value(QLatin1String("entrada")).toDouble())};
}
} // namespace

std::optional<TCopia> CopiaDe(const TEntrada &entrada) { return copiaEn(detallesDe(entrada)); }

// Parses an entry's JSON details once and keeps the result under its sequence number, because the
// walks below ask for the same entries many times.
const Linajes::TNombres &Linajes::nombres(const TEntrada &e)
{
    auto n = nombres_.find(e.secuencia);
    if (n != nombres_.end())
        return n->second;
    const QJsonObject d = detallesDe(e);
    TNombres t;
    t.estudio = d.value(Estudio).toString();
    t.ruta = d.value(Ruta).toString();
    if (d.contains(Estudio))
        t.rutaEstudio = t.ruta;
    // A relative path would be completed with the current working directory, which says nothing
    // about where the entry was made, so rutaNormal stays empty for it.
    if (QDir::isAbsolutePath(t.ruta))
        t.rutaNormal = RutaNormal(t.ruta);
    t.copia = copiaEn(d);
    return nombres_.emplace(e.secuencia, std::move(t)).first->second;
}

// The list holds entries that name the content as their own and also those that name it as the
// previous one, so callers must test which side matched. An empty answer is cached too.
const QList<TEntrada> &Linajes::deContenido(const QString &huella)
{
    auto i = contenidos_.find(huella);
    if (i == contenidos_.end())
        i = contenidos_.insert(huella, almacen_.entradasDeContenido(huella));
    return *i;
}

void Linajes::precarga(const QString &huella)
{
    if (contenidos_.contains(huella))
        return;
    // Every content the lineage may pass through, then their entries in one go: what
    // deContenido would give one query at a time.
    const QStringList huellas = almacen_.contenidosAnteriores(huella);
    // Seeding each content with an empty list makes those without entries count as loaded as well;
    // contents already cached are left as they are.
    QHash<QString, QList<TEntrada>> de;
    for (const QString &h : huellas)
        if (!contenidos_.contains(h))
            de.insert(h, {});
    // Each entry filed under the one or two contents it names, in the order read (ascending).
    for (const TEntrada &e : almacen_.entradasDeContenidos(huellas)) {
        if (const auto c = de.find(e.contenido); c != de.end())
            c->append(e);
        // An entry that leaves its content unchanged, A to A, names it on both sides and must be
        // filed once, not twice.
        if (e.contenidoAnterior != e.contenido)
            if (const auto a = de.find(e.contenidoAnterior); a != de.end())
                a->append(e);
    }
    for (auto i = de.begin(); i != de.end(); ++i)
        contenidos_.insert(i.key(), std::move(*i));
}

QString Linajes::estudioDe(const TEntrada &estado)
{
    // A name of its own, or the one its first state gets: back through each state's
    // previous content to the state it comes from, as the record always read it.
    QList<qint64> camino;
    TEntrada actual = estado;
    QString estudio;
    for (;;) {
        // A walk can stop at any state already resolved, since everything behind it leads to the
        // same name.
        if (const auto conocido = estudios_.constFind(actual.secuencia); conocido != estudios_.cend()) {
            estudio = *conocido;
            break;
        }
        if (estudio = nombres(actual).estudio; !estudio.isEmpty())
            break;
        camino << actual.secuencia;
        // Picks the latest earlier state that left the previous content. Requiring a smaller
        // sequence ends the walk even when a content comes back: with 1 leaving A, 2 going A to B
        // and 3 going B to A, entry 2 finds 1 and not 3, and all three are named "e1". An
        // incorporation has no predecessor, so it starts a study of its own.
        const TEntrada *previo = nullptr;
        if (!EsAccion(actual, Accion::Incorporacion) && !actual.contenidoAnterior.isEmpty())
            for (const TEntrada &e : deContenido(actual.contenidoAnterior))
                if (e.contenido == actual.contenidoAnterior && EsAccionDeEstado(e) && e.secuencia < actual.secuencia)
                    previo = &e;
        if (!previo) {
            estudio = QStringLiteral("e%1").arg(actual.secuencia);
            break;
        }
        actual = *previo;
    }
    // Every state passed on the way shares the answer, so one walk resolves them all.
    for (qint64 s : std::as_const(camino))
        estudios_.insert(s, estudio);
    return estudio;
}

// A save is undone when a later ArchivoNoReemplazado entry names the same pair of contents: save
// 10 from A to B is undone by an entry 11 from A to B, but not by one numbered 9.
bool Linajes::deshecho(const TEntrada &guardado)
{
    const QList<TEntrada> &entradas = deContenido(guardado.contenido);
    return std::any_of(entradas.cbegin(), entradas.cend(), [&](const TEntrada &e) {
        return EsAccion(e, Accion::ArchivoNoReemplazado) && e.secuencia > guardado.secuencia
            && e.contenidoAnterior == guardado.contenidoAnterior && e.contenido == guardado.contenido;
    });
}

std::optional<TEntrada> Linajes::actualEn(const QString &estudio, const QString &ruta)
{
    const QList<TEntrada> enRuta = almacen_.entradasDeRuta(RutaNormal(ruta));
    // Read from the newest back, so the first match is the study's latest entry at that file that
    // still stands; undone saves are passed over because the file never held them.
    for (auto e = enRuta.crbegin(); e != enRuta.crend(); ++e)
        if (estudioDe(*e) == estudio && !deshecho(*e))
            return *e;
    return std::nullopt;
}

// Finds the study's latest state with that content at or before limite, which is inclusive; null
// when there is none.
const TEntrada *Linajes::estadoEn(const QString &huella, const QString &estudio, qint64 limite)
{
    const TEntrada *estado = nullptr;
    for (const TEntrada &e : deContenido(huella))
        if (e.contenido == huella && EsAccionDeEstado(e) && e.secuencia <= limite && estudioDe(e) == estudio)
            estado = &e;
    return estado;
}

bool Linajes::perteneceA(const TEntrada &entrada, const QString &estudio)
{
    // A study named in the entry settles the matter; the search below is for entries that carry no
    // name.
    if (const QString &nombrado = nombres(entrada).estudio; !nombrado.isEmpty())
        return nombrado == estudio;
    // Made on the state that held its content then: of the studies holding it, the one
    // at the file it names, else the latest.
    const QString suya = nombres(entrada).rutaNormal;
    // Only states older than the entry can be what it was made on. If state 4 of one study lives
    // at /a and state 7 of another at /b, both with this content, entry 9 naming /a goes to the
    // first, and without a path to the second.
    const TEntrada *ultimo = nullptr;
    const TEntrada *enSuRuta = nullptr;
    for (const TEntrada &e : deContenido(entrada.contenido)) {
        if (e.contenido != entrada.contenido || !EsAccionDeEstado(e) || e.secuencia >= entrada.secuencia)
            continue;
        ultimo = &e;
        if (!suya.isEmpty() && nombres(e).rutaEstudio == suya)
            enSuRuta = &e;
    }
    const TEntrada *de = enSuRuta ? enSuRuta : ultimo;
    return de && estudioDe(*de) == estudio;
}

// Gathers the signatures and reviews made on one state: those after its entry and before hasta,
// where 0 means no upper limit. With the state at 10 and hasta 15, entries 11 to 14 are
// considered.
void Linajes::firmas(TEstadoArchivo &estado, const QString &estudio, const TEntrada &entrada, qint64 hasta)
{
    estado.ultimoCambio = entrada.secuencia;
    for (const TEntrada &e : deContenido(entrada.contenido)) {
        if (e.contenido != entrada.contenido || e.secuencia <= entrada.secuencia || (hasta != 0 && e.secuencia >= hasta))
            continue;
        const bool firma = EsAccion(e, Accion::Firma), revision = EsAccion(e, Accion::RevisionHistorial);
        const bool noReemplazado = EsAccion(e, Accion::ArchivoNoReemplazado);
        if ((!firma && !revision && !noReemplazado) || !perteneceA(e, estudio))
            continue;
        if (const std::optional<TFirma> f = firma ? FirmaDeEntrada(e) : std::nullopt)
            estado.firmas << *f;
        else if (const std::optional<TRevision> r = revision ? RevisionDeEntrada(e) : std::nullopt)
            estado.revisiones << *r;
        else if (noReemplazado)
            estado.ultimoCambio = e.secuencia;
    }
}

TEstadoArchivo Linajes::situacion(const QString &h, const QString &rutaDada, bool enArchivo, const QByteArray *bytes)
{
    const QString ruta = RutaNormal(rutaDada);
    struct Candidato {
        QString estudio;
        TEntrada estado;
        std::optional<TEntrada> reemplazo;
        QString ruta; // the file the study lives at; empty: bound to none
    };
    // The studies that hold the content as a state, each at its latest such state.
    QMap<QString, TEntrada> ultimos;
    const QList<TEntrada> entradas = deContenido(h);
    for (const TEntrada &e : entradas)
        if (e.contenido == h && EsAccionDeEstado(e))
            ultimos.insert(estudioDe(e), e);
    TEstadoArchivo estado;
    if (ultimos.isEmpty()) {
        // Not a state: a file the record knows was changed outside the program.
        if (ruta.isEmpty())
            return estado;
        const QList<TEntrada> enRuta = almacen_.entradasDeRuta(ruta);
        if (enRuta.isEmpty())
            return estado;
        const TEntrada &t = enRuta.back();
        estado.situacion = Situacion::ModificadoFuera;
        estado.entrada = t;
        estado.estudio = estudioDe(t);
        // If the last save at this path was undone, the file still held the content before it, so
        // changes are measured from there: for an undone save from A to B the base is A.
        estado.huellaBase = deshecho(t) && !t.contenidoAnterior.isEmpty() ? t.contenidoAnterior : t.contenido;
        if (bytes) {
            try {
                if (const std::optional<QByteArray> base = almacen_.contenido(estado.huellaBase))
                    estado.cambios = ComparaEstudios(LeeW07(*base), LeeW07(*bytes));
            } catch (const ErrorAplicacion &) {
                // A file that does not read as a study has no changes to list.
            }
        }
        return estado;
    }
    QList<Candidato> candidatos;
    for (auto i = ultimos.cbegin(); i != ultimos.cend(); ++i) {
        Candidato c{i.key(), *i, std::nullopt, nombres(*i).rutaEstudio};
        // Looks for the first later state of the same study that was built on this content and
        // still stands. Incorporations are skipped because they begin a study and do not continue
        // one.
        for (const TEntrada &g : entradas)
            if (g.contenidoAnterior == h && EsAccionDeEstado(g) && !EsAccion(g, Accion::Incorporacion)
                && g.secuencia > c.estado.secuencia && estudioDe(g) == c.estudio && !deshecho(g)) {
                c.reemplazo = g;
                break;
            }
        // A state with no file of its own takes the one its successor was saved to.
        if (c.ruta.isEmpty() && c.reemplazo)
            c.ruta = nombres(*c.reemplazo).rutaEstudio;
        candidatos << c;
    }
    // Of several, the one whose state is current, then the latest.
    const auto mejor = [](const QList<const Candidato *> &lista) {
        // For max_element a replaced candidate ranks below a current one whatever its number: a
        // current state 8 beats a replaced state 12.
        return *std::max_element(lista.cbegin(), lista.cend(), [](const Candidato *a, const Candidato *b) {
            if (bool(a->reemplazo) != bool(b->reemplazo))
                return bool(a->reemplazo);
            return a->estado.secuencia < b->estado.secuencia;
        });
    };
    QList<const Candidato *> todos, enRuta, sueltos;
    for (const Candidato &c : std::as_const(candidatos)) {
        todos << &c;
        if (!ruta.isEmpty() && c.ruta == ruta)
            enRuta << &c;
        if (c.ruta.isEmpty())
            sueltos << &c;
    }
    // Of a copy, the state it copies: one recorded as found or saved (not a copy's own
    // first), the earliest.
    const auto original = [this](const QList<const Candidato *> &lista) {
        // Returning copiaB when the two differ sorts states that are not copies first, so a copy
        // is chosen only when there is nothing else.
        return *std::min_element(lista.cbegin(), lista.cend(), [this](const Candidato *a, const Candidato *b) {
            const bool copiaA = bool(nombres(a->estado).copia), copiaB = bool(nombres(b->estado).copia);
            if (copiaA != copiaB)
                return copiaB;
            return a->estado.secuencia < b->estado.secuencia;
        });
    };
    // Without a path any study may answer; with one, those living at that file come first, then
    // those bound to no file. If c is still null, every holder lives elsewhere.
    const Candidato *c = nullptr;
    if (ruta.isEmpty())
        c = mejor(todos);
    else if (!enRuta.isEmpty())
        c = mejor(enRuta);
    else if (!sueltos.isEmpty())
        c = mejor(sueltos);
    if (!c) {
        // Every study holding it lives at another file: a copy of one's state.
        c = original(todos);
        estado.situacion = Situacion::Copia;
        estado.entrada = c->estado;
        estado.estudio = c->estudio;
        estado.rutaEstudio = nombres(c->estado).ruta;
        // Signatures count only up to the entry that replaced the state, as later ones on the same
        // content were not made while it was current.
        firmas(estado, c->estudio, c->estado, c->reemplazo ? c->reemplazo->secuencia : 0);
        return estado;
    }
    estado.estudio = c->estudio;
    if (!c->reemplazo) {
        estado.situacion = Situacion::Registrado;
        estado.entrada = c->estado;
        firmas(estado, c->estudio, c->estado, 0);
        return estado;
    }
    // From here the content is an older one, and the entry reported is the state that replaced it,
    // not the state that held it.
    const TEntrada &r = *c->reemplazo;
    estado.situacion = Situacion::VersionAnterior;
    estado.entrada = r;
    // A save to this file whose file never replaced it, while nothing came after it and
    // no save of the file is running now: the file holds the state before it.
    if (!enArchivo || ruta.isEmpty() || !EsAccion(r, Accion::Guardado) || nombres(r).rutaNormal != ruta)
        return estado;
    // A standing state built on the save's content shows that the study went on from it, so this
    // remains an earlier version. Otherwise, with save 20 from A to B and the file still holding
    // A, the save was interrupted, unless it is still running.
    for (const TEntrada &g : deContenido(r.contenido))
        if (g.contenidoAnterior == r.contenido && EsAccionDeEstado(g) && g.secuencia > r.secuencia
            && estudioDe(g) == c->estudio && !deshecho(g))
            return estado;
    if (!GuardadoEnCurso(ruta))
        estado.situacion = Situacion::Interrumpido;
    return estado;
}

QList<TEntrada> Linajes::linaje(const QString &huella, const QString &estudio)
{
    // Loads the whole chain in one query, so the walk and the second pass find their lists cached.
    precarga(huella);
    QList<TEntrada> linaje;
    QSet<QString> contenidos;
    QString x = huella;
    qint64 limite = std::numeric_limits<qint64>::max();
    // Each step goes to an earlier entry, so the walk ends; it ends at the study's first.
    while (!x.isEmpty()) {
        const TEntrada *estado = estadoEn(x, estudio, limite);
        if (!estado)
            break;
        contenidos.insert(x);
        linaje.append(*estado);
        // An incorporation or a copy is where this study begins; what lies behind a copy belongs
        // to the study it was taken from.
        if (EsAccion(*estado, Accion::Incorporacion) || nombres(*estado).copia)
            break;
        x = estado->contenidoAnterior;
        // The limit drops below the state just taken, so a content that returns, as in A, B, A,
        // yields its earlier state on the second visit.
        limite = estado->secuencia - 1;
    }
    // Second pass for signatures, reviews and other entries that are not states. Contents are kept
    // as a set, so one visited twice adds its entries once.
    for (const QString &c : std::as_const(contenidos))
        for (const TEntrada &e : deContenido(c))
            if (e.contenido == c && !EsAccionDeEstado(e) && perteneceA(e, estudio))
                linaje.append(e);
    std::sort(linaje.begin(), linaje.end(), [](const TEntrada &a, const TEntrada &b) { return a.secuencia > b.secuencia; });
    // std::unique drops only neighbouring duplicates, so it depends on the sort above, which also
    // leaves the newest entry first.
    linaje.erase(std::unique(linaje.begin(), linaje.end(),
                             [](const TEntrada &a, const TEntrada &b) { return a.secuencia == b.secuencia; }),
                 linaje.end());
    return linaje;
}
