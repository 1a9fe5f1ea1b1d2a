// Signing a study's content with the record, and finding the signatures a content
// carries. A signature names the exact bytes of a saved study by their SHA-256 (the
// entry's contenido) and the SHA-256 of its verdict lines as the one road computes them
// (VeredictoDe), with the account's ID, printed name and the meaning; the entry's time
// is the record's (the server's with PostgreSQL). It belongs to that state of the study:
// a later save replaces the state and leaves the signature in the history only.
//
// A study is signed when its bytes are a recorded state from which no change started,
// the history it rests on is intact, and it is complete and computes. "Realizado por"
// first, then "Revisado por", then "Aprobado por"; each once per state, each by an
// account holding its role (analista, revisor, aprobador), each by a different person;
// "Revisado por" and "Aprobado por" only once the state's history was reviewed up to its
// last change (Revision.h) by someone who did not take part in it.
#pragma once

#include "core/comun/Firma.h"
#include "core/registro/Cuentas.h"
#include "core/registro/Registro.h"

// The signature an entry of action "firma" records; none when its details do not read as one.
std::optional<TFirma> FirmaDeEntrada(const TEntrada &entrada);

// A content signed or reviewed must be a recorded state no change started from:
// ErrorAplicacion in the file's words otherwise.
void CompruebaVigente(const TEstadoArchivo &estado, const QString &archivo);
// Whether a review of the state covers its last change (the signing rule of "Revisado por"
// and "Aprobado por").
bool RevisadoHastaElUltimoCambio(const TEstadoArchivo &estado);

struct TPeticionFirma {
    QByteArray contenido; // the study file's bytes, as read once
    QString archivo;      // the file as given: messages and the entry name it
    Significado significado = Significado::Realizado;
    TCredencial credencial;
    // Given after a first try refused with ContrasenaVencida: the account's new password,
    // recorded with the signature.
    QString contrasenaNueva;
};

// Records the signature and returns it. Refusals are ErrorAplicacion with one line;
// ContrasenaVencida when the account must first replace its password.
TFirma FirmaEstudio(Registro &registro, const TPeticionFirma &peticion);

// What a signature binds, as the signing dialog shows it before the password is asked: the
// study's file, method, analyst and date, each condition's verdict (with the one the exact
// critical value would give where it differs) and the verification code. A study that
// does not compute shows the refusal FirmaEstudio would give instead of the verdicts.
QStringList LineasDeLoFirmado(const QByteArray &contenido, const QString &archivo);

// What the views show for a content (at its file, when given): its signatures when it is
// its study's recorded state no change started from, or a byte copy of such a state, and
// its history is intact; none otherwise. The code is always the content's; the record and
// its head, whenever the record holds the content.
TFirmasEstudio FirmasDe(Registro &registro, const QByteArray &contenido, const QString &ruta = {});
