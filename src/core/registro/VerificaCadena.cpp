#include "core/registro/VerificaCadena.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/ClavesRegistro.h"

#include <QJsonDocument>
#include <QJsonObject>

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
    for (const auto &[version, entrada] : filasEsquema_)
        if (versionesEsquema_.value(entrada) != version)
            falla(entrada, MensajesRegistro::CausaEsquema);
    // Every creation of a schema version must have its row.
    for (auto v = versionesEsquema_.cbegin(); v != versionesEsquema_.cend(); ++v)
        if (!filasEsquema_.contains(QPair<int, qint64>{*v, v.key()}))
            falla(v.key(), MensajesRegistro::CausaEsquema);
    return primera;
}
