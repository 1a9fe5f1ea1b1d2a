// Studies and results shared by the report and page tests: the worked example
// (two conditions, three replicates) with its results, and studies built from
// columns of typed values.
#pragma once

#include "calc/Ucalculo.h"
#include "study/TEstudio.h"

#include <QList>
#include <QStringList>

// Columns of values as typed, time zero first; the grid laid out to fit them.
inline TEstudio EstudioDePrueba(const QString &n, const QString &r, const QList<QStringList> &columnas)
{
    TEstudio e;
    e.emetodo = QStringLiteral("Valoración por HPLC");
    e.eanalista = QStringLiteral("Ana Pérez");
    e.efecha = QStringLiteral("15/12/2026");
    e.econdicion = n;
    e.ereplica = r;
    e.stgdatos.disena(int(columnas.size()) + 1, int(columnas.value(0).size()) + 1);
    for (int c = 0; c < columnas.size(); ++c)
        for (int f = 0; f < columnas[c].size(); ++f)
            e.stgdatos.fijaCelda(c + 1, f + 1, columnas[c][f]);
    return e;
}

inline TEstudio EjemploResuelto()
{
    return EstudioDePrueba(QStringLiteral("2"), QStringLiteral("3"),
                           {{"100", "100", "100"}, {"98", "99", "100"}, {"95", "96", "97"}});
}

inline TResultados ResultadosEjemplo()
{
    TResultados r;
    r.Media[1] = 99;
    r.Media[2] = 96;
    r.DifAbs[1] = 1;
    r.DifAbs[2] = 4;
    r.LIC[1] = -3.4739847;
    r.LIC[2] = -6.4739847;
    r.LSC[1] = 1.4739847;
    r.LSC[2] = -1.5260152;
    r.DesvEst[1] = 1;
    r.DesvEst[2] = 1;
    r.CoefVar[1] = 1.0101010101;
    r.CoefVar[2] = 1.0416666667;
    r.ValorCritico = 3.03;
    r.PromedioTotal = 97.5;
    r.DesvEstTotal = 1.8708286933869707;
    r.CoefVarTotal = 1.918798659884;
    return r;
}
