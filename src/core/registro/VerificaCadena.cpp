/*
 * Checks a whole record as its rows are fed in and reports the finding with the lowest entry
 * number. Contents, pages of entries, loose changes and schema rows come first, then resultado is
 * asked. Hashing and the derivation of changes run in background tasks, which work on data of
 * their own; the findings are noted on the calling thread, so the shared state needs no lock. A
 * page is judged when the next one arrives or at resultado, and the contents its entries keep must
 * have been given by then.
 */
#include "core/registro/VerificaCadena.h"
#include "core/comun/TextosAncla.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/registro/ClavesRegistro.h"
#include "core/registro/ComparaEstudios.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>
#include <limits>
#include <thread>

namespace {
// Whether instant a is earlier than b; instants as the record writes them compare as
// text, any other form as times.
bool anterior(const QString &a, const QString &b)
{
    // An instant like 2024-01-02T03:04:05.678Z has 24 characters, its fields of fixed width from
    // year to millisecond, so text order is time order.
    const auto fijo = [](const QString &t) { return t.size() == 24 && t.endsWith(QLatin1Char('Z')); };
    if (fijo(a) && fijo(b))
        return a < b;
    const QDateTime x = QDateTime::fromString(a, Qt::ISODateWithMs);
    const QDateTime y = QDateTime::fromString(b, Qt::ISODateWithMs);
    // An instant that cannot be read is never earlier, so it gives no finding here.
    return x.isValid() && y.isValid() && x < y;
}
} // namespace

namespace {
// Content pages hashed at once, at the most.
constexpr std::size_t ContenidosEnCurso = 2;
} // namespace

QString TAlteracion::mensaje() const { return MensajesRegistro::Alterado.arg(entrada).arg(causa); }

THuella ClaveDeContenido(QStringView clave)
{
    if (const std::optional<THuella> h = DeHexadecimal(clave))
        return *h;
    // A key that is not a hash still needs a place in the maps: it gets the hash of its marked
    // text, the same one each time, so its rows and its citations meet.
    return Sha256De(QByteArray("clave no hexadecimal\n") + clave.toUtf8());
}

THuella ClaveDeContenido(QByteArrayView clave)
{
    if (const std::optional<THuella> h = DeHexadecimal(clave))
        return *h;
    return Sha256De(QByteArray("clave no hexadecimal\n") + clave.toByteArray());
}

std::size_t VerificaCadena::HashHuella::operator()(const THuella &h) const noexcept
{
    // The first bytes of a SHA-256 are already evenly spread, so they serve as the table's hash as
    // they are.
    std::size_t n = 0;
    std::memcpy(&n, h.data(), sizeof n);
    return n;
}

int VersionEsquemaDe(const TEntrada &entrada)
{
    if (!EsAccion(entrada, Accion::CreacionRegistro) && !EsAccion(entrada, Accion::ActualizacionRegistro))
        return 0;
    // Details without a readable version also give 0, which callers take as no schema entry.
    return QJsonDocument::fromJson(entrada.detalles.toUtf8()).object().value(QLatin1String("esquema")).toInt();
}

void VerificaCadena::falla(qint64 entrada, Clase clase, const QString &causa)
{
    // The lowest entry wins, then the lowest Clase, and on a full tie the first one noted.
    // Findings at 9, 7 and 8, in that order, leave 7, so late results from the tasks do not change
    // which entry is named.
    if (!primera_ || entrada < primera_->alteracion.entrada
        || (entrada == primera_->alteracion.entrada && clase < primera_->clase))
        primera_ = TFallo{TAlteracion{entrada, causa}, clase};
}

VerificaCadena::~VerificaCadena()
{
    // get() leaves a future invalid, and waiting on an invalid one is undefined; the queues below
    // hold only futures not yet taken.
    if (pendiente_.valid())
        pendiente_.wait();
    for (auto &c : contenidosPendientes_)
        c.wait();
    for (auto &d : derivando_)
        d.wait();
}

std::optional<TEntrada> VerificaCadena::cabeza() const
{
    if (leidas_ == 0)
        return std::nullopt;
    TEntrada e;
    // esperada_ is one past the last entry judged. A page still being hashed is not counted, and
    // only the number and the hash are filled in.
    e.secuencia = esperada_ - 1;
    e.huella = huellaPrevia_;
    return e;
}

