/*
 * Turns signatures and reviews into display text. A signature block holds one TextoFirma line per
 * signature in stored order, then the verification code, then the record's anchor if there is one.
 * Parsing a meaning compares against the same words that printing uses, so the two directions
 * agree.
 */
#include "core/comun/Firma.h"
#include "core/comun/TextosRegistro.h"

QString PalabraSignificado(Significado significado)
{
    switch (significado) {
    case Significado::Realizado: return PalabrasRegistro::Realizado;
    case Significado::Revisado: return PalabrasRegistro::Revisado;
    case Significado::Aprobado: break;
    }
    return PalabrasRegistro::Aprobado;
}

std::optional<Significado> SignificadoDePalabra(const QString &palabra)
{
    // The match is exact, case included; other text gives nullopt.
    for (Significado s : {Significado::Realizado, Significado::Revisado, Significado::Aprobado})
        if (palabra == PalabraSignificado(s))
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

// Gives the first match as a pointer into firmas, valid only while that list is unchanged, or
// null.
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
    // All four texts go in with one arg call, so a %1 inside a name stays as typed.
    QString linea = MensajesFirmas::Linea.arg(EtiquetaSignificado(f.significado), f.nombre, f.usuario, f.fechaHora());
    if (!f.restablecidaPor.isEmpty())
        linea += MensajesFirmas::TrasRestablecer.arg(f.restablecidaPor);
    return linea;
}

QStringList LineasBloqueFirmas(const TFirmasEstudio &firmas)
{
    // Without signatures there is no block, even when codigo or registro is filled.
    if (firmas.vacio())
        return {};
    QStringList lineas;
    for (const TFirma &f : firmas.firmas)
        lineas << TextoFirma(f);
    lineas << MensajesFirmas::Codigo.arg(firmas.codigo);
    if (!firmas.registro.vacio())
        lineas << TextoAncla(firmas.registro);
    return lineas;
}

QString TextoRevision(const TRevision &r)
{
    return MensajesFirmas::LineaRevision.arg(r.nombre, r.usuario, r.fechaHora()).arg(r.hasta);
}
