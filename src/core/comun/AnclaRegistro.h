// Which record an output was made from and how far its chain went then: the record's
// identity (made at its creation and kept in its first entry, so the chain covers it)
// and the chain's head (the last entry's number and the start of its hash). Printed on
// every output of a recorded study, so a paper copy shows when a later record was
// rebuilt: a record cut short or made again never holds that head. A plain value: the
// record finds it (core/registro/Anclaje.h), the views print it.
#pragma once

#include <QString>

struct TAnclaRegistro {
    QString identidad;  // "3f9a-12cd-88e0-b7a1"; empty: no record
    bool local = false; // an SQLite file its owner could rewrite
    qint64 secuencia = 0;
    QString huella;     // the head's whole hash
    bool vacio() const { return identidad.isEmpty(); }
    bool operator==(const TAnclaRegistro &) const = default;
};

// The digits of the head's hash that outputs print.
constexpr int CifrasCabeza = 16;

// "Registro 3f9a-12cd-88e0-b7a1 (registro local)".
QString TextoIdentidad(const TAnclaRegistro &ancla);
// "última entrada: 42, huella 0123456789abcdef"; CabezaSuelta's capital for a line of its own.
QString TextoCabeza(const TAnclaRegistro &ancla);
QString TextoCabezaSuelta(const TAnclaRegistro &ancla);
// Both on one line: "Registro …; última entrada: 42, huella 0123456789abcdef".
QString TextoAncla(const TAnclaRegistro &ancla);
