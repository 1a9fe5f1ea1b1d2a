// A recorded study's dossier gathered from the record: the study computed on the one
// road (judged by the criterion in force for its method, when the record keeps one), its signatures when its bytes are a signed state, what --verificar says of it and
// its whole history. Its pages are laid out by core/print/Expediente.
#pragma once

#include "core/print/Expediente.h"

#include <QByteArray>

class Registro;

// From the study file's bytes; archivo names it in the study and the lines. Throws the
// calculation's error, and ErrorAplicacion (HistorialVacio) when the record does not hold
// the content.
TExpediente ExpedienteDe(Registro &registro, const QByteArray &bytes, const QString &archivo);
