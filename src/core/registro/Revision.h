// The review of a study's history: a reviewer reads every entry the study's content rests
// on (its states back to its incorporation or first save, their issues and signatures)
// and signs "historial revisado" up to the latest of them. It is an entry of action
// "revisión del historial" naming the content (the entry's contenido) and, in its
// details, the account, its printed name and the last entry it covers ("hasta").
//
// Rules: the content is a recorded state no change started from, its history intact;
// the reviewer's account is usable, holds the role revisor or aprobador, replaces a
// password it must replace first, and took no part in that history: it saved, incorporated
// or signed none of it. "Revisado por" and "Aprobado por" wait for a review that reaches
// the state's last change (Firmas.h). On PostgreSQL the server's functions keep the same
// rules and take the review only from the reviewer's own login.
#pragma once

#include "core/comun/Firma.h"
#include "core/registro/Cuentas.h"
#include "core/registro/Registro.h"

// The review an entry records; none when it is not one.
std::optional<TRevision> RevisionDeEntrada(const TEntrada &entrada);

struct TPeticionRevision {
    QByteArray contenido; // the study file's bytes, as read once
    QString archivo;      // the file as given: messages and the entry name it
    TCredencial credencial;
    // Given after a first try refused with ContrasenaVencida, as for a signature.
    QString contrasenaNueva;
};

// Records the review and returns it. Refusals are ErrorAplicacion with one line;
// ContrasenaVencida when the account must first replace its password.
TRevision RevisaHistorial(Registro &registro, const TPeticionRevision &peticion);