void VerificaCadena::contenidos(QList<TContenido> contenidos)
{
    for (const TContenido &c : std::as_const(contenidos)) {
        const THuella &clave = c.clave;
        entradaDeContenido_[clave] = c.entrada;
        ordenEntradas_.push_back(clave);
        // The row waits here for the entry it names; entradaConHuella takes it out, and one left
        // behind is reported by filasSinEntrada.
        porEntrada_.emplace(c.entrada, clave);
        if (bytes_.insert_or_assign(clave, c.bytes).second) {
            ordenBytes_.push_back(clave);
            totalBytes_ += c.bytes.size();
        }
    }
    // The oldest are forgotten only when the store can be asked for them again; otherwise a
    // forgotten content would be reported as missing.
    if (consulta_.entradaDe)
        while (ordenEntradas_.size() > limites_.entradas) {
            entradaDeContenido_.erase(ordenEntradas_.front());
            ordenEntradas_.pop_front();
        }
    // The same condition holds for the bytes: without a query, dropping them would leave later
    // saves with nothing to derive their changes from.
    if (consulta_.bytesDe)
        while (totalBytes_ > limites_.bytes && !ordenBytes_.empty()) {
            if (const auto b = bytes_.find(ordenBytes_.front()); b != bytes_.end()) {
                totalBytes_ -= b->second.size();
                bytes_.erase(b);
            }
            ordenBytes_.pop_front();
        }
    // With a limit of 2, the oldest batch is awaited until one is left and the new one becomes the
    // second, which bounds the contents held for hashing.
    while (contenidosPendientes_.size() >= ContenidosEnCurso) {
        const TLoteContenidos lote = contenidosPendientes_.front().get();
        contenidosPendientes_.pop_front();
        for (qsizetype i = 0; i < lote.contenidos.size(); ++i)
            if (lote.huellas[i] != lote.contenidos[i].clave)
                falla(lote.contenidos[i].entrada, DeContenido, MensajesRegistro::CausaContenidoAlterado);
    }
    contenidosPendientes_.push_back(std::async(std::launch::async, [lote = TLoteContenidos{std::move(contenidos), {}}]() mutable {
        for (TContenido &c : lote.contenidos) {
            lote.huellas << Sha256De(c.bytes);
            // Released as soon as it is hashed; the comparison needs only the key, the entry and
            // the hash.
            c.bytes = QByteArray();
        }
        return lote;
    }));
}

std::optional<qint64> VerificaCadena::entradaDe(const QString &texto, const THuella &clave)
{
    if (const auto i = entradaDeContenido_.find(clave); i != entradaDeContenido_.end())
        return i->second;
    return consulta_.entradaDe ? consulta_.entradaDe(texto) : std::nullopt;
}

std::optional<QByteArray> VerificaCadena::bytesDe(const QString &texto, const THuella &clave)
{
    if (const auto i = bytes_.find(clave); i != bytes_.end())
        return i->second;
    return consulta_.bytesDe ? consulta_.bytesDe(texto) : std::nullopt;
}

void VerificaCadena::recoge()
{
    // Nothing is pending before the first page, or once the last one has been taken.
    if (!pendiente_.valid())
        return;
    const TLote lote = pendiente_.get();
    for (qsizetype i = 0; i < lote.entradas.size(); ++i)
        entradaConHuella(lote.entradas[i], lote.huellas[i]);
    // Every entry of the page has claimed its rows by now. With entry 20 judged last, a row still
    // waiting for entry 15 has no entry that can claim it.
    filasSinEntrada(esperada_ - 1);
}

void VerificaCadena::filasSinEntrada(qint64 hasta)
{
    for (auto f = porEntrada_.begin(); f != porEntrada_.end();)
        if (f->first <= hasta) {
            falla(f->first, DeFilaContenido, MensajesRegistro::CausaContenidoAjeno);
            // Dropped once reported, so the next page does not go over it again.
            f = porEntrada_.erase(f);
        } else {
            ++f;
        }
}

void VerificaCadena::recogeDerivaciones(std::size_t pendientes)
{
    while (derivando_.size() > pendientes) {
        cambiosDistintos_ << derivando_.front().get();
        derivando_.pop_front();
    }
}

