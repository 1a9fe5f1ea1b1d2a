// What the record's windows ask of the frame that holds them: the dialog service, the
// error box around their actions, the record in use, its address, and opening a
// recorded state as a new study. The frame owns the one connection to the record and
// says in its status line when the record cannot be used.
#pragma once

#include "core/registro/AlmacenRegistro.h"
#include "core/registro/DireccionRegistro.h"

#include <QByteArray>
#include <functional>
#include <optional>

class Dialogos;
class Lienzo;
class Registro;

// A printout of a record's window, as the record keeps its issue: what it is (its key,
// ClaveEmitido), and the study's content and file it is of (none for the record's own).
struct TImpresoRegistro {
    QString emitido;
    std::optional<QByteArray> contenido;
    QString ruta;
};

class AnfitrionRegistro {
public:
    virtual ~AnfitrionRegistro() = default;
    virtual Dialogos &dialogos() = 0;
    // Runs an action inside the application's error box.
    virtual void ejecuta(const std::function<void()> &accion) = 0;
    // Runs the work on the record in use, opened on first use in that mode (with SiExiste
    // and no record there the work does not run). The record's own failure (ErrorRegistro)
    // is thrown on, and the status line says the record is unavailable.
    virtual void conRegistro(Apertura apertura, const std::function<void(Registro &)> &trabajo) = 0;
    // The address in force and where it comes from.
    virtual TDireccionElegida direccionRegistro() const = 0;
    // The address in the settings changed: the next use opens the record anew.
    virtual void registroCambiado() = 0;
    // The print dialog, then the pages pinta draws on the printer's canvas, and the issue
    // recorded; nothing when cancelled. pinta's errors go to the caller.
    virtual void imprimePaginas(const TImpresoRegistro &impreso, const std::function<void(Lienzo &)> &pinta) = 0;
    // A recorded state as a new study that was never saved, so nothing is overwritten;
    // the current study window closes first, with its question when modified.
    virtual void abreVersion(const QByteArray &contenido) = 0;
};
