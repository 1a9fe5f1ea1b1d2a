// The window program's one connection to the laboratory record: the record in force
// (--registro, else the environment and the settings), opened on first use and dropped
// when it fails, so the next use opens it anew; the status panel "Registro no disponible"
// shown while it fails, with the failure as its tooltip. Every part of the frame that
// reads or writes the record goes through here.
#pragma once

#include "core/registro/AlmacenRegistro.h"
#include "core/registro/DireccionRegistro.h"

#include <QString>
#include <functional>
#include <memory>

class AlmacenRegistro;
class QLabel;
class Registro;
struct TEmision;

class ConexionRegistro {
public:
    // panel: the status line's "Registro no disponible", hidden while the record works.
    explicit ConexionRegistro(QLabel &panel);
    ~ConexionRegistro();

    // The record named on the command line, before ESTABILIDAD_REGISTRO and the settings;
    // empty for none. The next use opens it.
    void fijaDireccion(const QString &direccion);
    // The address in force and where it comes from.
    TDireccionElegida direccion() const;

    // Runs the work on the record, opened as apertura says (created when missing, only an
    // existing one, or nothing when there is none). The record's own failure
    // (ErrorRegistro) is thrown on, the connection dropped and the panel shown.
    void con(Apertura apertura, const std::function<void(Registro &)> &trabajo);
    // Runs a reading on the record only if it exists (none is created): nothing when it
    // does not. Any failure, the reading's included, drops the connection and shows the
    // panel instead of being thrown.
    void leeSiExiste(const std::function<void(Registro &)> &lectura);
    // The address in the settings changed: the next use opens the record anew.
    void cambiada();
    // An issue recorded (a missing SQLite record created): empty, or the record's failure
    // as its message, full stop included. The issue itself stands either way.
    QString anotaEmision(const TEmision &emision);
    // Whether the last use of the record failed (the panel says so until one works).
    bool fallando() const { return fallando_; }

private:
    // The panel: the record's failure, or nothing while it works.
    void muestra(const QString &falla);

    QLabel &panel_;
    QString direccion_;                        // --registro, if given
    std::unique_ptr<AlmacenRegistro> almacen_; // opened on first use, dropped on its failure
    bool fallando_ = false;
};
