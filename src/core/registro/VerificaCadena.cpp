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
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const TCambio &c : cambios) {
        h.addData(QByteArray::number(c.orden));
        for (const QString *t : {&c.lugar, &c.anterior, &c.nuevo}) {
            const QByteArray utf8 = t->toUtf8();
            h.addData(QByteArray::number(utf8.size()) + ':');
            h.addData(utf8);
        }
        h.addData(QByteArrayView("\n"));
    }
    return h.result();
}

QString TAlteracion::mensaje() const { return MensajesRegistro::Alterado.arg(entrada).arg(causa); }

int VersionEsquemaDe(const TEntrada &entrada)
{
    if (!EsAccion(entrada, Accion::CreacionRegistro))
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
    if (derivando_.valid())
        derivando_.wait();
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

void VerificaCadena::recogeDerivaciones()
{
    if (derivando_.valid())
        cambiosDerivados_.insert(derivando_.get());
}

void VerificaCadena::derivaciones(QList<TDerivacion> guardados)
{
    recogeDerivaciones();
    derivando_ = std::async(std::launch::async, [lote = std::move(guardados)] {
        QHash<qint64, QByteArray> derivados;
        // A save's new content is most often the next one's previous: read once.
        QString clave;
        TEstudio estudio;
        const auto lee = [&](const QString &c, const QByteArray &bytes) {
            if (c != clave) {
                estudio = LeeW07(bytes);
                clave = c;
            }
            return estudio;
        };
        for (const TDerivacion &d : lote) {
            if ((!d.anterior.isEmpty() && !d.bytesAnterior) || !d.bytesNuevo)
                continue;
            try {
                const TEstudio antes = d.anterior.isEmpty() ? EstudioVacio() : lee(d.anterior, *d.bytesAnterior);
                const TEstudio despues = lee(d.nuevo, *d.bytesNuevo);
                derivados.insert(d.entrada, HuellaCambios(ComparaEstudios(antes, despues)));
            } catch (const std::exception &) {
                clave.clear();
            }
        }
        return derivados;
    });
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

void VerificaCadena::pagina(QList<TEntrada> entradas, QList<TContenido> contenidos)
{
    recoge();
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
    if (EsAccion(e, Accion::Guardado))
        cambiosGuardados_.insert(e.secuencia, HuellaCambios(e.cambios));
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
    for (auto d = cambiosDerivados_.cbegin(); d != cambiosDerivados_.cend(); ++d)
        if (const auto g = cambiosGuardados_.constFind(d.key()); g != cambiosGuardados_.cend() && *g != *d)
            falla(d.key(), MensajesAncla::CausaCambiosDistintos);
    for (const auto &[version, entrada] : filasEsquema_)
        if (versionesEsquema_.value(entrada) != version)
            falla(entrada, MensajesRegistro::CausaEsquema);
    // Every creation of a schema version must have its row.
    for (auto v = versionesEsquema_.cbegin(); v != versionesEsquema_.cend(); ++v)
        if (!filasEsquema_.contains(QPair<int, qint64>{*v, v.key()}))
            falla(v.key(), MensajesRegistro::CausaEsquema);
    return primera;
}