void VerificaCadena::deriva(bool todo)
{
    constexpr qsizetype Lote = 500;
    if (listos_.isEmpty() || (!todo && listos_.size() < Lote))
        return;
    // Reading two studies per save is the check's largest work: spread over the cores.
    static const std::size_t alMismoTiempo = std::max(1u, std::thread::hardware_concurrency() / 2);
    // Room is made for one more: with 8 hardware threads the limit is 4, so it waits until 3 are
    // running. An unknown count, given as 0, still allows one.
    recogeDerivaciones(alMismoTiempo - 1);
    derivando_.push_back(std::async(std::launch::async, [lote = std::exchange(listos_, {})] {
        QList<qint64> distintos;
        // A save's new content is most often the next one's previous: read once, kept.
        QString clave;
        TEstudio ultimo;
        for (const TDerivacion &d : lote) {
            try {
                std::optional<TEstudio> leido;
                if (d.primera)
                    leido = EstudioVacio();
                else if (d.anterior != clave)
                    leido = LeeW07(d.bytesAnterior);
                // For saves A to B and then B to C, B is already in ultimo and is not read again.
                // leido is set for a first save, compared with an empty study, or when the
                // previous content is another one.
                const TEstudio &antes = leido ? *leido : ultimo;
                TEstudio despues = LeeW07(d.bytesNuevo);
                if (ComparaEstudios(antes, despues) != d.cambios)
                    distintos << d.entrada;
                ultimo = std::move(despues);
                // Set only once ultimo holds that content; a failure clears it, so the next save
                // reads its own previous content.
                clave = d.nuevo;
            } catch (const std::exception &) {
                // Contents that do not read as studies: their changes cannot be derived.
                clave.clear();
            }
        }
        return distintos;
    }));
}

void VerificaCadena::pagina(QList<TEntrada> entradas)
{
    // The previous page is judged before this one starts, which keeps the entries in order for the
    // link check and leaves one page at a time being hashed.
    recoge();
    deriva(false);
    pendiente_ = std::async(std::launch::async, [lote = TLote{std::move(entradas), {}}]() mutable {
        for (const TEntrada &e : std::as_const(lote.entradas))
            lote.huellas << HuellaDe(e);
        return lote;
    });
}

void VerificaCadena::cita(const TEntrada &e, const QString &texto, const THuella &clave)
{
    if (texto.isEmpty())
        return;
    // Kept by this entry or an earlier one; which one, the row's own check says.
    const std::optional<qint64> guardado = entradaDe(texto, clave);
    if (!guardado)
        falla(e.secuencia, DeCita, MensajesRegistro::CausaContenidoFalta);
    else if (*guardado > e.secuencia)
        falla(e.secuencia, DeCita, MensajesRegistro::CausaContenidoAjeno);
}

void VerificaCadena::entradaConHuella(const TEntrada &e, const QString &huella)
{
    ++leidas_;
    // If 5 is expected and 7 comes, 5 is named as missing and the count goes on from 8, so one gap
    // is not reported again for each later entry. If 3 comes instead, 3 is named.
    if (e.secuencia != esperada_)
        falla(std::min(e.secuencia, esperada_), DeEntrada, MensajesRegistro::CausaFalta);
    else if (e.huellaAnterior != huellaPrevia_)
        falla(e.secuencia, DeEntrada, MensajesRegistro::CausaEnlace);
    // Tested apart from the link, since an entry can link well and still hold altered data.
    if (huella != e.huella)
        falla(e.secuencia, DeEntrada, MensajesRegistro::CausaHuella);
    if (leidas_ > 1 && anterior(e.instante, instantePrevio_))
        falla(e.secuencia, DeEntrada,
              MensajesAncla::CausaHoraAtras.arg(FechaHoraLocal(e.instante, e.desplazamiento),
                                                FechaHoraLocal(instantePrevio_, desplazamientoPrevio_)));
    instantePrevio_ = e.instante;
    desplazamientoPrevio_ = e.desplazamiento;
    // The stored hash, not the computed one, is carried on, so an altered entry is not also blamed
    // on the entry after it.
    huellaPrevia_ = e.huella;
    esperada_ = e.secuencia + 1;

    // The contents it cites, and the rows that say this entry kept them: each must be
    // its own content, cited by no entry before it.
    const THuella anterior = e.contenidoAnterior.isEmpty() ? THuella{} : ClaveDeContenido(e.contenidoAnterior);
    const THuella contenido = e.contenido.isEmpty() ? THuella{} : ClaveDeContenido(e.contenido);
    cita(e, e.contenidoAnterior, anterior);
    cita(e, e.contenido, contenido);
    const auto [desde, hasta] = porEntrada_.equal_range(e.secuencia);
    for (auto f = desde; f != hasta; ++f)
        if (e.contenido.isEmpty() || f->second != contenido || e.contenidoAnterior == e.contenido)
            falla(e.secuencia, DeFilaContenido, MensajesRegistro::CausaContenidoAjeno);
    // Claimed, rightly or not, so filasSinEntrada does not report them a second time.
    porEntrada_.erase(desde, hasta);

    // A save, and a change made outside the program taken in, carry the changes between
    // their two contents: derived again from them.
    const bool conCambios = EsAccion(e, Accion::Guardado) || EsAccion(e, Accion::CambioExterno);
    if (conCambios && !e.contenido.isEmpty() && e.contenido != e.contenidoAnterior) {
        const bool primera = e.contenidoAnterior.isEmpty();
        // A first save has no previous content; the empty bytes only let it pass the test below,
        // and deriva compares it with an empty study.
        std::optional<QByteArray> antes = primera ? std::optional(QByteArray()) : bytesDe(e.contenidoAnterior, anterior);
        std::optional<QByteArray> despues = bytesDe(e.contenido, contenido);
        // A content that is not kept is named as such; its changes cannot be derived.
        if (antes && despues)
            listos_.append({e.secuencia, primera, e.contenidoAnterior, e.contenido, e.cambios, std::move(*antes),
                            std::move(*despues)});
    }
    if (const int version = VersionEsquemaDe(e))
        versionesEsquema_.insert(e.secuencia, version);
}

