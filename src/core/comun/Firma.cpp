#include "core/comun/Firma.h"
#include "core/comun/TextosRegistro.h"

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

const TFirma *TFirmasEstudio::con(Significado significado) const
{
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
