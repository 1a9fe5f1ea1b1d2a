// Hints "short|long": a control's tooltip shows the short part, the main window's
// status line the long one; a hint without "|" serves as both.
#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QStatusTipEvent>
#include <QString>
#include <QWidget>

inline QString ParteCorta(const QString &pista)
{
    return pista.section(QLatin1Char('|'), 0, 0);
}

inline QString ParteLarga(const QString &pista)
{
    const auto i = pista.indexOf(QLatin1Char('|'));
    return i < 0 ? pista : pista.mid(i + 1);
}

inline void FijaPista(QAction *accion, const QString &pista)
{
    accion->setToolTip(ParteCorta(pista));
    accion->setStatusTip(ParteLarga(pista));
}

inline void FijaPista(QWidget *control, const QString &pista)
{
    control->setToolTip(ParteCorta(pista));
    control->setStatusTip(ParteLarga(pista));
}

// A notice for the main window's status line, where the long hints go: the event climbs
// from the control to the frame.
inline void AvisaEnLineaEstado(QWidget *desde, const QString &aviso)
{
    if (!desde)
        return;
    QStatusTipEvent evento(aviso);
    QCoreApplication::sendEvent(desde, &evento);
}
