/*
 * Maps a signature's meaning to its stored key, its printed label and the role it needs, and
 * rebuilds a signature from a record entry. The key links writing and reading: it goes into the
 * entry's details, and FirmaDeEntrada hands it to LeeSignificado to recover the meaning.
 */
#include "core/registro/Firma.h"
#include "core/registro/TextosRegistro.h"

#include <QJsonDocument>
#include <QJsonObject>

QString ClaveSignificado(Significado significado)
{
    switch (significado) {
    case Significado::Realizado: return QStringLiteral("realizado");
    case Significado::Revisado: return QStringLiteral("revisado");
    case Significado::Aprobado: break;
    }
    return QStringLiteral("aprobado");
}

std::optional<Significado> LeeSignificado(const QString &clave)
{
    // Matching against ClaveSignificado's own output keeps the spelling in one place; case counts,
    // so "Revisado" reads as nothing. A new meaning must join this list to be readable.
    for (Significado s : {Significado::Realizado, Significado::Revisado, Significado::Aprobado})
        if (clave == ClaveSignificado(s))
            return s;
    return std::nullopt;
}

QString EtiquetaSignificado(Significado significado)
{
    switch (significado) {
    case Significado::Realizado: return MensajesFirmas::RealizadoPor;
    case Significado::Revisado: return MensajesFirmas::RevisadoPor;
    case Significado::Aprobado: break;
    }
    return MensajesFirmas::AprobadoPor;
}

QString RolDeSignificado(Significado significado)
{
    switch (significado) {
    case Significado::Realizado: return MensajesCuentas::RolAnalista;
    case Significado::Revisado: return MensajesCuentas::RolRevisor;
    case Significado::Aprobado: break;
    }
    return MensajesCuentas::RolAprobador;
}

const TFirma *TFirmasEstudio::con(Significado significado) const
{
    // The pointer refers into firmas, so it is good only while this object lives and the list is
    // unchanged.
    for (const TFirma &f : firmas)
        if (f.significado == significado)
            return &f;
    return nullptr;
}

QString CodigoVerificacion(const QString &huellaContenido) { return huellaContenido.left(12); }

QString TextoFirma(const TFirma &f)
{
    return MensajesFirmas::Linea.arg(EtiquetaSignificado(f.significado), f.nombre, f.usuario, f.fechaHora());
}

std::optional<TFirma> FirmaDeEntrada(const TEntrada &e)
{
    // Details that are not a JSON object read as an empty one, whose missing key matches no
    // meaning, so such an entry gives nullopt.
    const QJsonObject d = QJsonDocument::fromJson(e.detalles.toUtf8()).object();
    const std::optional<Significado> significado = LeeSignificado(d.value(QLatin1String("significado")).toString());
    if (e.accion != Acciones::Firma || !significado)
        return std::nullopt;
    TFirma f;
    f.entrada = e.secuencia;
    f.significado = *significado;
    f.usuario = d.value(QLatin1String("usuario")).toString();
    f.nombre = d.value(QLatin1String("nombre")).toString();
    f.instante = e.instante;
    f.desplazamiento = e.desplazamiento;
    return f;
}