void VerificaCadena::cambioSinEntrada(qint64 entrada) { cambiosSueltos_.append(entrada); }

void VerificaCadena::esquema(int version, qint64 entrada) { filasEsquema_.append({version, entrada}); }

std::optional<TAlteracion> VerificaCadena::resultado()
{
    recoge();
    // No more entries will come, so every row still waiting is unclaimed, whatever its number.
    filasSinEntrada(std::numeric_limits<qint64>::max());
    while (!contenidosPendientes_.empty()) {
        const TLoteContenidos lote = contenidosPendientes_.front().get();
        contenidosPendientes_.pop_front();
        for (qsizetype i = 0; i < lote.contenidos.size(); ++i)
            if (lote.huellas[i] != lote.contenidos[i].clave)
                falla(lote.contenidos[i].entrada, DeContenido, MensajesRegistro::CausaContenidoAlterado);
    }
    // After recoge, which adds the last page's saves to listos_; sent earlier, they would go
    // underived.
    deriva(true);
    recogeDerivaciones();
    // The checks that need every row, kept apart so resultado may be asked again.
    std::optional<TFallo> primera = primera_;
    // Hides the member of the same name and works on the local copy, by the same rule of lowest
    // entry, then lowest Clase.
    const auto falla = [&](qint64 entrada, Clase clase, const QString &causa) {
        if (!primera || entrada < primera->alteracion.entrada
            || (entrada == primera->alteracion.entrada && clase < primera->clase))
            primera = TFallo{TAlteracion{entrada, causa}, clase};
    };
    // A record without entries lacks even its first, so entry 1 is named.
    if (leidas_ == 0)
        falla(1, DeContenido, MensajesRegistro::CausaFalta);
    for (qint64 entrada : cambiosSueltos_)
        falla(entrada, DeContenido, MensajesRegistro::CausaCambiosSueltos);
    for (qint64 entrada : std::as_const(cambiosDistintos_))
        falla(entrada, DeCambios, MensajesAncla::CausaCambiosDistintos);
    // An entry that states no schema version gives 0 here, so a row naming it with any other
    // version is reported.
    for (const auto &[version, entrada] : filasEsquema_)
        if (versionesEsquema_.value(entrada) != version)
            falla(entrada, DeCambios, MensajesRegistro::CausaEsquema);
    // Every creation of a schema version must have its row.
    for (auto v = versionesEsquema_.cbegin(); v != versionesEsquema_.cend(); ++v)
        if (!filasEsquema_.contains(QPair<int, qint64>{*v, v.key()}))
            falla(v.key(), DeCambios, MensajesRegistro::CausaEsquema);
    return primera ? std::optional(primera->alteracion) : std::nullopt;
}
