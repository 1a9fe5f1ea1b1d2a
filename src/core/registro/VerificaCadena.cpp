#include "core/registro/VerificaCadena.h"
#include "core/comun/TextosAncla.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/registro/ClavesRegistro.h"
#include "core/registro/ComparaEstudios.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <thread>

namespace {
// Whether instant a is earlier than b; instants as the record writes them compare as
// text, any other form as times.
bool anterior(const QString &a, const QString &b)
{
    const auto fijo = [](const QString &t) { return t.size() == 24 && t.endsWith(QLatin1Char('Z')); };
    if (fijo(a) && fijo(b))
        return a < b;
    const QDateTime x = QDateTime::fromString(a, Qt::ISODateWithMs);
    const QDateTime y = QDateTime::fromString(b, Qt::ISODateWithMs);
    return x.isValid() && y.isValid() && x < y;
}
} // namespace

QByteArray HuellaCambios(const QList<TCambio> &cambios)
{
    // Each text's length, then its UTF-16 as it is: no copy per text.
    QCryptographicHash h(QCryptographicHash::Sha256);
    const auto numero = [&](qint64 n) { h.addData(QByteArrayView(reinterpret_cast<const char *>(&n), sizeof n)); };
    numero(cambios.size());
    for (const TCambio &c : cambios) {
        numero(c.orden);
        for (const QString *t : {&c.lugar, &c.anterior, &c.nuevo}) {
            numero(t->size());
            h.addData(QByteArrayView(reinterpret_cast<const char *>(t->utf16()), t->size() * qsizetype(sizeof(char16_t))));
        }
    }
    return h.result();
}

QString TAlteracion::mensaje() const { return MensajesRegistro::Alterado.arg(entrada).arg(causa); }

int VersionEsquemaDe(const TEntrada &entrada)
{
    if (!EsAccion(entrada, Accion::CreacionRegistro) && !EsAccion(entrada, Accion::ActualizacionRegistro))
        return 0;
    return QJsonDocument::fromJson(entrada.detalles.toUtf8()).object().value(QLatin1String("esquema")).toInt();
}

void VerificaCadena::falla(qint64 entrada, const QString &causa)
{
    if (!primera_ || entrada < primera_->entrada)
        primera_ = TAlteracion{entrada, causa};
}

VerificaCadena::~VerificaCadena()
{
    if (pendiente_.valid())
        pendiente_.wait();
    for (auto &d : derivando_)
        d.wait();
}

std::optional<TEntrada> VerificaCadena::cabeza() const
{
    if (leidas_ == 0)
        return std::nullopt;
    TEntrada e;
    e.secuencia = esperada_ - 1;
    e.huella = huellaPrevia_;
    return e;
}

void VerificaCadena::recoge()
{
    if (!pendiente_.valid())
        return;
    const TLote lote = pendiente_.get();
    for (qsizetype i = 0; i < lote.entradas.size(); ++i)
        entradaConHuella(lote.entradas[i], lote.huellas[i]);
    for (qsizetype i = 0; i < lote.contenidos.size(); ++i)
        contenido(lote.contenidos[i].clave, lote.contenidos[i].entrada, lote.huellasContenidos[i]);
}

void VerificaCadena::recogeDerivaciones(std::size_t pendientes)
{
    while (derivando_.size() > pendientes) {
        cambiosDistintos_ << derivando_.front().get();
        derivando_.pop_front();
    }
}

void VerificaCadena::retiene(const TContenido &c)
{
    const QList<qint64> esperan = esperan_.values(c.clave);
    if (esperan.isEmpty())
        return;
    retenidos_.insert(c.clave, c.bytes);
    for (qint64 entrada : esperan) {
        const auto g = porDerivar_.constFind(entrada);
        if (g == porDerivar_.cend())
            continue;
        const auto antes = retenidos_.constFind(g->anterior);
        const auto despues = retenidos_.constFind(g->nuevo);
        if (despues == retenidos_.cend() || (!g->anterior.isEmpty() && antes == retenidos_.cend()))
            continue;
        listos_.append({*g, g->anterior.isEmpty() ? QByteArray() : *antes, *despues});
        for (const QString &clave : {g->anterior, g->nuevo}) {
            esperan_.remove(clave, entrada);
            if (!esperan_.contains(clave))
                retenidos_.remove(clave);
        }
        porDerivar_.erase(g);
    }
}

void VerificaCadena::deriva(bool todo)
{
    constexpr qsizetype Lote = 500;
    if (listos_.isEmpty() || (!todo && listos_.size() < Lote))
        return;
    // Reading two studies per save is the check's largest work: spread over the cores.
    static const std::size_t alMismoTiempo = std::max(1u, std::thread::hardware_concurrency() / 2);
    recogeDerivaciones(alMismoTiempo - 1);
    std::sort(listos_.begin(), listos_.end(),
              [](const TDerivacion &a, const TDerivacion &b) { return a.guardado.entrada < b.guardado.entrada; });
    derivando_.push_back(std::async(std::launch::async, [lote = std::exchange(listos_, {})] {
        QList<qint64> distintos;
        // A save's new content is most often the next one's previous: read once, kept.
        QString clave;
        TEstudio ultimo;
        for (const TDerivacion &d : lote) {
            const TGuardado &g = d.guardado;
            try {
                std::optional<TEstudio> leido;
                if (g.anterior.isEmpty())
                    leido = EstudioVacio();
                else if (g.anterior != clave)
                    leido = LeeW07(d.bytesAnterior);
                const TEstudio &antes = leido ? *leido : ultimo;
                TEstudio despues = LeeW07(d.bytesNuevo);
                if (HuellaCambios(ComparaEstudios(antes, despues)) != g.cambios)
                    distintos << g.entrada;
                ultimo = std::move(despues);
                clave = g.nuevo;
            } catch (const std::exception &) {
                // Contents that do not read as studies: their changes cannot be derived.
                clave.clear();
            }
        }
        return distintos;
    }));
}

