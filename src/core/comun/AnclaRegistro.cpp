/*
 * Fills message templates with a record's identity and chain head, cutting the hash to its first
 * CifrasCabeza digits; TextoAncla builds its line from the identity and head texts.
 */
#include "core/comun/AnclaRegistro.h"
#include "core/comun/TextosAncla.h"

QString TextoIdentidad(const TAnclaRegistro &a)
{
    return MensajesAncla::Identidad.arg(a.identidad, a.local ? MensajesAncla::Local : QString());
}

QString TextoCabeza(const TAnclaRegistro &a)
{
    return MensajesAncla::Cabeza.arg(a.secuencia).arg(a.huella.left(CifrasCabeza));
}

QString TextoCabezaSuelta(const TAnclaRegistro &a)
{
    return MensajesAncla::CabezaSuelta.arg(a.secuencia).arg(a.huella.left(CifrasCabeza));
}

QString TextoAncla(const TAnclaRegistro &a) { return MensajesAncla::Ancla.arg(TextoIdentidad(a), TextoCabeza(a)); }
