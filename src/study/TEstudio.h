// One stability study as typed: five text fields, the assay grid and the title.
// Every field is text exactly as typed or read; readers convert at the moment of use.
#pragma once

#include "study/TRejilla.h"

#include <QString>

struct TEstudio {
    QString emetodo;
    QString eanalista;
    QString efecha;
    QString econdicion = QStringLiteral("3");
    QString ereplica = QStringLiteral("3");
    TRejilla stgdatos;                       // 5 x 4, labelled for N = 3, R = 3
    QString titulo = QStringLiteral("Nuevo"); // "Nuevo" until saved or opened

    TEstudio() { stgdatos.escribeEncabezados(); }

    bool operator==(const TEstudio &) const = default;
};

// Typing limits of the study window's fields.
namespace LimitesEstudio {
constexpr int Metodo = 60;
constexpr int Analista = 60;
constexpr int Fecha = 20;
constexpr int Cuenta = 2;
}
