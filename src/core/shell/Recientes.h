// The list of recent studies of the "&Archivo" menu: the last ones opened or saved,
// newest first, each path once.
#pragma once

#include <QString>
#include <QStringList>

inline constexpr int MaxRecientes = 4;

// The list with ruta first (moved there if it was already in it), cut to MaxRecientes.
QStringList AgregaReciente(const QStringList &lista, const QString &ruta);
// The list without ruta.
QStringList QuitaReciente(const QStringList &lista, const QString &ruta);
