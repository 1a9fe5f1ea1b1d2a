#include "core/registro/VerificaCadena.h"
#include "core/registro/TextosRegistro.h"

#include <QJsonDocument>
#include <QJsonObject>

QString TAlteracion::mensaje() const { return MensajesRegistro::Alterado.arg(entrada).arg(causa); }

int VersionEsquemaDe(const TEntrada &entrada)
{
    if (entrada.accion != Acciones::CreacionRegistro)
        return 0;
    return QJsonDocument::fromJson(entrada.detalles.toUtf8()).object().value(QLatin1String("esquema")).toInt();
}

void VerificaCadena::falla(qint64 entrada, const QString &causa)
{
    if (!primera_ || entrada < primera_->entrada)
        primera_ = TAlteracion{entrada, causa};
}

void VerificaCadena::entrada(const TEntrada &e)
{
    ++leidas_;
    if (e.secuencia != esperada_)
        falla(std::min(e.secuencia, esperada_), MensajesRegistro::CausaFalta);
    else if (e.huellaAnterior != huellaPrevia_)
        falla(e.secuencia, MensajesRegistro::CausaEnlace);
    if (HuellaDe(e) != e.huella)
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

std::optional<TAlteracion> VerificaCadena::resultado() const
{
    VerificaCadena copia = *this;
    if (copia.leidas_ == 0)
        copia.falla(1, MensajesRegistro::CausaFalta);
    for (qint64 entrada : cambiosSueltos_)
        copia.falla(entrada, MensajesRegistro::CausaCambiosSueltos);
    for (auto c = primeraCita_.cbegin(); c != primeraCita_.cend(); ++c) {
        const auto guardado = guardados_.constFind(c.key());
        if (guardado == guardados_.cend())
            copia.falla(c->entrada, MensajesRegistro::CausaContenidoFalta);
        else if (!c->propia || *guardado != c->entrada)
            copia.falla(std::min(*guardado, c->entrada), MensajesRegistro::CausaContenidoAjeno);
    }
    for (auto g = guardados_.cbegin(); g != guardados_.cend(); ++g)
        if (!primeraCita_.contains(g.key()))
            copia.falla(*g, MensajesRegistro::CausaContenidoAjeno);
    for (const auto &[version, entrada] : filasEsquema_)
        if (versionesEsquema_.value(entrada) != version)
            copia.falla(entrada, MensajesRegistro::CausaEsquema);
    // Every creation of a schema version must have its row.
    for (auto v = versionesEsquema_.cbegin(); v != versionesEsquema_.cend(); ++v)
        if (!filasEsquema_.contains(QPair<int, qint64>{*v, v.key()}))
            copia.falla(v.key(), MensajesRegistro::CausaEsquema);
    return copia.primera_;
}