void VerificaCadena::pagina(QList<TEntrada> entradas, QList<TContenido> contenidos)
{
    recoge();
    for (const TContenido &c : std::as_const(contenidos))
        retiene(c);
    deriva(false);
    pendiente_ = std::async(std::launch::async, [lote = TLote{std::move(entradas), {}, std::move(contenidos), {}}]() mutable {
        for (const TEntrada &e : std::as_const(lote.entradas))
            lote.huellas << HuellaDe(e);
        for (const TContenido &c : std::as_const(lote.contenidos))
            lote.huellasContenidos << Sha256(c.bytes);
        for (TContenido &c : lote.contenidos)
            c.bytes.clear();
        return lote;
    });
}

void VerificaCadena::entrada(const TEntrada &e)
{
    recoge();
    entradaConHuella(e, HuellaDe(e));
}

void VerificaCadena::entradaConHuella(const TEntrada &e, const QString &huella)
{
    ++leidas_;
    if (e.secuencia != esperada_)
        falla(std::min(e.secuencia, esperada_), MensajesRegistro::CausaFalta);
    else if (e.huellaAnterior != huellaPrevia_)
        falla(e.secuencia, MensajesRegistro::CausaEnlace);
    if (huella != e.huella)
        falla(e.secuencia, MensajesRegistro::CausaHuella);
    if (leidas_ > 1 && anterior(e.instante, instantePrevio_))
        falla(e.secuencia, MensajesAncla::CausaHoraAtras.arg(FechaHoraLocal(e.instante, e.desplazamiento),
                                                             FechaHoraLocal(instantePrevio_, desplazamientoPrevio_)));
    instantePrevio_ = e.instante;
    desplazamientoPrevio_ = e.desplazamiento;
    // A save, and a change made outside the program taken in, carry the changes between
    // their two contents: derived again from them.
    const bool conCambios = EsAccion(e, Accion::Guardado) || EsAccion(e, Accion::CambioExterno);
    if (conCambios && !e.contenido.isEmpty() && e.contenido != e.contenidoAnterior) {
        porDerivar_.insert(e.secuencia, {e.secuencia, e.contenidoAnterior, e.contenido, HuellaCambios(e.cambios)});
        esperan_.insert(e.contenido, e.secuencia);
        if (!e.contenidoAnterior.isEmpty())
            esperan_.insert(e.contenidoAnterior, e.secuencia);
    }
    huellaPrevia_ = e.huella;
    esperada_ = e.secuencia + 1;

    const auto cita = [&](const QString &clave, bool propia) {
        if (!clave.isEmpty() && !primeraCita_.contains(clave))
            primeraCita_.insert(clave, Cita{e.secuencia, propia});
    };
    cita(e.contenidoAnterior, false);
    cita(e.contenido, true);
    if (const int version = VersionEsquemaDe(e))
        versionesEsquema_.insert(e.secuencia, version);
}

void VerificaCadena::cambioSinEntrada(qint64 entrada) { cambiosSueltos_.append(entrada); }


void VerificaCadena::contenido(const QString &clave, qint64 entrada, const QString &huellaBytes)
{
    if (huellaBytes != clave)
        falla(entrada, MensajesRegistro::CausaContenidoAlterado);
    guardados_.insert(clave, entrada);
}

void VerificaCadena::esquema(int version, qint64 entrada) { filasEsquema_.append({version, entrada}); }

std::optional<TAlteracion> VerificaCadena::resultado()
{
    recoge();
    deriva(true);
    recogeDerivaciones();
    // The checks that need every row, kept apart so resultado may be asked again.
    std::optional<TAlteracion> primera = primera_;
    const auto falla = [&](qint64 entrada, const QString &causa) {
        if (!primera || entrada < primera->entrada)
            primera = TAlteracion{entrada, causa};
    };
    if (leidas_ == 0)
        falla(1, MensajesRegistro::CausaFalta);
    for (qint64 entrada : cambiosSueltos_)
        falla(entrada, MensajesRegistro::CausaCambiosSueltos);
    for (auto c = primeraCita_.cbegin(); c != primeraCita_.cend(); ++c) {
        const auto guardado = guardados_.constFind(c.key());
        if (guardado == guardados_.cend())
            falla(c->entrada, MensajesRegistro::CausaContenidoFalta);
        else if (!c->propia || *guardado != c->entrada)
            falla(std::min(*guardado, c->entrada), MensajesRegistro::CausaContenidoAjeno);
    }
    for (auto g = guardados_.cbegin(); g != guardados_.cend(); ++g)
        if (!primeraCita_.contains(g.key()))
            falla(*g, MensajesRegistro::CausaContenidoAjeno);
    for (qint64 entrada : std::as_const(cambiosDistintos_))
        falla(entrada, MensajesAncla::CausaCambiosDistintos);
    for (const auto &[version, entrada] : filasEsquema_)
        if (versionesEsquema_.value(entrada) != version)
            falla(entrada, MensajesRegistro::CausaEsquema);
    // Every creation of a schema version must have its row.
    for (auto v = versionesEsquema_.cbegin(); v != versionesEsquema_.cend(); ++v)
        if (!filasEsquema_.contains(QPair<int, qint64>{*v, v.key()}))
            falla(v.key(), MensajesRegistro::CausaEsquema);
    return primera;
}
